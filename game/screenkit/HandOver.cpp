/*
 * Defines the four hand-over globals and restores their starting values on request.
 */
#include "screenkit/HandOver.h"

int fromFightScene = 0;
int fromFightScene2 = 0;
int flashScene = -1;
int currentLevel = -1;

void resetHandOver() {
    fromFightScene = 0;
    fromFightScene2 = 0;
    flashScene = -1;
    currentLevel = -1;
}
