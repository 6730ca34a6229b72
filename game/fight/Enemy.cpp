/*
 * Carries one enemy from its settings record to its corpse. On each frame, update stores the
 * rider's position and then either lets decide pick a state or lets updateMovement take one step.
 * State changes go through setState, which starts the matching animation and refuses most changes
 * while locked is set and all of them once dead is set. hitByHero records the hit type before it
 * changes the state, because playBlast picks the burst from both. Track movers bypass decide and
 * updateMovement: a spline moves them and a timer calls doShoot.
 */
#include "fight/Enemy.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "action/Actions.h"
#include "hostcall/DeviceSpeed.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "base/Random.h"
#include "config/ConfigData.h"
#include "config/EnemyKinds.h"
#include "fight/FightGlobals.h"
#include "fight/Hero.h"
#include "fight/MoveTrackArray.h"
#include "progress/Saturate.h"

using qv::armature::Armature;

namespace {

const EnemyKind* kindOf(int type) { return enemyKind(type); }

// An unknown type is neither ordinary nor a boss, so code that tests both helpers needs a fallback
// for it, as getEnemyLv has with its 0.
bool isOrdinary(int type) {
    const EnemyKind* k = enemyKind(type);
    return k && !k->boss;
}
bool isBossType(int type) {
    const EnemyKind* k = enemyKind(type);
    return k && k->boss;
}

// The shooting timer's key.
constexpr const char* kShootKey = "doShoot";
// Frames the health bar stays up after a hit.
constexpr int kHpBarFrames = 120;

// The extra reference keeps the pointer valid even if the armature is taken out of the node tree,
// so each call must be matched by one release.
Armature* makeArmature(const std::string& name) {
    Armature* a = Armature::create(name);
    a->retain();  // released in ~Enemy
    return a;
}

// Settings durations in ms to frames (integer division, as the settings are read everywhere).
int msToFrames(int ms) { return progress::msToFrames(ms); }

}  // namespace

