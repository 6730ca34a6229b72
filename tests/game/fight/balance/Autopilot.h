// An in-process player for balance runs: boots one task on the real pack with a given progress,
// closes the opening talk, steers the rider at the nearest enemy it can strike (staying level with
// it, since vertical offsets count four times in every reach test), casts skill 2 when it is ready
// and an enemy is near, drinks a bottle when the bottle panel offers one, and reports how the
// fight ended. Steering goes through the joystick state exactly as the controls layer leaves it.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fight/Bullet.h"
#include "fight/Enemy.h"
#include "fight/SimpleBullet.h"
#include "game/fight/FightFixture.h"
#include "app/SceneRouter.h"
#include "progress/DataManager.h"
#include "progress/ProgressStore.h"
#include "ui/Widget.h"

namespace balance {

// The progress a fight starts from.
struct Preset {
    int heroLv = 1;
    int bladeLv = 1;  // steel blade (weapon 0)
    int heroExp = 0;
    int gold = 0;  // left over after spending (shown only)
};

// Where an enemy kind stands against the rider: its own reach (DISTANCE x body scale), the
// rider's reach against it and the distance at which the two collide.
struct KindGeometry {
    float range = 0, riderReach = 0, bump = 0;
};

struct FightResult {
    bool won = false;
    bool lost = false;
    int frames = 0;       // frames run, talk included
    int fightFrames = 0;  // frames spent fighting (the victory panel's time)
    int hp = 0, hpMax = 0;
    int lowestHp = 0;  // the lowest health of the fight before any bottle was drunk after it
    int bottles = 0;   // bottles drunk
    int skill2 = 0;    // skill-2 casts
    int kills = 0;
    int levelAfter = 0;
    // Health a boss's special attacks took: its charges (a ram), its volleys (the missiles, the
    // poison and the heavy gun shots only bosses fire) and its skill animations. `specialHits`
    // counts the frames.
    int specialHits = 0, specialDamage = 0;
    const char* verdict() const { return won ? "won" : lost ? "lost" : "timeout"; }
};

// Experience of one kill of `kind` (ordinary 1-6, bosses 51-56).
inline int killExp(int kind) {
    if (kind >= 1 && kind <= 6) return NpcData[kind - 1].EXP;
    if (kind >= 51 && kind <= 56) return BossData[kind - 51].EXP;
    return 0;
}

// The reference player before task `index` (0-based campaign number): every earlier task cleared
// once, the experience of its kills and the scene bonuses collected, the average card-flip gold
// (3000 a first clear) and the scene-bonus gold spent at once on whichever of a rider level and a
// steel-blade level is cheaper (rider first on a tie; a bought level clears the experience).
inline Preset referencePlayer(int index) {
    Preset p;
    long long exp = 0;
    long long gold = 0;
    auto nextExp = [](int lv) {
        const double L = lv;
        return (long long)(60 + ((L - 1) * (L - 1) * (L - 1) + 60) / 5 * (2 * L + 58));
    };
    auto addExp = [&](long long e) {
        exp += e;
        while (exp >= nextExp(p.heroLv)) {
            exp -= nextExp(p.heroLv);
            p.heroLv += 1;
        }
    };
    for (int i = 0; i < index && i < campaignTasks(); ++i) {
        const TaskRecord& t = TaskData[i];
        long long kills = 0;
        for (int w = 0; w < t.WAVE && w < (int)t.waveEnemyType.size(); ++w)
            for (size_t g = 0; g < t.waveEnemyType[w].size() && g < t.waveEnemyCount[w].size(); ++g)
                kills += (long long)killExp(t.waveEnemyType[w][g]) * t.waveEnemyCount[w][g];
        addExp(kills);
        gold += 3000;
        if (i % kTasksPerScene == kTasksPerScene - 1) {
            addExp(bonusData[i / kTasksPerScene].EXP);
            gold += bonusData[i / kTasksPerScene].JINBI;
        }
        for (;;) {
            const long long rider = p.heroLv * 1000LL + 9000, blade = p.bladeLv * 1000LL + 9000;
            const long long cost = std::min(rider, blade);
            if (cost > gold) break;
            gold -= cost;
            if (rider <= blade) {
                p.heroLv += 1;
                exp = 0;
            } else {
                p.bladeLv += 1;
            }
        }
    }
    p.heroExp = (int)exp;
    p.gold = (int)gold;
    return p;
}

class Autopilot : public FightFixture {
protected:
    // The idle player: OK through the talks, the bottle refused; no steering, no skill.
    bool idle = false;

