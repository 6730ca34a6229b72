// Combat arithmetic of the fight: reach tests, strike frames, damage with misses and critical
// strikes, kill rewards, the bike gun, enemy strike frames and gunfire, damage to the rider,
// projectile hits, enemy animation events, dead-enemy removal and collision pushes. Every scan
// collects first and applies afterwards, so no list changes while it is walked.
#include <algorithm>
#include <cmath>

#include "action/Actions.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "fight/Bullet.h"
#include "fight/Enemy.h"
#include "fight/FightFailureLayer.h"
#include "fight/FightScene.h"
#include "fight/HeroShotBuilder.h"
#include "fight/Hero.h"
#include "fight/HitMath.h"
#include "fight/HitTest.h"
#include "fight/ShakeAction.h"
#include "fight/SimpleBullet.h"
#include "progress/DataManager.h"
#include "progress/ProgressStore.h"
#include "progress/Saturate.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"
#include "ui/Widget.h"

namespace {
// heroStartShoot schedules the bike gun under this key and heroStopShoot cancels it by the same
// key, so both must pass the same string or the gun would go on firing.
const char* const kHeroShootKey = "heroShoot";
const char* const kEnemyShootKey = "enemyShoot";
// Shared by the critical-strike shake and the shake of a heavy enemy's fall, so that starting
// either one ends the other first.
constexpr int kShakeTag = 0x5a4b;

// An enemy without a kind gets one default record, so callers can read its fields without a null
// test. Where having no kind must make a difference, they test e->kind() themselves.
const EnemyKind& kindOf(const Enemy* e) {
    static const EnemyKind kNone{};
    const EnemyKind* k = e->kind();
    return k ? *k : kNone;
}

bool isActive(const Enemy* e) { return HitTest::isActive(e); }

// A missing rider or rider armature gives a zero size, which the reach tests take as an empty body
// instead of failing.
qv::Size riderSize() {
    if (!hero || !hero->riderArmature) return qv::Size();
    return hero->riderArmature->getContentSize();
}

qv::Size bodySize(const Enemy* e) { return e->bodyArmature ? e->bodyArmature->getContentSize() : qv::Size(); }

// The absolute value keeps reach positive when the armature is mirrored by a negative x scale.
// Without a body the scale counts as 1.
float bodyScale(const Enemy* e) { return e->bodyArmature ? std::fabs(e->bodyArmature->getScaleX()) : 1.0f; }

// The spray of a boss as a rectangle in the fight layer; `scaled` uses the spray's x scale.
bool sprayRect(const Enemy* e, bool scaled, qv::Rect& out) {
    if (!e->sprayArmature) return false;
    const qv::Vec2 s = e->sprayArmature->getPosition();
    const qv::Size f = e->sprayArmature->getContentSize();
    const float sc = scaled ? std::fabs(e->sprayArmature->getScaleX()) : 1.0f;
    // The spray's position is relative to its enemy and marks the middle of the rectangle's bottom
    // edge. With the enemy at x 500, the spray at -110, width 200 and scale -1.5, the scaled box
    // is 300 wide and runs from 240 to 540. The height is not scaled.
    out = qv::Rect(e->getPositionX() + s.x - sc * f.width * 0.5f, e->getPositionY() + s.y, sc * f.width,
                   f.height);
    return true;
}

// The caller must have checked hero. The rider's position is taken as the middle of the box's
// bottom edge, so the box extends half a width to each side and upwards.
qv::Rect riderRect() {
    const qv::Size r = riderSize();
    return qv::Rect(hero->getPositionX() - r.width * 0.5f, hero->getPositionY(), r.width, r.height);
}

void logRect(const char* what, const qv::Rect& r) {
    qv::log("%s, x = %f, y = %f, maxx = %f, maxy = %f", what, r.origin.x, r.origin.y,
            r.origin.x + r.size.width, r.origin.y + r.size.height);
}

// Takes out the first match and keeps the order of the rest. The list's reference is not released
// here: the caller must do that, and only when the result is true. That result is what keeps a
// projectile or an enemy from being released twice.
template <class T>
bool eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

// --- rider strikes -------------------------------------------------------------------------------

bool FightScene::heroCanHitEnemy(Enemy* e, int mode) {
    if (!hero || !e) return false;
    const qv::Size r = riderSize();
    if (mode == 0 || mode == 1) {
        // Half the enemy's width plus 65% of the rider's. An enemy 100 wide and a rider 80 wide
        // give 50 + 52 = 102, and a distance of exactly 102 already misses.
        const float reach = bodySize(e).width * 0.5f + r.width * 1.3f * 0.5f;
        const qv::Vec2 hp = hero->getPosition(), ep = e->getPosition();
        if (distanceEllipse(hp, ep) >= reach) return false;
        // Mode 0 strikes enemies level with the rider or above, mode 1 those level or below. An
        // enemy at the same height is struck by both.
        if (mode == 0 && ep.y >= hp.y) return true;
        if (mode == 1 && ep.y <= hp.y) return true;
        // An enemy slightly on the other side is still struck; an empty rider reaches nobody.
        return r.height > 0 && std::fabs(hp.y - ep.y) / r.height < 0.5f;
    }
    // The second skill goes by overlapping boxes, not by the elliptic distance, so neither the
    // side nor the reach above matters for it.
    if (mode == 2) return hero->getRealRectSkill2().intersectsRect(e->getRealRect());
    return false;
}

// Turns the frame event into a reach mode and a hit type, collects the enemies in reach, then
// deals the hits. An event that names no strike just plays the hurt voices still pending.
void FightScene::onHeroFrameEvent(qv::armature::Bone*, const std::string& evt, int, int) {
    if (!isCurrent() || !hero) return;
    // The transformed state changes the plain attacks alone: both skill branches below replace
    // this hit type with their own.
    const HitType k = hero->transformed ? HIT_TRANSFORMED : HIT_NORMAL;
    int mode = -1;
    HitType kind = k;
    if (evt == "attack-1") {
        mode = 0;
    } else if (evt == "attack-2") {
        mode = 1;
    } else if (evt == "skill-1") {
        mode = 3;  // every active enemy, no reach test
        kind = HIT_SKILL1;
    } else if (evt == "skill-2-1" || evt == "skill-2-2" || evt == "skill-2-3") {
        mode = 2;
        kind = HIT_SKILL2;
    } else {
        playEnemyBeatenSound();
        return;
    }
    std::vector<Enemy*> struck;
    for (Enemy* e : enemies) {
        if (!isActive(e)) continue;
        if (mode == 3 || heroCanHitEnemy(e, mode)) struck.push_back(e);
    }
    // A hit may lead to an enemy being removed and released, so each one is held until the whole
    // group has been dealt with.
    for (Enemy* e : struck) e->retain();
    for (Enemy* e : struck) {
        if (mode == 2) qv::log("skill hit enemy %s", evt.c_str());
        heroHitEnemy(e, kind);
        checkWhatEnemyBeaten(e);
    }
    for (Enemy* e : struck) e->release();
    // Played once after the whole group, so a strike on five men gives one man's cry and not five.
    playEnemyBeatenSound();
    if (struck.empty()) return;
    // Combo.
    hero->comboCount += 1;
    // The combo grows by one for a strike, however many enemies it reached, and also when the hits
    // themselves miss, because the enemies are gathered by reach alone. The display starts at the
    // second strike in a row.
    const int count = hero->comboCount;
    if (count >= 2) {
        guankaMaxHitCount = std::max(guankaMaxHitCount, count);
        showCombo(count);
    }
    // Critical strike mark.
    if (bao) {
        // Cleared here, so one strike shows one mark even when several enemies were struck.
        bao = false;
        if (hud.critImage) {
            // An earlier mark may still be fading. Without this stop its closing baoFinish would
            // hide the new mark too early, and two fades would work on the same image.
            hud.critImage->stopAllActions();
            hud.critImage->setVisible(true);
            hud.critImage->setOpacity(255);
            hud.critImage->setScale(1.5f);
            qv::Node* mark = hud.critImage;
            // The fade and the growth from 1.5 to 2.5 run side by side for one second. baoFinish
            // then hides the image, which is reset to full opacity and size at the next critical
            // strike.
            hud.critImage->runAction(qv::Spawn::create(
                {qv::FadeOut::create(1.0f),
                 qv::Sequence::create(
                     {qv::ScaleTo::create(1.0f, 2.5f),
                      qv::CallFuncN::create([this, mark](qv::Node* n) { baoFinish(n, mark); })})}));
        }
        // A shake still running is ended first, so the layer returns to its place.
        stopActionByTag(kShakeTag);
        qv::Action* shake = ShakeAction::create(0.5f, 20);
        shake->setTag(kShakeTag);
        runAction(shake);
    }
}

void FightScene::baoFinish(qv::Node*, qv::Node* node) {
    if (node) node->setVisible(false);
}

// Works out the damage from the hit type, applies it through hitByHero and, when that result means
// a kill, gives the experience. Removing the enemy is not done here: that follows from its "dead"
// animation through onEnemyAnimationEvent and enemyDeathFinish.
void FightScene::heroHitEnemy(Enemy* e, HitType kind) {
    // A hit on an enemy already removed or dead does nothing (no second reward).
    if (!hero || !hasEnemy(e) || e->dead) return;
    float damage = 0;
    int canMiss = 0;
    // Only the normal strike can miss and weighs the enemy's defence here. Skills and the gun pass
    // on a fixed attack value, and a transformed strike deals the same damage as the third skill.
    switch (kind) {
        case HIT_NORMAL:
            damage =
                hitmath::riderStrike(hero->getHitg(), e->getMissg(), hero->getAttack(), bao, e->getDefence());
            canMiss = 1;
            break;
        case HIT_SKILL1:
            damage = (float)hero->getSkillAttack(1);
            break;
        case HIT_SKILL2:
            damage = (float)hero->getSkillAttack(2);
            break;
        case HIT_SKILL3:
        case HIT_TRANSFORMED:
            damage = (float)hero->getSkillAttack(3);
            break;
        case HIT_GUN:
            damage = (float)DataManager::getMotoAttack(motoType, 0);
            break;
        default:
            return;  // collisions are never dealt by the rider
    }
    const float r = e->hitByHero(damage, canMiss, kind);
    // The result is cut to a whole number, so 1.0 means the enemy fights on while 0.6 becomes 0
    // and counts as a kill.
    if ((int)r >= 1) return;
    // Kill reward.
    heroExp = progress::addSat(heroExp, e->getExp());
    // This total for the fight gets the same amount as heroExp but is not reduced by a level-up
    // below.
    guankaExp = progress::addSat(guankaExp, e->getExp());
    const int next = DataManager::getNextHeroLvExp();
    // Experience beyond the threshold is carried over: with 130 points and a threshold of 100, 30
    // remain. levelUp is called at most once for a kill, so a larger surplus waits for the next
    // one.
    if (heroExp >= next) {
        heroExp -= next;
        hero->levelUp();
        setHealthPercent(100);
        setExpPercent(100);
        refreshHeadLabels();
        // Saved after the threshold has been taken off and the level raised, so the two are not
        // stored half changed.
        ProgressStore::saveHeroLv();
    } else if (next > 0) {
        setExpPercent((float)heroExp * 100.0f / (float)next);
    }
}

// Only notes which voice is due, and playEnemyBeatenSound plays it later. It must run after
// heroHitEnemy, so that an enemy marked dead by the hit gives no hurt cry.
void FightScene::checkWhatEnemyBeaten(Enemy* e) {
    if (!e || e->dead) return;
    const KindVoice voice = e->kind() ? e->kind()->voice : KindVoice::None;
    if (voice == KindVoice::Man) {
        npc_nan_beaten = true;
    } else if (voice == KindVoice::Woman) {
        npc_nv_beaten = true;
    }
}

// Plays each pending voice at most once and clears both marks, so a call with nothing pending is
// silent.
void FightScene::playEnemyBeatenSound() {
    if (npc_nan_beaten) MusicPlay::play(MUSIC_MAN_HURT);
    if (npc_nv_beaten) MusicPlay::play(MUSIC_WOMAN_HURT);
    npc_nan_beaten = npc_nv_beaten = false;
}

// --- bike gun ------------------------------------------------------------------------------------

void FightScene::heroStartShoot() {
    // A volley every 0.18 seconds, between five and six a second, until heroStopShoot cancels the
    // schedule.
    schedule([this](float dt) { addHeroBullet(dt); }, 0.18f, kHeroShootKey);
    heroShooting = true;
}

void FightScene::heroStopShoot() {
    unschedule(kHeroShootKey);
    heroShooting = false;
    if (hero) hero->setGunState(GUN_IDLE);
}

void FightScene::motoGunStopShoot(float) { heroStopShoot(); }

// While gunSuppressed is set the schedule keeps ticking without firing, so the gun resumes by
// itself once the flag is cleared. The list takes over one reference to each shot, dropped in
// heroBulletFinished or checkHeroBullet.
void FightScene::addHeroBullet(float) {
    if (!hero || hero->gunSuppressed || !heroShotBatch) return;
    for (qv::Sprite* shot : HeroShotBuilder::fire(motoType, *hero, visibleSize.width, heroShotBatch,
                                                  [this](qv::Node* n) { heroBulletFinished(n); }))
        heroShots.push_back(shot);
}

void FightScene::heroBulletFinished(qv::Node* shot) {
    auto* s = static_cast<qv::Sprite*>(shot);
    // A shot that struck an enemy has already left the list and been released by checkHeroBullet,
    // so there is nothing more to do for it.
    if (!eraseOne(heroShots, s)) return;
    // Removal would stop the very action calling us: let the pool free it after the frame.
    s->autorelease();
    s->removeFromParent();
}

bool FightScene::bulletCanHitEnemy(qv::Node* b, Enemy* e, int mode) {
    return HitTest::bulletCanHitEnemy(b, e, mode);
}

void FightScene::checkHeroBullet() {
    if (heroShots.empty()) return;
    // strikeShots reports each hit through the callback and returns the shots used up. heroShots
    // itself is changed only after that walk is over.
    const std::vector<qv::Sprite*> spent =
        HitTest::strikeShots(heroShots, enemies, [this](qv::Sprite*, Enemy* e) {
            heroHitEnemy(e, HIT_GUN);
            checkWhatEnemyBeaten(e);
        });
    playEnemyBeatenSound();
    // The spent shots come in the order of the list: one pass takes them all out of it.
    std::vector<qv::Sprite*> gone;
    gone.reserve(spent.size());
    size_t next = 0, out = 0;
    // Kept shots slide forward over the spent ones. With A B C D in flight and B D spent, A and C
    // move to places 0 and 1, B and D go to gone, and the list is cut to 2.
    for (qv::Sprite* s : heroShots) {
        if (next < spent.size() && s == spent[next]) {
            gone.push_back(s);
            ++next;
        } else {
            heroShots[out++] = s;
        }
    }
    heroShots.resize(out);
    // Any not found in that order (none so far) are looked for one by one, as before.
    for (; next < spent.size(); ++next)
        if (eraseOne(heroShots, spent[next])) gone.push_back(spent[next]);
    for (qv::Sprite* s : gone) {
        // The list's reference is dropped last, so the shot is still alive while it leaves its
        // parent.
        s->removeFromParent();
        s->release();
    }
}

// --- enemy strikes -------------------------------------------------------------------------------

bool FightScene::enemyCanHitHero(Enemy* e, int mode) {
    if (!hero || !e) return false;
    const qv::Vec2 hp = hero->getPosition(), ep = e->getPosition();
    const float d = distanceEllipse(hp, ep);
    // The reach grows with the drawn body: a distance of 120 at scale 1.5 gives 180.
    const float reach = (float)e->distance * bodyScale(e);
    const EnemyKind& kind = kindOf(e);
    if (mode == 0) {
        switch (kind.reach) {
            case KindReach::Distance:
                // The kind test matters because an enemy without one is read through the default
                // record. Such an enemy must not land a blow, whatever reach that record holds.
                return e->kind() && d < reach;
            case KindReach::Spray: {
                // A cheap rejection before the boxes are built. Twice the reach is allowed because
                // the spray extends beyond the body, and the overlap of the boxes decides.
                if (d >= 2 * reach) return false;
                qv::Rect spray;
                if (!sprayRect(e, true, spray)) return false;
                const qv::Rect rider = riderRect();
                logRect("penwu", spray);
                logRect("heroRect", rider);
                return spray.intersectsRect(rider);
            }
            case KindReach::Band: {
                const float eh = bodySize(e).height;
                qv::log("%f, %f, %f ", d, std::fabs(hp.y - ep.y), eh);
                const float rh = riderSize().height;
                // Besides the distance, the middles of the two bodies must be close in height,
                // within two thirds of the enemy's height. An enemy at y 100 and 90 high has its
                // middle at 145, a rider at y 120 and 60 high at 150: the gap of 5 is under the
                // limit of 60.
                return d < reach && std::fabs((hp.y + rh * 0.5f) - (ep.y + eh * 0.5f)) < eh * 2 / 3;
            }
            case KindReach::None:
                return false;
        }
        return false;
    }
    if (mode == 1 && kind.skillStrike == KindSkillStrike::Spray) {
        if (d >= 2 * reach) return false;
        qv::Rect spray;
        // The skill's spray is tested at its unscaled width, unlike the plain attack above.
        if (!sprayRect(e, false, spray)) return false;
        return spray.intersectsRect(riderRect());
    }
    return false;
}

bool FightScene::enemyHitHero(Enemy* e, HitType kind) {
    // A rider already down takes no further hits (the defeat panel opens once).
    if (!hero || !e || hero->dead) return false;
    int damage;
    bool canMiss;
    if (kind == HIT_NORMAL) {
        // The hpMax test comes first so that the division cannot run on zero. The result counts
        // for boss kinds alone.
        const bool wounded = e->hpMax > 0 && e->hp / e->hpMax == 0;
        damage = hitmath::enemyBlow(e->getHitg(), hero->getMissg(), e->getAttack(), hero->getDefence(),
                                    kindOf(e).boss && wounded);
        canMiss = true;
    } else {
        // Other hit types, such as a ramming collision, deal the full attack value: no defence is
        // taken off and the rider cannot dodge.
        damage = e->getAttack();
        canMiss = false;
    }
    const int rc = hero->hitByEnemy(damage, canMiss);
    return handleHeroHitResult(rc);
}

// Turns the rider's hit code into what the player sees. The named codes are handled first, so a
// positive value at the end just refreshes the health bar. A rescue by a bottle is not a death and
// returns false.
bool FightScene::handleHeroHitResult(int rc) {
    if (rc == HERO_HIT_DODGED) return false;
    if (rc == HERO_HIT_KILLED) {
        heroStopShoot();
        setHealthPercent(0);
        // Set before the defeat panel opens. From here on enemyHitHero and bulletHitHero ignore
        // the rider, so a second projectile in the same frame cannot kill him again.
        hero->dead = true;
        if (hurtOverlay) {
            hurtOverlay->setVisible(true);
            hurtOverlay->getAnimation()->playWithIndex(0);
        }
        openFailureLayer();
        return true;
    }
    if (rc == HERO_HIT_RESCUED) {
        openBottlePanel();
        return false;
    }
    if (rc > 0 && hero->hpMax > 0) setHealthPercent(progress::percentOf(hero->hp, hero->hpMax));
    return false;
}

void FightScene::openFailureLayer() {
    // The global pointer doubles as the guard: while a panel is registered, another call opens
    // nothing.
    if (pFightFailureLayer) return;
    FightFailureLayer* panel = FightFailureLayer::create();
    if (!panel) return;
    // The panel goes into the scene and not into this layer, so the layer's shake does not move
    // it.
    if (parentScene) parentScene->addChild(panel, 3);
    pFightFailureLayer = panel;
    panel->onClosed = panelResults_.then([this, panel](int replay) { failurePanelClosed(panel, replay); });
}

// Besides the parent's reference the list holds one of its own. Whoever takes the projectile out
// of enemyBullets must drop it, as EnemyBulletCB and checkEnemyBullet do.
void FightScene::addBullet(Bullet* b, const qv::Vec2& pos, float scaleX, int z) {
    if (!b) return;
    b->setPosition(pos);
    b->setScaleX(scaleX);
    addChild(b, z);
    b->retain();
    enemyBullets.push_back(b);
}

// Acts on a strike frame according to the kind's frame pattern: a blow tested at once, a missile,
// or the start or end of gunfire. Nothing happens once the rider is down or the enemy has left the
// list.
void FightScene::onEnemyFrameEvent(Enemy* e, qv::armature::Bone*, const std::string& evt, int, int) {
    if (!isCurrent() || !hero || hero->dead || !hasEnemy(e)) return;
    const qv::Size es = bodySize(e);
    // The middle of the body's left edge, from which missile offsets are counted. An enemy at
    // (600, 100) with a body of 120 by 80 gives (540, 140), so an offset of (10, 48) starts the
    // missile at (550, 188).
    const qv::Vec2 A(e->getPositionX() - es.width * 0.5f, e->getPositionY() + es.height * 0.5f);
    auto melee = [&] {
        if (enemyCanHitHero(e, 0)) enemyHitHero(e, HIT_NORMAL);
    };
    auto missile = [&](BulletType type, int damage, const qv::Vec2& off) {
        addBullet(Bullet::create(damage, type), A + off, 1.0f, 1999);
    };
    const EnemyKind& kind = kindOf(e);
    // The whole name must match: for the stem "skill-1-" and a count of 4, "skill-1-3" gives 3,
    // while "skill-1-5" and "skill-1-10" give 0.
    auto numbered = [&](const char* stem, int count) {
        // 1 .. count for "<stem>1" .. "<stem><count>", else 0.
        for (int i = 1; i <= count; ++i)
            if (evt == stem + std::to_string(i)) return i;
        return 0;
    };
    switch (kind.frames) {
        case KindFrames::Melee:
            if (evt == kind.strikeEvents[0] || evt == kind.strikeEvents[1]) melee();
            break;
        case KindFrames::Gunner:
            if (evt == "attack_1") {
                enemyStartShoot();
            } else if (evt == "attack_2") {
                missile(BT_MISSILE_BIG, e->getAttack(), qv::Vec2(10, 48));
            }
            break;
        case KindFrames::Rockets: {
            // One row for each of the four skill frames, with two rockets a row. "skill-1-2"
            // launches from offsets (20, 35) and (85, -15).
            static const qv::Vec2 offsets[4][2] = {
                {{0, 48}, {65, 0}}, {{20, 35}, {85, -15}}, {{2, 23}, {65, -20}}, {{15, 18}, {85, -28}}};
            if (evt == "attack-1-begin") {
                Enemy::playMusic(e->enemyType, EM_ATTACK);
                enemyStartShoot();
            }
            if (const int i = numbered("skill-1-", 4)) {
                Enemy::playMusic(e->enemyType, EM_SKILL);
                missile(BT_MISSILE, e->getAttack(), offsets[i - 1][0]);
                missile(BT_MISSILE, e->getAttack(), offsets[i - 1][1]);
            }
            break;
        }
        case KindFrames::Poison:
            if (evt == "attack-1-1") {
                if (e->sprayArmature) {
                    // The position and scale set here are also what sprayRect reads when
                    // "attack-1-3" tests the blow, so moving the spray moves the area it hits.
                    e->sprayArmature->setPosition(-110, 85);
                    e->sprayArmature->setVisible(true);
                    e->sprayArmature->setScaleX(-1.5f);
                    e->sprayArmature->getAnimation()->play("ani_penwu");
                }
            } else if (evt == "skill-1") {
                Bullet* b = Bullet::create(e->getSkillS(), BT_POISON);
                addBullet(b, qv::Vec2(e->getPositionX() - 110, e->getPositionY() + 85), -1.0f,
                          (int)e->getPositionY());
                // The cloud drifts one screen width to the left in 1.5 seconds and then removes
                // itself. If it meets the rider earlier, checkEnemyBullet takes it out of the list
                // first.
                b->runAction(qv::Sequence::create(
                    {qv::MoveBy::create(1.5f, qv::Vec2(-visibleSize.width, 0)),
                     qv::CallFuncN::create([this, b](qv::Node* n) { EnemyBulletCB(n, b); })}));
            } else if (evt == "attack-1-3") {
                melee();
            }
            break;
        case KindFrames::Burst:
            if (evt == "attack-1-1") {
                Enemy::playMusic(e->enemyType, EM_ATTACK);
                enemyStartShoot();
            } else if (evt == "skill-1-1") {
                Enemy::playMusic(e->enemyType, EM_SKILL);
                enemyStartShoot();
            } else if (evt == "skill-1-2") {
                enemyStopShoot();
            }
            break;
        case KindFrames::Straight: {
            // The plain attack uses the first four offsets with the attack value, the skill all
            // eight with the skill value. "attack-1-3" starts from (10, -30).
            static const qv::Vec2 offsets[8] = {{0, 5},   {5, -15}, {10, -30}, {15, -45},
                                                {0, -15}, {5, -35}, {10, -55}, {15, -75}};
            if (const int i = numbered("attack-1-", 4)) {
                Enemy::playMusic(e->enemyType, EM_SKILL);
                missile(BT_MISSILE_STRAIGHT, e->getAttack(), offsets[i - 1]);
            }
            if (const int i = numbered("skill-1-", 8)) {
                Enemy::playMusic(e->enemyType, EM_SKILL);
                missile(BT_MISSILE_STRAIGHT, e->getSkillS(), offsets[i - 1]);
            }
            break;
        }
        case KindFrames::None:
            break;
    }
}

void FightScene::EnemyBulletCB(qv::Node*, Bullet* b) {
    if (!eraseOne(enemyBullets, b)) return;
    // Called from b's own action: the pool frees it after the frame.
    b->autorelease();
    b->removeFromParent();
}

// --- enemy gunfire -------------------------------------------------------------------------------

void FightScene::enemyStartShoot() {
    // One schedule serves the whole fight, not one for each enemy. While it runs, addEnemyBullet
    // looks through the enemy list for kinds that fire volleys, about 14 times a second, and
    // enemyStopShoot ends it for everyone.
    schedule([this](float dt) { addEnemyBullet(dt); }, 0.07f, kEnemyShootKey);
    enemyShooting = true;
}

void FightScene::enemyStopShoot() {
    unschedule(kEnemyShootKey);
    enemyShooting = false;
}

void FightScene::addEnemyBullet(float) {
    if (!enemyShotBatch) return;
    const float W = visibleSize.width;
    struct Volley {
        Enemy* e;
        qv::Vec2 start;
        BulletType type;
    };
    std::vector<Volley> volleys;
    for (Enemy* e : enemies) {
        const EnemyKind& kind = kindOf(e);
        if (kind.volley == KindVolley::None) continue;
        if (kind.volleyHeld && e->paused) break;
        const qv::Vec2 start = e->getPosition() + qv::Vec2(kind.volleyAt[0], kind.volleyAt[1]);
        volleys.push_back({e, start, kind.volley == KindVolley::Gun2 ? BT_GUN2 : BT_GUN});
    }
    for (const Volley& v : volleys) {
        // Three shots in a fan, turned by -10, 0 and 10 degrees. From (700, 200) on a screen 800
        // wide they reach x -100 after one second at heights 140, 200 and 260.
        for (int i = 0; i < 3; ++i) {
            SimpleBullet* s = SimpleBullet::create(v.e->getAttack(), v.type);
            s->setSpriteFrame("ani_gun_bullet_2.png");
            s->setScale(-1.0f);
            s->setRotation(-10.0f + 10.0f * i);
            s->setPosition(v.start);
            enemyShotBatch->addChild(s, 1);
            s->retain();
            enemySimpleBullets.push_back(s);
            s->runAction(qv::Sequence::create(
                {qv::MoveTo::create(1.0f, qv::Vec2(v.start.x - W, v.start.y - 60 + 60.0f * i)),
                 qv::CallFuncN::create([this](qv::Node* n) { enemyBulletFinished(n); })}));
        }
    }
}

void FightScene::enemyBulletFinished(qv::Node* shot) {
    auto* s = static_cast<SimpleBullet*>(shot);
    // A shot that already hit the rider was released by checkEnemyBullet and is no longer listed.
    // Otherwise the release is left to the pool, because this runs from the shot's own action.
    if (!eraseOne(enemySimpleBullets, s)) return;
    s->autorelease();
    s->removeFromParent();
}

// --- projectile hits on the rider ----------------------------------------------------------------

bool FightScene::bulletCanHitHero(qv::Node* b, int kind, const qv::Rect& rider) const {
    if (!hero || !b) return false;
    // The casts are unchecked, so kind must match the real type: 0 for entries of enemyBullets, 1
    // for entries of enemySimpleBullets.
    if (kind == 0) return static_cast<Bullet*>(b)->getRealRect().intersectsRect(rider);
    if (kind == 1) return static_cast<SimpleBullet*>(b)->getRealRect().intersectsRect(rider);
    return false;
}

void FightScene::bulletHitHero(qv::Node* b, int kind) {
    // The caller removes b; a rider already down only loses the projectile.
    if (!hero || !b || hero->dead) return;
    int damage = 0;
    bool canMiss = false;
    if (kind == 0) {
        auto* bullet = static_cast<Bullet*>(b);
        damage = hitmath::missileHit(bullet->getAttack(), hero->getDefence(), hero->getMissg());
        // Whether a hit can be dodged is carried by the projectile itself, not by the enemy that
        // fired it.
        canMiss = bullet->dodgeable != 0;
    } else {
        auto* shot = static_cast<SimpleBullet*>(b);
        damage = hitmath::gunShotHit(shot->getAttack(), hero->getDefence(), hero->getMissg());
        canMiss = shot->dodgeable != 0;
    }
    const int rc = hero->hitByBullet(damage, canMiss);
    // The result is not needed: the projectile is used up whether the rider dodged, was hurt or
    // died.
    handleHeroHitResult(rc);
}

void FightScene::checkEnemyBullet() {
    // While a panel is up no projectile is tested or removed here; they stay in their lists.
    if (inUI || !hero) return;
    const float W = visibleSize.width;
    // The rider's box, taken again only after a hit (which may move or change the rider).
    qv::Rect rider;
    bool riderKnown = false;
    auto riderBox = [&]() -> const qv::Rect& {
        if (!riderKnown) {
            rider = hero->getRealRect();
            riderKnown = true;
        }
        return rider;
    };
    // Animated projectiles.
    std::vector<Bullet*>& spent = spentBullets_;
    std::vector<Bullet*>& bullets = bulletWalk_;
    spent.clear();
    // The walk uses a copy, so a hit that changes enemyBullets cannot upset the loop.
    bullets = enemyBullets;
    for (Bullet* b : bullets) {
        bool marked = false;
        if (bulletCanHitHero(b, 0, riderBox())) {
            bulletHitHero(b, 0);
            riderKnown = false;
            marked = true;
        }
        // A projectile is dropped once its right edge is half a screen beyond the left side. With
        // a screen 800 wide and a half width of 50, that is at x below -450.
        if (b->armature && b->getPositionX() + b->armature->getContentSize().width * 0.5f < -0.5f * W)
            marked = true;
        if (marked) spent.push_back(b);
    }
    for (Bullet* b : spent) {
        if (!eraseOne(enemyBullets, b)) continue;
        b->removeFromParent();
        b->release();
    }
    // Gun shots.
    std::vector<SimpleBullet*>& spentShots = spentShots_;
    // Gun shots need no edge test: their flight ends after one second in enemyBulletFinished.
    std::vector<SimpleBullet*>& shots = shotWalk_;
    spentShots.clear();
    shots = enemySimpleBullets;
    for (SimpleBullet* s : shots) {
        if (!bulletCanHitHero(s, 1, riderBox())) continue;
        bulletHitHero(s, 1);
        riderKnown = false;
        spentShots.push_back(s);
    }
    for (SimpleBullet* s : spentShots) {
        if (!eraseOne(enemySimpleBullets, s)) continue;
        s->removeFromParent();
        s->release();
    }
}

// --- animation events ----------------------------------------------------------------------------

void FightScene::onHeroAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                                      const std::string& id) {
    if (!isCurrent() || !hero) return;
    if (type == qv::armature::START) {
        // The third skill strikes as its movement starts, not on a frame event, and reaches every
        // active enemy whatever the distance.
        if (id == "skill_3") {
            std::vector<Enemy*> struck;
            for (Enemy* e : enemies)
                if (isActive(e)) struck.push_back(e);
            for (Enemy* e : struck) {
                heroHitEnemy(e, HIT_SKILL3);
                checkWhatEnemyBeaten(e);
            }
        } else if (id == "moto_attack") {
            heroStartShoot();
        }
        return;
    }
    if (type != qv::armature::COMPLETE) return;
    if (id == "attack_1" || id == "attack_2" || id == "attack-5-1" || id == "skill_1" || id == "skill_2" ||
        id == "skill_3") {
        if (id == "attack-5-1" && armature) armature->setVisible(false);
        if (id == "skill_3") {
            // Undoes what the third skill leaves behind: the skill is ready again, the rider is
            // back at normal scale and the aura plays from its start.
            hero->skillReady = true;
            if (hero->riderArmature) hero->riderArmature->setScale(1.0f);
            if (hero->auraArmature) {
                hero->auraArmature->setVisible(true);
                hero->auraArmature->getAnimation()->playWithIndex(0);
            }
        }
        hero->locked = false;
        hero->setState(HS_MOVE);
    } else if (id == "blast_big" || id == "blast_small" || id == "blast_hurt" || id == "blast_penxue") {
        if (armature) armature->setVisible(false);
        hero->locked = false;
        hero->setState(HS_MOVE);
    } else if (id == "beaten") {
        hero->locked = false;
        hero->setState(HS_MOVE);
    } else if (id == "attack_3") {
        // Unlike the other endings this one does not go back to the moving state: the gun starts
        // firing instead.
        hero->locked = false;
        heroStartShoot();
    }
}

