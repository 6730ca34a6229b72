// What the fight and the hub hand each other across a change of scene: the task chosen in the
// stage selection and how the last fight ended. Single main thread.
#pragma once

// How the hub is entered: the fight hands it over through the scene routes as a plain value.
struct HubEntry {
    bool fromWonFight = false;  // the stage selection takes the focus: one OK starts the next task
    bool cardFlipDue = false;   // the won task was cleared for the first time
    // The task the stage selection shows (the won task's next; a task past the scene's last is
    // the next scene's first); -1: the choice it had.
    int scene = -1, task = -1;
};

// The record of the last hub entry (the state dump; the hub sets them from its HubEntry).
extern int fromFightScene;   // 1: entered from a won fight
extern int fromFightScene2;  // 1: with a card flip due (0 again once the flip has opened)

// The stage selection's choice; -1 before its first display. --start-fight S T sets them to S, T.
extern int flashScene;    // scene shown, from 0
extern int currentLevel;  // task selected in the shown scene, from 0; after a won fight its next

// All four back to their program defaults (tests, automation).
void resetHandOver();
