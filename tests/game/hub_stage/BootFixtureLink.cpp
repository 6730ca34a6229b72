// The in-process boot fixture of the application tests, built into this program too.
#include "game/app/BootFixture.cpp"  // NOLINT(bugprone-suspicious-include)