void FightScene::onEnemyAnimationEvent(Enemy* e, qv::armature::Armature* armature,
                                       qv::armature::MovementEventType type, const std::string& id) {
    if (!isCurrent() || !hasEnemy(e)) return;
    const EnemyKind& kind = kindOf(e);
    if (type == qv::armature::START) {
        // The armature test limits this to the body's own fall, so the same movement name on
        // another armature of the enemy does not slow the road again.
        if (id == "dead" && kind.heavy && armature == e->bodyArmature) {
            // A speed of 8 drops to 2 during the fall. The end of the "dead" movement adds 0.3 and
            // sets speedRamp, which brings the speed back up.
            roadSpeed *= 0.25f;
            stopActionByTag(kShakeTag);
            qv::Action* shake = ShakeAction::create(0.5f, 20);
            shake->setTag(kShakeTag);
            runAction(shake);
            // A boss's fall takes its followers with it.
            std::vector<Enemy*> followers;
            for (Enemy* o : enemies) {
                if (o == e || !isActive(o)) continue;
                if (kindOf(o).follower) followers.push_back(o);
            }
            for (Enemy* o : followers) {
                // Followers are collected first and sent into their death state here without
                // passing through heroHitEnemy, so they bring the rider no experience.
                o->lastHitType = HIT_NORMAL;
                o->setState(ES_DEAD);
            }
            // With no wave left to come the fight is decided, so the controls are locked when the
            // fall begins and not after the body has faded.
            if (waveIndex >= currentTask().WAVE) touchLock();
            // An enemy that falls in the middle of a burst does not finish the attack that would
            // have stopped the shared gunfire.
            if (kind.volley != KindVolley::None) enemyStopShoot();
        } else if (id == "skill_1" && kind.skillStrike == KindSkillStrike::Reach) {
            if (enemyCanHitHero(e, 0)) enemyHitHero(e, HIT_NORMAL);
        } else if ((id == "skill_1" || id == "skill_2") && kind.skillStrike == KindSkillStrike::Spray) {
            if (enemyCanHitHero(e, 1)) enemyHitHero(e, HIT_NORMAL);
        }
        return;
    }
    if (type != qv::armature::COMPLETE) return;
    // Effects that finished hide.
    if (id == "skille_1_1") {
        if (e->skill1HitArmature) e->skill1HitArmature->setVisible(false);
        return;
    }
    if (id == "skille_3_1") {
        if (e->skill3HitArmature) e->skill3HitArmature->setVisible(false);
        return;
    }
    if (id == "blast_big" || id == "blast_small" || id == "blast_hurt" || id == "blast_penxue") {
        if (armature) armature->setVisible(false);
        return;
    }
    if (id == "dead") {
        // A big fall: the road speeds back up.
        if (kind.heavy) {
            speedRamp = true;
            roadSpeed += 0.3f;
        }
        // The body fades out and is removed.
        if (e->bodyArmature) {
            // The enemy stays in the list during the half-second fade, so the wave is not over
            // until the last body has gone.
            e->bodyArmature->runAction(qv::Sequence::create(
                {qv::FadeOut::create(0.5f),
                 qv::CallFuncN::create([this, e](qv::Node* n) { enemyDeathFinish(n, e); })}));
        } else {
            enemyDeathFinish(nullptr, e);
        }
        if (e->hpBar) e->hpBar->setVisible(false);
        if (e->hpBarBack) e->hpBarBack->setVisible(false);
        return;
    }
    // Ends of attacks.
    auto attackEnds = [&](bool stopsGun) {
        e->locked = false;
        e->setState(ES_IDLE);
        if (stopsGun) enemyStopShoot();
    };
    if (id == "beaten") {
        e->setState(ES_IDLE);
        return;
    }
    for (const char* move : kind.endMoves) {
        // Empty entries are unused places in the table and are skipped. Of the listed movements
        // only "attack_1" can stop the gun, and only for kinds that ask for it.
        if (*move && id == move) {
            attackEnds(kind.endStopsGun && id == "attack_1");
            return;
        }
    }
    if (id == "ani_penwu") {
        if (kind.sprayEnd == KindSprayEnd::Unlock) {
            e->locked = false;
            if (e->sprayArmature) e->sprayArmature->setVisible(false);
        } else if (kind.sprayEnd == KindSprayEnd::Idle) {
            if (e->sprayArmature) e->sprayArmature->setVisible(false);
            e->setState(ES_IDLE);
        }
    }
}

