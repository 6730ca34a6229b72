// Hero: the player's rider on the motorbike. Carries the rider's skeletal animation, its effect
// animations, the bike gun, the floating "miss" marker and damage numbers; owns the rider's
// combat state machine, movement inside the road band, statistics, damage intake and skins.
// The fight scene decides when attacks land and attaches the animation-event handlers.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "screenkit/RiderPreview.h"  // SkinState, MotoGunState: the hub previews the same looks

class Joystick;

enum HeroState : int32_t {
    HS_IDLE = 0,    // riding, no steering input
    HS_MOVE = 1,    // riding under steering input
    HS_UNUSED = 2,  // no behaviour attached
    HS_ATTACK = 3,  // melee attack
    HS_SKILL1 = 4,
    HS_SKILL2 = 5,
    HS_SKILL3 = 6,      // the rider transforms
    HS_SKILL3_END = 7,  // leaves the transformed form
    HS_BEATEN = 8,      // hit and hurt
    HS_MISS = 9,        // dodged a hit
    HS_DEAD = 10,
};

enum AttackType : int { AT_NORMAL = 0, AT_SKILL1 = 1, AT_SKILL2 = 2, AT_SKILL3 = 3 };

// One skin change: bone "moto_<bone>" shows image "vantor_moto_<image><suffix>" at display index.
struct SkinEntry {
    int bone;
    int image;
    int display;
};
extern const SkinEntry daoSkinData[6];
extern const SkinEntry motoSkinData[9];
extern const SkinEntry motoGunSkinData[2];

// The attack now starting is a critical hit (set here, read and cleared by the fight scene).
extern bool bao;

// Damage-intake return codes besides the remaining health.
constexpr int HERO_HIT_DODGED = -20;
constexpr int HERO_HIT_RESCUED = -11;  // left at 1 health, a blood bottle can be offered
constexpr int HERO_HIT_KILLED = 0;

class Hero : public qv::Node {
public:
    Hero();
    ~Hero() override;

    void setVisibleSize(const qv::Size& size) { visibleSize = size; }
    void setDirection(const qv::Vec2& v);
    void update(float dt) override;

    void setState(HeroState s);
    void playAttack(AttackType t);
    bool isLockState() const { return locked; }
    void playSkill1() { setState(HS_SKILL1); }
    void playSkill2() { setState(HS_SKILL2); }
    void playSkill3() { setState(HS_SKILL3); }

    bool canHeroMove() const;
    bool canPlayBigAttack() const;
    bool canHeroMiss() const;

    void setGunState(MotoGunState s);

    int getAttack() const;
    int getDefence() const { return defence; }
    float getMissg() const;
    float getHitg() const;
    float getBigHitg() const;
    int getSkillNeedMp(int) const { return 0; }
    int getSkillAttack(int skill) const;

    // Return: -20 dodged, -11 saved at 1 health (bottle to offer), 0 killed, else health left.
    int hitByEnemy(int damage, bool canMiss);
    int hitByBullet(int damage, bool canMiss);

    void displayMiss();
    void displayHP(int amount);

    void levelUp();
    void chiXuePing();
    void StartWuDi();
    void doWuDiFinish(float dt);

    void changeSkin(SkinState s);
    void setSkinState(SkinState s);

    qv::Rect getRealRect() const;
    qv::Rect getRealRectSkill2() const;

    std::string getDescription() const override { return "Hero"; }
    nlohmann::ordered_json toJson() const;

    // --- parts (created by the hero, children of it) ---------------------------------------
    qv::armature::Armature* riderArmature = nullptr;
    qv::armature::ArmatureAnimation* riderAnimation = nullptr;
    qv::armature::Armature* blastArmature = nullptr;
    qv::armature::ArmatureAnimation* blastAnimation = nullptr;
    qv::armature::Armature* auraArmature = nullptr;
    qv::armature::ArmatureAnimation* auraAnimation = nullptr;
    qv::armature::Armature* skill3Armature = nullptr;
    qv::armature::ArmatureAnimation* skill3Animation = nullptr;
    qv::armature::Armature* gunArmature = nullptr;
    qv::armature::ArmatureAnimation* gunAnimation = nullptr;
    qv::Sprite* missSprite = nullptr;
    qv::Action* missFade = nullptr;  // the "miss" sign's grow-and-fade, run again on every miss (retained)

    // --- state -----------------------------------------------------------------------------
    HeroState state = HS_IDLE;
    bool locked = false;         // an attack, skill or death animation runs; most changes refused
    qv::Vec2 direction;          // steering direction (unit vector or zero)
    qv::Vec2 nextPosition;       // unclamped target of the last movement step
    float minX = 40, minY = 10;  // left and bottom margins of the road band
    qv::Size visibleSize;
    int frameCount = 80;      // frames since creation
    int lastAttackFrame = 0;  // frameCount of the last frame spent attacking
    int comboCount = 0;       // consecutive melee hits (counted by the fight scene)

    // --- statistics ------------------------------------------------------------------------
    int hp = 0, hpMax = 0;
    int attack = 0;
    int defence = 0;
    int missValue = 0;
    float missProb = 0;
    int hitValue = 0;
    float hitProb = 0;
    int bigHitValue = 0;
    float bigHitProb = 0;
    int reliveTime = 0, reliveHp = 0, reliveMp = 0;
    int regenFrames = 0;  // regeneration period in frames; 0 means no regeneration
    int hitGroupInterval = 0, bigHitInterval = 0;

    // --- flags -----------------------------------------------------------------------------
    bool dead = false;           // set by the fight scene when a hit leaves hp at 0
    bool transformed = false;    // between HS_SKILL3 and HS_SKILL3_END
    bool skillReady = true;      // the transformation animation has completed
    bool knockedBack = false;    // a collision knock-back runs
    bool invincible = false;     // 3 s after a blood bottle
    bool stageEnd = false;       // the last enemy of the task is gone
    bool gunSuppressed = false;  // the fight is paused: the gun does not fire
    int gunSoundId = 0;          // instance of the looped gun sound
    // The stick the rider follows (the fight's); without one (a hub preview) it never steers.
    const Joystick* joystick = nullptr;
    void followJoystick(const Joystick& stick) { joystick = &stick; }
    // Road band of the fight (copied in by the scene; the rider clamps to the visible size).
    float roadWidth = 0, roadTop = 0;

private:
    // Applies table entries to an armature; false when a sprite frame is missing (logged).
    bool applySkinEntries(qv::armature::Armature* target, const SkinEntry* entries, int count,
                          const char* suffix, const char* errorFormat, int skipBone);
};
