/*
 * Runs the rider of the fight: movement, attacks, hits taken, looks and the values that grow with
 * his level. Each frame update turns the stored direction into a step, while setState is the gate
 * for actions and hits and picks animation and sound. Attacks and death raise a lock there that
 * turns away ordinary state changes. Damage enters through hitByEnemy, which lowers health first
 * and then asks for a state. Level, weapon and skill levels are globals shared with the rest of
 * the game, so the attack getters read them afresh on every call.
 */
#include "fight/Hero.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "action/Actions.h"
#include "hostcall/DeviceSpeed.h"
#include "screenkit/MusicPlay.h"
#include "armature/Bone.h"
#include "armature/Skin.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "fight/FightGlobals.h"
#include "fight/FightTypes.h"
#include "fight/Joystick.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "progress/Saturate.h"
#include "scene/LabelBMFont.h"

using qv::armature::Armature;
using qv::armature::Bone;
using qv::armature::Skin;

// Holds the result of the big attack roll for the current normal strike. setState rolls it again
// at the start of each HS_ATTACK, so it must be read before the next one begins.
bool bao = false;

// changeSkin passes the lengths of these tables as plain numbers (6, 9 and 2), so adding or
// removing an entry means changing the count there too.
const SkinEntry daoSkinData[6] = {{14, 20, 0}, {14, 21, 1}, {14, 22, 2},
                                  {14, 23, 3}, {12, 32, 0}, {13, 32, 0}};
const SkinEntry motoSkinData[9] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 5, 0}, {5, 5, 0},
                                   {6, 6, 0}, {7, 7, 0}, {8, 8, 0}, {9, 9, 0}};
const SkinEntry motoGunSkinData[2] = {{10, 10, 0}, {11, 11, 0}};

namespace {
// The second and third motorbike looks keep the file's bone 7.
constexpr int kMotoSkipBone = 7;
// Names the timer that ends invincibility. StartWuDi must cancel and schedule under the same key,
// or an older timer would cut a new period short.
constexpr const char* kWuDiKey = "doWuDiFinish";

// Frames needed to show one more movement step before the combo count lapses.
constexpr unsigned kComboLapseFrames = 81;

Armature* makeArmature(const char* name) {
    Armature* a = Armature::create(name);
    a->retain();  // released in ~Hero
    return a;
}
}  // namespace

