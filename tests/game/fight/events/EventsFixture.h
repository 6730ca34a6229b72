// A running fight whose first wave holds the given enemy kinds, one each, in list order. The
// enemies are made active at once (no fade-in), never decide on their own, never dodge and are
// hard to kill; the rider is hard to kill and never dodges either, so every event's effect shows
// as a plain change of health, lists or flags.
#pragma once
#include <initializer_list>
#include <vector>

#include "fight/Bullet.h"
#include "fight/Enemy.h"
#include "fight/SimpleBullet.h"
#include "game/fight/FightFixture.h"

class FightEvents : public FightFixture {
protected:
    static constexpr int kTough = 1000000;

    void startWith(std::initializer_list<int> kinds, int waves = 1) {
        TaskRecord& t = plainTask();
        std::vector<int> counts(kinds.size(), 1);
        t.waveTexts.push_back("mixed");
        t.waveEnemyType.push_back(std::vector<int>(kinds));
        t.waveEnemyCount.push_back(counts);
        t.waveGroupCount.push_back((int)kinds.size());
        for (int w = 1; w < waves; ++w) addWave(t, 1, 1);
        t.WAVE = (int)t.waveTexts.size();
        ASSERT_NE(startFight(), nullptr);
        ASSERT_EQ(fight->enemies.size(), kinds.size());
        for (Enemy* e : fight->enemies) {
            e->entering = false;
            e->talkFrozen = true;
            e->hp = e->hpMax = kTough;
            e->missProb = -1;
            e->setOpacity(255);
        }
        toughRider();
    }

    // A fresh engine and fight for the next case of a table.
    void restart() {
        TearDown();
        bootEngine(7);
        for (auto& t : TalkData) t.MAX = 0;
        fight = nullptr;
    }

    void toughRider() {
        hero->hp = hero->hpMax = kTough;
        hero->missProb = -1;
        hero->dead = false;
    }

    // The first enemy of a kind (the fixture spawns one of each).
    Enemy* kind(int k) const {
        for (Enemy* e : fight->enemies)
            if (e->enemyType == k) return e;
        ADD_FAILURE() << "no enemy of kind " << k;
        return nullptr;
    }

    // Spreads the enemies far apart on the right, clear of each other and of the rider.
    void spreadOut() {
        hero->setPosition(60, 20);
        float x = 260;
        for (Enemy* e : fight->enemies) {
            e->setPosition(x, 200);
            x += 260;
        }
    }
};
