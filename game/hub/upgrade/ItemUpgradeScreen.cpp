/*
 * Drives a screen that shows one of three items of an upgrade track beside a preview rider.
 * bindItemWidgets must come before showItemScreen, which builds highlights on the found widgets
 * and slides the panel in. Touches and keys meet in onButtonClicked, which either changes shown_
 * and calls changeSkill or starts an upgrade. Both routes lead to updateWidget, which redraws the
 * item and uses up animationMode_. The preview loops by itself through an animation event and a
 * timer, which changeSkill and hidePreview interrupt.
 */
#include "hub/upgrade/ItemUpgradeScreen.h"

#include "armature/Armature.h"
#include "config/GameTexts.h"
#include "hostcall/JavaCall.h"
#include "progress/DataManager.h"
#include "screenkit/ButtonAni.h"
#include "screenkit/KeyCodeHelper.h"
#include "screenkit/RiderPreview.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {
const char* const kUpdateSkillKey = "updateSkill";

std::string num(int v) { return DataManager::IntToStr(v); }
}  // namespace

// Deleting needs the complete RiderPreview type, which the header merely declares, so the
// destructor is defined here. Without a preview the pointer is null and delete does nothing.
ItemUpgradeScreen::~ItemUpgradeScreen() {
    delete preview_;  // its destructor also silences a gun still looping
}

void ItemUpgradeScreen::bindItemWidgets(const char* upgradeName, const char* upgrade10Name,
                                        const char* levelLabelName) {
    title_ = findWidget("Image_Biaoti");
    prev_ = findButton("Button_Jiantou1");
    next_ = findButton("Button_Jiantou2");
    upgrade_ = findButton(upgradeName);
    upgrade10_ = findButton(upgrade10Name);
    for (qv::ui::Widget* w :
         {static_cast<qv::ui::Widget*>(prev_), static_cast<qv::ui::Widget*>(next_),
          static_cast<qv::ui::Widget*>(upgrade_), static_cast<qv::ui::Widget*>(upgrade10_)})
        bindWidget(w);
    goldLabel_ = findWidget("Label_Jinbi1");
    levelLabel_ = findWidget(levelLabelName);
}

void ItemUpgradeScreen::showItemScreen() {
    makePreview();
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
}

// The node gets no parent yet; RunAwayCB adds it once the panel has arrived. The factory may be
// unset or return null, which is why the other methods test preview_.
void ItemUpgradeScreen::makePreview() {
    preview_ = riderPreviewFactory ? riderPreviewFactory() : nullptr;
    if (!preview_) return;
    // The whole rider moves: its gun and bursts stay on the bike.
    preview_->node()->setPosition(qv::Vec2(248, 120));
    preview_->riderAnimation()->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
            onHeroAnimationEvent(a, t, id);
        });
    preview_->riderAnimation()->play("attack_1");
}

// Cancels the waiting replay too, or its timer would call updateSkill and previewSwings for a
// hidden rider.
void ItemUpgradeScreen::hidePreview() {
    previewStops();
    unschedule(kUpdateSkillKey);
    if (preview_) preview_->node()->setVisible(false);
}

// Turns the end of an attack into a pause: attack_1 completes, walk starts, and 2.5 seconds later
// updateSkill plays attack_1 again. The id test ignores completions of walk, which would otherwise
// schedule more replays.
void ItemUpgradeScreen::onHeroAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                             const std::string& id) {
    if (type != qv::armature::COMPLETE || id != "attack_1" || !preview_) return;
    preview_->riderAnimation()->play("walk");
    scheduleOnce([this](float dt) { updateSkill(dt); }, 2.5f, kUpdateSkillKey);
}

void ItemUpgradeScreen::updateSkill(float) {
    if (!preview_) return;
    preview_->riderAnimation()->play("attack_1");
    previewSwings();
}

void ItemUpgradeScreen::changeSkill() {
    // The waiting replay goes first, or the old item's timer could restart attack_1 in the middle
    // of the new item's attack.
    previewStops();
    unschedule(kUpdateSkillKey);
    if (preview_) preview_->riderAnimation()->stop();
    if (auto* t = dynamic_cast<qv::ui::ImageView*>(title_))
        t->loadTexture(look_.titles[shown_ - 1], qv::ui::TextureResType::PLIST);
    if (preview_) {
        preview_->setSkinState((SkinState)look_.skins[shown_ - 1]);
        previewSwings();
        preview_->riderAnimation()->play("attack_1");
    }
    updateWidget();
}

void ItemUpgradeScreen::RunAwayCB() {
    if (preview_ && !preview_->node()->getParent()) addChild(preview_->node(), 2);
    hideAni(false);
}

