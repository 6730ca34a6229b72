/*
 * Shows one skill with a looping preview and sells levels for it. init loads the layout, builds
 * the preview, sets currentSkill and calls changeSkill, whose updateWidget fills in the figures.
 * When the slide-in ends, RunAwayCB adds the preview and shows the highlights. Button presses go
 * through onButtonClicked to a purchase or the free activation; on success these set
 * animationMode_, refresh the screen and call postProgress. DataManager and the upgrade rules take
 * currentSkill - 1, so skill 2 is index 1.
 */
#include "hub/upgrade/JiNengLayer.h"

#include "config/GameTexts.h"
#include "hostcall/JavaCall.h"
#include "armature/Armature.h"
#include "config/ConfigData.h"
#include "screenkit/ButtonAni.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/upgrade/UpgradeRules.h"
#include "progress/DataManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

// A global outlives the layer, so init sets it again for a new screen instead of relying on this
// start value.
int currentSkill = 2;

namespace {
const char* const kUpdateSkillKey = "updateSkill";
const char* const kSkillTitle = "ui_zhucaidan_jineng_diancibo.png";
const char* const kSkillMovement = "skill_2";
constexpr int kDescription = 1;  // "JINENG2" in desStrData

std::string num(int v) { return DataManager::IntToStr(v); }
}  // namespace

// Gives back the reference taken in initHero. preview_ is still null if init stopped at
// loadScreen, hence the test.
JiNengLayer::~JiNengLayer() {
    if (preview_) preview_->release();
}

JiNengLayer* JiNengLayer::create() {
    auto* layer = new JiNengLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool JiNengLayer::init() {
    setName("JiNengLayer");
    if (!loadScreen("JiNengLayerScene.json", kRootTag, "Image_FocusImage")) return false;
    upgrade_ = findButton("Button_Jinbishengji");
    upgrade10_ = findButton("Button_Shiji");
    bindWidget(upgrade_);
    bindWidget(upgrade10_);
    goldLabel_ = findWidget("Label_Jinbi1");
    levelLabel_ = findWidget("Label_Lv");
    qv::ui::Widget* left = findWidget("Button_Jiantou1");
    qv::ui::Widget* right = findWidget("Button_Jiantou2");
    if (left) left->setVisible(false);
    if (right) right->setVisible(false);

    addHighlightOn(ButtonAni::kUpgrade, upgrade_, 8);
    addHighlightOn(ButtonAni::kUpgrade, upgrade10_, 8);
    addHighlightOn(ButtonAni::kTitle, findWidget("Image_Biaoti"), 6);
    addHighlight(ButtonAni::kGold, qv::Vec2(635, 303), 6);
    addHighlight(ButtonAni::kScanBar, qv::Vec2(613, 197), 6);
    // The arrows stay hidden (one skill is offered), so their highlights are not made at all.
    hideAni(true);

    // The order matters: changeSkill plays the movement on preview_ and reads currentSkill. With
    // preview_ still null it would skip the play, and the loop would not start.
    initHero();
    currentSkill = 2;
    changeSkill();
    slideIn();
    return true;
}

// The retained reference keeps the armature alive during the slide-in, while it has no parent. The
// callback is set before changeSkill first plays a movement, so the end of that movement is
// noticed.
void JiNengLayer::initHero() {
    preview_ = qv::armature::Armature::create("baoli");
    preview_->retain();  // added to the layer only when the panel has arrived
    preview_->setPosition(qv::Vec2(248, 120));
    preview_->getAnimation()->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
            onHeroAnimationEvent(a, t, id);
        });
}

void JiNengLayer::RunAwayCB() {
    if (preview_ && !preview_->getParent()) addChild(preview_, 1);
    hideAni(false);
}

void JiNengLayer::hidePreview() {
    if (preview_) preview_->setVisible(false);
}

void JiNengLayer::changeSkill() {
    if (auto* title = dynamic_cast<qv::ui::ImageView*>(findWidget("Image_Biaoti")))
        title->loadTexture(kSkillTitle, qv::ui::TextureResType::PLIST);
    if (preview_) preview_->getAnimation()->play(kSkillMovement);
    updateWidget();
}

// Keeps the preview looping: skill_2 ends, walk plays, and 2.5 seconds later updateSkill plays
// skill_2 again. The end of walk carries another id and schedules nothing. preview_ needs no test,
// since the event comes from that armature.
void JiNengLayer::onHeroAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                       const std::string& id) {
    if (type != qv::armature::COMPLETE || id != kSkillMovement) return;
    preview_->getAnimation()->play("walk");
    scheduleOnce([this](float dt) { updateSkill(dt); }, 2.5f, kUpdateSkillKey);
}

