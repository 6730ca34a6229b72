#include "screenkit/MsgboxLayer.h"

#include "screenkit/MsgboxGlobals.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "config/ConfigLoader.h"
#include "director/Director.h"
#include "screenkit/KeyCodeHelper.h"
#include "scene/Label.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Widget.h"

namespace {
const char* const kLayoutFile = "MessageboxLayerScene.json";
const char* const kFocusFrame = "ui_tv_select3.png";
const char* const kFocusSheet = "publish/ui/ui_tv.plist";

// The loading scene can open the box before its steps have read the texts and the frame sheet
// (Back on the first frames); the box then reads what it shows itself. Both reads are repeatable.
void ensureContent() {
    bool textMissing = true;
    for (const std::string& t : msgData) textMissing = textMissing && t.empty();
    if (textMissing) ConfigLoader::loadingMiscData();
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    if (!cache->isFrameLoaded(kFocusSheet)) cache->addSpriteFramesWithFile(kFocusSheet);
}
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
    qv::ui::Widget* top = loadLayout(kLayoutFile, kRootTag);
    // Hiding the layer closes the box.
    setRootPanel(nullptr);
    qv::ui::Widget* root = top ? qv::ui::Helper::seekWidgetByName(top, "Panel_MessageboxRoot") : nullptr;
    if (!root) root = top;

    // msgType indexes msgData; a value outside it shows no text rather than reading past the table.
    const std::string message = msgType >= 0 && msgType < kMsgCount ? msgData[msgType] : std::string();
    text_ = qv::Label::createWithSystemFont(message, "Arial", 22, qv::Size(300, 80),
                                            qv::TextHAlignment::CENTER, qv::TextVAlignment::CENTER);
    text_->setAnchorPoint(qv::Vec2(0.5f, 0.5f));
    text_->setTextColor(qv::Color4B(255, 255, 255, 255));
    text_->setPosition(qv::Vec2(403, 255));
    if (root)
        root->addChild(text_, 2);
    else
        addChild(text_, 2);

    buttonOK_ = bindButton("Button_OK");
    buttonQuit_ = bindButton("Button_Quit");
    if (!buttonOK_ || !buttonQuit_)
        qv::log("MsgboxLayer: %s lacks Button_OK or Button_Quit", getLayoutFile().c_str());

    focusFrame_ = qv::ui::ImageView::create(kFocusFrame, qv::ui::TextureResType::PLIST);
    focusFrame_->ignoreContentAdaptWithSize(false);
    focusFrame_->setContentSize(qv::Size(92, 50));
    addChild(focusFrame_);
    setFocusMark(focusFrame_, qv::Size(), false);
    // Cancel first: Back then OK must not quit the game.
    requestFocusView(buttonQuit_ ? buttonQuit_ : buttonOK_);
    listenForKeys();
    return true;
}

void MsgboxLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    switch (tag) {
        case kTagOK:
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

bool MsgboxLayer::onKeyReleased(int key) {
    // Every key stops here while the box shows (a hidden box waits for its owner to remove it
    // and answers nothing: the screen base looks no further).
    if (KeyCodeHelper::isBackKeyCode(key)) {
        msgResult = 2;
        setVisible(false);
    } else if (KeyCodeHelper::isRightKeyCode(key) && getFocused() == buttonOK_ && buttonQuit_) {
        requestFocusView(buttonQuit_);
    } else if (KeyCodeHelper::isLeftKeyCode(key) && getFocused() == buttonQuit_ && buttonOK_) {
        requestFocusView(buttonOK_);
    } else if (KeyCodeHelper::isOkKeyCode(key)) {
        pressFocused();
    }
    return true;
}