// Removes the enemy and decides what comes next. The list check comes before the counters, so a
// repeated call cannot lower aliveCount twice.
void FightScene::enemyDeathFinish(qv::Node*, Enemy* e) {
    // Twice for one enemy, or for one already gone: nothing.
    if (!eraseOne(enemies, e)) return;
    // This runs from the enemy's own action: the pool frees it after the frame.
    e->autorelease();
    e->removeFromParent();
    killCount += 1;
    guankaKillCount = killCount;
    aliveCount -= 1;
    if (aliveCount > 0) return;
    // With three waves in the task, clearing the field at waveIndex 2 resets the trigger for the
    // next wave, while at 3 the victory run starts.
    if (waveIndex < currentTask().WAVE) {
        waveTrigger = 0;
    } else {
        startVictoryRun();
    }
}

// --- collisions ----------------------------------------------------------------------------------

using hitmath::pushWithClamp;

bool FightScene::isHeroEnemyPengZhuang(Hero* h, Enemy* e) {
    if (!h || !e) return false;
    // Contact begins below half the sum of both widths: boxes 100 and 80 wide touch at less than
    // 90.
    return distanceEllipse(h->getPosition(), e->getPosition()) <
           (e->getRealRect().size.width + h->getRealRect().size.width) * 0.5f;
}

