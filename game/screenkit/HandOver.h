// What the fight and the hub hand each other across a change of scene: the task chosen in the
// stage selection and how the last fight ended. Single main thread.
#pragma once

// Set by the fight, read by the hub.
extern int fromFightScene;   // 1: the hub is entered from a won fight (stage selection takes the focus)
extern int fromFightScene2;  // 1: the won task was cleared for the first time (card flip due)

// The stage selection's choice; -1 before its first display. --start-fight S T sets them to S, T.
extern int flashScene;    // scene shown, 0-5
extern int currentLevel;  // task selected in the shown scene, 0-5; a won fight adds 1

// All four back to their program defaults (tests, automation).
void resetHandOver();