Hero::Hero() {
    // Rider: its first "walk" runs at double speed until the first state change.
    riderArmature = makeArmature("baoli");
    // HS_SKILL3_END sets this same 0.8 when the transformation ends, so the two values have to
    // change together.
    riderArmature->setScale(0.8f);
    riderAnimation = riderArmature->getAnimation();
    riderAnimation->setSpeedScale(2 * androidVersionLow);
    riderAnimation->play("walk");
    addChild(riderArmature, 0);

    blastArmature = makeArmature("blasts");
    blastArmature->setPosition(40, 70);
    blastArmature->setScale(1.2f);
    blastArmature->setVisible(false);
    blastAnimation = blastArmature->getAnimation();
    blastAnimation->setSpeedScale(1.0f);
    // One layer above the rider, so blood and explosions are drawn over him.
    addChild(blastArmature, riderArmature->getLocalZOrder() + 1);

    auraArmature = makeArmature("baolie");
    auraArmature->setScale(2.2f, 1.8f);
    auraArmature->setPositionX(14);
    auraArmature->setVisible(false);
    auraAnimation = auraArmature->getAnimation();
    addChild(auraArmature);

    skill3Armature = makeArmature("skilled_3_1");
    skill3Armature->setScale(2.0f);
    skill3Armature->setVisible(false);
    skill3Animation = skill3Armature->getAnimation();
    addChild(skill3Armature, 1);

    const qv::Size riderSize = riderArmature->getContentSize();
    gunArmature = makeArmature("baolie_dc");
    gunArmature->setScale(0.6f);
    // The gun sits behind and above the rider's origin in proportion to his size: 120 by 100 gives
    // (-20, 25).
    gunArmature->setPosition(riderSize.width / -6, riderSize.height * 0.25f);
    gunAnimation = gunArmature->getAnimation();
    gunAnimation->play("moto_walk");
    // Stays hidden until changeSkin puts on the second or third motorbike look.
    gunArmature->setVisible(false);
    addChild(gunArmature);

    // Unlike the armatures, the sign gets no extra reference: being a child of the hero is what
    // keeps it alive.
    missSprite = qv::Sprite::createWithSpriteFrameName("ui_miss.png");
    missSprite->setPosition(0, 120);
    missSprite->setVisible(false);
    addChild(missSprite, 1);

    hp = hpMax = DataManager::getHeroHpMax(0);
    attack = DataManager::getHeroAttack(0);
    defence = DataManager::getHeroDefence(0);
    missValue = progress::addSat(HeroData.MISSX, heroLv);
    missProb = DataManager::getHeroMiss(0) / 100;
    // 10LL makes the sum 64 bits wide, so it cannot overflow before saturate brings it back into
    // int range.
    hitValue = progress::saturate(HeroData.HITX + heroLv * 10LL);
    // Turns percent into the fraction the probability test expects: HITG 80 at level 10 gives (80
    // + 3) / 100 = 0.83. levelUp repeats this formula, so both must stay in step.
    hitProb = (float)((HeroData.HITG + heroLv * 0.3) / 100);
    bigHitValue = progress::addSat(HeroData.BIGHITX, heroLv);
    bigHitProb = DataManager::getHeroBighit(0) / 100;
    reliveTime = HeroData.RELIFETIME;
    reliveHp = HeroData.RELIFEHP;
    reliveMp = HeroData.RELIFEMP;
    regenFrames = progress::msToFrames(HeroData.RELIFETIME);
    if (regenFrames <= 0) {
        // A period under one frame cannot be counted in frames: no regeneration at all.
        static bool logged = false;
        if (!logged) {
            logged = true;
            qv::log("Hero: RELIFETIME %d ms is below one frame, no regeneration", HeroData.RELIFETIME);
        }
        // Zero stands for regeneration switched off, and a negative result is brought to the same
        // value.
        regenFrames = 0;
    }
    hitGroupInterval = HeroData.HITGROUP_INTERVAL;
    bigHitInterval = HeroData.BIGHIT_INTERVAL;
}

Hero::~Hero() {
    qv::log("~Hero()");
    // A looped gun sound must not outlive the rider that started it.
    if (gunSoundId != 0) MusicPlay::stopEffectById(gunSoundId);
    gunSoundId = 0;
    // Each armature carries two references, the parent's and the one from makeArmature;
    // removeChild drops the first and release the second. The list holds addresses of the members,
    // so the members themselves become null.
    for (Armature** a : {&riderArmature, &blastArmature, &auraArmature, &skill3Armature, &gunArmature}) {
        if (*a) {
            removeChild(*a, true);
            (*a)->release();
            *a = nullptr;
        }
    }
    if (missSprite) {
        removeChild(missSprite, true);
        missSprite = nullptr;
    }
    // Matches the retain in displayMiss. The action exists only if a miss was shown at least once.
    if (missFade) missFade->release();
    missFade = nullptr;
}

void Hero::setDirection(const qv::Vec2& v) {
    if (state == HS_DEAD) return;
    direction = v;
}

void Hero::update(float dt) {
    (void)dt;
    frameCount += 1;
    // A rider lower on the road is nearer to the viewer and gets the higher order: with a height
    // of 480, y 100 gives 380 and y 200 gives 280.
    setLocalZOrder((int)(visibleSize.height - getPositionY()));
    if (canHeroMove()) {
        // The step is per call and does not use dt, so speed depends on the frame rate except for
        // what androidVersionLow evens out. Vertical movement runs at half this step.
        const float step = 5.5f * androidVersionLow;
        float nx = getPositionX() + direction.x * step;
        float ny = getPositionY() + direction.y * step * 0.5f;
        // Keeps the wished position before the limits are applied, so it may lie outside the road
        // while the real position does not.
        nextPosition = qv::Vec2(nx, ny);
        float x = std::min(std::max(nx, minX), visibleSize.width - minX);
        // The rider is kept between minY and 46 percent of the view's height.
        float y = std::min(std::max(ny, minY), visibleSize.height * 0.46f);
        setPosition(x, y);
    }
    // Refreshed on every frame of a strike, so the combo's lapse is counted from the strike's last
    // frame and not from its first.
    if (state == HS_ATTACK) lastAttackFrame = frameCount;
}