bool FightScene::isEnemyEnemyPengZhuang(Enemy* e1, Enemy* e2) {
    // Enemies may overlap more than the rider may: bodies 100 and 120 wide collide below 220 * 0.7
    // * 0.5 = 77.
    const double w = ((double)bodySize(e1).width + (double)bodySize(e2).width) * 0.7 * 0.5;
    return (double)distanceEllipse(e1->getPosition(), e2->getPosition()) < w;
}

// Handles at most one collision a call, the rider's before those among enemies. An enemy still
// being pushed is passed over, so that a push is not restarted on each frame of contact.
void FightScene::checkPengZhuang() {
    if (!hero) return;
    for (Enemy* e : enemies) {
        if (!isActive(e) || e->bumping) continue;
        if (!isHeroEnemyPengZhuang(hero, e)) continue;
        // Must come before the push, which sets knockedBack. A rammer therefore hurts the rider
        // once for a push and not on every frame of contact.
        if (e->rammer && !hero->knockedBack) enemyHitHero(e, HIT_COLLIDE);
        doHeroEnemyPengZhuang(e);
        return;
    }
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* e1 = enemies[i];
        if (!isActive(e1) || e1->bumping) continue;
        // Starting after i meets each pair once and keeps an enemy from colliding with itself.
        for (size_t j = i + 1; j < enemies.size(); ++j) {
            Enemy* e2 = enemies[j];
            if (!isEnemyEnemyPengZhuang(e1, e2)) continue;
            doEnemyEnemyPengZhuang(e1, e2);
            return;
        }
    }
}