Enemy::Enemy(EnemyType type, int level) : enemyType(type) {
    const EnemyKind* kind = kindOf(type);

    // Hit and death bursts.
    blastArmature = makeArmature("blasts");
    blastArmature->setScale(1.0f);
    if (kind) blastArmature->setPosition(kind->blastAt[0], kind->blastAt[1]);
    blastAnimation = blastArmature->getAnimation();
    blastAnimation->setSpeedScale(1.0f);
    blastArmature->setVisible(false);
    addChild(blastArmature, 1);

    // Body: armature named by the settings record.
    std::string bodyName;
    if (kind) bodyName = kind->boss ? BossData[kind->record].NAME : NpcData[kind->record].NAME;
    bodyArmature = makeArmature(bodyName);
    if (kind && kind->bodyScale > 0) bodyArmature->setScale(kind->bodyScale);
    bodyAnimation = bodyArmature->getAnimation();
    bodyAnimation->setSpeedScale(2 * androidVersionLow);
    bodyAnimation->play("walk");
    addChild(bodyArmature, 0);

    if (kind) {
        // moveKind has to be set before the MOVE_TRACK test further down, which decides whether
        // this enemy gets a spline and a shooting timer.
        setEnemyParam(kind->boss ? 1 : 0, type, level);
        moveKind = kind->move;
        rammer = kind->rammer;
    }

    if (kind && kind->spray) {
        sprayArmature = makeArmature("ani_penwu");
        sprayArmature->setScale(-1.0f, 1.0f);
        sprayArmature->setPosition(-110, 45);
        sprayAnimation = sprayArmature->getAnimation();
        sprayAnimation->setSpeedScale(1.0f);
        sprayArmature->setVisible(false);
        addChild(sprayArmature, 1);
    }
    if (kind && kind->poison) {
        poisonArmature = makeArmature("poison_lvye");
        poisonArmature->setScale(-1.0f, 1.0f);
        poisonArmature->setPosition(-110, 45);
        poisonAnimation = poisonArmature->getAnimation();
        poisonAnimation->setSpeedScale(1.0f);
        poisonArmature->setVisible(false);
        addChild(poisonArmature, 1);
    }
    // The node is not in a running scene yet, so runMoveTrack only parks track 3 in pendingTrack
    // and onEnter starts it. noShoot is still false at this point, so the timer is set for every
    // track mover, and doShoot checks the flag again.
    if (moveKind == MOVE_TRACK) {
        runMoveTrack(3);
        StartShoot();
    }

    // This is the body's size before scaling. The health bar sits at its full height and the first
    // skill's burst at half of it.
    const qv::Size body = bodyArmature->getContentSize();

    skill1HitArmature = makeArmature("skille_1_1");
    skill1HitArmature->setPositionY(body.height / 2);
    skill1HitAnimation = skill1HitArmature->getAnimation();
    skill1HitAnimation->setSpeedScale(0.5f);
    skill1HitArmature->setVisible(false);
    addChild(skill1HitArmature, 2);

    skill3HitArmature = makeArmature("skilled_3_1");
    skill3HitArmature->setScale(2.0f);
    skill3HitAnimation = skill3HitArmature->getAnimation();
    skill3HitAnimation->setSpeedScale(0.3f);
    skill3HitArmature->setVisible(false);
    addChild(skill3HitArmature, 2);

    hpBarBack = qv::Sprite::createWithSpriteFrameName("ui_direnxuet_2.png");
    hpBarBack->setScaleY(0.6f);
    hpBarBack->setPosition(0, body.height);
    hpBarBack->setVisible(false);
    addChild(hpBarBack, 2);

    // Horizontal bar anchored at its left end, so it empties towards the left.
    hpBar = qv::ProgressTimer::create(qv::Sprite::createWithSpriteFrameName("ui_direnxuet_1.png"));
    hpBar->setType(qv::ProgressTimer::Type::BAR);
    hpBar->setMidpoint(qv::Vec2(0, 0.5f));
    hpBar->setBarChangeRate(qv::Vec2(1, 0));
    hpBar->setScaleY(0.6f);
    hpBar->setPercentage(100);
    hpBar->setPosition(0, body.height);
    hpBar->setVisible(false);
    addChild(hpBar, 3);

    damageLabel = qv::LabelBMFont::create("", "fonts/jianxuezi.fnt");
    damageLabel->setPosition(0, 120);
    damageLabel->setVisible(false);
    addChild(damageLabel, 4);

    missSprite = qv::Sprite::createWithSpriteFrameName("ui_miss.png");
    missSprite->setPosition(0, 120);
    missSprite->setVisible(false);
    addChild(missSprite, 5);

    thinkFrames = msToFrames(enemyThink);
    if (thinkFrames < 1) {
        // A period below one frame would make the enemy decide every frame and never walk.
        static bool logged = false;
        if (!logged) {
            logged = true;
            qv::log("Enemy: think period %d ms is below one frame, using one frame", enemyThink);
        }
        thinkFrames = 1;
    }
    // Both counters start full: the first decision comes after a whole think period, and the first
    // melee attack cannot start before the hit pause has run down.
    thinkCounter = thinkFrames;
    hitFrames = msToFrames(enemyHitInterval);
    // A negative setting becomes 0, which means no pause between attacks.
    if (hitFrames < 0) hitFrames = 0;
    hitCooldown = hitFrames;
    hpBarTimer = 0;
}

// The six armatures hold a reference of their own, so they are removed and then released. The bar,
// label and miss sprite belong to the child list alone, so removing them is enough and a release
// would be one too many.
Enemy::~Enemy() {
    for (Armature** a : {&bodyArmature, &blastArmature, &skill1HitArmature, &skill3HitArmature,
                         &sprayArmature, &poisonArmature}) {
        if (*a) {
            removeChild(*a, true);
            (*a)->release();
            *a = nullptr;
        }
    }
    for (qv::Node** n :
         {(qv::Node**)&hpBar, (qv::Node**)&hpBarBack, (qv::Node**)&damageLabel, (qv::Node**)&missSprite}) {
        if (*n) {
            removeChild(*n, true);
            *n = nullptr;
        }
    }
    for (DamageRise& r : damageRises)
        if (r.action) r.action->release();
}

// --- statistics ----------------------------------------------------------------------------

