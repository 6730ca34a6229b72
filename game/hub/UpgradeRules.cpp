/*
 * Decides whether an upgrade may be bought and carries it out on the progress kept by DataManager.
 * buy() goes through check(), which combines cost(), level() and levelCap(), and writes only when
 * the answer is Done. The caps come from solving linear formulas for the highest level that still
 * fits in an int. Bundle activation is a separate path that looks at the activation flags and
 * involves neither gold nor levels.
 */
#include "hub/UpgradeRules.h"

#include <algorithm>
#include <climits>

#include "config/ConfigData.h"
#include "progress/DataManager.h"
#include "storage/UserDefault.h"

namespace {

constexpr long long kMax = INT_MAX;

// The highest level L with a * L + b <= INT_MAX (no bound when the value does not grow).
long long maxLevelFor(long long a, long long b) {
    // A value that does not grow either fits at every level or, when b is already too large, at
    // none; LLONG_MIN stands for none.
    if (a <= 0) return b <= kMax ? kMax : LLONG_MIN;
    const long long room = kMax - b;
    // Integer division rounds toward zero, which would be one level too high here. With a = 10 and
    // room = -25 this gives -(34 / 10) = -3, and 10 * -3 = -30 fits, while -2 would give -20 and
    // not fit.
    if (room < 0) return -((-room + a - 1) / a);  // floor for a negative room
    return room / a;
}

bool validIndex(int i) { return i >= 0 && i <= 2; }

int capOf(std::initializer_list<long long> bounds) {
    // Starting at INT_MAX keeps the result within int from above; the clamp below does the same
    // for an LLONG_MIN bound before the cast.
    long long cap = kMax;
    for (long long b : bounds) cap = std::min(cap, b);
    return (int)std::max<long long>(cap, INT_MIN);
}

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

int cost(UpgradeTrack track, int index, int levels) {
    const bool ten = levels == 10;
    // Any other step costs 0, which check() reports as BadCost.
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
    // Each bound is one formula of DataManager written as a * level + b.
    switch (track) {
        case UpgradeTrack::Hero: {
            const HeroRecord& h = HeroData;
            // The second bound decides at most: (2147483647 - 135000) / 10000 = 214734, against
            // 2147474 for the one-level cost. The statistics are written so that level 1 gives the
            // record's own value, as in 100 * 1 + HP - 100 = HP.
            return capOf({maxLevelFor(1000, 9000), maxLevelFor(10000, 135000), maxLevelFor(100, h.HP - 100LL),
                          maxLevelFor(5, h.ATTACK - 5LL), maxLevelFor(2, h.DEFENCE - 2LL)});
        }
        case UpgradeTrack::Skill: {
            if (!validIndex(index)) return 0;
            const SkillRecord& s = SkillData[index];
            const long long J = s.JINBISHENGJI, D = s.JINBISHENGJI_DIZENG, A = s.ATTACK;
            // Whole-number step per level: an ATTACK of 55 grows by 11 for index 0 and by 5 for
            // the others, the remainder being dropped.
            const long long step = index == 0 ? A / 5 : A / 10;
            // The ten-level cost is the sum of ten single costs D * level + J - D, taken from
            // level to level + 9. The increments 0 to 9 add 45 * D and the ten -D terms take 10 *
            // D away, which leaves 35 * D.
            return capOf(
                {maxLevelFor(D, J - D), maxLevelFor(10 * D, 10 * J + 35 * D), maxLevelFor(step, A - step)});
        }
        case UpgradeTrack::Weapon: {
            if (!validIndex(index)) return 0;
            const long long A = WeaponData[index].ATTACK;
            const long long per = index == 0 ? 5 : index == 1 ? 10 : 20;
            return capOf({maxLevelFor(1000, 9000), maxLevelFor(10000, 135000), maxLevelFor(per, A - per)});
        }
        case UpgradeTrack::Moto: {
            if (!validIndex(index)) return 0;
            const MotoRecord& m = MotoData[index];
            const long long J = m.JINBISHENGJI, D = m.JINBISHENGJI_DIZENG;
            // Steps are whole numbers here too. A DEFENCE of 4 gives step 0, which maxLevelFor()
            // treats as no growth and so as no limit.
            const long long de = m.DEFENCE / 5, at = m.ATTACK / 5, ji = m.JINBI / 10;
            // The garage shows the motorbike's attack times 120.
            return capOf({maxLevelFor(D, J - D), maxLevelFor(10 * D, 10 * J + 35 * D),
                          maxLevelFor(de, m.DEFENCE - de), maxLevelFor(120 * at, 120 * (m.ATTACK - at)),
                          maxLevelFor(ji, m.JINBI - ji)});
        }
    }
    return 0;
}

UpgradeResult check(UpgradeTrack track, int index, int levels) {
    const int c = cost(track, index, levels);
    // The order of the tests fixes which reason is reported: at the cap with too little gold the
    // answer is AtCap.
    if (c <= 0) return UpgradeResult::BadCost;
    // Widened before adding, so a stored level close to INT_MAX cannot overflow the sum.
    if ((long long)level(track, index) + levels > levelCap(track, index)) return UpgradeResult::AtCap;
    if (DataManager::getHeroJinbi() < c) return UpgradeResult::NotEnoughGold;
    return UpgradeResult::Done;
}

UpgradeResult buy(UpgradeTrack track, int index, int levels, int* charged) {
    if (charged) *charged = 0;
    const UpgradeResult r = check(track, index, levels);
    if (r != UpgradeResult::Done) return r;
    // Read before anything is written, because the cost depends on the current level.
    const int c = cost(track, index, levels);
    // One write for both keys; the gold goes first so that an interrupted write never gives
    // a free level.
    qv::UserDefaultBatch batch;
    DataManager::setHeroJinbi(DataManager::getHeroJinbi() - c);
    switch (track) {
        case UpgradeTrack::Hero:
            // These setters are given the number of levels to add, 1 or 10, and not the resulting
            // level.
            DataManager::setHeroLvUp(levels);
            break;
        case UpgradeTrack::Skill:
            DataManager::setSkillLv(index, levels);
            break;
        case UpgradeTrack::Weapon:
            DataManager::setWeaponLv(index, levels);
            break;
        case UpgradeTrack::Moto:
            DataManager::setMotoLv(index, levels);
            break;
    }
    if (charged) *charged = c;
    return r;
}

bool pairActive(UpgradeTrack track) {
    // Indexes 1 and 2 are the second and third items; the first is not looked at. The hero has no
    // such items and so is never active as a pair.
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
    if (track == UpgradeTrack::Hero || pairActive(track)) return false;
    qv::UserDefaultBatch batch;
    // Both flags are set even when one of them was already active, so a half-active pair is
    // completed.
    for (int i : {1, 2}) {
        if (track == UpgradeTrack::Skill) DataManager::setSkillJihuo(i);
        if (track == UpgradeTrack::Weapon) DataManager::setWeaponJihuo(i);
        if (track == UpgradeTrack::Moto) DataManager::setMotoJihuo(i);
    }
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