void FightScene::doHeroEnemyPengZhuang(Enemy* e) {
    if (!hero || !e) return;
    const float W = visibleSize.width, H = visibleSize.height;
    const qv::Vec2 hp = hero->getPosition(), ep = e->getPosition();
    // Bosses, tracking enemies and enemies without a kind hold their ground; the rider is pushed
    // in either case.
    if (e->moveKind != MOVE_TRACK && e->kind() && !e->kind()->boss) {
        e->bumping = true;
        qv::Vec2 u = (ep - hp).normalized();
        // Halving the vertical part keeps the push mostly along the road: a direction of (0.6,
        // 0.8) becomes (0.6, 0.4).
        u.y *= 0.5f;
        const qv::Vec2 T = pushWithClamp(ep, u, 50, roadTop, W);
        e->runAction(qv::Sequence::create(
            {qv::EaseSineOut::create(qv::MoveTo::create(0.4f, T)),
             qv::CallFuncN::create([this, e](qv::Node* n) { EnemyPengZhuangCB(n, e); })}));
    }
    hero->knockedBack = true;
    const qv::Vec2 u = (hp - ep).normalized();
    qv::Vec2 T = pushWithClamp(hp, u, 12, roadTop, W);
    // Keeps the rider on the drivable part of the screen. At 800 by 480, x stays within 40 to 760
    // and y within 10 to 220.8.
    T.x = std::min(std::max(T.x, 40.0f), W - 40);
    T.y = std::min(std::max(T.y, 10.0f), 0.46f * H);
    if (e->moveKind == MOVE_TRACK) T.x = std::max(T.x - 24, 40.0f);
    // The limits can cancel the push altogether, for example at an edge. The rider is then moved
    // 12 sideways, away from the enemy, still within the x limits.
    if (T.distance(hp) < 0.001f) {
        if (ep.x < hp.x) {
            T.x = std::min(T.x + 12, W - 40);
        } else {
            T.x = std::max(T.x - 12, 40.0f);
        }
    }
    // One push at a time: a push still running would end first and clear knockedBack while the
    // newer one goes on, letting a rammer strike on almost every frame of contact.
    constexpr int kHeroPushTag = 0x5051;
    hero->stopActionByTag(kHeroPushTag);
    qv::Action* push =
        qv::Sequence::create({qv::EaseSineOut::create(qv::MoveTo::create(0.2f, T)),
                              qv::CallFuncN::create([this](qv::Node* n) { HeroPengZhuangCB(n); })});
    push->setTag(kHeroPushTag);
    hero->runAction(push);
}