int Enemy::getEnemyLv(EnemyType type) {
    // Example: with sceneid 2, taskid 3 and a TASKMAX of 10 in the first task record of scenes 0
    // and 1, the level is 1 + 3 + 10 + 10 = 24. A sceneid below 0 adds no scenes, and one beyond
    // the campaign adds them all.
    if (isOrdinary(type)) {
        // The task's running number across the campaign, 1-based.
        const int scenes = std::min(std::max(sceneid, 0), campaignScenes());
        int lv = 1 + taskid;
        for (int s = 0; s < scenes; ++s) lv += TaskData[taskNumber(s, 0)].TASKMAX;
        return lv;
    }
    if (isBossType(type)) return sceneid + 1;
    return 0;
}

// The boss flag must agree with the type. If it does not, isBoss still changes but every statistic
// keeps its old value. A successful load also refills hp to hpMax.
void Enemy::setEnemyParam(int boss, EnemyType type, int level) {
    isBoss = boss;
    const int L = level;
    if (boss == 0 && isOrdinary(type)) {
        const NpcRecord& d = NpcData[kindOf(type)->record];
        // Level 1 gives the plain record value, since growth counts from L - 1. With HP 100, HP_LV
        // 20 and level 4 the health is 100 + 20 * 3 = 160. The sum is made in long long and then
        // saturated, so a large level cannot overflow int.
        hp = hpMax = progress::saturate(d.HP + (long long)d.HP_LV * (L - 1LL));
        attack = progress::saturate(d.ATTACK + (long long)d.ATTACK_LV * (L - 1LL));
        defence = progress::saturate(d.DEFENCE + (long long)d.DEFENCE_LV * (L - 1LL));
        distance = d.DISTANCE;
        missValue = progress::addSat(d.MISSX, L);
        // The chances grow with L itself, not L - 1, and are turned from percent into fractions:
        // MISSG 5 at level 10 gives (5 + 3) / 100 = 0.08.
        missProb = (float)(d.MISSG + L * 0.3) / 100;
        hitValue = d.HITX;
        hitProb = d.HITG / 100.0f;
        bigHitValue = progress::addSat(d.BIGHITX, L);
        bigHitProb = (float)(d.BIGHITG + L * 0.5) / 100;
        exp = d.EXP;
    } else if (boss == 1 && isBossType(type)) {
        // The level has no effect on a boss; its record is taken as it is. Only this branch loads
        // skillValue and skillProb, so they stay 0 on an ordinary enemy.
        const BossRecord& d = BossData[kindOf(type)->record];
        hp = hpMax = d.HP;
        attack = d.ATTACK;
        defence = d.DEFENCE;
        distance = d.DISTANCE;
        missValue = d.MISSX;
        missProb = d.MISSG / 100.0f;
        hitValue = d.HITX;
        hitProb = d.HITG / 100.0f;
        bigHitValue = d.BIGHITX;
        bigHitProb = d.BIGHITG / 100.0f;
        skillValue = d.SKILLS;
        skillProb = d.SKILLG / 100.0f;
        exp = d.EXP;
    }
}

float Enemy::getRange() const { return distance * bodyArmature->getScale(); }

// --- per frame -----------------------------------------------------------------------------

void Enemy::update(float dt, const qv::Vec2& riderPos) { update(dt, riderPos, heroState); }

void Enemy::update(float dt, const qv::Vec2& riderPos, int riderState, float roadSpeed) {
    (void)dt;
    // A lower enemy is drawn in front of a higher one: with a height of 720, y 200 gives order 520
    // and y 300 gives 420.
    setLocalZOrder((int)(visibleSize.height - getPositionY()));
    heroPos = riderPos;
    heroState = riderState;

    // A counter already set to 0 by stopAt or by a hit is left alone here, so the test below makes
    // the decision on this very frame. A frame that decides takes no walking step.
    if (thinkCounter >= 1) --thinkCounter;
    if (thinkCounter == 0) {
        decide();
        const double r = qv::Random::next01();
        // The random factor keeps enemies from deciding in step. It starts at 0.7 and is capped at
        // 1.3: with 30 think frames, a draw of 0.25 gives 28 frames, while 0.6 and above give 39.
        thinkCounter = (int)(std::min(r + 0.7, 1.3) * thinkFrames);
        if (thinkCounter < 1) thinkCounter = 1;  // short periods still count down
    } else {
        updateMovement();
    }

    // The pause runs down on every update, whatever the enemy's state, so time spent walking
    // counts towards the next attack.
    if (hitCooldown >= 1) --hitCooldown;
    if (hpBarTimer >= 1) {
        --hpBarTimer;
        if (hpBarTimer == 0) {
            hpBarBack->setVisible(false);
            hpBar->setVisible(false);
        }
    }

    // Corpses scroll away with the road.
    if (dead) setPositionX(getPositionX() - roadSpeed / 3);
}

