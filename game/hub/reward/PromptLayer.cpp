/*
 * Shows a two-button prompt and carries out the purchase. init() loads the focus images, binds
 * both buttons and puts the focus on the buy button; after that onKeyReleased() moves the focus or
 * presses the focused button, and onButtonClicked() does the work by tag. Closing is nothing more
 * than setVisible(false), from the OK button or from Back.
 */
#include "hub/reward/PromptLayer.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "director/Director.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/reward/RewardGrant.h"
#include "hub/upgrade/UpgradeRules.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"

namespace {
const char* const kLayoutFile = "PromptLayerScene.json";
const char* const kFocusSheet = "publish/ui/ui_tv.plist";
const char* const kFocused = "ui_tv_bg_botton.png";
const char* const kUnfocused = "ui_tv_bg_botton2.png";
const char* const kMagic = "ui_caozuochenggong";

void ensureMagicData() {
    auto* data = qv::armature::ArmatureDataManager::getInstance();
    // The armature data manager is shared, so the files are read only when the animation is not
    // registered yet.
    if (!data->getArmatureData(kMagic))
        data->addArmatureFileInfo("armature/ui_caozuochenggong0.png", "armature/ui_caozuochenggong0.plist",
                                  "armature/ui_caozuochenggong.ExportJson");
}
}  // namespace

PromptLayer* PromptLayer::create() {
    auto* layer = new PromptLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool PromptLayer::init() {
    // The buttons' focus images are frames of the remote-control sheet.
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    // Has to happen before the first requestFocusView(), since showFocusMark() picks its button
    // images from this sheet by frame name.
    if (!cache->isFrameLoaded(kFocusSheet)) cache->addSpriteFramesWithFile(kFocusSheet);

    loadLayout(kLayoutFile, kRootTag);
    // Hiding the layer closes the prompt.
    setRootPanel(nullptr);
    buttonOK_ = findButton("Button_OK");
    buttonBuy_ = findButton("Button_Buy");
    bindWidget(buttonOK_);
    bindWidget(buttonBuy_);
    requestFocusView(buttonBuy_);
    listenForKeys();
    return true;
}

// Both buttons are redrawn on each call, so the old highlight goes without being remembered. A
// widget that is neither button, or null, leaves both plain.
void PromptLayer::showFocusMark(qv::ui::Widget* widget) {
    for (qv::ui::Button* b : {buttonOK_, buttonBuy_})
        if (b) b->loadTextureNormal(b == widget ? kFocused : kUnfocused, qv::ui::TextureResType::PLIST);
}

void PromptLayer::magicShow() {
    ensureMagicData();
    auto* magic = qv::armature::Armature::create(kMagic);
    const qv::Size v = qv::Director::getInstance()->getVisibleSize();
    magic->setPosition(qv::Vec2(v.width / 2, v.height / 2));
    magic->getAnimation()->playWithIndex(0);
    magic->getAnimation()->setSpeedScale(0.5f);
    addChild(magic, 98);
    ++magicShows_;
}

void PromptLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    switch (tag) {
        case kTagOK:
            setVisible(false);
            break;
        // The result of activatePair() decides only whether a snapshot is posted; the animation
        // plays either way, and the prompt stays open afterwards.
        case kTagBuy:
            // Both motorbikes in one write, and on the cloud at once as every activation is.
            if (upgrade::activatePair(UpgradeTrack::Moto)) RewardGrant::postSnapshot();
            magicShow();
            break;
        default:
            break;
    }
}

// The focus does not wrap: Right acts only from the OK button and Left only from the buy button. A
// button absent from the layout is never given the focus here.
bool PromptLayer::onKeyReleased(int key) {
    // Every key is taken while the prompt shows.
    if (KeyCodeHelper::isBackKeyCode(key)) {
        setVisible(false);
    } else if (KeyCodeHelper::isRightKeyCode(key) && getFocused() == buttonOK_ && buttonBuy_) {
        requestFocusView(buttonBuy_);
    } else if (KeyCodeHelper::isLeftKeyCode(key) && getFocused() == buttonBuy_ && buttonOK_) {
        requestFocusView(buttonOK_);
    } else if (KeyCodeHelper::isOkKeyCode(key)) {
        pressFocused();
    }
    return true;
}
