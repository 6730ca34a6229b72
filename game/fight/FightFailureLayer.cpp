#include "fight/FightFailureLayer.h"

#include "action/Actions.h"
#include "app/MusicPlay.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "hub/KeyCodeHelper.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Helper.h"
#include "ui/SceneReader.h"
#include "ui/Widget.h"

namespace {
const char* const kLayoutFile = "publish/FightFailureScene.json";
const char* const kDimSheet = "publish/ui/ui_zhujiemian.plist";
const char* const kDimFrame = "ui_bantouming.png";
}  // namespace

FightFailureLayer* FightFailureLayer::create() {
    auto* l = new FightFailureLayer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

FightFailureLayer::~FightFailureLayer() = default;

bool FightFailureLayer::init() {
    visibleSize = qv::Director::getInstance()->getVisibleSize();
    // 1. Layout, keys, widgets; focus on replay.
    root = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(kLayoutFile);
    addChild(root, 1);
    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int key, qv::Event* e) { onKeyReleased(key, e); };
    keys->onKeyPressed = [this](int, qv::Event* e) {
        if (isVisible()) e->stopPropagation();
    };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    qv::ui::Widget* top = qv::ui::SceneReader::getRootWidget(root, kRootTag);
    panel = qv::ui::Helper::seekWidgetByName(top, "PanelRoot");
    replayButton = qv::ui::Helper::seekWidgetByName(top, "Button_Replay");
    quitButton = qv::ui::Helper::seekWidgetByName(top, "Button_Quit");
    buttonFocus = qv::ui::Helper::seekWidgetByName(top, "Image_focus_button");
    if (!replayButton || !quitButton)
        qv::log("FightFailureLayer: %s lacks Button_Replay or Button_Quit", kLayoutFile);
    auto touch = [this](qv::Ref* s, qv::ui::TouchEventType t) { onButtonTouch(s, t); };
    if (replayButton) replayButton->addTouchEventListener(touch);
    if (quitButton) quitButton->addTouchEventListener(touch);
    retry = false;
    requestFocusView(replayButton);

    // 2. The fight behind is dimmed (under the panel).
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    if (!cache->isFrameLoaded(kDimSheet)) cache->addSpriteFramesWithFile(kDimSheet);
    qv::Sprite* dim = qv::Sprite::createWithSpriteFrameName(kDimFrame);
    const qv::Size s = dim->getContentSize();
    dim->setScaleX(s.width > 0 ? 800 / s.width : 800);
    dim->setScaleY(s.height > 0 ? 480 / s.height : 480);
    dim->setPosition(qv::Vec2(visibleSize.width / 2, visibleSize.height / 2));
    addChild(dim, 0);

    // 3. Slide in from above. (The eased second move has nothing left to do.)
    if (panel) {
        panel->setPosition(qv::Vec2(0, 2.5f * visibleSize.height));
        panel->runAction(
            qv::Sequence::create({qv::MoveTo::create(0.3f, qv::Vec2(0, 0)),
                                  qv::EaseSineIn::create(qv::MoveTo::create(0.3f, qv::Vec2(0, 0)))}));
    }
    return true;
}

void FightFailureLayer::close(bool replay) {
    if (!isVisible()) return;
    retry = replay;
    setVisible(false);
}

void FightFailureLayer::requestFocusView(qv::ui::Widget* button) {
    focused = button;
    if (!buttonFocus) return;
    if (!button) {
        buttonFocus->setVisible(false);
        return;
    }
    buttonFocus->setVisible(true);
    qv::Node* parent = buttonFocus->getParent();
    buttonFocus->setPosition(parent ? parent->convertToNodeSpace(button->getWorldPosition())
                                    : button->getPosition());
    buttonFocus->setLocalZOrder(button->getLocalZOrder() + 1);
}

void FightFailureLayer::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w || !isVisible()) return;
    if (type == qv::ui::TouchEventType::BEGAN) {
        MusicPlay::play(MUSIC_UI_BTN);
        return;
    }
    if (type != qv::ui::TouchEventType::ENDED) return;
    if (w->getTag() == kTagQuit)
        close(false);
    else if (w->getTag() == kTagReplay)
        close(true);
}

void FightFailureLayer::onKeyReleased(int key, qv::Event* event) {
    if (!isVisible()) return;
    event->stopPropagation();  // Back included: it does nothing here
    if (!focused) return;
    if (KeyCodeHelper::isLeftKeyCode(key) && focused == quitButton && replayButton)
        requestFocusView(replayButton);
    else if (KeyCodeHelper::isRightKeyCode(key) && focused == replayButton && quitButton)
        requestFocusView(quitButton);
    else if (KeyCodeHelper::isOkKeyCode(key))
        onButtonTouch(focused, qv::ui::TouchEventType::ENDED);
}