// Either source is enough. heroNode may be null, and then only the state passed to update counts.
bool Enemy::riderDead() const { return (heroNode && heroNode->dead) || heroState == HS_DEAD; }

bool Enemy::overlayOpen() { return inUI || pMsgboxLayer != nullptr || pBonusLayer != nullptr; }

// The point to walk to, which need not be the rider. A kind that aims at neither the rider nor a
// spot near him gets (0, 0), as does an unknown type.
qv::Vec2 Enemy::getAttackPoint() {
    const EnemyKind* kind = kindOf(enemyType);
    if (!kind) return qv::Vec2();
    switch (kind->aim) {
        case KindAim::Rider:
            return heroPos;
        case KindAim::Remote:
            return getAttackPointRemote();
        default:
            return qv::Vec2();
    }
}

qv::Vec2 Enemy::getAttackPointRemote() const {
    // A spot in front of the rider at 80 % of the range, on the side the enemy comes from.
    const float d = 0.8f * distance;
    // Example: with distance 200, a rider at x 500 and the enemy at 900, the spot is 500 + 160 =
    // 660. The clamp keeps it on the road when the rider stands near an edge.
    float x;
    if (heroPos.x > getPositionX())
        x = std::max(heroPos.x - d, minX);
    else
        x = std::min(heroPos.x + d, roadWidth - minX);
    return qv::Vec2(x, heroPos.y);
}

// Distance is measured to the rider, but walking heads for the attack point, so the two can
// differ. The first guard leaves the state untouched; the second, for a dead rider or an open
// overlay, puts the enemy at rest.
void Enemy::decide() {
    if (locked || dead || talkFrozen || entering || moveKind == MOVE_TRACK) return;
    if (riderDead() || overlayOpen()) {
        if (state != ES_IDLE) setState(ES_IDLE);
        return;
    }
    const qv::Vec2 P = getPosition();
    const qv::Vec2 A = getAttackPoint();
    attackPoint = A;
    const float D = distanceEllipse(heroPos, P);
    const float range = getRange();

    if (D > range) {
        setDirection((A - P).normalized());
        if (state == ES_MOVE) {
            setState(ES_IDLE);  // walkers pause every other decision
        } else if (P.x < 0 || P.x > visibleSize.width) {
            // Off the screen there is no dice roll, so a new enemy comes into view without extra
            // waiting.
            setState(ES_MOVE);
        } else {
            const double r = qv::Random::next01();
            // The cast drops the fraction, so 0 to 90 pass: 91 chances in 100, not 90.
            if ((int)(r * 100) <= 90) setState(ES_MOVE);
        }
    } else if (D < range) {
        setDirection((heroPos - P).normalized());  // face the rider
        // In range but still in the pause after the last attack: the enemy stands facing the
        // rider.
        if (hitCooldown >= 1) {
            if (state != ES_IDLE) setState(ES_IDLE);
            return;
        }
        if (state == ES_ATTACK) return;
        const double r = qv::Random::next01();
        if ((int)(r * 100) <= 90) setState(ES_ATTACK);
        // The pause restarts even when the roll above fails, so a skipped attack costs the enemy a
        // full hitFrames before it may try again.
        hitCooldown = hitFrames;
    } else {
        // Reached when the distance equals the range exactly. The enemy goes on walking or pausing
        // as if out of range, and does not attack.
        setDirection((A - P).normalized());
        if (state == ES_MOVE) {
            setState(ES_IDLE);
        } else {
            const double r = qv::Random::next01();
            if ((int)(r * 100) <= 80) setState(ES_MOVE);
        }
    }
}

void Enemy::stopAt() {
    setState(ES_IDLE);
    thinkCounter = 0;  // decide on the next frame
}

