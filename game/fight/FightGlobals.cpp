/*
 * Holds the variables through which the fight, its panels and the dump share state, and a reset
 * that gives each its starting value again. The definitions and the reset repeat the same values,
 * with bonusResult at 1 and not 0, so change both together.
 */
#include "fight/FightGlobals.h"

int sceneid = 0;
int taskid = 0;
FightScene* pFightScene = nullptr;
Hero* hero = nullptr;
bool inUI = false;
ChangeWeaponLayer* pMsgboxLayer = nullptr;
int changeResult = 0;
BonusLayer* pBonusLayer = nullptr;
FightFailureLayer* pFightFailureLayer = nullptr;
int guankaKillCount = 0;
int guankaMaxHitCount = 0;
int guankaPassTime = 0;
int guankaExp = 0;
int guankaDaGuan = 0;
int bonusType = 0;
int bonusResult = 1;
bool npc_nan_beaten = false;
bool npc_nv_beaten = false;

void resetFightGlobals() {
    sceneid = 0;
    taskid = 0;
    pFightScene = nullptr;
    hero = nullptr;
    inUI = false;
    pMsgboxLayer = nullptr;
    changeResult = 0;
    pBonusLayer = nullptr;
    pFightFailureLayer = nullptr;
    guankaKillCount = 0;
    guankaMaxHitCount = 0;
    guankaPassTime = 0;
    guankaExp = 0;
    guankaDaGuan = 0;
    bonusType = 0;
    bonusResult = 1;
    npc_nan_beaten = false;
    npc_nv_beaten = false;
    resetHandOver();
}
