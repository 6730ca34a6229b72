/*
 * Defines the process-wide progress state and puts it back to its starting values. The reset
 * repeats each initialiser by hand, so a variable added here needs a matching line there, or it
 * carries its value over.
 */
#include "progress/ProgressData.h"

#include "config/ConfigData.h"

int heroLv = 0;
int heroExp = 0;
int heroXueping = 0;
int heroJinbi = 0;
int skill2_jihuo = 0;
int skill3_jihuo = 0;
int skill1_lv = 0;
int skill2_lv = 0;
int skill3_lv = 0;
int weapon2_jihuo = 0;
int weapon3_jihuo = 0;
int passedLevel = 0;
int bf_year = 0;
int bf_month = 0;
int bf_day = 0;
int guide_or_not = 1;
int moto2_jihuo = 0;
int moto3_jihuo = 0;
int motoType = 0;
int canPlaySound = 0;

int weapon = 0;
int loginUid = 0;
int loginResult = 0;
bool inFightScene = false;

void resetProgressData() {
    heroLv = heroExp = heroXueping = heroJinbi = 0;
    skill2_jihuo = skill3_jihuo = 0;
    skill1_lv = skill2_lv = skill3_lv = 0;
    weapon2_jihuo = weapon3_jihuo = 0;
    passedLevel = 0;
    bf_year = bf_month = bf_day = 0;
    guide_or_not = 1;
    moto2_jihuo = moto3_jihuo = 0;
    motoType = 0;
    canPlaySound = 0;
    weapon = 0;
    loginUid = 0;
    loginResult = 0;
    inFightScene = false;
    // Only LV is cleared; the other fields of each table entry stay as they are.
    for (auto& w : WeaponData) w.LV = 0;
    for (auto& m : MotoData) m.LV = 0;
}