// Moves one step along the direction set by the last decision. The direction is not renewed here,
// so an enemy walks straight between decisions even if the rider turns away.
void Enemy::updateMovement() {
    if (paused || moveKind == MOVE_TRACK || state != ES_MOVE) return;
    const qv::Vec2 A = getAttackPoint();
    attackPoint = A;
    const qv::Vec2 P = getPosition();
    const float range = getRange();
    // A walker stops once the attack point is within its range. A chaser goes on until it is
    // within 10 of that point or the rider himself is in range. Other kinds have no stopping test
    // here.
    if (moveKind == MOVE_WALKER) {
        if (distanceEllipse(A, P) < range) {
            stopAt();
            return;
        }
    } else if (moveKind == MOVE_CHASER) {
        if (distanceEllipse(A, P) < 10 || distanceEllipse(heroPos, P) < range) {
            stopAt();
            return;
        }
    }
    // Example: with androidVersionLow 1 and direction (0.6, 0.8), the enemy moves 1.5 across and 2
    // up in one frame.
    const float step = 2.5f * androidVersionLow;
    const float nx = P.x + direction.x * step;
    const float ny = P.y + direction.y * step;
    // Holds the target before clamping, so it can lie outside the road while the node itself does
    // not.
    nextPosition = qv::Vec2(nx, ny);
    float x = nx;
    // Enemies may start beyond the screen edge. Clamping x at once would make them jump to the
    // road's border, so it waits until a step has landed inside the screen. The flag is never set
    // again here, and y is clamped from the start.
    if (offscreenEntry) {
        if (x > 0 && x < visibleSize.width) offscreenEntry = false;
    } else {
        x = std::min(std::max(nx, minX), roadWidth - minX);
    }
    const float y = std::min(std::max(ny, minY), roadTop);
    setPosition(x, y);
}

void Enemy::setDirection(const qv::Vec2& v) {
    direction = v;
    const EnemyKind* kind = kindOf(enemyType);
    if (!kind || !kind->facesMovement) return;
    // This kind turns to face its movement; its texts turn back so that they stay readable.
    const float sx = std::fabs(getScaleX());
    // The absolute value is taken first so that repeated turns do not undo each other. A movement
    // straight up or down, with x 0, counts as facing left.
    setScaleX(v.x > 0 ? sx : -sx);
    const float textScale = getScaleX() <= 0 ? -1.0f : 1.0f;
    damageLabel->setScaleX(textScale);
    hpBar->setScaleX(textScale);
}

// --- states --------------------------------------------------------------------------------

void Enemy::setState(EnemyState s) {
    if (dead) return;  // death is final
    // During an attack, idle, move and a new attack are dropped without a trace; only a hit or
    // death gets through. No method of this class clears locked, so whoever ends the attack has to
    // do it.
    if (locked && s != ES_BEATEN && s != ES_DEAD) return;
    const EnemyKind* kind = kindOf(enemyType);
    state = s;
    if (!kind) return;
    switch (s) {
        case ES_IDLE:
        case ES_MOVE:
            // Standing and moving share the walk animation; the difference is only whether
            // updateMovement takes steps.
            bodyAnimation->setSpeedScale(2 * androidVersionLow);
            bodyAnimation->play("walk");
            break;
        case ES_ATTACK:
            playAttack();
            break;
        case ES_BEATEN:
            // A hit during an attack leaves the attack animation running, and a gun hit never
            // interrupts the body. The burst is shown in both cases.
            if (!locked && lastHitType != HIT_GUN) {
                bodyAnimation->setSpeedScale(1.0f);
                bodyAnimation->play("beaten");
            }
            thinkCounter = 0;
            playBlast();
            // The reset must follow playBlast, which reads the type. Afterwards, a beaten state
            // that does not come from hitByHero shows the normal burst.
            lastHitType = HIT_NORMAL;
            break;
        case ES_DEAD: {
            playMusic(enemyType, EM_DEAD);
            // Heavy kinds die at a quarter of the speed, body and burst alike.
            const float speed = kind->heavy ? 0.25f : 1.0f;
            bodyAnimation->setSpeedScale(speed);
            blastAnimation->setSpeedScale(speed);
            stopAllActions();  // also ends a movement track
            // Without this, a track still parked would start when the corpse enters a running
            // scene.
            pendingTrack = -1;
            StopShoot();
            bodyAnimation->play("dead");
            playBlast();
            locked = true;
            dead = true;
            break;
        }
    }
}