// The rider can steer while striking, using a skill or being hit. Knockback, the end of the stage,
// a released joystick, death and HS_SKILL3_END all stop him.
bool Hero::canHeroMove() const {
    if (knockedBack || stageEnd) return false;
    if (!joystick || !joystick->held) return false;
    switch (state) {
        case HS_IDLE:
        case HS_MOVE:
        case HS_ATTACK:
        case HS_SKILL1:
        case HS_SKILL2:
        case HS_SKILL3:
        case HS_BEATEN:
        case HS_MISS:
            return true;
        default:
            return false;
    }
}

void Hero::setState(HeroState s) {
    // Death is taken even in the middle of an attack: a killed rider must not strike on.
    if (locked && s != HS_SKILL3 && s != HS_SKILL3_END && s != HS_DEAD) return;
    state = s;
    // A last strike at frame 100 keeps the combo at frame 180 and loses it at 181. The unsigned
    // comparison makes a negative difference look huge, which also resets the count.
    if ((unsigned)(frameCount - lastAttackFrame) >= kComboLapseFrames) comboCount = 0;
    switch (s) {
        case HS_IDLE:
        case HS_MOVE:
            riderAnimation->setSpeedScale(androidVersionLow);
            riderAnimation->play("walk");
            break;
        case HS_ATTACK:
            bao = false;
            if (canPlayBigAttack()) bao = true;
            playAttack(AT_NORMAL);
            break;
        case HS_SKILL1:
            playAttack(AT_SKILL1);
            break;
        case HS_SKILL2:
            playAttack(AT_SKILL2);
            break;
        case HS_SKILL3:
            MusicPlay::play(MUSIC_SKILL_LEITINGZHINU);
            transformed = true;
            playAttack(AT_SKILL3);
            locked = true;
            break;
        // Takes back what belongs to the transformation: the flag that bars big attacks, the
        // rider's size and the aura.
        case HS_SKILL3_END:
            transformed = false;
            riderArmature->setScale(0.8f);
            auraArmature->setVisible(false);
            break;
        case HS_BEATEN:
            MusicPlay::play(MUSIC_MAN_HURT);
            riderAnimation->setSpeedScale(1.0f);
            riderAnimation->play("beaten");
            blastArmature->setVisible(true);
            blastAnimation->play("blast_penxue");
            break;
        case HS_DEAD:
            MusicPlay::play(MUSIC_MAN_DEAD);
            MusicPlay::play(MUSIC_BOOM);
            riderAnimation->setSpeedScale(1.8f);
            riderAnimation->play("beaten");
            blastArmature->setVisible(true);
            blastAnimation->play("blast_big");
            // From here on only the two skill 3 states and another HS_DEAD get past the check at
            // the top.
            locked = true;
            break;
        // A dodge changes the state alone; whatever animation was running goes on.
        default:  // HS_MISS and the unused state
            break;
    }
}

void Hero::playAttack(AttackType t) {
    // Locks before the animation starts, so a hit during the strike cannot replace it with
    // "beaten".
    locked = true;
    switch (t) {
        case AT_NORMAL:
            MusicPlay::play(MUSIC_HIT);
            riderAnimation->setSpeedScale(1.5f);
            // Only a direction pointing upwards picks attack_1; level or no movement falls to
            // attack_2.
            riderAnimation->play(direction.y > 0 ? "attack_1" : "attack_2");
            break;
        case AT_SKILL1:
            MusicPlay::play(MUSIC_SKILL_BIANFUBIAO);
            riderAnimation->setSpeedScale(1.0f);
            riderAnimation->play("skill_1");
            break;
        case AT_SKILL2:
            MusicPlay::play(MUSIC_SKILL_KUANGBAODIANCIBO);
            riderAnimation->setSpeedScale(0.5f);
            riderAnimation->play("skill_2");
            break;
        case AT_SKILL3:
            MusicPlay::play(MUSIC_SKILL_KUANGBAODIANCIBO);
            riderAnimation->setSpeedScale(1.0f);
            riderAnimation->play("skill_3");
            break;
        default:
            break;
    }
}

// Each call rolls again, so a caller must keep the answer and not ask twice for the same hit.
bool Hero::canHeroMiss() const { return fightProbTest(getMissg()); }

