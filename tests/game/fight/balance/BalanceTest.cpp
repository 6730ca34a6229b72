// The campaign's balance, played: a new rider wins the first tasks of scene 1 with nothing but
// steering, skill 2 and the bottles he starts with; a sweep over the first and last task of every
// scene, for a new rider and for the reference player upgraded with the gold of the tasks before,
// prints the table docs/balance.md quotes (headless fights are cheap: the sweep of 72 fights takes
// a second or two).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/fight/balance/Autopilot.h"
#include "hub/upgrade/UpgradeRules.h"
#include "support/TestSupport.h"

namespace {

void printRow(const char* label, int s, int t, const balance::Preset& p, const balance::FightResult& r,
              const char* extra = "") {
    const int full = r.hpMax > 0 ? r.hpMax : 1;
    std::printf(
        "| %d-%d | %-8s | Lv %2d blade %2d | %-7s | %5.1f s | %5d / %5d | %3d%% | %d | %2d | %3d | %s |\n",
        s + 1, t + 1, label, p.heroLv, p.bladeLv, r.verdict(), r.fightFrames / 60.0, r.hp, r.hpMax,
        r.lowestHp * 100 / full, r.bottles, r.skill2, r.kills, extra);
    std::fflush(stdout);
}

void printHeader() {
    std::printf(
        "| task | preset | rider | result | fight time | hp left | lowest hp | bottles | skill 2 | kills | "
        "other seeds |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
}

}  // namespace

class Balance : public balance::Autopilot {
protected:
    // The same fight with two more seeds: "won/lost/timeout, lowest hp %" each.
    std::string otherSeeds(int s, int t, const balance::Preset& p) {
        std::string out;
        for (long seed : {7L, 99L}) {
            const balance::FightResult r = play(s, t, p, seed);
            char cell[48];
            std::snprintf(cell, sizeof cell, "%s%s %d%%", out.empty() ? "" : ", ", r.verdict(),
                          r.hpMax > 0 ? r.lowestHp * 100 / r.hpMax : 0);
            out += cell;
        }
        return out;
    }
};

// A new save wins the first three tasks without drinking a bottle.
TEST_F(Balance, FreshRiderWinsTheFirstTasksOfScene1) {
    printHeader();
    for (int t = 0; t < 3; ++t) {
        const balance::Preset fresh;
        const balance::FightResult r = play(0, t, fresh);
        printRow("fresh", 0, t, fresh, r);
        EXPECT_TRUE(r.won) << "task 1-" << t + 1 << " " << r.verdict() << " after " << r.frames
                           << " frames, hp " << r.hp << "/" << r.hpMax;
        EXPECT_EQ(r.bottles, 0) << "task 1-" << t + 1 << " needed a bottle";
        EXPECT_GT(r.kills, 0);
    }
}

// First and last task of each scene, fresh and upgraded. Asserted: tasks 1-1 to 1-5 are winnable
// fresh and no boss is (the bosses are where the upgrades start to count), and each scene's first
// task is winnable by the rider upgraded with the gold earned before it.
TEST_F(Balance, CampaignSweep) {
    printHeader();
    for (int s = 0; s < kScenes; ++s) {
        for (int t : {0, kTasksPerScene - 1}) {
            const balance::Preset fresh;
            // ConfigData is read per fight; the reference needs the tables loaded.
            bootEngine(1);
            const balance::Preset upgraded = balance::referencePlayer(s * kTasksPerScene + t);
            const balance::FightResult a = play(s, t, fresh);
            const std::string ao = otherSeeds(s, t, fresh);
            printRow("fresh", s, t, fresh, a, ao.c_str());
            const balance::FightResult b = play(s, t, upgraded);
            const std::string bo = otherSeeds(s, t, upgraded);
            printRow("upgraded", s, t, upgraded, b, bo.c_str());
            if (t == kTasksPerScene - 1) {
                EXPECT_FALSE(a.won) << "the boss of scene " << s + 1 << " falls to a new rider";
            } else {
                if (s == 0) {
                    EXPECT_TRUE(a.won) << "scene 1 task " << t + 1 << " not winnable by a new rider";
                }
                EXPECT_TRUE(b.won) << "scene " << s + 1
                                   << " first task not winnable by the upgraded rider (Lv " << upgraded.heroLv
                                   << ", blade " << upgraded.bladeLv << ")";
            }
        }
    }
}

// QUORVEX_BALANCE_ONE="scene task heroLv bladeLv" plays one fight (with QUORVEX_BALANCE_TRACE=1
// for its trace); skipped otherwise.
TEST_F(Balance, OneFight) {
    const char* v = std::getenv("QUORVEX_BALANCE_ONE");
    if (!v) GTEST_SKIP() << "set QUORVEX_BALANCE_ONE=\"scene task heroLv bladeLv\" (1-based scene and task)";
    int s = 1, t = 1;
    balance::Preset p;
    std::sscanf(v, "%d %d %d %d", &s, &t, &p.heroLv, &p.bladeLv);
    const balance::FightResult r = play(s - 1, t - 1, p);
    printHeader();
    printRow("given", s - 1, t - 1, p, r);
}

// The campaign as a player plays it, in one save: task after task from 1-1, retrying a lost task
// up to twice, and between tasks spending the gold in the hub through the same purchase rules the
// upgrade screens use: the store's free bundles first (riding the third motorbike and fighting
// with the flame blade from then on), then the cheaper of a rider level and a flame-blade level
// while the gold lasts. The card flip of a first clear is counted as 3000 gold, never a bottle,
// and the skill is never bought, so this player runs out of bottles where the bot does not.
// Asserted: every task up to 3-5 is won, the first two bosses included.
namespace {

// The blade the player fights with once the store has given it: the flame blade.
constexpr int kBlade = 2;

// What a player buys in the hub between two tasks.
void shopBetweenTasks() {
    upgrade::activatePair(UpgradeTrack::Moto);
    upgrade::activatePair(UpgradeTrack::Weapon);
    DataManager::setMotoType(2);
    for (;;) {
        const int rider = upgrade::cost(UpgradeTrack::Hero, 0, 1);
        const int blade = upgrade::cost(UpgradeTrack::Weapon, kBlade, 1);
        const bool riderFirst = rider <= blade;
        if (upgrade::buy(riderFirst ? UpgradeTrack::Hero : UpgradeTrack::Weapon, riderFirst ? 0 : kBlade,
                         1) != UpgradeResult::Done)
            break;
    }
}

}  // namespace

TEST_F(Balance, PlayerCampaignWithUpgradesWinsUpToTask3_5) {
    testsupport::TempDir save;
    std::printf("| task | attempts | result | rider | gold left | lowest hp | bottles left |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    const int lastAsserted = 2 * kTasksPerScene + 4;  // 3-5
    for (int i = 0; i < kScenes * kTasksPerScene; ++i) {
        const int s = i / kTasksPerScene, t = i % kTasksPerScene;
        balance::FightResult r;
        int attempts = 0;
        while (attempts < 3 && !r.won) {
            ++attempts;
            const int passedBefore = qv::UserDefault::getInstance()->getIntegerForKey("PASSED_LEVEL", 0);
            r = playInSave(s, t, save.path(), 20240601 + attempts, kBlade);
            // Back in the hub: the card flip of a first clear, then the shopping.
            if (r.won && passedLevel > passedBefore)
                DataManager::setHeroJinbi(DataManager::getHeroJinbi() + 3000);
            shopBetweenTasks();
        }
        std::printf("| %d-%d | %d | %s | Lv %d blade %d | %d | %d%% | %d |\n", s + 1, t + 1, attempts,
                    r.verdict(), DataManager::getHeroLv(), DataManager::getWeaponLv(kBlade),
                    DataManager::getHeroJinbi(), r.hpMax > 0 ? r.lowestHp * 100 / r.hpMax : 0,
                    DataManager::getHeroXueping());
        std::fflush(stdout);
        if (i <= lastAsserted) {
            ASSERT_TRUE(r.won) << "task " << s + 1 << "-" << t + 1 << " lost three times";
        } else if (!r.won) {
            break;  // beyond 3-5 the table only reports how far the same player gets
        }
    }
}

// Every boss's special attacks (charges, volleys, skills) take health from a rider who only
// waits for it, the upgraded reference of its scene: so the boss is a fight of its own, not a
// health bar behind its escort. The idle rider refuses the bottle and is usually killed.
TEST_F(Balance, BossSpecialsHurtAnIdleRider) {
    std::printf(
        "| task | rider | result | special hits | special damage | lowest hp |\n|---|---|---|---|---|---|\n");
    for (int s = 0; s < kScenes; ++s) {
        bootEngine(1);
        const balance::Preset p = balance::referencePlayer(s * kTasksPerScene + kTasksPerScene - 1);
        idle = true;
        const balance::FightResult r = play(s, kTasksPerScene - 1, p);
        idle = false;
        std::printf("| %d-6 | Lv %d blade %d | %s | %d | %d | %d%% |\n", s + 1, p.heroLv, p.bladeLv,
                    r.verdict(), r.specialHits, r.specialDamage,
                    r.hpMax > 0 ? r.lowestHp * 100 / r.hpMax : 0);
        EXPECT_GT(r.specialDamage, 0) << "the boss of scene " << s + 1 << " never hurt an idle rider";
    }
}

// A boss that strikes from farther than the rider reaches can never be answered by a rider who
// waits for it, so every boss that fights at close quarters stands inside the rider's reach and
// outside the distance at which it would ram him. The gunners (52, 56) hover and shoot from
// afar and have no melee strike.
TEST_F(Balance, MeleeBossesStandWhereTheRiderReachesThem) {
    for (int s = 0; s < kScenes; ++s) {
        bootEngine(1);
        play(s, kTasksPerScene - 1, balance::referencePlayer(s * kTasksPerScene + kTasksPerScene - 1));
    }
    for (int kind : {51, 53, 54, 55}) {
        ASSERT_TRUE(geometry.count(kind)) << "boss " << kind << " never met";
        const balance::KindGeometry& g = geometry[kind];
        EXPECT_LT(g.range, g.riderReach) << "boss " << kind << " strikes from beyond the rider's reach";
        EXPECT_GT(g.range, g.bump) << "boss " << kind << " stops only when it rams the rider";
    }
}