void Enemy::playAttack() {
    const double r = qv::Random::next01();
    const EnemyKind* kind = kindOf(enemyType);
    if (!kind) return;
    // Chooses the melee swing: attack_1 towards a rider higher up, attack_2 towards one level with
    // the enemy or below.
    const bool riderAbove = heroPos.y > getPositionY();
    auto melee = [&] {
        playMusic(enemyType, EM_ATTACK);
        bodyAnimation->setSpeedScale(1.5f);
        bodyAnimation->play(riderAbove ? "attack_1" : "attack_2");
    };
    switch (kind->attack) {
        case KindAttack::Melee:
            melee();
            break;
        case KindAttack::Gunner:
            // Values 0 to 50 pass, so the small shot comes 51 times in 100.
            if ((int)(r * 100) <= 50) {
                MusicPlay::play(MUSIC_BULLET_SMALL);
                bodyAnimation->play("attack_1");
            } else {
                MusicPlay::play(MUSIC_BULLET_BIG);
                bodyAnimation->play("attack_2");
            }
            bodyAnimation->setSpeedScale(androidVersionLow);
            break;
        case KindAttack::Skill:
            if (canPlaySkill()) {
                if (kind->attackVoiced) playMusic(enemyType, EM_SKILL);
                bodyAnimation->play(kind->skillMove);
            } else {
                if (kind->attackVoiced) playMusic(enemyType, EM_ATTACK);
                bodyAnimation->play("attack_1");
            }
            bodyAnimation->setSpeedScale(androidVersionLow);
            break;
        case KindAttack::Spray:
            // A row with this attack must also have spray set, since the constructor makes
            // sprayArmature only then. The effect is moved and mirrored to the rider's side, with
            // a body animation to match.
            if (canPlaySkill()) {
                playMusic(enemyType, EM_SKILL);
                sprayArmature->setVisible(true);
                sprayAnimation->play("ani_penwu");
                if (heroPos.x > getPositionX()) {
                    sprayArmature->setPosition(0, 45);
                    sprayArmature->setScaleX(1);
                    bodyAnimation->play("skill_2");
                } else {
                    sprayArmature->setPosition(-110, 45);
                    sprayArmature->setScaleX(-1);
                    bodyAnimation->play("skill_1");
                }
            } else {
                melee();
            }
            break;
    }
    // Set after the animation starts, for every kind of attack. From here decide returns at once
    // and setState accepts only a hit or death.
    locked = true;
}

// Expects state and lastHitType to be set already. The skill 1 and skill 3 hits have their own
// armatures; the other hits with a burst share blastArmature, where the kind and the state pick
// the animation.
void Enemy::playBlast() {
    if (state != ES_DEAD && state != ES_BEATEN) return;
    const EnemyKind* kind = kindOf(enemyType);
    const KindBlast blast = kind ? kind->blast : KindBlast::Small;
    const bool big = blast == KindBlast::Big;
    switch (lastHitType) {
        case HIT_NORMAL:
        case HIT_SKILL2:
        case HIT_GUN:
        case HIT_TRANSFORMED: {
            const char* name;
            if (state == ES_DEAD)
                name = big ? "blast_big" : (blast == KindBlast::Spurt ? "blast_penxue" : "blast_small");
            else
                name = big ? "blast_hurt" : "blast_penxue";
            blastArmature->setVisible(true);
            blastAnimation->play(name);
            break;
        }
        case HIT_SKILL1:
            skill1HitArmature->setVisible(true);
            skill1HitAnimation->playWithIndex(0);
            break;
        case HIT_SKILL3:
            skill3HitArmature->setVisible(true);
            skill3HitAnimation->playWithIndex(0);
            break;
        default:  // a collision shows no burst
            break;
    }
}

void Enemy::playMusic(EnemyType type, EnemyMusicType kind) {
    const EnemyKind* info = kindOf(type);
    // The range check protects the index into the music table. A negative entry there means that
    // the kind is silent for this event.
    if (!info || kind < EM_ATTACK || kind > EM_DEAD) return;
    const int sound = info->music[kind];
    if (sound >= 0) MusicPlay::play((MusicType)sound);
}