void ItemUpgradeScreen::updateWidget() {
    const int i = shown_ - 1;
    setText(levelLabel_, num(upgrade::level(track_, i)));
    // The mode is set just before a refresh and cleared here, so the success effect plays once. A
    // later refresh, such as after an arrow press, sets the gold directly.
    if (animationMode_ != 0) {
        playSuccess(goldLabel_, levelLabel_, animationMode_ == 2);
        animationMode_ = 0;
    } else {
        setGold(goldLabel_);
    }
    showStats(i);
    if (qv::ui::Widget* lock = findWidget("Image_Suo")) lock->setVisible(!isActive(i));
    refreshButtons();
}

void ItemUpgradeScreen::refreshButtons() {
    const int i = shown_ - 1;
    const bool locked = !isActive(i);
    const bool full1 = upgrade::check(track_, i, 1) == UpgradeResult::AtCap;
    // A locked item does not count as full, because its ten-level button activates instead of
    // buying. Locked and at the cap, it reads MAX_LEVEL on the first button and UNLOCK_FREE on the
    // second.
    const bool full10 = !locked && upgrade::check(track_, i, 10) == UpgradeResult::AtCap;
    if (upgrade_) {
        upgrade_->setBright(!full1);
        upgrade_->setTitleText(full1 ? gametext::get("MAX_LEVEL") : gametext::get("LEVEL_UP"));
    }
    if (upgrade10_) {
        upgrade10_->setBright(!full10);
        upgrade10_->setTitleText(locked   ? gametext::get("UNLOCK_FREE")
                                 : full10 ? gametext::get("MAX_LEVEL")
                                          : gametext::get("LEVEL_UP_TEN"));
    }
    // What the ten-level button takes: nothing while it activates.
    setText(findWidget("Label_ShijiCost"),
            locked ? gametext::get("FREE") : gametext::format("COST", num(upgrade::cost(track_, i, 10))));
}

void ItemUpgradeScreen::buy(int levels) {
    const int i = shown_ - 1;
    // Read before the purchase, because the raised level may change the price and the report needs
    // the amount for this one.
    const int cost = upgrade::cost(track_, i, levels);
    const UpgradeResult r = upgrade::buy(track_, i, levels);
    if (r == UpgradeResult::Done) {
        JavaCall::uploadDataPointThree(14, report_.kind, cost);
        JavaCall::uploadDataPointTwo(12, levels == 10 ? report_.ten : report_.one);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    updateWidget();
    showRefusal(r);
}

void ItemUpgradeScreen::doUpgrade() { buy(1); }

void ItemUpgradeScreen::doJinbiUpgrade10() { buy(10); }

// The first item goes straight to the purchase whatever its flag says. With shown_ at 2 and
// isActive(1) false, the press activates the pair and buys no levels.
void ItemUpgradeScreen::doUpgrade10() {
    if (shown_ == 1 || isActive(shown_ - 1)) {
        doJinbiUpgrade10();
        return;
    }
    // A locked item: this press activates the second and third together, for free.
    upgrade::activatePair(track_);
    animationMode_ = 1;
    updateWidget();
    postProgress();
}

// The arrows wrap: previous from 1 gives 3, next from 3 gives 1. shown_ must change before
// changeSkill, which reads it.
void ItemUpgradeScreen::onButtonClicked(qv::ui::Widget*, int tag) {
    if (tag == tags_.prev) {
        shown_ = shown_ == 1 ? 3 : shown_ - 1;
        changeSkill();
    } else if (tag == tags_.next) {
        shown_ = shown_ == 3 ? 1 : shown_ + 1;
        changeSkill();
    } else if (tag == tags_.upgrade) {
        doUpgrade();
    } else if (tag == tags_.upgrade10) {
        doUpgrade10();
    }
}

qv::ui::Widget* ItemUpgradeScreen::focusForTouch(qv::ui::Widget* touched) const {
    return touched == prev_ || touched == next_ ? title_ : touched;
}

void ItemUpgradeScreen::setFirstFocusView() { requestFocusView(title_); }
void ItemUpgradeScreen::setLastFocusView() { requestFocusView(upgrade_); }

// Left and Right on the title reuse onButtonClicked, so keys and touches share the wrapping. A key
// with no move from the current focus still returns true and does not reach the hub.
bool ItemUpgradeScreen::onKeyReleased(int key) {
    qv::ui::Widget* f = getFocused();
    const bool left = KeyCodeHelper::isLeftKeyCode(key), right = KeyCodeHelper::isRightKeyCode(key);
    const bool up = KeyCodeHelper::isUpKeyCode(key), down = KeyCodeHelper::isDownKeyCode(key);
    if (f == title_) {
        if (left) onButtonClicked(prev_, tags_.prev);
        if (right) onButtonClicked(next_, tags_.next);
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
        if (down) return handOver();  // the bottom row, as the one-level button beside it
        if (KeyCodeHelper::isOkKeyCode(key)) pressFocused();
    }
    return true;
}
