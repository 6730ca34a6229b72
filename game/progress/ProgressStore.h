// The loading scene's two store operations: reading the account and the local progress at
// start-up, and repeating the rider values and the sound switch into the store.
#pragma once

class ProgressStore {
public:
    // "uid" (default 0) into loginUid; when it is not negative, DataManager::loadingLocalData.
    static void loadingSaveData();
    // "HEROLV", "HEROEXP", "HEROXUEPING", "HEROJINBI", "CAN_PLAYSOUND", in this order.
    static void savingHeroData();
};