bool Hero::canPlayBigAttack() const {
    // Returns before the roll, so a transformed rider uses up no random number.
    if (transformed) return false;
    return fightProbTest(getBigHitg());
}

void Hero::setGunState(MotoGunState s) {
    switch (s) {
        case GUN_FIRE:
            // A second start would leave the first loop playing with nobody to stop it.
            if (gunSoundId != 0) MusicPlay::stopEffectById(gunSoundId);
            gunSoundId = (int)MusicPlay::play(MUSIC_BULLET_SMALL, true);
            gunAnimation->play("moto_attack");
            break;
        case GUN_IDLE:
            MusicPlay::stopEffectById(gunSoundId);
            gunSoundId = 0;
            gunAnimation->play("moto_walk");
            break;
        default:
            break;
    }
}

namespace {
// Returns null for a weapon number outside 0 to 2, and the getters below then add no bonus. The
// pointer leads into WeaponData itself, so a weapon upgrade counts at once.
const WeaponRecord* currentWeapon() {
    if (weapon < 0 || weapon > 2) return nullptr;
    return &WeaponData[weapon];
}
}  // namespace

int Hero::getAttack() const {
    static const int perLevel[3] = {5, 10, 20};
    const WeaponRecord* w = currentWeapon();
    // Level 1 gives the plain ATTACK and each further level adds the weapon's step: weapon 1 with
    // ATTACK 50 at level 3 gives 50 + 2 * 10 = 70. perLevel is indexed only when w is set, which
    // proves the index valid.
    const long long bonus = w ? w->ATTACK + (w->LV - 1LL) * perLevel[weapon] : 0;
    return progress::saturate(attack + bonus);
}

float Hero::getMissg() const {
    const WeaponRecord* w = currentWeapon();
    return missProb + (w ? (float)((long long)w->MISS * w->LV / 1000) : 0.0f);
}

float Hero::getHitg() const {
    const WeaponRecord* w = currentWeapon();
    return hitProb + (w ? (float)((long long)w->HIT * w->LV / 1000) : 0.0f);
}

float Hero::getBigHitg() const {
    const WeaponRecord* w = currentWeapon();
    return bigHitProb + (w ? (float)((long long)w->BIGHIT * w->LV / 1000) : 0.0f);
}

// Level 1 gives the table's value, and further levels add 20, 100 or 50 depending on the skill.
// Skill 2 at level 4 is worth its ATTACK plus 300; an unknown number gives 0.
int Hero::getSkillAttack(int skill) const {
    switch (skill) {
        case 1:
            return progress::saturate(SkillData[0].ATTACK + (skill1_lv - 1LL) * 20);
        case 2:
            return progress::saturate(SkillData[1].ATTACK + (skill2_lv - 1LL) * 100);
        case 3:
            return progress::saturate(SkillData[2].ATTACK + (skill3_lv - 1LL) * 50);
        default:
            return 0;
    }
}

// Returns the health left, or one of the HERO_HIT codes for a dodge, a rescue or a death. An
// invincible rider returns his unchanged health, so that case looks like a survived hit.
int Hero::hitByEnemy(int damage, bool canMiss) {
    if (invincible) {
        displayMiss();
        return hp;
    }
    // canMiss is tested first, so a hit that cannot miss draws no random number.
    if (canMiss && canHeroMiss()) {
        setState(HS_MISS);
        displayMiss();
        return HERO_HIT_DODGED;
    }
    // Every hit that lands costs at least 1 health, even if the damage worked out to zero or less.
    damage = std::max(damage, 1);
    hp = progress::subSat(hp, damage);
    if (hp > 0) {
        displayHP(damage);
        // A locked rider refuses this state, so he loses health but finishes his strike.
        setState(HS_BEATEN);
        return hp;
    }
    // hp is zero or below here, and adding the damage back gives the value before the hit: 30
    // health against 50 damage leaves -20 and shows 30.
    displayHP(progress::addSat(hp, damage));  // the health that was left
    // Holding a bottle turns a deadly hit into 1 health. The bottle count is not lowered here;
    // HERO_HIT_RESCUED tells the caller what happened.
    if (heroXueping >= 1) {
        hp = 1;
        setState(HS_BEATEN);
        return HERO_HIT_RESCUED;
    }
    hp = 0;
    setState(HS_DEAD);
    return HERO_HIT_KILLED;
}

