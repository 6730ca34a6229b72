#include "hub/PromptLayer.h"

#include "app/MusicPlay.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "hub/KeyCodeHelper.h"
#include "progress/DataManager.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/SceneReader.h"

namespace {
const char* const kLayoutFile = "publish/PromptLayerScene.json";
const char* const kFocusSheet = "publish/ui/ui_tv.plist";
const char* const kFocused = "ui_tv_bg_botton.png";
const char* const kUnfocused = "ui_tv_bg_botton2.png";
const char* const kMagic = "ui_caozuochenggong";

// Reads the animation files only while the shared manager has no entry for them, so repeated
// purchases skip the load.
void ensureMagicData() {
    auto* data = qv::armature::ArmatureDataManager::getInstance();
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
    if (!cache->isFrameLoaded(kFocusSheet)) cache->addSpriteFramesWithFile(kFocusSheet);

    layoutRoot_ = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(kLayoutFile);
    addChild(layoutRoot_);
    qv::ui::Widget* top = qv::ui::SceneReader::getRootWidget(layoutRoot_, kRootTag);
    buttonOK_ = dynamic_cast<qv::ui::Button*>(qv::ui::Helper::seekWidgetByName(top, "Button_OK"));
    buttonBuy_ = dynamic_cast<qv::ui::Button*>(qv::ui::Helper::seekWidgetByName(top, "Button_Buy"));
    if (!buttonOK_ || !buttonBuy_) qv::log("PromptLayer: %s lacks Button_OK or Button_Buy", kLayoutFile);
    auto touch = [this](qv::Ref* sender, qv::ui::TouchEventType type) { onButtonTouch(sender, type); };
    if (buttonOK_) buttonOK_->addTouchEventListener(touch);
    if (buttonBuy_) buttonBuy_->addTouchEventListener(touch);
    requestFocusView(buttonBuy_);

    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int key, qv::Event* e) { onKeyReleased(key, e); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void PromptLayer::requestFocusView(qv::ui::Widget* widget) {
    focused_ = widget;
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

void PromptLayer::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w || !isVisible()) return;  // a closed prompt answers nothing more
    if (type == qv::ui::TouchEventType::BEGAN) {
        MusicPlay::play(MUSIC_UI_BTN);
        return;
    }
    if (type != qv::ui::TouchEventType::ENDED) return;
    switch (w->getTag()) {
        case kTagOK:
            setVisible(false);
            break;
        case kTagBuy:
            DataManager::setMotoJihuo(1);
            DataManager::setMotoJihuo(2);
            magicShow();
            break;
        default:
            break;
    }
}

void PromptLayer::onKeyReleased(int key, qv::Event* event) {
    if (!isVisible()) return;
    event->stopPropagation();
    if (KeyCodeHelper::isBackKeyCode(key)) {
        setVisible(false);
    } else if (KeyCodeHelper::isRightKeyCode(key) && focused_ == buttonOK_ && buttonBuy_) {
        requestFocusView(buttonBuy_);
    } else if (KeyCodeHelper::isLeftKeyCode(key) && focused_ == buttonBuy_ && buttonOK_) {
        requestFocusView(buttonOK_);
    } else if (KeyCodeHelper::isOkKeyCode(key) && focused_) {
        onButtonTouch(focused_, qv::ui::TouchEventType::ENDED);
    }
}
