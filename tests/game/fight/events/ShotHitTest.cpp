// Which enemy each of the rider's gun shots strikes: the first active enemy of the list whose hit
// box meets the shot's box, with enemies put out of action by earlier shots no longer targets.
// Checked against that rule written out plainly, over crowds laid out at random.
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "fight/HitTest.h"
#include "game/fight/events/EventsFixture.h"
#include "scene/Sprite.h"

namespace {
using Pairs = std::vector<std::pair<qv::Sprite*, Enemy*>>;

// The rule itself: every shot against every enemy, in list order.
Pairs plainly(const std::vector<qv::Sprite*>& shots, const std::vector<Enemy*>& enemies,
              const std::function<void(Enemy*)>& onStrike) {
    std::vector<qv::Rect> boxes;
    for (Enemy* e : enemies) boxes.push_back(e->getRealRect());
    std::vector<bool> target;
    for (Enemy* e : enemies) target.push_back(HitTest::isActive(e));
    Pairs out;
    for (qv::Sprite* s : shots)
        for (size_t i = 0; i < enemies.size(); ++i)
            if (target[i] && HitTest::isActive(enemies[i]) && s->getBoundingBox().intersectsRect(boxes[i])) {
                out.emplace_back(s, enemies[i]);
                onStrike(enemies[i]);
                break;
            }
    return out;
}
}  // namespace

TEST_F(FightEvents, EachShotStrikesTheFirstActiveEnemyItMeets) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        if (fight) restart();
        // A crowd of two kinds of different shapes.
        TaskRecord& t = plainTask();
        t.waveTexts = {"crowd"};
        t.waveEnemyType = {{1, 2}};
        t.waveEnemyCount = {{52, 8}};
        t.waveGroupCount = {2};
        t.WAVE = 1;
        ASSERT_NE(startFight(), nullptr);
        ASSERT_EQ(fight->enemies.size(), 60u);
        std::mt19937 rng(seed);
        const float spread = seed % 2 ? 900.0f : 200.0f;
        // Packed tightly for some seeds, spread over and beyond the screen for the others.
        std::uniform_real_distribution<float> x(-100, -100 + spread), y(0, 480);
        for (Enemy* e : fight->enemies) {
            e->setPosition(x(rng), y(rng));
            e->entering = rng() % 9 == 0;
            e->dead = rng() % 11 == 0;
        }
        if (seed >= 5) {
            // Boxes that cannot be filed by position: one meets every shot, one none.
            fight->enemies[seed == 5 ? 40 : 3]->setPosition(nan, 100);
            fight->enemies[5]->setPosition(inf, 100);
            fight->enemies[seed == 5 ? 40 : 3]->dead = fight->enemies[5]->dead = false;
        }

        std::vector<qv::Sprite*> shots;
        for (int i = 0; i < 150; ++i) {
            qv::Sprite* s = qv::Sprite::createWithSpriteFrameName("ani_gun_bullet_3.png");
            s->setPosition(x(rng), y(rng));
            if (i % 5 == 0) s->setScale(1 + (float)(rng() % 40));  // some shots far larger than cells
            shots.push_back(s);
        }
        // Shots about and beyond the crowd's edges, some large enough to reach into it.
        std::uniform_real_distribution<float> wide(-700, 1500), tall(-300, 800);
        for (int i = 0; i < 40; ++i) {
            qv::Sprite* s = qv::Sprite::createWithSpriteFrameName("ani_gun_bullet_3.png");
            s->setPosition(wide(rng), tall(rng));
            if (i % 3 == 0) s->setScale(1 + (float)(rng() % 60));
            shots.push_back(s);
        }
        shots[7]->setPosition(nan, 50);
        shots[8]->setPosition(-inf, 200);

        // Every third strike puts the enemy out of action, so later shots must pass it by.
        int strikes = 0;
        auto knockOut = [&](Enemy* e) {
            if (++strikes % 3 == 0) e->dead = true;
        };
        std::vector<std::pair<bool, bool>> flags;
        for (Enemy* e : fight->enemies) flags.emplace_back(e->dead, e->entering);
        const Pairs want = plainly(shots, fight->enemies, knockOut);
        for (size_t i = 0; i < flags.size(); ++i) {
            fight->enemies[i]->dead = flags[i].first;
            fight->enemies[i]->entering = flags[i].second;
        }
        strikes = 0;
        Pairs got;
        const std::vector<qv::Sprite*> spent =
            HitTest::strikeShots(shots, fight->enemies, [&](qv::Sprite* s, Enemy* e) {
                got.emplace_back(s, e);
                knockOut(e);
            });
        ASSERT_GT(want.size(), 10u) << "the layout should give plenty of hits";
        EXPECT_EQ(got, want);
        ASSERT_EQ(spent.size(), want.size());
        for (size_t i = 0; i < spent.size(); ++i) EXPECT_EQ(spent[i], want[i].first);
    }
}