// --- hits ----------------------------------------------------------------------------------

bool Enemy::canEnemyMiss() const { return fightProbTest(missProb); }
bool Enemy::canPlaySkill() const { return fightProbTest(skillProb); }

void Enemy::showDamage(int amount, float rise, float seconds) {
    // "-" and the amount as %d writes it (a negative one shows both signs), without formatting.
    char text[16] = {'-'};
    // to_chars writes no terminating zero, so the string is built from the end pointer. The
    // longest text, two signs and ten digits, takes 12 of the 16 characters.
    char* end = std::to_chars(text + 1, text + sizeof text, amount).ptr;
    damageLabel->setString(std::string(text, (size_t)(end - text)));
    // The label runs nothing but its rise, which moves and hides the label alone: the one still
    // running is started again where it stands rather than stopped and run anew.
    qv::Action* next = damageRise(rise, seconds);
    // MoveBy is relative, so the label must return to its starting height before each run;
    // otherwise quick hits would push it higher and higher.
    damageLabel->setPosition(0, 80);
    damageLabel->setVisible(true);
    damageLabel->rerunAction(next);
}

// Actions are looked up by exact float equality, which works because hitByHero passes only two
// fixed pairs, 60 in 0.25 s and 50 in 0.5 s. They fill the two slots; a third pair would replace
// the first slot each time it was missing.
qv::Action* Enemy::damageRise(float rise, float seconds) {
    // A run starts the sequence and its members afresh, so a kept one moves exactly as a new one.
    for (DamageRise& r : damageRises)
        if (r.action && r.rise == rise && r.seconds == seconds) return r.action;
    DamageRise* slot = &damageRises[0];
    for (DamageRise& r : damageRises)
        if (!r.action) {
            slot = &r;
            break;
        }
    qv::Action* a =
        qv::Sequence::create({qv::MoveBy::create(seconds, qv::Vec2(0, rise)), qv::Hide::create()});
    a->retain();
    if (slot->action) slot->action->release();
    *slot = {rise, seconds, a};
    return a;
}

// A canMiss of 0 rules out a dodge. The type is stored before any state change because setState
// and playBlast read it.
float Enemy::hitByHero(float damage, int canMiss, HitType type) {
    if (dead) return (float)hp;  // a corpse takes no more hits
    lastHitType = type;
    if (canMiss && canEnemyMiss()) {
        setState(ES_BEATEN);  // the hurt animation still plays
        displayMiss();
        return (float)hp;
    }
    // At least 1 (a NaN too); huge damage takes the health to the bottom of the range, no further.
    const float dealt = damage >= 1.0f ? damage : 1.0f;
    // The result is cut to a whole number: health 10 and damage 3.7 leave 6.3, stored as 6, while
    // the label shows 3. Working in double keeps large health values exact, and the lower bound
    // keeps the cast within int.
    hp = (int)std::max<double>((double)hp - dealt, INT_MIN);
    if (hp >= 1) {
        setState(ES_BEATEN);
        hpBarBack->setVisible(true);
        hpBar->setVisible(true);
        hpBar->setPercentage(hpMax > 0 ? (float)progress::percentOf(hp, hpMax) : 0.0f);
        hpBarTimer = kHpBarFrames;
        showDamage((int)std::min<double>(dealt, INT_MAX), 60, 0.25f);
    } else {
        // hp is zero or negative here, so adding it back gives the number to show: health 30 and
        // damage 50 leave -20, and 50 - 20 = 30. It must be worked out before hp is set to 0.
        const int left =
            (int)std::min<double>((double)dealt + hp, INT_MAX);  // the health that was left before the hit
        hp = 0;
        setState(ES_DEAD);
        hpBarBack->setVisible(true);
        hpBar->setVisible(true);
        hpBar->setPercentage(0);
        showDamage(left, 50, 0.5f);
    }
    return (float)hp;
}