    // Every enemy kind met in the fights played so far, by EnemyType.
    std::map<int, KindGeometry> geometry;

    // Plays task (s, t) from `preset` with a fixed seed; the talk is kept and closed as a player
    // would. The cap is 60 s of fighting per wave (plus the talk).
    FightResult play(int s, int t, const Preset& preset, long seed = 20240601) {
        bootEngine(seed);
        // Every fight starts from its own empty data folder: the defaults of a new save, with no
        // level or bottle carried over from the fight before.
        save = std::make_unique<testsupport::TempDir>();
        qv::UserDefault::setDataDirectory(save->path());
        qv::UserDefault::reload();
        resetProgressData();
        canPlaySound = 1;
        DataManager::loadingLocalData();
        if (preset.heroLv > 1) DataManager::setHeroLvUp(preset.heroLv - 1);
        if (preset.bladeLv > 1) DataManager::setWeaponLv(0, preset.bladeLv - 1);
        heroExp = preset.heroExp;
        heroJinbi = preset.gold;
        return runFight(s, t, false);
    }

    // One task of a campaign carried in one save (`dir`): the fight starts from what the save
    // holds, a won fight's victory panel is closed with OK as a player closes it (the scene bonus,
    // the next task and the card-flip mark are granted there), and leaving stores the rider's
    // values as leaving a fight for the hub does.
    // `blade` is the weapon the rider fights with (the game forgets it between runs).
    FightResult playInSave(int s, int t, const std::string& dir, long seed, int blade = 0) {
        bootEngine(seed);
        qv::UserDefault::setDataDirectory(dir);
        qv::UserDefault::reload();
        resetProgressData();
        canPlaySound = 1;
        DataManager::loadingLocalData();
        if (DataManager::getWeaponJihuo(blade)) weapon = blade;
        // The victory goes back to the hub; the balance runs need no hub behind it.
        hubSceneFactory = [] { return qv::Scene::create(); };
        FightResult r = runFight(s, t, true);
        ProgressStore::savingHeroData();
        hubSceneFactory = nullptr;
        return r;
    }

private:
    FightResult runFight(int s, int t, bool closeVictory) {
        FightResult r;
        if (!startFight(s, t) || !hero) return r;
        const int bottlesBefore = heroXueping;
        r.lowestHp = hero->hp;
        bool wasCasting = false;
        const int waves = std::max(1, fight->currentTask().WAVE);
        const int cap = 3600 * waves + 1200;
        for (r.frames = 0; r.frames < cap; ++r.frames) {
            if (fight->outcome != 0 || pBonusLayer) {
                r.won = true;
                if (closeVictory) {
                    if (hero) {
                        r.hp = hero->hp;
                        r.hpMax = hero->hpMax;
                    }
                    closeVictoryPanel();
                }
                break;
            }
            if (pFightFailureLayer || !hero || hero->dead) {
                r.lost = true;
                break;
            }
            step(r);
            if (r.frames % 30 == 0) noteGeometry();
            const int hpBefore = hero->hp;
            const bool pushedBefore = hero->knockedBack;
            std::vector<Bullet*> volleys;
            for (Bullet* b : fight->enemyBullets)
                if (b->bulletType == BT_MISSILE || b->bulletType == BT_POISON ||
                    b->bulletType == BT_MISSILE_STRAIGHT)
                    volleys.push_back(b);
            std::vector<SimpleBullet*> shots;  // the clown leader's gun: no other enemy fires it
            for (SimpleBullet* b : fight->enemySimpleBullets)
                if (b->bulletType == BT_GUN2) shots.push_back(b);
            const bool skillBefore = bossUsesSkill();
            qv::Director::getInstance()->tick();
            if (hero && hero->hp < hpBefore) {
                bool special = skillBefore || bossUsesSkill();
                for (Bullet* b : volleys)
                    special = special || std::find(fight->enemyBullets.begin(), fight->enemyBullets.end(),
                                                   b) == fight->enemyBullets.end();
                for (SimpleBullet* b : shots)
                    special = special ||
                              std::find(fight->enemySimpleBullets.begin(), fight->enemySimpleBullets.end(),
                                        b) == fight->enemySimpleBullets.end();
                if (!pushedBefore && hero->knockedBack) special = special || bossRamming();
                if (special) {
                    r.specialHits += 1;
                    r.specialDamage += hpBefore - hero->hp;
                }
            }
            if (hero) r.lowestHp = std::min(r.lowestHp, hero->hp);
            if (trace && hero && (hero->hp < hpBefore - 1 || r.frames % 120 == 0))
                traceFrame(r.frames, hpBefore);
            // A cast shows the caster animation; nothing else in the autopilot's play shows it.
            const bool casting = fight->skillCaster && fight->skillCaster->isVisible();
            if (casting && !wasCasting) r.skill2 += 1;
            wasCasting = casting;
        }
        if (hero) {
            r.hp = hero->hp;
            r.hpMax = hero->hpMax;
        }
        r.bottles = bottlesBefore - heroXueping;
        r.fightFrames = guankaPassTime;
        r.kills = guankaKillCount;
        r.levelAfter = heroLv;
        release();
        return r;
    }