int Hero::hitByBullet(int damage, bool canMiss) { return hitByEnemy(damage, canMiss); }

void Hero::displayMiss() {
    missSprite->setVisible(true);
    missSprite->setPosition(0, 150);
    // The last run left the sign at double size, so scale is put back along with opacity before
    // the action starts again.
    missSprite->setScale(1.0f);
    missSprite->setOpacity(255);  // the last fade left it transparent
    if (!missFade) {
        qv::Sprite* sprite = missSprite;
        // Built once and kept for later misses. The fade and the growth run side by side for one
        // second, then the sign is hidden.
        missFade = qv::Spawn::create(
            {qv::FadeOut::create(1.0f),
             qv::Sequence::create({qv::ScaleTo::create(1.0f, 2.0f),
                                   qv::CallFunc::create([sprite] { sprite->setVisible(false); })})});
        missFade->retain();
    }
    // The sign runs nothing else, and its fade touches the sign alone: one still running starts
    // again where it stands (a run starts every member afresh from the sign as set above).
    missSprite->rerunAction(missFade);
}

// Each hit makes its own label, so quick hits show several numbers at once. A label rises 50 units
// in half a second and then removes itself.
void Hero::displayHP(int amount) {
    qv::LabelBMFont* label = qv::LabelBMFont::create("-" + std::to_string(amount), "fonts/jianxuezi.fnt");
    label->setPosition(0, 120);
    addChild(label);
    label->runAction(qv::Sequence::create(
        {qv::MoveBy::create(0.5f, qv::Vec2(0, 50)), qv::Hide::create(), qv::RemoveSelf::create(true)}));
}

void Hero::levelUp() {
    const int L = progress::addSat(heroLv, 1);
    heroLv = L;
    // Values are worked out from the base and the new level, not added to the old ones, so nothing
    // drifts: level 10 gives HP + 1010. Setting hp as well makes every level-up a full heal.
    hp = hpMax = progress::saturate(HeroData.HP + L * 101LL);
    attack = progress::saturate(HeroData.ATTACK + L * 5LL);
    defence = progress::saturate(HeroData.DEFENCE + L * 2LL);
    missValue = progress::addSat(HeroData.MISSX, L);
    missProb = (float)((HeroData.MISSG + L * 0.3) / 100);
    hitValue = progress::saturate(HeroData.HITX + L * 10LL);
    hitProb = (float)((HeroData.HITG + L * 0.3) / 100);
    bigHitValue = progress::addSat(HeroData.BIGHITX, L);
    bigHitProb = (float)((HeroData.BIGHITG + L * 0.5) / 100);
}

// Fills health and starts the invincible period; taking the bottle from the stock is left to the
// caller.
void Hero::chiXuePing() {
    hp = hpMax;
    StartWuDi();
}

void Hero::StartWuDi() {
    invincible = true;
    // A second bottle within the 3 s starts the full period again.
    unschedule(kWuDiKey);
    scheduleOnce([this](float dt) { doWuDiFinish(dt); }, 3.0f, kWuDiKey);
}

void Hero::doWuDiFinish(float dt) {
    (void)dt;
    qv::log("doWuDiFinish");
    invincible = false;
}

// Stops at the first entry that fails and returns false, but entries already put on stay.
// errorFormat must hold exactly one %d, which receives the index of the failing entry.
bool Hero::applySkinEntries(Armature* target, const SkinEntry* entries, int count, const char* suffix,
                            const char* errorFormat, int skipBone) {
    for (int i = 0; i < count; ++i) {
        const SkinEntry& e = entries[i];
        // A skipped bone is not a failure. Callers that want every bone pass -1, which matches no
        // entry in the tables.
        if (e.bone == skipBone) continue;
        // Image number and suffix together name the variant: 20 with "b.png" ends in "20b.png".
        const std::string image = "vantor_moto_" + std::to_string(e.image) + suffix;
        const std::string boneName = "moto_" + std::to_string(e.bone);
        Bone* bone = target ? target->getBone(boneName) : nullptr;
        Skin* skin = bone ? Skin::createWithSpriteFrameName(image) : nullptr;
        if (!skin) {
            // A missing bone is broken content like a missing image: same report, same stop.
            qv::log(errorFormat, i);
            return false;
        }
        bone->addDisplay(skin, e.display);
        // The new display is shown at once, so a bone listed several times ends up showing the
        // slot of its last entry.
        bone->changeDisplayWithIndex(e.display, true);
    }
    return true;
}