void Enemy::displayMiss() {
    // Ends a fade still running from an earlier dodge, whose Hide would otherwise cut the new one
    // short.
    missSprite->stopAllActions();
    missSprite->setVisible(true);
    missSprite->setOpacity(255);  // the last fade left it transparent
    missSprite->setPosition(0, 150);
    qv::FiniteTimeAction* grow;
    // A mirrored enemy mirrors its children, so the sprite is mirrored once more to stay readable.
    // The target scale is negative too, or the growth would pass through zero and flip the text.
    if (getScaleX() <= 0) {
        missSprite->setScale(-1, 1);
        grow = qv::ScaleTo::create(1.0f, -2, 2);
    } else {
        missSprite->setScale(1.0f);
        grow = qv::ScaleTo::create(1.0f, 2.0f);
    }
    missSprite->runAction(
        qv::Sequence::create({qv::Spawn::create({grow, qv::FadeOut::create(1.0f)}), qv::Hide::create()}));
}

// --- track and shooting --------------------------------------------------------------------

void Enemy::onEnter() {
    // The base call comes first because runMoveTrack tests isRunning and would only park the track
    // again. pendingTrack is cleared before the call for the same reason: the call may set it
    // anew.
    qv::Node::onEnter();
    if (pendingTrack >= 0) {
        const int track = pendingTrack;
        pendingTrack = -1;
        runMoveTrack(track);
    }
}

void Enemy::runMoveTrack(int track) {
    if (!isRunning()) {
        pendingTrack = track;
        return;
    }
    const qv::Size body = bodyArmature->getContentSize();
    qv::PointArray* points = MoveTrackArray::getBossArray(track, (int)body.height, (int)body.width);
    if (!points || points->count() == 0) {
        // No such track: a spline through nothing would pull the enemy to (0, 0).
        qv::log("Enemy: no movement track %d", track);
        return;
    }
    // Each pass along the track takes 40 seconds, and it repeats until death calls stopAllActions.
    runAction(qv::RepeatForever::create(qv::CatmullRomTo::create(40.0f, points)));
}

void Enemy::StartShoot() {
    if (noShoot) return;
    // Repeats at an interval of 4 seconds after a delay of 3. The key lets StopShoot cancel this
    // timer alone.
    schedule([this](float dt) { doShoot(dt); }, 4.0f, REPEAT_FOREVER, 3.0f, kShootKey);
}

void Enemy::StopShoot() { unschedule(kShootKey); }

void Enemy::doShoot(float dt) {
    (void)dt;
    qv::log("doShoot");
    if (noShoot) {
        // Marked after the timer had started (the tutorial's enemies): no shots at all.
        StopShoot();
        return;
    }
    // Only this shot is skipped; the timer goes on and tries again at its next turn.
    if (talkFrozen || inUI) return;
    // If the previous attack still holds the lock, setState drops this one.
    setState(ES_ATTACK);
}

// --- hit box and state dump ----------------------------------------------------------------

qv::Rect Enemy::getRealRect() const {
    const EnemyKind* kind = kindOf(enemyType);
    // A box with neither width nor height marks a kind that cannot be hit.
    if (!kind || (kind->box[2] == 0 && kind->box[3] == 0)) return qv::Rect();
    const qv::Size body = bodyArmature->getContentSize();
    const float W = std::fabs(bodyArmature->getScaleX()) * body.width;
    const float H = std::fabs(bodyArmature->getScaleY()) * body.height;
    const qv::Vec2 p = getPosition();
    // The box entries are fractions of the scaled body: left offset, bottom offset, width, height.
    // At (300, 100) with W 80, H 120 and a box of 0.5, 0.1, 0.9, 0.8, the result starts at (260,
    // 112) and measures 72 by 96. The node's own scale is left out, so turning round does not move
    // the box.
    return qv::Rect(p.x - kind->box[0] * W, p.y + kind->box[1] * H, kind->box[2] * W, kind->box[3] * H);
}

nlohmann::ordered_json Enemy::toJson() const {
    nlohmann::ordered_json j;
    // Enums are written as plain numbers, and ordered_json keeps the keys in the order they are
    // added here.
    j["enemyType"] = (int)enemyType;
    j["x"] = getPositionX();
    j["y"] = getPositionY();
    j["hp"] = hp;
    j["hpMax"] = hpMax;
    j["state"] = (int)state;
    j["dead"] = dead;
    j["entering"] = entering;
    return j;
}
