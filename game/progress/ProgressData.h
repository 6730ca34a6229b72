// The player's progress: process-wide variables, each mirrored in the preference store under the
// key its row of progress/ProgressKeys names (with its default and range); DataManager writes them
// through. They start at their program defaults (0, guide_or_not 1) and receive the stored values
// in the loading scene.
#pragma once

// Values index the three entries of WeaponData, MotoData and SkillData; 0 is always available.
enum WeaponType : int { WEAPON_1 = 0, WEAPON_2 = 1, WEAPON_3 = 2 };
enum MotoType : int { MOTO_1 = 0, MOTO_2 = 1, MOTO_3 = 2 };
enum SkillType : int { SKILL_1 = 0, SKILL_2 = 1, SKILL_3 = 2 };

extern int heroLv;         // rider level
extern int heroExp;        // experience within the current level
extern int heroXueping;    // blood bottles
extern int heroJinbi;      // gold
extern int skill2_jihuo;   // the second and third skill activated (0/1)
extern int skill3_jihuo;   //
extern int skill1_lv;      // skill levels
extern int skill2_lv;      //
extern int skill3_lv;      //
extern int weapon2_jihuo;  // the second and third weapon activated (0/1)
extern int weapon3_jihuo;  //
extern int passedLevel;    // tasks cleared in campaign order
extern int bf_year;        // the date the title screen last recorded
extern int bf_month;       //
extern int bf_day;         //
extern int guide_or_not;   // 1: the tutorial is still due
extern int moto2_jihuo;    // the second and third motorbike activated (0/1)
extern int moto3_jihuo;    //
extern int motoType;       // the motorbike ridden (read by getMotoType)
extern int canPlaySound;   // the sound switch (read by the loading scene)
// Weapon and motorbike levels live in WeaponData[i].LV and MotoData[i].LV.

extern int weapon;         // the weapon of the fight (WeaponType), not stored
extern int loginUid;       // the account number, also stored; above 0 means logged in
extern int loginResult;    // 1 once the player's progress is ready to play with
extern bool inFightScene;  // true while a fight scene exists

// Every progress variable back to its program default, the LV fields of WeaponData and
// MotoData included (tests, automation).
void resetProgressData();
