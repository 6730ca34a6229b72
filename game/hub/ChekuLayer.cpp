/*
 * Runs the garage screen, where the player looks through three bikes, upgrades them and watches a
 * preview rider show off the chosen one. The number of the shown bike drives everything: the
 * arrows change it, then the preview, title, prices and buttons are rebuilt from it. The preview
 * runs in a loop of attack, ride and pause, driven by its animation events and a timer, and the
 * second and third bike also fire a short volley. Purchases go through the upgrade rules, after
 * which the widgets are refreshed and the progress is posted.
 */
#include "hub/ChekuLayer.h"

#include <algorithm>
#include <climits>

#include "action/Actions.h"
#include "app/JavaCall.h"
#include "fight/Hero.h"
#include "hub/ButtonAni.h"
#include "hub/KeyCodeHelper.h"
#include "hub/UpgradeRules.h"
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

ChekuLayer::~ChekuLayer() {
    if (preview_) preview_->release();  // its destructor also silences a gun still looping
}

ChekuLayer* ChekuLayer::create() {
    auto* layer = new ChekuLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool ChekuLayer::init() {
    setName("ChekuLayer");
    // Counts from 1 to 3, while the data calls and the tables above count from 0, hence the many
    // "shown_ - 1".
    shown_ = 1;
    // 0 means a plain refresh; 1 (activation) and 2 (upgrade) make the next updateWidget play the
    // success effect.
    animationMode_ = 0;
    if (!loadScreen("ChekuScene.json", kRootTag, "Image_FocusShengjiImage")) return false;
    batch_ = qv::SpriteBatchNode::create("publish/ui/ani_bullet.pvr.ccz", 100);
    addChild(batch_, (int)visibleSize_.height);
    bullets_.reserve(100);

    title_ = findWidget("Image_Biaoti");
    prev_ = findButton("Button_Jiantou1");
    next_ = findButton("Button_Jiantou2");
    upgrade_ = findButton("Button_Jinbishnegji");
    upgrade10_ = findButton("Button_UP10");
    for (qv::ui::Widget* w :
         {static_cast<qv::ui::Widget*>(prev_), static_cast<qv::ui::Widget*>(next_),
          static_cast<qv::ui::Widget*>(upgrade_), static_cast<qv::ui::Widget*>(upgrade10_)})
        bindWidget(w);
    goldLabel_ = findWidget("Label_Jinbi1");
    levelLabel_ = findWidget("Label_lv");
    if (qv::ui::Widget* shells = findWidget("BitmapLabel_Paodan")) shells->setVisible(false);

    // Created with new, so the layer holds this reference until its destructor. It joins the scene
    // only in RunAwayCB; until then it has no parent.
    preview_ = new Hero();
    preview_->setPosition(qv::Vec2(248, 120));
    preview_->riderAnimation->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
            onHeroAnimationEvent(a, t, id);
        });
    preview_->riderAnimation->play("attack_1");

    updateWidget();
    addHighlightOn(ButtonAni::kUpgrade, upgrade_, 8);
    addHighlightOn(ButtonAni::kUpgrade, upgrade10_, 8);
    addHighlightOn(ButtonAni::kTitle, title_, 6);
    addHighlight(ButtonAni::kGold, qv::Vec2(635, 303), 6);
    addHighlightOn(ButtonAni::kArrowLeft, prev_, 6);
    addHighlightOn(ButtonAni::kArrowRight, next_, 6);
    addHighlight(ButtonAni::kScanBar, qv::Vec2(613, 197), 6);
    // The highlights stay hidden during the slide-in and appear with RunAwayCB.
    hideAni(true);
    slideIn();
    return true;
}

void ChekuLayer::RunAwayCB() {
    // The parent test keeps a repeated call from adding the preview twice.
    if (preview_ && !preview_->getParent()) addChild(preview_, 2);
    hideAni(false);
}

void ChekuLayer::hidePreview() {
    // The garage is being left: no gun (nor its loop) may outlive the screen.
    heroStopShoot();
    unschedule(kUpdateSkillKey);
    if (preview_) preview_->setVisible(false);
}

void ChekuLayer::onExit() {
    heroStopShoot();
    UpgradeScreen::onExit();
}

void ChekuLayer::onHeroAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                      const std::string& id) {
    // One round of the show: the blow ends, the rider goes back to riding, and 2.5 seconds later
    // updateSkill starts the next blow.
    if (type != qv::armature::COMPLETE || id != "attack_1") return;
    preview_->riderAnimation->play("walk");
    scheduleOnce([this](float dt) { updateSkill(dt); }, 2.5f, kUpdateSkillKey);
}

void ChekuLayer::updateSkill(float) {
    if (!preview_) return;
    preview_->riderAnimation->play("attack_1");
    if (shown_ >= 2) heroStartShoot();
}

