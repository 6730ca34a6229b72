// The player's progress: process-wide variables mirrored in the preference store under the keys
// noted beside them (DataManager writes them through). They start at their program defaults
// (0, guide_or_not 1) and receive the stored values in the loading scene.
#pragma once

// Values index the three entries of WeaponData, MotoData and SkillData; 0 is always available.
enum WeaponType : int { WEAPON_1 = 0, WEAPON_2 = 1, WEAPON_3 = 2 };
enum MotoType : int { MOTO_1 = 0, MOTO_2 = 1, MOTO_3 = 2 };
enum SkillType : int { SKILL_1 = 0, SKILL_2 = 1, SKILL_3 = 2 };

extern int heroLv;         // "HEROLV", default 1
extern int heroExp;        // "HEROEXP", default 0: experience within the current level
extern int heroXueping;    // "HEROXUEPING", default 3: blood bottles
extern int heroJinbi;      // "HEROJINBI", default 0: gold
extern int skill2_jihuo;   // "SKILL2_JIHUO", default 1
extern int skill3_jihuo;   // "SKILL3_JIHUO", default 1
extern int skill1_lv;      // "SKILL1_LV", default 1
extern int skill2_lv;      // "SKILL2_LV", default 1
extern int skill3_lv;      // "SKILL3_LV", default 1
extern int weapon2_jihuo;  // "WEAPON2_JIHUO", default 0
extern int weapon3_jihuo;  // "WEAPON3_JIHUO", default 0
extern int passedLevel;    // "PASSED_LEVEL", default 0: tasks cleared in campaign order
extern int bf_year;        // "BFYEAR", default 0
extern int bf_month;       // "BFMONTH", default 0
extern int bf_day;         // "BFDAY", default 0
extern int guide_or_not;   // "GUIDE_OR_NOT", default 1: the tutorial is still due
extern int moto2_jihuo;    // "MOTO2_JIHUO", default 0
extern int moto3_jihuo;    // "MOTO3_JIHUO", default 0
extern int motoType;       // "MOTO_TYPE", default 0: the motorbike ridden (read by getMotoType)
extern int canPlaySound;   // "CAN_PLAYSOUND", default 1 (read by the loading scene)
// Weapon and motorbike levels live in WeaponData[i].LV and MotoData[i].LV ("WEAPON1_LV" ..,
// "MOTO1_LV" .., default 1).

extern int weapon;         // the weapon of the fight (WeaponType), not stored
extern int loginUid;       // the account number, also under "uid"; above 0 means logged in
extern int loginResult;    // 1 once the player's progress is ready to play with
extern bool inFightScene;  // true while a fight scene exists

// Every progress variable back to its program default, the LV fields of WeaponData and
// MotoData included (tests, automation).
void resetProgressData();