void JiNengLayer::updateSkill(float) {
    if (preview_) preview_->getAnimation()->play(kSkillMovement);
}

void JiNengLayer::updateWidget() {
    const int skill = currentSkill - 1;
    setText(levelLabel_, num(DataManager::getSkillLv(skill)));
    if (animationMode_ != 0) {
        playSuccess(goldLabel_, levelLabel_, animationMode_ == 2);
        animationMode_ = 0;
    } else {
        setGold(goldLabel_);
    }
    // This is the price of one level; the gold itself goes to goldLabel_, whose widget name
    // differs by one digit.
    setText(findWidget("Label_Jinbi"), num(DataManager::getSkillJinbiShengji(skill)));
    setText(findWidget("BitmapLabel_Shanghai"), num(DataManager::getSkillAttack(skill, 0)));
    setText(findWidget("Label_Miaoshu"), desStrData[kDescription]);
    refreshButtons();
}

void JiNengLayer::refreshButtons() {
    const int skill = currentSkill - 1;
    const bool full1 = upgrade::check(UpgradeTrack::Skill, skill, 1) == UpgradeResult::AtCap;
    // The lock outranks the cap on the ten-level button, matching doUpgrade10, which tests the
    // same flag first. A locked skill at the cap still offers UNLOCK_FREE there.
    const bool locked = !DataManager::getSkillJihuo(skill);
    const bool full10 = !locked && upgrade::check(UpgradeTrack::Skill, skill, 10) == UpgradeResult::AtCap;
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
            locked ? gametext::get("FREE")
                   : gametext::format("COST", num(upgrade::cost(UpgradeTrack::Skill, skill, 10))));
}

void JiNengLayer::doUpgrade() {
    const int skill = currentSkill - 1;
    // Taken before the purchase, since the price may differ once the level has gone up.
    const int cost = DataManager::getSkillJinbiShengji(skill);
    const UpgradeResult r = upgrade::buy(UpgradeTrack::Skill, skill, 1);
    if (r == UpgradeResult::Done) {
        // The same two reports as in ItemUpgradeScreen::buy, with kind 3 and code 2 for one level;
        // the ten-level purchase sends code 6.
        JavaCall::uploadDataPointThree(14, 3, cost);
        JavaCall::uploadDataPointTwo(12, 2);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    updateWidget();
    showRefusal(r);
}

void JiNengLayer::doUpgrade10() {
    if (DataManager::getSkillJihuo(currentSkill - 1)) {
        doJinbiUpgrade10();
        return;
    }
    // A locked skill: this press activates the second and third skill together, for free.
    upgrade::activatePair(UpgradeTrack::Skill);
    animationMode_ = 1;
    updateWidget();
    postProgress();
}

// Follows doUpgrade step by step with the ten-level price, so a change to the success or refusal
// steps belongs in both methods.
void JiNengLayer::doJinbiUpgrade10() {
    const int skill = currentSkill - 1;
    const int cost = DataManager::getSkillJinbiShiji(skill);
    const UpgradeResult r = upgrade::buy(UpgradeTrack::Skill, skill, 10);
    if (r == UpgradeResult::Done) {
        JavaCall::uploadDataPointThree(14, 3, cost);
        JavaCall::uploadDataPointTwo(12, 6);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    updateWidget();
    showRefusal(r);
}

void JiNengLayer::onButtonClicked(qv::ui::Widget* widget, int tag) {
    if (widget) widget->setScale(1.0f);
    if (tag == kTagUpgrade)
        doUpgrade();
    else if (tag == kTagUpgrade10)
        doUpgrade10();
}

void JiNengLayer::setFirstFocusView() { requestFocusView(upgrade_); }
void JiNengLayer::setLastFocusView() { requestFocusView(upgrade_); }

// The title takes no focus on this tab, so Up leaves it from either button. A sideways key with no
// neighbour falls through to true, and the hub does not get it.
bool JiNengLayer::onKeyReleased(int key) {
    qv::ui::Widget* f = getFocused();
    if (KeyCodeHelper::isOkKeyCode(key)) {
        pressFocused();
    } else if (f == upgrade_) {
        if (KeyCodeHelper::isUpKeyCode(key) || KeyCodeHelper::isDownKeyCode(key)) return handOver();
        if (KeyCodeHelper::isRightKeyCode(key)) requestFocusView(upgrade10_);
    } else if (f == upgrade10_) {
        // Up and Down hand over to the hub, as on the one-level button beside it.
        if (KeyCodeHelper::isUpKeyCode(key) || KeyCodeHelper::isDownKeyCode(key)) return handOver();
        if (KeyCodeHelper::isLeftKeyCode(key)) requestFocusView(upgrade_);
    }
    return true;
}
