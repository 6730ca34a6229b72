// The owner of the player's progress: getters and setters over the progress variables
// (progress/ProgressData.h) and every level-dependent number the fight and the upgrade screens
// use. A setter updates the variable and writes its preference key at once. Type arguments are
// WeaponType / MotoType / SkillType values; any other value yields 0 and changes nothing.
// k in the stat operations is a number of extra levels: 0 now, 1 after the next upgrade.
#pragma once
#include <string>

#include "progress/RequestResult.h"

class GameData;

// What a purchase raises: the rider, or a skill, weapon or motorbike (with its type as index).
enum class ItemKind : int { Hero = 0, Skill = 1, Weapon = 2, Moto = 3 };

class DataManager {
public:
    // Rider.
    static int getHeroLv();
    static int getHeroExp();
    static int getHeroJinbi();
    static int getHeroXueping();
    static void setHeroLvUp(int n);  // level + n, experience back to 0
    static void setHeroJinbi(int v);
    static void setHeroXueping(int v);
    static int getNextHeroLvExp();
    static int getHeroHpMax(int k);
    static int getHeroAttack(int k);
    static int getHeroDefence(int k);
    static float getHeroMiss(int k);
    static float getHeroBighit(int k);
    static int getHeroJinbiShengji();  // one upgrade
    static int getHeroJinbiShiji();    // ten upgrades at once

    // Skills.
    static int getSkillLv(int t);
    static void setSkillLv(int t, int n);  // level + n
    static int getSkillJihuo(int t);
    static void setSkillJihuo(int t);
    static int getSkillAttack(int t, int k);
    static int getSkillCD(int t);
    static int getSkillJinbiShengji(int t);
    static int getSkillJinbiShiji(int t);

    // Weapons (levels in WeaponData[w].LV).
    static int getWeaponLv(int w);
    static void setWeaponLv(int w, int n);  // level + n
    static int getWeaponJihuo(int w);
    static void setWeaponJihuo(int w);
    static int getWeaponAttack(int w, int k);
    static float getWeaponMiss(int w, int k);
    static float getWeaponBighit(int w, int k);
    static int getWeaponJinbiShengji(int w);
    static int getWeaponJinbiShiji(int w);

    // Motorbikes (levels in MotoData[m].LV).
    static int getMotoType();        // reads "MOTO_TYPE" into motoType
    static void setMotoType(int m);  // stores m as motoType
    static int getMotoLv(int m);
    static void setMotoLv(int m, int n);  // level + n
    static int getMotoJihuo(int m);
    static void setMotoJihuo(int m);
    static int getMotoDefence(int m, int k);
    static int getMotoAttack(int m, int k);
    static int getMotoJinbi(int m, int k);
    static int getMotoJinbiShengji(int m);
    static int getMotoJinbiShiji(int m);

    // Level limits: the highest level of an item at which every cost and statistic its formulas
    // give (the garage's attack times 120 included) still fits in 32 bits. The upgrade screens
    // raise no level past it and loading brings a stored level down to it, so a level reached
    // by upgrades is the level played after a restart. At least 1 for any content.
    static int getHeroLvMax();
    static int getSkillLvMax(int t);
    static int getWeaponLvMax(int w);
    static int getMotoLvMax(int m);

    // Purchases, each in one write of the store. buyLevels takes `cost` gold and raises the item
    // by `levels`, the gold first so that an interrupted write never gives a free level;
    // activatePair activates the second and third item of a kind (not the rider) together.
    static void buyLevels(ItemKind kind, int index, int levels, int cost);
    static void activatePair(ItemKind kind);

    // Other.
    static int getFanPai(int scene, int task);  // "FANPAI" + the task's number
    static void setFanPai(int scene, int task);
    // The card flip that is due and not turned yet: its task number under
    // "FANPAI_PENDING", -1 for none. A key of this device only, never in the cloud snapshot: it
    // is stored with the victory that earns the flip and cleared with the card drawn, so a flip
    // cut short by the end of the process opens again on the next hub entry.
    static int getFanPaiPending();
    static void setFanPaiPending(int task);
    static void clearFanPaiPending();
    static bool getInFightScene();
    static void loadingLocalData();  // every stored progress value into its variable
    static std::string IntToStr(int v);
    static std::string FloatToStr(float v);  // "1.5", "2": six significant digits, no trailing zeros

    // Cloud save and login: declared by the cloud-save module below this line.
    // ---- cloud save and login (progress/DataManagerLogin.cpp) ----
    static bool isLogin();        // loginUid > 0
    static void setUid(int uid);  // loginUid, stored under "uid"
    static void clearUserInfo();  // the account's keys deleted; weapon, loginUid, motorbike back to 0
    static void loginOut();       // clearUserInfo, then loginResult 0
    static void fetchGameData();  // the stored account's snapshot from the cloud
    // Completion of a fetch or of a host login: a snapshot text, "" for guest play on the local
    // progress, or a failure (toast, account forgotten). The snapshot is untrusted and checked whole
    // before anything is written. While the local progress has unsent changes of this account, a
    // record does not replace it (progress/CloudSync.h).
    static void onGetDataComplete(RequestResult result, const std::string& data);
    // How many fetches or host logins have failed in this process.
    static int loginFailures();
    static void setServerData(const GameData& data);  // into the store, then loadingLocalData
    // ---- end of cloud save and login ----
};
