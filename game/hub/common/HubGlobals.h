// Process-wide hand-over state of the hub and its screens. Single main thread.
#pragma once
#include <string>

#include "screenkit/HandOver.h"  // fromFightScene, currentLevel, ...: from and to the fight

class MapScene;
class HubHost;

extern int currentGuideStage;  // hub guide stage 0-3 (stored with the progress; 3 = no guide)
extern int boardResult;        // 1: the bulletin board asked for the store
extern int isHaveMoto2;        // the second motorbike is owned (as stored)

extern MapScene* pMapScene;  // the hub layer of the running hub, or null
extern HubHost* pHubHost;    // the same layer, as its tabs and pop-ups see it (hub/common/HubHost.h)

// The stored login date; "19000101" when none is stored or it is not eight digits.
std::string hubLoginDate();

// Every hub global back to its program default, the hand-over with them (tests, automation).
void resetHubGlobals();