void Hero::changeSkin(SkinState s) {
    switch (s) {
        case SKIN_DAO1:
            applySkinEntries(riderArmature, daoSkinData, 6, ".png", "W_FOCUS_DAO1 ERROR, %d", -1);
            break;
        case SKIN_DAO2:
            applySkinEntries(riderArmature, daoSkinData, 6, "b.png", "W_FOCUS_DAO2 ERROR, %d", -1);
            break;
        case SKIN_DAO3:
            applySkinEntries(riderArmature, daoSkinData, 6, "y.png", "W_FOCUS_DAO3 ERROR, %d", -1);
            break;
        case SKIN_MOTO1:
            // The gun is hidden only after the whole look was put on; after a failure it stays as
            // it was.
            if (applySkinEntries(riderArmature, motoSkinData, 9, ".png", "W_FOCUS_SKIN1 ERROR, %d", -1))
                gunArmature->setVisible(false);
            break;
        case SKIN_MOTO2:
            // A failed body change leaves before the gun is touched, so the gun is not shown on a
            // look that is incomplete.
            if (!applySkinEntries(riderArmature, motoSkinData, 9, "r.png", "W_FOCUS_SKIN2 ERROR, %d",
                                  kMotoSkipBone))
                break;
            gunArmature->setVisible(true);
            applySkinEntries(gunArmature, motoGunSkinData, 2, "p.png", "W_GUN_SKIN2 ERROR, %d", -1);
            break;
        case SKIN_MOTO3:
            if (!applySkinEntries(riderArmature, motoSkinData, 9, "g.png", "W_FOCUS_SKIN4 ERROR, %d",
                                  kMotoSkipBone))
                break;
            gunArmature->setVisible(true);
            applySkinEntries(gunArmature, motoGunSkinData, 2, "g.png", "W_GUN_SKIN2 ERROR, %d", -1);
            break;
        default:
            break;
    }
}

void Hero::setSkinState(SkinState s) {
    // The range test relies on SKIN_DAO1 to SKIN_MOTO3 standing next to each other in the enum;
    // values outside it are ignored.
    if (s >= SKIN_DAO1 && s <= SKIN_MOTO3) changeSkin(s);
}

// The rectangle is centred on x and rises from the rider's y, using 90 percent of the width and 55
// percent of the height. Size 200 by 100 at scale 0.8 gives 144 by 44. Taking the scale without
// its sign keeps a mirrored rider's size positive.
qv::Rect Hero::getRealRect() const {
    const double sx = std::fabs(riderArmature->getScaleX());
    const double sy = std::fabs(riderArmature->getScaleY());
    const qv::Size sz = riderArmature->getContentSize();
    const double w = sx * sz.width * 0.9;
    return qv::Rect((float)(getPositionX() - w * 0.5), getPositionY(), (float)w,
                    (float)(sy * sz.height * 0.55));
}

qv::Rect Hero::getRealRectSkill2() const {
    const double sx = std::fabs(riderArmature->getScaleX());
    const double sy = std::fabs(riderArmature->getScaleY());
    const qv::Size sz = riderArmature->getContentSize();
    const double w = sx * sz.width * 0.9;
    // Same left edge and height as getRealRect, but a full view width long, so the skill reaches
    // everything to the right at the rider's level.
    return qv::Rect((float)(getPositionX() - w * 0.5), getPositionY(), visibleSize.width,
                    (float)(sy * sz.height * 0.55));
}

// The ordered type keeps the keys in the order written here. The state goes out as its number, so
// reordering HeroState would change the meaning of the output.
nlohmann::ordered_json Hero::toJson() const {
    nlohmann::ordered_json j;
    j["x"] = getPositionX();
    j["y"] = getPositionY();
    j["hp"] = hp;
    j["hpMax"] = hpMax;
    j["state"] = (int)state;
    j["locked"] = locked;
    j["dead"] = dead;
    j["invincible"] = invincible;
    j["transformed"] = transformed;
    j["comboCount"] = comboCount;
    return j;
}
