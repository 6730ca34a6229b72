/*
 * Sells hero levels, one or ten at a time, and redraws the hero's figures after each attempt. A
 * purchase goes through upgrade::buy; success sets animationMode_, which the next updateWidget
 * uses up to play the success effect, and any other result is shown as a refusal. The hub's guide
 * decides what works: at stage 1 a pointer and a dimmed overlay mark the single upgrade, whose
 * press moves on to stage 2, where neither button does anything. The ten-level button works at
 * stage 3 only.
 */
#include "hub/upgrade/HeroLayer.h"

#include "config/GameTexts.h"
#include "hostcall/JavaCall.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "director/Director.h"
#include "screenkit/ButtonAni.h"
#include "hub/common/HubGlobals.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/upgrade/UpgradeRules.h"
#include "progress/DataManager.h"
#include "progress/ProgressStore.h"
#include "scene/ClippingNode.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

namespace {
const char* const kStencilFrame = "ui_zhucaidan_btn_jinbishengji.png";

std::string num(int v) { return DataManager::IntToStr(v); }
}  // namespace

HeroLayer* HeroLayer::create() {
    auto* layer = new HeroLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool HeroLayer::init() {
    setName("HeroLayer");
    animationMode_ = 0;
    if (!loadScreen("HeroLayerScene.json", kRootTag, "Image_FocusImage")) return false;
    upgrade_ = findButton("Button_Jinbishshengji");
    upgrade10_ = findButton("Button_Shiji");
    bindWidget(upgrade_);
    bindWidget(upgrade10_);
    goldLabel_ = findWidget("Label_Jinbi1");
    levelLabel_ = findWidget("BitmapLabel_Renwulv");

    addHighlightOn(ButtonAni::kUpgrade, upgrade_, 8);
    addHighlightOn(ButtonAni::kUpgrade, upgrade10_, 8);
    addHighlightOn(ButtonAni::kTitle, findWidget("Image_Biaoti"), 6);
    addHighlight(ButtonAni::kGold, qv::Vec2(635, 303), 6);
    hideAni(true);
    setText(findWidget("Label_Jinbi"), "");

    if (currentGuideStage == 1 && upgrade_) {
        pointer_ = qv::armature::Armature::create("beginner");
        // Placed where the button stands once the panel has slid in.
        pointer_->setPosition(upgrade_->getPosition());
        pointer_->getAnimation()->play("clicks");
        addChild(pointer_, 10000);
    }
    updateWidget();
    slideIn();
    // Needed for the guide: the overlay is built from update, not here.
    scheduleUpdate();
    return true;
}

void HeroLayer::update(float) {
    // Stops once the overlay has been built or the guide is past this screen, so later frames cost
    // only this test.
    if (currentGuideStage > 2 || guideOverlay_) return;
    if (currentGuideStage == 1) buildGuideOverlay();
}

void HeroLayer::buildGuideOverlay() {
    // Set before anything can fail, so a missing picture is not looked up again on each frame.
    guideOverlay_ = true;
    auto* dim = qv::Sprite::createWithSpriteFrameName("ui_bantouming.png");
    if (!dim) return;
    const qv::Size s = dim->getContentSize();
    // Stretches the picture over the 800 x 480 design area: one of 80 x 48 is scaled by 10 both
    // ways. An empty size is left alone, since it would divide by zero.
    if (s.width > 0 && s.height > 0) dim->setScale(800 / s.width, 480 / s.height);
    dim->setPosition(qv::Vec2(400, 240));
    auto* stencil = qv::Sprite::createWithSpriteFrameName(kStencilFrame);
    if (stencil && upgrade_) stencil->setPosition(upgrade_->getPosition());
    overlay_ = qv::ClippingNode::create(stencil);
    // Inverted, the stencil cuts a hole: the dimming is drawn everywhere except over the upgrade
    // button.
    overlay_->setInverted(true);
    // Stencil pixels fainter than this do not count, so the hole follows the button's visible
    // shape and not its full rectangle.
    overlay_->setAlphaThreshold(0.4f);
    overlay_->addChild(dim);
    dim_ = dim;
    addChild(overlay_, 10);
}

void HeroLayer::updateWidget() {
    setText(levelLabel_, num(DataManager::getHeroLv()));
    // With a mode set, playSuccess takes over the gold label; otherwise the gold is written
    // directly. The mode is cleared at once, so a later plain refresh does not play the effect
    // again.
    if (animationMode_ != 0) {
        playSuccess(goldLabel_, levelLabel_, animationMode_ == 2);
        animationMode_ = 0;
    } else {
        setGold(goldLabel_);
    }
    setText(findWidget("Label_Jinbi"), num(DataManager::getHeroJinbiShengji()));
    setText(findWidget("BitmapLabel_Shengming"), num(DataManager::getHeroHpMax(0)));
    setText(findWidget("BitmapLabel_Jingyan"), num(DataManager::getHeroExp()));
    setText(findWidget("BitmapLabel_Gongji"), num(DataManager::getHeroAttack(0)));
    setText(findWidget("BitmapLabel_Fangyu"), num(DataManager::getHeroDefence(0)));
    // The cast drops any fraction, so the label shows whole numbers.
    setText(findWidget("BitmapLabel_Baoji"), num((int)DataManager::getHeroBighit(0)));
    setText(findWidget("BitmapLabel_Shanbi"), num((int)DataManager::getHeroMiss(0)));
    setText(findWidget("Label_ShijiCost"), gametext::format("COST", num(DataManager::getHeroJinbiShiji())));
    refreshButtons();
}

// The two buttons are checked separately, each with its own number of levels, and may therefore
// differ in state.
void HeroLayer::refreshButtons() {
    // At the level cap a button says so and charges nothing.
    const bool full1 = upgrade::check(UpgradeTrack::Hero, 0, 1) == UpgradeResult::AtCap;
    const bool full10 = upgrade::check(UpgradeTrack::Hero, 0, 10) == UpgradeResult::AtCap;
    if (upgrade_) {
        // Only the look changes. Touch stays on, so a press at the cap still goes to the purchase
        // and is answered with a refusal.
        upgrade_->setBright(!full1);
        upgrade_->setTitleText(full1 ? gametext::get("MAX_LEVEL") : gametext::get("LEVEL_UP"));
    }
    if (upgrade10_) {
        upgrade10_->setBright(!full10);
        upgrade10_->setTitleText(full10 ? gametext::get("MAX_LEVEL") : gametext::get("LEVEL_UP_TEN"));
    }
}

void HeroLayer::doHeroUpgrade() {
    if (currentGuideStage == 2) return;
    // Read before buying: the price belongs to the present level, and afterwards the getter may
    // already give the next one.
    const int cost = DataManager::getHeroJinbiShengji();
    if (currentGuideStage == 1) {
        // The guide moves on whether or not the upgrade is paid.
        if (pointer_) {
            pointer_->removeFromParent();
            pointer_ = nullptr;
        }
        // Hidden, not removed: guideOverlay_ stays true, so update does not build a second
        // overlay.
        if (dim_) dim_->setVisible(false);
        currentGuideStage = 2;
        ProgressStore::saveGuideStage(2);
    }
    const UpgradeResult r = upgrade::buy(UpgradeTrack::Hero, 0, 1);
    if (r == UpgradeResult::Done) {
        JavaCall::uploadDataPointThree(14, 2, cost);
        JavaCall::uploadDataPointTwo(12, 4);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    // The figures are redrawn on a refusal too, with animationMode_ still 0, so no success effect
    // plays.
    updateWidget();
    showRefusal(r);
}

void HeroLayer::doHeroUpgrade10() {
    // Any other stage ignores the press without a message, even though the button may look bright.
    if (currentGuideStage != 3) return;
    const int cost = DataManager::getHeroJinbiShiji();
    const UpgradeResult r = upgrade::buy(UpgradeTrack::Hero, 0, 10);
    if (r == UpgradeResult::Done) {
        JavaCall::uploadDataPointThree(14, 2, cost);
        JavaCall::uploadDataPointTwo(12, 8);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    updateWidget();
    showRefusal(r);
}

void HeroLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    if (tag == kTagUpgrade)
        doHeroUpgrade();
    else if (tag == kTagUpgrade10)
        doHeroUpgrade10();
}

void HeroLayer::setFirstFocusView() { requestFocusView(upgrade_); }
void HeroLayer::setLastFocusView() { requestFocusView(upgrade10_); }

// The two buttons form a column: Up from the single upgrade and Down from the ten-level one leave
// for the hub, while the opposite moves stay between them.
bool HeroLayer::onKeyReleased(int key) {
    qv::ui::Widget* f = getFocused();
    if (KeyCodeHelper::isOkKeyCode(key)) {
        pressFocused();
    } else if (KeyCodeHelper::isUpKeyCode(key)) {
        if (f == upgrade_) return handOver();
        if (f == upgrade10_) requestFocusView(upgrade_);
    } else if (KeyCodeHelper::isDownKeyCode(key)) {
        if (f == upgrade10_) return handOver();
        if (f == upgrade_) requestFocusView(upgrade10_);
    }
    // Left, Right and unknown keys count as handled too, so only the two hand-overs above can let
    // a key go further.
    return true;
}
