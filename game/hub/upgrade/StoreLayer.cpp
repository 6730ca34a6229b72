/*
 * Offers two bundles, one on the Moto track and one on the Weapon track, and unlocks a bundle by
 * activating its pair of items. A touch or a focus move leads to select, which stores selected_
 * and shows the frame and description; doBuy acts on that value, so a selection must come first.
 * Success sets successFlag_, which updateWidget spends on one effect. Keys enter through
 * dispatchKeyReleased. Opened during a fight, the screen also gets a dim background and a working
 * back button.
 */
#include "hub/upgrade/StoreLayer.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "base/Random.h"
#include "config/ConfigData.h"
#include "screenkit/ButtonAni.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/upgrade/UpgradeRules.h"
#include "progress/DataManager.h"
#include "scene/Sprite.h"
#include "ui/Widget.h"

namespace {
const char* const kGuangdianKey = "updateGuangdian";
// desStrData entries (the order the misc settings are read in).
constexpr int kGoods3 = 5, kGoods6 = 8, kGoods3Done = 9, kGoods6Done = 10;
}  // namespace

StoreLayer* StoreLayer::create() {
    auto* layer = new StoreLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool StoreLayer::init() {
    setName("StoreLayer");
    if (!loadScreen("StoreScene.json", kRootTag, nullptr)) return false;
    moto_ = bindButton("Button_Che");
    weapon_ = bindButton("Button_Jineng");
    motoCell_ = bindButton("Button_Ditu3");
    weaponCell_ = bindButton("Button_Ditu6");
    frame_ = findWidget("Image_Dituguang");
    description_ = findWidget("Label_Miaoshu");
    goldLabel_ = findWidget("Label_Jinbi1");
    // The confirm button is shown, so a touch player can confirm a bundle too.
    buy_ = bindButton("Button_Goumai");
    if (buy_) buy_->setVisible(true);
    back_ = bindButton("Button_Fanhui1");
    if (back_) back_->setTouchEnabled(false);

    fightMode_ = DataManager::getInFightScene();
    if (fightMode_) {
        if (back_) {
            back_->setVisible(true);
            back_->setTouchEnabled(true);
        }
        // Stretched to 800 by 480 whatever the picture's size: a 100 by 120 sprite gets scales 8
        // and 4. The size test prevents division by zero, and order -1 puts it behind the panel.
        if (auto* dim = qv::Sprite::createWithSpriteFrameName("ui_bantouming.png")) {
            const qv::Size s = dim->getContentSize();
            if (s.width > 0 && s.height > 0) dim->setScale(800 / s.width, 480 / s.height);
            dim->setPosition(qv::Vec2(visibleSize_.width / 2, visibleSize_.height / 2));
            addChild(dim, -1);
            dim_ = dim;
        }
    }
    if (frame_) frame_->setVisible(false);
    if (description_) description_->setVisible(false);

    selected_ = kKindNone;
    successFlag_ = 0;
    addHighlightOn(ButtonAni::kTitle, findWidget("Image_Biaoti"), 6);
    addHighlight(ButtonAni::kGold, qv::Vec2(635, 303), 6);
    addHighlight(ButtonAni::kScanBar, qv::Vec2(648, 194), 6, 0.8f);
    lightSpot_ = qv::armature::Armature::create("ui_guangdian");
    lightSpot_->getAnimation()->playWithIndex(0);
    lightSpot_->getAnimation()->setSpeedScale(0.8f);
    if (getRootPanel()) getRootPanel()->addChild(lightSpot_, 98);
    placeLightSpot(moto_);
    hideAni(true);
    updateWidget();
    schedule([this](float dt) { updateGuangdian(dt); }, 4.5f, kGuangdianKey);
    slideIn();
    return true;
}

void StoreLayer::placeLightSpot(qv::ui::Widget* entry) {
    if (lightSpot_ && entry) lightSpot_->setPosition(entry->getPosition() + qv::Vec2(20, 20));
}

void StoreLayer::updateGuangdian(float) {
    // The factor is 7, so for values from 0 up to but not including 1, d runs from 0 to 6. For
    // example 0.3 gives 2.1, so 2 and the moto entry; 0.8 gives 5.6, so 5 and the weapon entry;
    // 0.5 gives 3, and the spot stays put.
    const int d = (int)(qv::Random::next01() * 140 / 20);
    if (d == 2)
        placeLightSpot(moto_);
    else if (d >= 5)
        placeLightSpot(weapon_);
}

std::string StoreLayer::descriptionOf(int kind) const {
    if (kind == kKindMoto) return desStrData[upgrade::pairActive(UpgradeTrack::Moto) ? kGoods3Done : kGoods3];
    if (kind == kKindWeapon)
        return desStrData[upgrade::pairActive(UpgradeTrack::Weapon) ? kGoods6Done : kGoods6];
    return "";
}

void StoreLayer::select(int kind) {
    if (kind != kKindMoto && kind != kKindWeapon) return;
    selected_ = kind;
    if (description_) {
        setText(description_, descriptionOf(kind));
        description_->setVisible(true);
    }
    qv::ui::Widget* cell = kind == kKindMoto ? motoCell_ : weaponCell_;
    if (frame_ && cell) {
        frame_->setPosition(cell->getPosition());
        frame_->setVisible(true);
    }
}

void StoreLayer::doBuy() {
    // Hero stands in for no selection and relies on activatePair returning false for it. A new
    // bundle kind needs a case here as well as in select and descriptionOf.
    const UpgradeTrack track = selected_ == kKindMoto     ? UpgradeTrack::Moto
                               : selected_ == kKindWeapon ? UpgradeTrack::Weapon
                                                          : UpgradeTrack::Hero;
    // Nothing selected, or both items already active: nothing happens.
    if (!upgrade::activatePair(track)) return;
    // Set again after the activation, because descriptionOf now finds the pair active and picks
    // the done text.
    setText(description_, descriptionOf(selected_));
    successFlag_ = 1;
    updateWidget();
    postProgress();
}

void StoreLayer::updateWidget() {
    if (successFlag_) {
        playSuccess(goldLabel_, nullptr, false);
        successFlag_ = 0;
    } else {
        setGold(goldLabel_);
    }
}

void StoreLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    switch (tag) {
        case kTagMoto:
        case kTagMotoCell:
            select(kKindMoto);
            break;
        case kTagWeapon:
        case kTagWeaponCell:
            select(kKindWeapon);
            break;
        case kTagBuy:
            doBuy();
            break;
        case kTagBack:
            // Hides the layer without removing it, so its selection and widgets remain.
            setVisible(false);
            break;
        default:
            break;
    }
}

