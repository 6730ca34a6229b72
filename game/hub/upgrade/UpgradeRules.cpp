/*
 * Decides whether an upgrade may be bought and carries it out, keeping no state of its own:
 * levels, gold and prices are read from DataManager on each call. cost() supplies the price,
 * check() weighs it together with the level cap and the gold, and buy() runs check() itself before
 * handing the change to DataManager, so a caller need not check first. Pair activation takes a
 * separate path that does not look at the gold.
 */
#include "hub/upgrade/UpgradeRules.h"

#include "progress/DataManager.h"

namespace {

bool validIndex(int i) { return i >= 0 && i <= 2; }

}  // namespace

namespace upgrade {

int level(UpgradeTrack track, int index) {
    switch (track) {
        case UpgradeTrack::Hero:
            return DataManager::getHeroLv();
        case UpgradeTrack::Skill:
            return DataManager::getSkillLv(index);
        case UpgradeTrack::Weapon:
            return DataManager::getWeaponLv(index);
        case UpgradeTrack::Moto:
            return DataManager::getMotoLv(index);
    }
    return 0;
}

// Only steps of 1 and 10 have a price. Any other count gives 0, as does a bad index for anything
// but the hero, and check() turns that 0 into BadCost.
int cost(UpgradeTrack track, int index, int levels) {
    const bool ten = levels == 10;
    if (levels != 1 && !ten) return 0;
    switch (track) {
        case UpgradeTrack::Hero:
            return ten ? DataManager::getHeroJinbiShiji() : DataManager::getHeroJinbiShengji();
        case UpgradeTrack::Skill:
            return ten ? DataManager::getSkillJinbiShiji(index) : DataManager::getSkillJinbiShengji(index);
        case UpgradeTrack::Weapon:
            return ten ? DataManager::getWeaponJinbiShiji(index) : DataManager::getWeaponJinbiShengji(index);
        case UpgradeTrack::Moto:
            return ten ? DataManager::getMotoJinbiShiji(index) : DataManager::getMotoJinbiShengji(index);
    }
    return 0;
}

int levelCap(UpgradeTrack track, int index) {
    // The same limit loading holds a stored level to, so a level bought here survives a restart.
    if (track != UpgradeTrack::Hero && !validIndex(index)) return 0;
    switch (track) {
        case UpgradeTrack::Hero:
            return DataManager::getHeroLvMax();
        case UpgradeTrack::Skill:
            return DataManager::getSkillLvMax(index);
        case UpgradeTrack::Weapon:
            return DataManager::getWeaponLvMax(index);
        case UpgradeTrack::Moto:
            return DataManager::getMotoLvMax(index);
    }
    return 0;
}

// The first failing test decides the result, so a hero at level -9, whose single step costs -9 *
// 1000 + 9000 = 0, gets BadCost whatever the gold.
UpgradeResult check(UpgradeTrack track, int index, int levels) {
    const int c = cost(track, index, levels);
    if (c <= 0) return UpgradeResult::BadCost;
    // Widened before adding, since a stored level near INT_MAX plus 10 would overflow an int.
    // Landing exactly on the cap is allowed.
    if ((long long)level(track, index) + levels > levelCap(track, index)) return UpgradeResult::AtCap;
    if (DataManager::getHeroJinbi() < c) return UpgradeResult::NotEnoughGold;
    return UpgradeResult::Done;
}

UpgradeResult buy(UpgradeTrack track, int index, int levels, int* charged) {
    if (charged) *charged = 0;
    const UpgradeResult r = check(track, index, levels);
    if (r != UpgradeResult::Done) return r;
    // The price has to be read before buyLevels(), because it is worked out from the level that
    // buyLevels() changes.
    const int c = cost(track, index, levels);
    DataManager::buyLevels(track, index, levels, c);
    if (charged) *charged = c;
    return r;
}

bool pairActive(UpgradeTrack track) {
    switch (track) {
        case UpgradeTrack::Skill:
            return DataManager::getSkillJihuo(1) && DataManager::getSkillJihuo(2);
        case UpgradeTrack::Weapon:
            return DataManager::getWeaponJihuo(1) && DataManager::getWeaponJihuo(2);
        case UpgradeTrack::Moto:
            return DataManager::getMotoJihuo(1) && DataManager::getMotoJihuo(2);
        case UpgradeTrack::Hero:
            break;
    }
    return false;
}

bool activatePair(UpgradeTrack track) {
    // With just one of the two items active the pair still counts as inactive, and both flags are
    // written.
    if (track == UpgradeTrack::Hero || pairActive(track)) return false;
    DataManager::activatePair(track);
    return true;
}

const char* resultName(UpgradeResult r) {
    switch (r) {
        case UpgradeResult::Done:
            return "done";
        case UpgradeResult::NotEnoughGold:
            return "not enough gold";
        case UpgradeResult::BadCost:
            return "cost not positive";
        case UpgradeResult::AtCap:
            return "at the level cap";
    }
    return "?";
}

}  // namespace upgrade
