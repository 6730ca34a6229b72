/*
 * Runs the garage's preview as a loop: when "attack_1" ends the rider walks, and 2.5 seconds later
 * updateSkill plays the attack again, with a volley on the second and third bike. The volley is a
 * keyed schedule of addHeroBullet, whose bullets remove themselves at the end of their flight.
 * Both schedules act on whichever bike is shown at that moment, so changeSkill and hidePreview
 * cancel them before doing anything else. Prices and levels are handled by the base screen, which
 * gets the bike's state through isActive and showStats.
 */
#include "hub/upgrade/ChekuLayer.h"

#include <algorithm>
#include <climits>

#include "action/Actions.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "screenkit/RiderPreview.h"
#include "screenkit/ButtonAni.h"
#include "progress/DataManager.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {
const char* const kUpdateSkillKey = "updateSkill";
const char* const kBulletKey = "addHeroBullet";
const char* const kTitles[3] = {"ui_zhucaidan_cheku_huangseshandian.png",
                                "ui_zhucaidan_cheku_fenghuoliuxing.png",
                                "ui_zhucaidan_cheku_huangjinzhanshen.png"};
const SkinState kSkins[3] = {SKIN_MOTO1, SKIN_MOTO2, SKIN_MOTO3};

std::string num(int v) { return DataManager::IntToStr(v); }
}  // namespace

ChekuLayer::ChekuLayer()
    : ItemUpgradeScreen(UpgradeTrack::Moto, {kTagPrev, kTagNext, kTagUpgrade, kTagUpgrade10}, {4, 1, 5}) {}

ChekuLayer* ChekuLayer::create() {
    auto* layer = new ChekuLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool ChekuLayer::init() {
    setName("ChekuLayer");
    // Counts from 1, unlike the tables above, which are read at shown_ - 1.
    shown_ = 1;
    animationMode_ = 0;
    if (!loadScreen("ChekuScene.json", kRootTag, "Image_FocusShengjiImage")) return false;
    batch_ = qv::SpriteBatchNode::create("publish/ui/ani_bullet.pvr.ccz", 100);
    addChild(batch_, (int)visibleSize_.height);
    bullets_.reserve(100);

    bindItemWidgets("Button_Jinbishnegji", "Button_UP10", "Label_lv");
    if (qv::ui::Widget* shells = findWidget("BitmapLabel_Paodan")) shells->setVisible(false);

    // With no factory set the garage runs without a rider, which is why the methods below test
    // preview_. The animation handler does not, as it is registered only on an existing preview.
    preview_ = riderPreviewFactory ? riderPreviewFactory() : nullptr;
    if (preview_) {
        preview_->node()->setPosition(qv::Vec2(248, 120));
        preview_->riderAnimation()->setMovementEventCallFunc(
            [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
                onHeroAnimationEvent(a, t, id);
            });
        preview_->riderAnimation()->play("attack_1");
    }

    updateWidget();
    addHighlightOn(ButtonAni::kUpgrade, upgrade_, 8);
    addHighlightOn(ButtonAni::kUpgrade, upgrade10_, 8);
    addHighlightOn(ButtonAni::kTitle, title_, 6);
    addHighlight(ButtonAni::kGold, qv::Vec2(635, 303), 6);
    addHighlightOn(ButtonAni::kArrowLeft, prev_, 6);
    addHighlightOn(ButtonAni::kArrowRight, next_, 6);
    addHighlight(ButtonAni::kScanBar, qv::Vec2(613, 197), 6);
    hideAni(true);
    slideIn();
    return true;
}

void ChekuLayer::hidePreview() {
    // The garage is being left: no gun (nor its loop) may outlive the screen.
    heroStopShoot();
    unschedule(kUpdateSkillKey);
    if (preview_) preview_->node()->setVisible(false);
}

void ChekuLayer::onExit() {
    heroStopShoot();
    UpgradeScreen::onExit();
}

void ChekuLayer::onHeroAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                      const std::string& id) {
    // Only the end of the attack carries the loop on. Without the name test the end of "walk"
    // would restart the walk and schedule the next attack anew.
    if (type != qv::armature::COMPLETE || id != "attack_1") return;
    preview_->riderAnimation()->play("walk");
    scheduleOnce([this](float dt) { updateSkill(dt); }, 2.5f, kUpdateSkillKey);
}

void ChekuLayer::updateSkill(float) {
    if (!preview_) return;
    preview_->riderAnimation()->play("attack_1");
    if (shown_ >= 2) heroStartShoot();
}