// A touched cell passes the focus to its entry, because onKeyReleased knows moto_ and weapon_
// alone as focus stops.
qv::ui::Widget* StoreLayer::focusForTouch(qv::ui::Widget* touched) const {
    if (touched == motoCell_) return moto_;
    if (touched == weaponCell_) return weapon_;
    return touched == moto_ || touched == weapon_ ? touched : nullptr;
}

// Focus and selection are set together, so that OK, which buys selected_, acts on the focused
// bundle.
void StoreLayer::setFirstFocusView() {
    requestFocusView(moto_);
    select(kKindMoto);
}

void StoreLayer::setLastFocusView() { setFirstFocusView(); }

// Without a focus the key is left to others, and the frame goes so that no bundle looks chosen.
bool StoreLayer::dispatchKeyReleased(int key) {
    if (KeyCodeHelper::isBackKeyCode(key)) return false;  // the scene below handles Back
    if (!getFocused()) {
        if (frame_) frame_->setVisible(false);
        return false;
    }
    return onKeyReleased(key);
}

bool StoreLayer::onKeyReleased(int key) {
    qv::ui::Widget* f = getFocused();
    if (KeyCodeHelper::isDirectionKeyCode(key)) {
        if (KeyCodeHelper::isUpKeyCode(key) || KeyCodeHelper::isDownKeyCode(key)) {
            if (frame_) frame_->setVisible(false);
            if (description_) description_->setVisible(false);
            return handOver();
        }
        if (KeyCodeHelper::isRightKeyCode(key) && f == moto_ && weapon_) requestFocusView(weapon_);
        if (KeyCodeHelper::isLeftKeyCode(key) && f == weapon_ && moto_) requestFocusView(moto_);
        // Reads the focus again, since f still holds the old one. Right on moto_ moves to weapon_,
        // and this then selects kKindWeapon; Right on weapon_ moves nothing and selects the same
        // bundle again.
        select(getFocused() == weapon_ ? kKindWeapon : kKindMoto);
    } else if (KeyCodeHelper::isOkKeyCode(key)) {
        doBuy();
    }
    return true;
}
