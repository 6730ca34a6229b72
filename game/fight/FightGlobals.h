// Process-wide state of the running fight. Single main thread; one fight exists at a time.
// (weapon, inFightScene, loginUid, loginResult live with the progress globals; the game speed
// factor androidVersionLow with the host callbacks.)
#pragma once
#include "screenkit/HandOver.h"  // the hand-over to the hub: fromFightScene, currentLevel, ...

class FightScene;
class Hero;
class BonusLayer;
class FightFailureLayer;
class ChangeWeaponLayer;

extern int sceneid;  // scene index 0-5 of the running fight
extern int taskid;   // task index 0-5 within the scene

extern FightScene* pFightScene;  // the running fight layer, or null
extern Hero* hero;               // the rider of the running fight, or null

// An in-fight panel (store, blood-bottle panel) has the player's attention: enemies hold still.
extern bool inUI;

extern ChangeWeaponLayer* pMsgboxLayer;        // the open pause panel, or null
extern int changeResult;                       // the choice made in the pause panel
extern BonusLayer* pBonusLayer;                // the open victory panel, or null
extern FightFailureLayer* pFightFailureLayer;  // the open defeat panel, or null

// Statistics and result of the fight (reset when a fight is created, read by the victory panel).
extern int guankaKillCount;    // enemies killed in this fight
extern int guankaMaxHitCount;  // longest combo of rider strikes
extern int guankaPassTime;     // frames spent fighting
extern int guankaExp;          // experience earned from kills
extern int guankaDaGuan;       // 1: the won task is the last of its scene, the scene bonus is due
extern int bonusType;          // scene index of the bonusData entry granted as scene bonus
extern int bonusResult;        // 1 while the scene bonus is not (or no longer) to be granted

// A male / female enemy was struck since the beaten sounds were last played.
extern bool npc_nan_beaten;
extern bool npc_nv_beaten;

// Every fight global back to its program default, the hand-over to the hub (screenkit/HandOver.h)
// with them (tests, automation). Does not touch a running fight's nodes: call it between fights.
void resetFightGlobals();