void ChekuLayer::changeSkill() {
    // The old bike's gun and its waiting attack go first; a delayed updateSkill left over from it
    // would otherwise break into the new bike's opening attack.
    heroStopShoot();
    unschedule(kUpdateSkillKey);
    if (preview_) preview_->riderAnimation()->stop();
    if (auto* t = dynamic_cast<qv::ui::ImageView*>(title_))
        t->loadTexture(kTitles[shown_ - 1], qv::ui::TextureResType::PLIST);
    if (preview_) {
        preview_->setSkinState(kSkins[shown_ - 1]);
        if (shown_ >= 2) heroStartShoot();
        preview_->riderAnimation()->play("attack_1");
    }
    updateWidget();
}

void ChekuLayer::heroStartShoot() {
    if (!preview_) return;
    preview_->setGunState(GUN_FIRE);
    // Tells heroStopShoot that the gun has to be set back, and lets addHeroBullet fire.
    shooting_ = true;
    // A count left from the previous volley would end this one early.
    volley_ = 0;
    // At most four runs; the third round ends the volley.
    schedule([this](float dt) { addHeroBullet(dt); }, 0.18f, 3, 0, kBulletKey);
}

// May be called at any time, also twice in a row: the gun is set to idle only if it was firing.
// Bullets already in flight finish their path.
void ChekuLayer::heroStopShoot() {
    unschedule(kBulletKey);
    if (preview_ && shooting_) preview_->setGunState(GUN_IDLE);
    shooting_ = false;
}

// Launches one bullet, which takes 0.6 seconds to its target whatever the distance and then
// reports to heroBulletFinished. A missing frame or batch means no bullet, and nothing is
// recorded.
void ChekuLayer::fire(const char* frame, const qv::Vec2& from, const qv::Vec2& to, float rotation) {
    qv::Sprite* s = qv::Sprite::createWithSpriteFrameName(frame);
    if (!s || !batch_) return;
    s->setPosition(from);
    s->setRotation(rotation);
    batch_->addChild(s, 1);
    bullets_.push_back(s);
    s->runAction(qv::Sequence::create(
        {qv::MoveTo::create(0.6f, to), qv::CallFunc::create([this, s] { heroBulletFinished(s); })}));
}

void ChekuLayer::addHeroBullet(float) {
    if (!preview_ || !shooting_) return;
    qv::Node* gun = preview_->gun();
    // The gun's position is relative to the preview, so the two are added. Without a gun the
    // bullets start at the preview's own position, with a width of 0.
    const qv::Vec2 base = preview_->node()->getPosition() + (gun ? gun->getPosition() : qv::Vec2());
    const float gw = gun ? gun->getContentSize().width : 0;
    const float far = visibleSize_.width;
    if (shown_ == 2) {
        // The muzzle is taken as a share of the gun's width: a gun 50 wide fires from 15 ahead of
        // its position here, and from 30 ahead on the third bike.
        const qv::Vec2 from(base.x + 3 * gw / 10, base.y);
        fire("ani_gun_bullet_3.png", from, from + qv::Vec2(far, 0), 0);
    } else if (shown_ == 3) {
        const qv::Vec2 from(base.x + 6 * gw / 10, base.y);
        // The third bike fires a fan of three, one rising by 100, one falling by 100 and one
        // level, with the outer two tilted along their paths.
        fire("ani_gun_bullet_4.png", from, from + qv::Vec2(far, 100), -5);
        fire("ani_gun_bullet_4.png", from, from + qv::Vec2(far, -100), 5);
        fire("ani_gun_bullet_5.png", from, from + qv::Vec2(far, 0), 0);
    }
    // The third round brings volley_ to kVolleys, and the stop removes this very schedule, so its
    // fourth run does not come.
    if (++volley_ >= kVolleys) heroStopShoot();
}

void ChekuLayer::heroBulletFinished(qv::Node* bullet) {
    auto it = std::find(bullets_.begin(), bullets_.end(), bullet);
    // Taken off the list before it leaves the batch, because the removal may destroy the sprite
    // and leave a dangling pointer behind.
    if (it != bullets_.end()) bullets_.erase(it);
    bullet->removeFromParent();
}

bool ChekuLayer::isActive(int index) const { return DataManager::getMotoJihuo(index); }

void ChekuLayer::showStats(int m) {
    setText(findWidget("Label_Jinbishengji"), num(DataManager::getMotoJinbiShengji(m)));
    setText(findWidget("BitmapLabel_Fangyu"), num(DataManager::getMotoDefence(m, 0)));
    // The gun's attack is shown per 120 rounds; the level cap keeps it in range.
    const long long gunAttack = DataManager::getMotoAttack(m, 0) * 120LL;
    // The product is 64-bit and is capped before the cast: an attack of 20000000 gives 2400000000,
    // which would not fit an int, and shows as 2147483647.
    setText(findWidget("BitmapLabel_Jipao"), num((int)std::min<long long>(gunAttack, INT_MAX)));
    setText(findWidget("BitmapLabel_Paodan"), num(DataManager::getMotoJinbi(m, 0)));
}
