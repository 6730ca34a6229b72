// The store operations of the progress that are not a DataManager setter: the loading scene's
// reading and saving, the values the screens keep in the store without a progress variable
// (the hub's guided tour, the daily login cycle), and batches. Nothing outside progress/ names a
// stored key or reaches the preference store for the game's keys: it calls these.
#pragma once
#include <string>

class ProgressStore {
public:
    // "uid" (default 0) into loginUid; when it is not negative, DataManager::loadingLocalData.
    static void loadingSaveData();
    // "HEROLV", "HEROEXP", "HEROXUEPING", "HEROJINBI", "CAN_PLAYSOUND", in this order.
    static void savingHeroData();

    // The sound switch: read into canPlaySound (a stored value other than 0 or 1 plays as the
    // nearer of the two), and canPlaySound stored.
    static void loadingSoundSwitch();
    static void saveSoundSwitch();
    // The rider's level after a level-up in a fight; experience and gold after a scene bonus;
    // the campaign position after a victory.
    static void saveHeroLv();
    static void saveHeroExpAndJinbi();
    static void savePassedLevel();
    // The title screen's date (bf_year, bf_month, bf_day) in one write.
    static void saveStartDate();
    // The tutorial done (guide_or_not 0) and the hub's guided tour at `stage`.
    static void saveTutorialDone(int stage);

    // Values as stored, the progress variables aside (the bulletin board's free motorbike asks
    // the store itself, so a value changed under the running hub still counts).
    static int storedHeroLv();
    static int storedPassedLevel();
    static int storedMoto2Jihuo();

    // The hub's guided tour: the stage as stored (default 3, no tour), and a new stage.
    static int storedGuideStage();
    static void saveGuideStage(int stage);
    // The daily login cycle: the step due (as stored, default 0) and the date it was last granted
    // (default "19000101"); a grant stores both.
    static int storedLoginDays();
    static std::string storedLoginDate();
    static void saveLogin(int days, const std::string& date);
    // The language the player chose ("zh", "en"; "" when none), and a new choice, stored at once.
    static std::string storedLanguage();
    static void saveLanguage(const std::string& code);
};

// Progress changes made while one lives land in the store in one write, or not at all.
class ProgressBatch {
public:
    ProgressBatch();
    ~ProgressBatch();
    ProgressBatch(const ProgressBatch&) = delete;
    ProgressBatch& operator=(const ProgressBatch&) = delete;
};
