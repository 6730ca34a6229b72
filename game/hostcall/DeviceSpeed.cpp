/*
 * Defines the game speed factor, starting at normal speed, 1.0.
 */
#include "hostcall/DeviceSpeed.h"

float androidVersionLow = 1.0f;
