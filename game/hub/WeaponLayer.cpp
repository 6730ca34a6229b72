#include "hub/WeaponLayer.h"

#include "app/JavaCall.h"
#include "fight/Hero.h"
#include "hub/ButtonAni.h"
#include "hub/KeyCodeHelper.h"
#include "hub/UpgradeRules.h"
#include "progress/DataManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {
const char* const kUpdateSkillKey = "updateSkill";
// Same order as kSkins, since both are indexed with shown_ - 1: blade 2 takes entry 1 of each.
const char* const kTitles[3] = {"ui_zhucaidan_wuqi_huozhiwushi.png", "ui_zhucaidan_wuqi_bazhenuzhan.png",
                                "ui_zhucaidan_wuqi_guangzhiwushi.png"};
const SkinState kSkins[3] = {SKIN_DAO1, SKIN_DAO2, SKIN_DAO3};

std::string num(int v) { return DataManager::IntToStr(v); }
}  // namespace

WeaponLayer::~WeaponLayer() {
    if (preview_) preview_->release();
}

WeaponLayer* WeaponLayer::create() {
    auto* layer = new WeaponLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool WeaponLayer::init() {
    setName("WeaponLayer");
    shown_ = 1;
    animationMode_ = 0;
    if (!loadScreen("WuqiScene.json", kRootTag, "Image_FocusShengjiImage")) return false;
    title_ = findWidget("Image_Biaoti");
    prev_ = findButton("Button_Jiantou1");
    next_ = findButton("Button_Jiantou2");
    upgrade_ = findButton("Button_Upjinbi");
    upgrade10_ = findButton("Button_Up10ji");
    for (qv::ui::Widget* w :
         {static_cast<qv::ui::Widget*>(prev_), static_cast<qv::ui::Widget*>(next_),
          static_cast<qv::ui::Widget*>(upgrade_), static_cast<qv::ui::Widget*>(upgrade10_)})
        bindWidget(w);
    goldLabel_ = findWidget("Label_Jinbi1");
    levelLabel_ = findWidget("Label_Lv");

    preview_ = new Hero();
    preview_->riderArmature->setPosition(qv::Vec2(248, 120));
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
    hideAni(true);
    slideIn();
    return true;
}

void WeaponLayer::RunAwayCB() {
    if (preview_ && !preview_->getParent()) addChild(preview_, 2);
    hideAni(false);
}

void WeaponLayer::hidePreview() {
    unschedule(kUpdateSkillKey);
    if (preview_) preview_->setVisible(false);
}

void WeaponLayer::onHeroAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                       const std::string& id) {
    // Without the name check, the end of another animation such as walk would arm the timer too.
    if (type != qv::armature::COMPLETE || id != "attack_1") return;
    preview_->riderAnimation->play("walk");
    scheduleOnce([this](float dt) { updateSkill(dt); }, 2.5f, kUpdateSkillKey);
}

void WeaponLayer::updateSkill(float) {
    if (preview_) preview_->riderAnimation->play("attack_1");
}

void WeaponLayer::changeSkill() {
    // A timer left from the previous blade would otherwise restart attack_1 in the middle of the
    // new swing.
    unschedule(kUpdateSkillKey);
    preview_->riderAnimation->stop();
    if (auto* t = dynamic_cast<qv::ui::ImageView*>(title_))
        t->loadTexture(kTitles[shown_ - 1], qv::ui::TextureResType::PLIST);
    preview_->setSkinState(kSkins[shown_ - 1]);
    preview_->riderAnimation->play("attack_1");
    updateWidget();
}

void WeaponLayer::updateWidget() {
    const int w = shown_ - 1;
    setText(levelLabel_, num(DataManager::getWeaponLv(w)));
    if (animationMode_ != 0) {
        playSuccess(goldLabel_, levelLabel_, animationMode_ == 2);
        animationMode_ = 0;
    } else {
        setGold(goldLabel_);
    }
    setText(findWidget("Label_Jinbi"), num(DataManager::getWeaponJinbiShengji(w)));
    setText(findWidget("BitmapLabel_Gongji"), num(DataManager::getWeaponAttack(w, 0)));
    setText(findWidget("BitmapLabel_Baoji"),
            DataManager::FloatToStr(DataManager::getWeaponBighit(w, 0)) + "%");
    setText(findWidget("BitmapLabel_Shanbi"),
            DataManager::FloatToStr(DataManager::getWeaponMiss(w, 0)) + "%");
    if (qv::ui::Widget* lock = findWidget("Image_Suo")) lock->setVisible(!DataManager::getWeaponJihuo(w));
    refreshButtons();
}

void WeaponLayer::refreshButtons() {
    const int w = shown_ - 1;
    const bool locked = !DataManager::getWeaponJihuo(w);
    const bool full1 = upgrade::check(UpgradeTrack::Weapon, w, 1) == UpgradeResult::AtCap;
    const bool full10 = !locked && upgrade::check(UpgradeTrack::Weapon, w, 10) == UpgradeResult::AtCap;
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
            locked ? "免费" : "花费 " + num(upgrade::cost(UpgradeTrack::Weapon, w, 10)));
}

void WeaponLayer::doUpgrade() {
    const int w = shown_ - 1;
    const int cost = DataManager::getWeaponJinbiShengji(w);
    if (upgrade::buy(UpgradeTrack::Weapon, w, 1) == UpgradeResult::Done) {
        JavaCall::uploadDataPointThree(14, 1, cost);
        JavaCall::uploadDataPointTwo(12, 3);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    updateWidget();
}

void WeaponLayer::doUpgrade10() {
    if (shown_ == 1 || DataManager::getWeaponJihuo(shown_ - 1)) {
        doJinbiUpgrade10();
        return;
    }
    // A locked blade: this press activates the second and third blade together, for free.
    upgrade::activatePair(UpgradeTrack::Weapon);
    animationMode_ = 1;
    updateWidget();
    postProgress();
}

void WeaponLayer::doJinbiUpgrade10() {
    const int w = shown_ - 1;
    const int cost = DataManager::getWeaponJinbiShiji(w);
    if (upgrade::buy(UpgradeTrack::Weapon, w, 10) == UpgradeResult::Done) {
        JavaCall::uploadDataPointThree(14, 1, cost);
        JavaCall::uploadDataPointTwo(12, 7);
        animationMode_ = 2;
        updateWidget();
        postProgress();
        return;
    }
    updateWidget();
}

void WeaponLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    switch (tag) {
        case kTagPrev:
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

void WeaponLayer::setFirstFocusView() { requestFocusView(title_); }
void WeaponLayer::setLastFocusView() { requestFocusView(upgrade_); }

bool WeaponLayer::onKeyReleased(int key) {
    qv::ui::Widget* f = getFocused();
    const bool left = KeyCodeHelper::isLeftKeyCode(key), right = KeyCodeHelper::isRightKeyCode(key);
    const bool up = KeyCodeHelper::isUpKeyCode(key), down = KeyCodeHelper::isDownKeyCode(key);
    if (f == title_) {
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
