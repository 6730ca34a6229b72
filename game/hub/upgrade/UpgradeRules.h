// UpgradeRules: what the upgrade screens may charge and raise, as plain functions the screens
// (and the balance autopilot) share. Costs come from DataManager's formulas; a purchase is
// refused when its cost is not positive (a negative stored level would pay the player), when the
// gold does not cover it (nothing is stored), or when the new level would pass the level cap.
//
// Level cap: there is no designed maximum level, but every cost and every statistic a screen
// shows is a 32-bit integer. The cap of a track is the highest level at which all of them are
// still at most INT_MAX (the hero's and the weapons' ten-level cost binds first: level 214734).
// It is DataManager's level limit, the one loading holds stored levels to.
#pragma once
#include "progress/DataManager.h"

using UpgradeTrack = ItemKind;

enum class UpgradeResult : int {
    Done = 0,
    NotEnoughGold = 1,
    BadCost = 2,  // cost <= 0
    AtCap = 3,    // the new level would pass the level cap
};

namespace upgrade {

// The current level of a track's item (index: SkillType, WeaponType or MotoType; ignored for the hero).
int level(UpgradeTrack track, int index);
// Cost of raising it by `levels` (1 or 10) at its current level.
int cost(UpgradeTrack track, int index, int levels);
// The highest level whose costs and shown statistics all fit in 32 bits.
int levelCap(UpgradeTrack track, int index);
// Whether a purchase of `levels` would go through now, without changing anything.
UpgradeResult check(UpgradeTrack track, int index, int levels);
// Charges and raises in one write (DataManager::buyLevels) when check() allows it.
// `charged` receives the gold taken (0 when refused).
UpgradeResult buy(UpgradeTrack track, int index, int levels, int* charged = nullptr);

// Activation of the second and third item of a track together (skills, weapons, motorbikes),
// written at once (DataManager::activatePair); no gold is taken. False when both were already active.
bool activatePair(UpgradeTrack track);
// Both the second and the third item active.
bool pairActive(UpgradeTrack track);

const char* resultName(UpgradeResult r);

}  // namespace upgrade
