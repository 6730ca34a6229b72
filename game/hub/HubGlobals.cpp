/*
 * Defines the hand-over variables with their program defaults; resetHubGlobals repeats these
 * values by hand, so a changed default must be changed in both places.
 */
#include "hub/HubGlobals.h"

int fromFightScene = 0;
int fromFightScene2 = 0;
int flashScene = -1;
int currentLevel = -1;
int currentGuideStage = 3;
int boardResult = 0;
int isHaveMoto2 = 0;
MapScene* pMapScene = nullptr;
std::string todayOverride;

void resetHubGlobals() {
    fromFightScene = 0;
    fromFightScene2 = 0;
    flashScene = -1;
    currentLevel = -1;
    currentGuideStage = 3;
    boardResult = 0;
    isHaveMoto2 = 0;
    pMapScene = nullptr;
}
