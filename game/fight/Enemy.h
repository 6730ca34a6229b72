// Enemy: one street enemy or boss of a fight. Carries the enemy's skeletal animation, its hit and
// death bursts, skill-hit effects, a health bar, a floating damage number and a "miss" marker.
// Statistics come from the enemy settings scaled by a level; a small state machine decides every
// think period whether to walk towards the attack point, stand or attack. Track movers hover on a
// scripted spline and attack on a timer instead. The fight scene creates enemies, drives them
// every frame, decides hits and removes them after death.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "config/EnemyKinds.h"
#include "fight/FightTypes.h"
#include "scene/LabelBMFont.h"
#include "scene/Node.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

class Hero;

// The kinds the shipped content has (their rows are in config/EnemyKinds.h); the same numbers
// appear as two-digit codes in the task wave strings.
enum EnemyType : int32_t {
    ENEMY_NPC1 = 1,
    ENEMY_NPC2 = 2,
    ENEMY_NPC3 = 3,
    ENEMY_NPC4 = 4,  // hovering gunner on a track
    ENEMY_NPC5 = 5,
    ENEMY_NPC6 = 6,  // never hit (empty hit box), walks to (0, 0)
    ENEMY_BOSS1 = 51,
    ENEMY_BOSS2 = 52,
    ENEMY_BOSS3 = 53,
    ENEMY_BOSS4 = 54,
    ENEMY_BOSS5 = 55,
    ENEMY_BOSS6 = 56,
};

enum EnemyState : int32_t {
    ES_IDLE = 0,
    ES_MOVE = 1,
    ES_ATTACK = 2,
    ES_BEATEN = 3,
    ES_DEAD = 4,  // final
};

enum EnemyMusicType : int32_t {
    EM_ATTACK = 0,
    EM_SKILL = 1,
    EM_HURT = 2,
    EM_DEAD = 3,
};

class Enemy : public qv::Node {
public:
    Enemy(EnemyType type, int level);
    ~Enemy() override;

    // Level of a new enemy of this type in the running task (0 for unknown types).
    static int getEnemyLv(EnemyType type);
    // Loads the statistics of `type` (scaled by `level` for ordinary enemies).
    void setEnemyParam(int boss, EnemyType type, int level);

    void setVisibleSize(const qv::Size& size) { visibleSize = size; }
    void setDirection(const qv::Vec2& v);

    // Called by the fight scene every frame with the rider's position (and state) and the
    // road's scroll distance per frame, which carries corpses away.
    using qv::Node::update;
    void update(float dt, const qv::Vec2& riderPos);
    void update(float dt, const qv::Vec2& riderPos, int riderState, float roadSpeed = 0);

    void decide();
    void updateMovement();
    qv::Vec2 getAttackPoint();
    qv::Vec2 getAttackPointRemote() const;

    void setState(EnemyState s);
    void playAttack();
    void playBlast();
    static void playMusic(EnemyType type, EnemyMusicType kind);

    // Returns the health left (unchanged on a dodge, 0 when killed).
    float hitByHero(float damage, int canMiss, HitType type);
    bool canEnemyMiss() const;
    bool canPlaySkill() const;
    void displayMiss();

    int getAttack() const { return attack; }
    int getDefence() const { return defence; }
    float getMissg() const { return missProb; }
    float getHitg() const { return hitProb; }
    int getExp() const { return exp; }
    int getSkillS() const { return skillValue; }

    // Runs at once when the enemy is in the running scene, else from onEnter: the spline stacks
    // with position changes made after it starts, and the creator places the enemy after
    // construction, which would shift the whole path by the spawn position.
    void runMoveTrack(int track);
    void onEnter() override;
    void StartShoot();
    void StopShoot();
    void doShoot(float dt);

    // The hit box in the parent's space; empty for a kind with no box and unknown types.
    qv::Rect getRealRect() const;
    // Attack range: DISTANCE times the body's scale.
    float getRange() const;

    // The row of this enemy's kind (never null for an enemy the fight made).
    const EnemyKind* kind() const { return enemyKind(enemyType); }