    // The ride-off, then OK on the victory panel until it has closed (it takes OK once its stars
    // have landed; closing it grants the bonus and sets the fight's outcome to 2).
    void closeVictoryPanel() {
        release();
        // Closing the panel replaces the fight by the hub within the same frame.
        for (int f = 0; f < 2400 && pFightScene == fight && fight->outcome != 2; ++f) {
            if (pBonusLayer && f % 20 == 0) key(qv::KeyCode::ENTER, true);
            if (pBonusLayer && f % 20 == 1) key(qv::KeyCode::ENTER, false);
            qv::Director::getInstance()->tick();
        }
        if (pFightScene != fight) fight = nullptr;
    }

    // A living boss plays one of its special attacks: its skill movements, or the charge (the
    // second attack) of the scarecrow.
    bool bossUsesSkill() const {
        for (Enemy* e : fight->enemies) {
            if (!e->isBoss || e->dead || !e->bodyAnimation) continue;
            const std::string& m = e->bodyAnimation->getCurrentMovementID();
            if (m == "skill_1" || m == "skill_2" || (e->enemyType == 51 && m == "attack_2")) return true;
        }
        return false;
    }

    // A boss is the enemy the rider just collided with.
    bool bossRamming() const {
        const Enemy* nearest = nullptr;
        float best = 1e9f;
        for (Enemy* e : fight->enemies) {
            if (e->dead || e->entering) continue;
            const qv::Vec2 d = e->getPosition() - hero->getPosition();
            const float dist = std::hypot(d.x, 4 * d.y);
            if (dist < best) {
                best = dist;
                nearest = e;
            }
        }
        return nearest && nearest->isBoss && nearest->rammer;
    }

    void noteGeometry() {
        for (Enemy* e : fight->enemies) {
            if (e->entering || e->dead || geometry.count((int)e->enemyType)) continue;
            KindGeometry g;
            g.range = e->distance * (e->bodyArmature ? std::fabs(e->bodyArmature->getScaleX()) : 1.0f);
            g.bump = (e->getRealRect().size.width + hero->getRealRect().size.width) * 0.5f;
            g.riderReach = (e->bodyArmature ? e->bodyArmature->getContentSize().width * 0.5f : 0) +
                           (hero->riderArmature ? hero->riderArmature->getContentSize().width * 0.65f : 0);
            geometry[(int)e->enemyType] = g;
        }
    }

    std::unique_ptr<testsupport::TempDir> save;
    // QUORVEX_BALANCE_TRACE=1 prints every loss of health and a snapshot every two seconds.
    const bool trace =
        std::getenv("QUORVEX_BALANCE_TRACE") && std::string(std::getenv("QUORVEX_BALANCE_TRACE")) == "1";

    std::vector<int> seen;  // kinds already described
    void traceFrame(int frame, int hpBefore) {
        std::printf("TRACE f%5d hp %5d -> %5d kb%d act%zu at (%.0f,%.0f) state %d |", frame, hpBefore,
                    hero->hp, (int)hero->knockedBack, hero->getNumberOfRunningActions(), hero->getPositionX(),
                    hero->getPositionY(), (int)hero->state);
        for (Enemy* e : fight->enemies)
            std::printf(" [%d hp%d st%d (%.0f,%.0f)%s]", (int)e->enemyType, e->hp, (int)e->state,
                        e->getPositionX(), e->getPositionY(), e->dead ? " dead" : "");
        std::printf(" bullets %zu/%zu\n", fight->enemyBullets.size(), fight->enemySimpleBullets.size());
        for (Enemy* e : fight->enemies) {
            if (e->entering || std::find(seen.begin(), seen.end(), (int)e->enemyType) != seen.end()) continue;
            seen.push_back((int)e->enemyType);
            const float range =
                e->distance * (e->bodyArmature ? std::fabs(e->bodyArmature->getScaleX()) : 1.0f);
            const float bump = (e->getRealRect().size.width + hero->getRealRect().size.width) * 0.5f;
            const float reach =
                (e->bodyArmature ? e->bodyArmature->getContentSize().width * 0.5f : 0) +
                (hero->riderArmature ? hero->riderArmature->getContentSize().width * 0.65f : 0);
            std::printf(
                "TRACE kind %d: range %.0f, rider reach %.0f, bump distance %.0f, rammer %d, atk %d def %d "
                "hp %d\n",
                (int)e->enemyType, range, reach, bump, (int)e->rammer, e->attack, e->defence, e->hpMax);
        }
    }