void FightScene::doEnemyEnemyPengZhuang(Enemy* e1, Enemy* e2) {
    const float W = visibleSize.width;
    // Both positions are read before either push starts, so the two enemies part along the same
    // line.
    const qv::Vec2 p1 = e1->getPosition(), p2 = e2->getPosition();
    if (e2->moveKind != MOVE_TRACK) {
        e2->bumping = true;
        qv::Vec2 u = (p2 - p1).normalized();
        u.y *= 0.5f;
        const qv::Vec2 T = pushWithClamp(p2, u, 50, roadTop, W);
        // The time follows the distance left after clamping, so the speed stays the same: a full
        // push of 50 takes 0.4 seconds, one cut to 25 takes 0.2.
        e2->runAction(qv::Sequence::create(
            {qv::EaseSineOut::create(qv::MoveTo::create(T.distance(p2) * 0.4f / 50, T)),
             qv::CallFuncN::create([this, e2](qv::Node* n) { EnemyPengZhuangCB(n, e2); })}));
    }
    if (e1->moveKind != MOVE_TRACK) {
        e1->bumping = true;
        const qv::Vec2 u = (p1 - p2).normalized();
        // The enemy earlier in the list gives way by 12 where the later one gives way by 50, and
        // its direction is not flattened.
        const qv::Vec2 T = pushWithClamp(p1, u, 12, roadTop, W);
        e1->runAction(qv::Sequence::create(
            {qv::EaseSineOut::create(qv::MoveTo::create(T.distance(p1) * 0.4f / 12, T)),
             qv::CallFuncN::create([this, e1](qv::Node* n) { EnemyPengZhuangCB(n, e1); })}));
    }
}

void FightScene::HeroPengZhuangCB(qv::Node*) {
    // The push is over, so a rammer still in contact can hurt the rider again.
    if (hero) hero->knockedBack = false;
}

void FightScene::EnemyPengZhuangCB(qv::Node*, Enemy* e) {
    // From here on checkPengZhuang considers this enemy again.
    if (e) e->bumping = false;
}