void ChekuLayer::changeSkill() {
    // The old bike's volley and its pending blow are cancelled first, or they would go off in the
    // middle of the new bike's show.
    heroStopShoot();
    unschedule(kUpdateSkillKey);
    preview_->riderAnimation->stop();
    if (auto* t = dynamic_cast<qv::ui::ImageView*>(title_))
        t->loadTexture(kTitles[shown_ - 1], qv::ui::TextureResType::PLIST);
    preview_->setSkinState(kSkins[shown_ - 1]);
    // The first bike shows only the blow; the gun is for the second and third.
    if (shown_ >= 2) heroStartShoot();
    preview_->riderAnimation->play("attack_1");
    updateWidget();
}

void ChekuLayer::heroStartShoot() {
    if (!preview_) return;
    preview_->setGunState(GUN_FIRE);
    shooting_ = true;
    volley_ = 0;
    // At most four runs; the third round ends the volley.
    schedule([this](float dt) { addHeroBullet(dt); }, 0.18f, 3, 0, kBulletKey);
}

void ChekuLayer::heroStopShoot() {
    unschedule(kBulletKey);
    // The gun is set to idle only if it was firing, so this can be called at any time, even twice.
    if (preview_ && shooting_) preview_->setGunState(GUN_IDLE);
    shooting_ = false;
}

void ChekuLayer::fire(const char* frame, const qv::Vec2& from, const qv::Vec2& to, float rotation) {
    qv::Sprite* s = qv::Sprite::createWithSpriteFrameName(frame);
    if (!s || !batch_) return;
    s->setPosition(from);
    s->setRotation(rotation);
    batch_->addChild(s, 1);
    // The list only notes the bullets in flight; it takes no reference of its own.
    // heroBulletFinished takes each one out when its flight ends.
    bullets_.push_back(s);
    s->runAction(qv::Sequence::create(
        {qv::MoveTo::create(0.6f, to), qv::CallFunc::create([this, s] { heroBulletFinished(s); })}));
}

void ChekuLayer::addHeroBullet(float) {
    if (!preview_ || !shooting_) return;
    qv::Node* gun = preview_->gunArmature;
    // The gun's position is relative to the rider, so the two add up to a point on this layer.
    const qv::Vec2 base = preview_->getPosition() + (gun ? gun->getPosition() : qv::Vec2());
    const float gw = gun ? gun->getContentSize().width : 0;
    const float far = visibleSize_.width;
    if (shown_ == 2) {
        // The muzzle lies part of the way along the gun: with a gun 100 wide, 30 ahead of its
        // position here and 60 for the third bike.
        const qv::Vec2 from(base.x + 3 * gw / 10, base.y);
        fire("ani_gun_bullet_3.png", from, from + qv::Vec2(far, 0), 0);
    } else if (shown_ == 3) {
        const qv::Vec2 from(base.x + 6 * gw / 10, base.y);
        // Three shots fan out: one climbs by 100 over the screen's width, one drops by 100 and one
        // flies level. The outer two are turned by 5 degrees to point along their paths.
        fire("ani_gun_bullet_4.png", from, from + qv::Vec2(far, 100), -5);
        fire("ani_gun_bullet_4.png", from, from + qv::Vec2(far, -100), 5);
        fire("ani_gun_bullet_5.png", from, from + qv::Vec2(far, 0), 0);
    }
    // Counts rounds, not bullets, so the third bike's three shots use up one.
    if (++volley_ >= kVolleys) heroStopShoot();
}

void ChekuLayer::heroBulletFinished(qv::Node* bullet) {
    auto it = std::find(bullets_.begin(), bullets_.end(), bullet);
    // Taken off the list before the removal, which may free the bullet.
    if (it != bullets_.end()) bullets_.erase(it);
    bullet->removeFromParent();
}

void ChekuLayer::updateWidget() {
    const int m = shown_ - 1;
    setText(levelLabel_, num(DataManager::getMotoLv(m)));
    if (animationMode_ != 0) {
        playSuccess(goldLabel_, levelLabel_, animationMode_ == 2);
        // Reset at once, so the effect plays for one refresh only.
        animationMode_ = 0;
    } else {
        setGold(goldLabel_);
    }
    setText(findWidget("Label_Jinbishengji"), num(DataManager::getMotoJinbiShengji(m)));
    setText(findWidget("BitmapLabel_Fangyu"), num(DataManager::getMotoDefence(m, 0)));
    // The gun's attack is shown per 120 rounds; the level cap keeps it in range.
    const long long gunAttack = DataManager::getMotoAttack(m, 0) * 120LL;
    setText(findWidget("BitmapLabel_Jipao"), num((int)std::min<long long>(gunAttack, INT_MAX)));
    setText(findWidget("BitmapLabel_Paodan"), num(DataManager::getMotoJinbi(m, 0)));
    if (qv::ui::Widget* lock = findWidget("Image_Suo")) lock->setVisible(!DataManager::getMotoJihuo(m));
    refreshButtons();
}

