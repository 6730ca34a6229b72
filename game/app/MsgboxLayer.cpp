/*
 * Shows a question with an OK and a Quit button and leaves the answer in msgResult. The caller
 * sets msgType before creating the box, as the text is chosen during init. Touches and the OK key
 * share one handler, while Back answers directly; both write the result first and then hide the
 * layer. The box never removes itself: its owner watches for it to become invisible, reads the
 * answer and takes it away. One focused widget, marked by a frame, decides what the OK key
 * presses.
 */
#include "app/MsgboxLayer.h"

#include "app/AppGlobals.h"
#include "app/MusicPlay.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "config/ConfigLoader.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "scene/Label.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/SceneReader.h"
#include "ui/Widget.h"

namespace {
const char* const kLayoutFile = "publish/MessageboxLayerScene.json";
const char* const kFocusFrame = "ui_tv_select3.png";
const char* const kFocusSheet = "publish/ui/ui_tv.plist";

// The loading scene can open the box before its steps have read the texts and the frame sheet
// (Back on the first frames); the box then reads what it shows itself. Both reads are repeatable.
void ensureContent() {
    bool textMissing = true;
    // Stays true only if every text is empty, so a single filled entry is enough to skip the load.
    for (const std::string& t : msgData) textMissing = textMissing && t.empty();
    if (textMissing) ConfigLoader::loadingMiscData();
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    // The focus frame is created from this sheet by frame name, so the sheet has to be in the
    // cache before init reaches that step.
    if (!cache->isFrameLoaded(kFocusSheet)) cache->addSpriteFramesWithFile(kFocusSheet);
}

bool isOK(int key) { return key == qv::KeyCode::DPAD_CENTER || key == qv::KeyCode::ENTER; }
bool isLeft(int key) { return key == qv::KeyCode::LEFT_ARROW || key == qv::KeyCode::DPAD_LEFT; }
bool isRight(int key) { return key == qv::KeyCode::RIGHT_ARROW || key == qv::KeyCode::DPAD_RIGHT; }
}  // namespace

MsgboxLayer* MsgboxLayer::create() {
    auto* layer = new MsgboxLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

MsgboxLayer::~MsgboxLayer() = default;

bool MsgboxLayer::init() {
    ensureContent();
    layoutRoot_ = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(kLayoutFile);
    addChild(layoutRoot_);
    qv::ui::Widget* top = qv::ui::SceneReader::getRootWidget(layoutRoot_, kRootTag);
    root_ = qv::ui::Helper::seekWidgetByName(top, "Panel_MessageboxRoot");
    // Falls back to the layout's root widget. That can be null too, in which case the text is
    // attached to the layer itself.
    if (!root_) root_ = top;

    // msgType indexes msgData; a value outside it shows no text rather than reading past the table.
    const std::string message = msgType >= 0 && msgType < kMsgCount ? msgData[msgType] : std::string();
    text_ = qv::Label::createWithSystemFont(message, "Arial", 22, qv::Size(300, 80),
                                            qv::TextHAlignment::CENTER, qv::TextVAlignment::CENTER);
    text_->setAnchorPoint(qv::Vec2(0.5f, 0.5f));
    text_->setTextColor(qv::Color4B(255, 255, 255, 255));
    text_->setPosition(qv::Vec2(403, 255));
    if (root_)
        root_->addChild(text_, 2);
    else
        addChild(text_, 2);

    // One handler serves both buttons and tells them apart by tag.
    auto touch = [this](qv::Ref* sender, qv::ui::TouchEventType type) { onButtonTouch(sender, type); };
    buttonOK_ = qv::ui::Helper::seekWidgetByName(top, "Button_OK");
    buttonQuit_ = qv::ui::Helper::seekWidgetByName(top, "Button_Quit");
    if (buttonOK_) buttonOK_->addTouchEventListener(touch);
    if (buttonQuit_) buttonQuit_->addTouchEventListener(touch);
    if (!buttonOK_ || !buttonQuit_) qv::log("MsgboxLayer: %s lacks Button_OK or Button_Quit", kLayoutFile);

    focusFrame_ = qv::ui::ImageView::create(kFocusFrame, qv::ui::TextureResType::PLIST);
    // Turns off sizing by the picture, so that the fixed 92 x 50 below applies.
    focusFrame_->ignoreContentAdaptWithSize(false);
    focusFrame_->setContentSize(qv::Size(92, 50));
    addChild(focusFrame_);
    // OK has the focus at first. This must follow the creation of focusFrame_, which
    // requestFocusView uses without a check.
    requestFocusView(buttonOK_);

    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int key, qv::Event* e) { onKeyReleased(key, e); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Null is allowed: it hides the frame and leaves the OK key without effect, while Back still
// answers.
void MsgboxLayer::requestFocusView(qv::ui::Widget* widget) {
    focused_ = widget;
    if (!widget) {
        focusFrame_->setVisible(false);
        return;
    }
    focusFrame_->setVisible(true);
    // The frame lives in this layer, the button in the layout tree: place it by world position.
    focusFrame_->setPosition(convertToNodeSpace(widget->getWorldPosition()));
    focusFrame_->setLocalZOrder(widget->getLocalZOrder() + 1);
}

// Pressing down only plays the click; the answer comes on release. A widget with any other tag
// gives no answer and the box stays open.
void MsgboxLayer::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w) return;
    if (type == qv::ui::TouchEventType::BEGAN) {
        MusicPlay::play(MUSIC_UI_BTN);
        return;
    }
    if (type != qv::ui::TouchEventType::ENDED) return;
    switch (w->getTag()) {
        case kTagOK:
            // The result is written before hiding, because the owner takes an invisible box as
            // answered and reads msgResult then.
            msgResult = 1;
            setVisible(false);
            break;
        case kTagQuit:
            msgResult = 2;
            setVisible(false);
            break;
        default:
            break;
    }
}

void MsgboxLayer::onKeyReleased(int key, qv::Event* event) {
    // A hidden box waits for its owner to remove it; it must not answer a second time.
    if (!isVisible()) return;
    // Stops every key while the box is visible, including those it has no use for, so listeners
    // further along do not act on them.
    event->stopPropagation();
    if (key == qv::KeyCode::BACK) {
        // Back gives the same answer as the Quit button.
        msgResult = 2;
        setVisible(false);
    } else if (isRight(key) && focused_ == buttonOK_ && buttonQuit_) {
        requestFocusView(buttonQuit_);
    } else if (isLeft(key) && focused_ == buttonQuit_ && buttonOK_) {
        requestFocusView(buttonOK_);
    } else if (isOK(key) && focused_) {
        // Acts as a release on the focused button; without a BEGAN there is no click sound.
        onButtonTouch(focused_, qv::ui::TouchEventType::ENDED);
    }
}
