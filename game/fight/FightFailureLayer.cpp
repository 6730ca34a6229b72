#include "fight/FightFailureLayer.h"

#include "action/Actions.h"
#include "director/Director.h"
#include "screenkit/KeyCodeHelper.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Widget.h"

namespace {
const char* const kLayoutFile = "FightFailureScene.json";
const char* const kDimSheet = "publish/ui/ui_zhujiemian.plist";
const char* const kDimFrame = "ui_bantouming.png";
}  // namespace

// The layer comes back autoreleased, so the caller has to add it to a parent to keep it.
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
    // Layout, keys, widgets; focus on replay.
    loadLayout(kLayoutFile, kRootTag, nullptr, 1);
    listenForKeys();
    panel = findWidget("PanelRoot");
    replayButton = bindButton("Button_Replay");
    quitButton = bindButton("Button_Quit");
    buttonFocus = findWidget("Image_focus_button");
    // Hiding the layer closes the panel; the panel itself stays visible.
    setRootPanel(nullptr);
    retry = false;
    setFocusMark(buttonFocus, qv::Size(), false);
    requestFocusView(replayButton);

    // The fight behind is dimmed (under the panel).
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    if (!cache->isFrameLoaded(kDimSheet)) cache->addSpriteFramesWithFile(kDimSheet);
    qv::Sprite* dim = qv::Sprite::createWithSpriteFrameName(kDimFrame);
    const qv::Size s = dim->getContentSize();
    // Stretches the frame to 800 by 480 whatever its own size: a frame 40 wide gets scale 20. The
    // test for zero avoids a division by zero.
    dim->setScaleX(s.width > 0 ? 800 / s.width : 800);
    dim->setScaleY(s.height > 0 ? 480 / s.height : 480);
    dim->setPosition(qv::Vec2(visibleSize.width / 2, visibleSize.height / 2));
    addChild(dim, 0);

    // Slide in from above. (The eased second move has nothing left to do.)
    if (panel) {
        // Starts 2.5 screen heights up, at y 1200 on a 480 high screen, and reaches 0 after 0.3
        // seconds.
        panel->setPosition(qv::Vec2(0, 2.5f * visibleSize.height));
        panel->runAction(
            qv::Sequence::create({qv::MoveTo::create(0.3f, qv::Vec2(0, 0)),
                                  qv::EaseSineIn::create(qv::MoveTo::create(0.3f, qv::Vec2(0, 0)))}));
    }
    return true;
}

// retry is set before the layer hides, since the hidden layer is what makes the scene read it.
void FightFailureLayer::close(bool replay) {
    if (!isVisible()) return;
    retry = replay;
    setVisible(false);
}

void FightFailureLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    if (tag == kTagQuit)
        close(false);
    else if (tag == kTagReplay)
        close(true);
}

bool FightFailureLayer::onKeyReleased(int key) {
    // Every key is taken while the panel shows. Back leaves, as the quit button does: on a
    // remote Back is the way out, whatever the focus.
    if (KeyCodeHelper::isBackKeyCode(key)) {
        close(false);
        return true;
    }
    if (!getFocused()) return true;
    if (KeyCodeHelper::isLeftKeyCode(key) && getFocused() == quitButton && replayButton)
        requestFocusView(replayButton);
    else if (KeyCodeHelper::isRightKeyCode(key) && getFocused() == replayButton && quitButton)
        requestFocusView(quitButton);
    else if (KeyCodeHelper::isOkKeyCode(key))
        pressFocused();
    return true;
}