    std::string getDescription() const override { return "Enemy"; }
    nlohmann::ordered_json toJson() const;

    // --- parts (created by the enemy, children of it) --------------------------------------
    qv::armature::Armature* bodyArmature = nullptr;
    qv::armature::ArmatureAnimation* bodyAnimation = nullptr;
    qv::armature::Armature* blastArmature = nullptr;
    qv::armature::ArmatureAnimation* blastAnimation = nullptr;
    qv::armature::Armature* skill1HitArmature = nullptr;
    qv::armature::ArmatureAnimation* skill1HitAnimation = nullptr;
    qv::armature::Armature* skill3HitArmature = nullptr;
    qv::armature::ArmatureAnimation* skill3HitAnimation = nullptr;
    qv::armature::Armature* sprayArmature = nullptr;  // kinds with a spray only
    qv::armature::ArmatureAnimation* sprayAnimation = nullptr;
    qv::armature::Armature* poisonArmature = nullptr;  // kinds with poison only
    qv::armature::ArmatureAnimation* poisonAnimation = nullptr;
    qv::Sprite* hpBarBack = nullptr;
    qv::ProgressTimer* hpBar = nullptr;
    qv::LabelBMFont* damageLabel = nullptr;
    qv::Sprite* missSprite = nullptr;

    // --- state -----------------------------------------------------------------------------
    EnemyType enemyType;
    int isBoss = 0;
    EnemyState state = ES_IDLE;
    bool locked = false;               // an attack or death runs: only ES_BEATEN / ES_DEAD accepted
    bool dead = false;                 // entered ES_DEAD
    bool entering = false;             // fading in after spawning (scene)
    bool talkFrozen = false;           // a dialogue is open (scene)
    bool paused = false;               // the fight is paused (scene)
    bool noShoot = false;              // no shooting timer (tutorial)
    bool offscreenEntry = true;        // not yet fully inside the screen: x is not clamped
    bool bumping = false;              // a collision push runs (scene)
    qv::Vec2 direction;                // unit movement vector
    qv::Vec2 attackPoint;              // last computed attack point
    qv::Vec2 heroPos;                  // rider position passed in every frame
    int heroState = 0;                 // rider state passed in every frame (HeroState)
    Hero* heroNode = nullptr;          // the rider (scene)
    qv::Vec2 nextPosition;             // target of the last movement step
    float minX = 0, minY = 10;         // lower bounds of the road band
    float roadWidth = 0, roadTop = 0;  // upper bounds of the road band (scene)
    qv::Size visibleSize;

    // --- statistics ------------------------------------------------------------------------
    int hp = 0, hpMax = 0;
    int attack = 0, defence = 0;
    int missValue = 0;
    float missProb = 0;  // fractions
    int hitValue = 0;
    float hitProb = 0;
    int bigHitValue = 0;
    float bigHitProb = 0;
    int skillValue = 0;  // bosses only
    float skillProb = 0;
    int exp = 0;
    int distance = 0;            // attack range before scaling
    int moveKind = MOVE_WALKER;  // EnemyMoveKind
    bool rammer = false;         // a collision with the rider damages the rider
    HitType lastHitType = HIT_NORMAL;

    // --- counters (frames) -----------------------------------------------------------------
    int thinkFrames = 0;   // nominal think period
    int thinkCounter = 0;  // frames until the next decision
    int hitFrames = 0;     // pause between attacks
    int hitCooldown = 0;   // frames until the next attack may start
    int hpBarTimer = 0;    // frames until the health bar hides again

private:
    int pendingTrack = -1;  // track to start on entering the scene
    bool riderDead() const;
    static bool overlayOpen();
    void stopAt();  // stand and decide on the next frame
    void showDamage(int amount, float rise, float seconds);
    qv::Action* damageRise(float rise, float seconds);

    // The damage number's rise-and-hide, one per rise the enemy shows, made on its first use and
    // run again on every later hit (a crowded fight shows dozens of hits a frame).
    struct DamageRise {
        float rise = 0, seconds = 0;
        qv::Action* action = nullptr;  // retained
    };
    DamageRise damageRises[2];
};