    void press(const qv::Vec2& at) {
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::TouchBegin, 0, 1, at});
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::TouchEnd, 0, 1, at});
    }

    void release() {
        if (!fight) return;
        fight->joystick.knob = fight->joystick.centre;
        fight->joystick.held = false;
    }

    // One frame of decisions, made before the frame runs.
    void step(FightResult& r) {
        FightScene* f = fight;
        // The talk: OK (released) completes the typed line, then moves to the next.
        if (f->talking) {
            release();
            if (r.frames % 12 == 0) key(qv::KeyCode::ENTER, true);
            if (r.frames % 12 == 1) key(qv::KeyCode::ENTER, false);
            return;
        }
        if (f->isBottlePanelVisible()) {
            release();
            if (idle) {
                // Right puts the focus on cancel, OK presses it (the panel answers releases).
                const int k = r.frames % 20;
                if (k == 0 || k == 1) key(qv::KeyCode::RIGHT_ARROW, k == 0);
                if (k == 10 || k == 11) key(qv::KeyCode::ENTER, k == 10);
            } else if (f->hud.bottleUseButton && r.frames % 10 == 0) {
                press(f->hud.bottleUseButton->getPosition());
            }
            return;
        }
        if (idle) {
            release();
            return;
        }
        if (f->fightPaused || hero->stageEnd) {
            release();
            return;
        }
        Enemy* target = nullptr;
        float best = 1e9f;
        const qv::Vec2 hp = hero->getPosition();
        for (Enemy* e : f->enemies) {
            if (e->dead || e->entering || e->enemyType == 6) continue;
            const qv::Vec2 ep = e->getPosition();
            const float d = std::hypot(ep.x - hp.x, 4 * (ep.y - hp.y));
            if (d < best) {
                best = d;
                target = e;
            }
        }
        if (!target) {
            steer(qv::Vec2(260, hp.y) - hp);
            return;
        }
        const qv::Vec2 ep = target->getPosition();
        const float riderW = hero->riderArmature ? hero->riderArmature->getContentSize().width : 0;
        const float bodyW = target->bodyArmature ? target->bodyArmature->getContentSize().width : 0;
        const float reach = bodyW * 0.5f + riderW * 1.3f * 0.5f;
        const float bump = (target->getRealRect().size.width + hero->getRealRect().size.width) * 0.5f;
        // Stand inside the reach but, where the two allow it, outside the bumping distance.
        const float standoff = bump < reach - 12 ? (bump + reach) * 0.5f : reach * 0.6f;
        float side = hp.x <= ep.x ? -1.0f : 1.0f;
        // Never get pinned between an enemy and the edge of the road: take the other side.
        const float W = f->visibleSize.width;
        if (ep.x + side * standoff < hero->minX + 20 || ep.x + side * standoff > W - hero->minX - 20)
            side = -side;
        const qv::Vec2 goal(ep.x + side * standoff, ep.y);
        steer(goal - hp);
        // Skill 2 sweeps the rider's lane: cast it when the target is close and level.
        if (f->hud.skill2Button && f->hud.skill2Button->isTouchEnabled() &&
            f->hud.skill2Button->isVisible() && !hero->locked && best < reach * 1.5f && r.frames % 6 == 0) {
            press(f->hud.skill2Button->getPosition());
        }
    }

    void steer(const qv::Vec2& d) {
        FightScene* f = fight;
        // Vertical steering is half as fast and vertical offsets count four times: lead with y.
        const qv::Vec2 w(d.x, d.y * 3);
        if (std::fabs(d.x) < 6 && std::fabs(d.y) < 2) {
            release();
            return;
        }
        const float r = f->joystick.radius > 0 ? f->joystick.radius : 50;
        f->joystick.knob = f->joystick.centre + w.normalized() * r;
        f->joystick.held = true;
    }
};

}  // namespace balance
