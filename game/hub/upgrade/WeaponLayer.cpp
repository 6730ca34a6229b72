/*
 * Runs the weapon tab on top of the shared item screen, supplying the title picture, the preview
 * rider and the figures. The preview loops by itself: an attack that completes switches the rider
 * to walking and sets a timer, and the timer starts the next attack. Changing the blade cuts this
 * loop and begins it anew. The preview is optional, so code outside the animation callback checks
 * for it before use.
 */
#include "hub/upgrade/WeaponLayer.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "screenkit/RiderPreview.h"
#include "screenkit/ButtonAni.h"
#include "progress/DataManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {
const char* const kUpdateSkillKey = "updateSkill";
const char* const kTitles[3] = {"ui_zhucaidan_wuqi_huozhiwushi.png", "ui_zhucaidan_wuqi_bazhenuzhan.png",
                                "ui_zhucaidan_wuqi_guangzhiwushi.png"};
const SkinState kSkins[3] = {SKIN_DAO1, SKIN_DAO2, SKIN_DAO3};

std::string num(int v) { return DataManager::IntToStr(v); }
}  // namespace

WeaponLayer::WeaponLayer()
    : ItemUpgradeScreen(UpgradeTrack::Weapon, {kTagPrev, kTagNext, kTagUpgrade, kTagUpgrade10}, {1, 3, 7}) {}

// The layer is autoreleased, so the caller has to add it to a parent or retain it to keep it.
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
    bindItemWidgets("Button_Upjinbi", "Button_Up10ji", "Label_Lv");

    preview_ = riderPreviewFactory ? riderPreviewFactory() : nullptr;
    if (preview_) {
        preview_->riderArmature()->setPosition(qv::Vec2(248, 120));
        preview_->riderAnimation()->setMovementEventCallFunc(
            [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
                onHeroAnimationEvent(a, t, id);
            });
        preview_->riderAnimation()->play("attack_1");
    }

    updateWidget();
    // The highlights take their positions from the bound widgets, and hideAni(true) reaches only
    // those already added, so binding, adding, stopping and sliding in must keep this order.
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

void WeaponLayer::hidePreview() {
    unschedule(kUpdateSkillKey);
    if (preview_) preview_->node()->setVisible(false);
}

void WeaponLayer::onHeroAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                       const std::string& id) {
    // Only the end of the attack continues the loop; events of "walk" are ignored, as they would
    // set the timer again.
    if (type != qv::armature::COMPLETE || id != "attack_1") return;
    preview_->riderAnimation()->play("walk");
    scheduleOnce([this](float dt) { updateSkill(dt); }, 2.5f, kUpdateSkillKey);
}

void WeaponLayer::updateSkill(float) {
    if (preview_) preview_->riderAnimation()->play("attack_1");
}

void WeaponLayer::changeSkill() {
    // A timer left from the previous blade would restart the attack in the middle of the new one.
    unschedule(kUpdateSkillKey);
    if (preview_) preview_->riderAnimation()->stop();
    // shown_ runs from 1 to 3 while the tables start at 0: blade 3 takes kTitles[2] and SKIN_DAO3.
    if (auto* t = dynamic_cast<qv::ui::ImageView*>(title_))
        t->loadTexture(kTitles[shown_ - 1], qv::ui::TextureResType::PLIST);
    if (preview_) {
        preview_->setSkinState(kSkins[shown_ - 1]);
        preview_->riderAnimation()->play("attack_1");
    }
    updateWidget();
}

bool WeaponLayer::isActive(int index) const { return DataManager::getWeaponJihuo(index); }

// Here w counts from 0. The second argument 0 asks for the present level, so a blade at level 4
// with BIGHIT 3 shows 3 * 4 / 10 = "1.2%".
void WeaponLayer::showStats(int w) {
    setText(findWidget("Label_Jinbi"), num(DataManager::getWeaponJinbiShengji(w)));
    setText(findWidget("BitmapLabel_Gongji"), num(DataManager::getWeaponAttack(w, 0)));
    setText(findWidget("BitmapLabel_Baoji"),
            DataManager::FloatToStr(DataManager::getWeaponBighit(w, 0)) + "%");
    setText(findWidget("BitmapLabel_Shanbi"),
            DataManager::FloatToStr(DataManager::getWeaponMiss(w, 0)) + "%");
}
