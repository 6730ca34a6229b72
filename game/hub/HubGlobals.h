// Process-wide hand-over state of the hub and its screens. Single main thread.
#pragma once
#include <string>

class MapScene;

// Set by the fight, read by the hub.
extern int fromFightScene;   // 1: the hub is entered from a won fight (stage selection takes the focus)
extern int fromFightScene2;  // 1: the won task was cleared for the first time (card flip due)

// The stage selection's choice; -1 before its first display. --start-fight S T sets them to S, T.
extern int flashScene;    // scene shown, 0-5
extern int currentLevel;  // task selected in the shown scene, 0-5; a won fight adds 1

extern int currentGuideStage;  // hub guide stage 0-3 (stored with the progress; 3 = no guide)
extern int boardResult;        // 1: the bulletin board asked for the store
extern int isHaveMoto2;        // the second motorbike is owned (as stored)

extern MapScene* pMapScene;  // the hub layer of the running hub, or null

// --today YYYYMMDD (development and QA): the date every screen reads as today; "" for the clock.
extern std::string todayOverride;

// Every hub global back to its program default (tests, automation). todayOverride is kept: it
// is a setting of the run, not state.
void resetHubGlobals();