void ChekuLayer::refreshButtons() {
    const int m = shown_ - 1;
    const bool locked = !DataManager::getMotoJihuo(m);
    const bool full1 = upgrade::check(UpgradeTrack::Moto, m, 1) == UpgradeResult::AtCap;
    // A locked bike is never shown as full here, because this button then serves to activate it.
    const bool full10 = !locked && upgrade::check(UpgradeTrack::Moto, m, 10) == UpgradeResult::AtCap;
    if (upgrade_) {
        upgrade_->setBright(!full1);
        upgrade_->setTitleText(full1 ? "已满级" : "升一级");
    }
    if (upgrade10_) {
        upgrade10_->setBright(!full10);
        upgrade10_->setTitleText(locked ? "免费激活" : full10 ? "已满级" : "连升十级");
    }
    // What the ten-level button takes: nothing while it activates.
    setText(findWidget("Label_ShijiCost"),
            locked ? "免费" : "花费 " + num(upgrade::cost(UpgradeTrack::Moto, m, 10)));
}

void ChekuLayer::doUpgrade() {
    const int m = shown_ - 1;
    // Read before buying, so the reported amount is the price at the old level.
    const int cost = DataManager::getMotoJinbiShengji(m);
    if (upgrade::buy(UpgradeTrack::Moto, m, 1) == UpgradeResult::Done) {
        JavaCall::uploadDataPointThree(14, 4, cost);
        JavaCall::uploadDataPointTwo(12, 1);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    // A refused purchase only refreshes the display; nothing is reported or posted.
    updateWidget();
}

void ChekuLayer::doUpgrade10() {
    // The first bike goes straight to the purchase, whatever its activation flag says.
    if (shown_ == 1 || DataManager::getMotoJihuo(shown_ - 1)) {
        doJinbiUpgrade10();
        return;
    }
    // A locked bike: this press activates the second and third bike together, for free.
    upgrade::activatePair(UpgradeTrack::Moto);
    animationMode_ = 1;
    updateWidget();
    postProgress();
}

void ChekuLayer::doJinbiUpgrade10() {
    const int m = shown_ - 1;
    const int cost = DataManager::getMotoJinbiShiji(m);
    if (upgrade::buy(UpgradeTrack::Moto, m, 10) == UpgradeResult::Done) {
        JavaCall::uploadDataPointThree(14, 4, cost);
        JavaCall::uploadDataPointTwo(12, 5);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    updateWidget();
}

void ChekuLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    switch (tag) {
        case kTagPrev:
            // The choice goes round in a circle: back from the first bike leads to the third, and
            // forward from the third to the first.
            shown_ = shown_ == 1 ? 3 : shown_ - 1;
            changeSkill();
            break;
        case kTagNext:
            shown_ = shown_ == 3 ? 1 : shown_ + 1;
            changeSkill();
            break;
        case kTagUpgrade:
            doUpgrade();
            break;
        case kTagUpgrade10:
            doUpgrade10();
            break;
        default:
            break;
    }
}

void ChekuLayer::setFirstFocusView() { requestFocusView(title_); }
void ChekuLayer::setLastFocusView() { requestFocusView(upgrade_); }

// Moves the focus between the title and the two upgrade buttons. Up from the title and down from
// the one-level button leave this screen's focus through handOver; every other key counts as
// handled, even if it did nothing.
bool ChekuLayer::onKeyReleased(int key) {
    qv::ui::Widget* f = getFocused();
    const bool left = KeyCodeHelper::isLeftKeyCode(key), right = KeyCodeHelper::isRightKeyCode(key);
    const bool up = KeyCodeHelper::isUpKeyCode(key), down = KeyCodeHelper::isDownKeyCode(key);
    if (f == title_) {
        // The arrows never take the focus here: left and right on the title act as clicks on them.
        if (left) onButtonClicked(prev_, kTagPrev);
        if (right) onButtonClicked(next_, kTagNext);
        if (up) return handOver();
        if (down) requestFocusView(upgrade_);
    } else if (f == upgrade_) {
        if (right) requestFocusView(upgrade10_);
        if (up) requestFocusView(title_);
        if (down) return handOver();
        if (KeyCodeHelper::isOkKeyCode(key)) pressFocused();
    } else if (f == upgrade10_) {
        if (left) requestFocusView(upgrade_);
        if (up) requestFocusView(title_);
        if (KeyCodeHelper::isOkKeyCode(key)) pressFocused();
    }
    return true;
}
