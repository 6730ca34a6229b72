#include "hub/common/SubLayer.h"

#include "action/Actions.h"
#include "director/Director.h"
#include "hub/common/HubGlobals.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/common/HubHost.h"
#include "ui/Widget.h"

namespace {
constexpr int kSlideActionTag = 0x51DE;
}

void SubLayer::slideIn() {
    qv::ui::Widget* panel = getRootPanel();
    if (!panel) {
        onSlideInDone();
        return;
    }
    const float width = qv::Director::getInstance()->getVisibleSize().width;
    panel->stopActionByTag(kSlideActionTag);
    panel->setPosition(qv::Vec2(1.1f * width, 0));
    sliding_ = true;
    auto* seq = qv::Sequence::create({qv::MoveTo::create(0.2f, qv::Vec2(0, 0)), qv::CallFunc::create([this] {
                                          sliding_ = false;
                                          onSlideInDone();
                                      })});
    seq->setTag(kSlideActionTag);
    panel->runAction(seq);
}

bool SubLayer::handOver() {
    requestFocusView(nullptr);
    return false;
}

bool SubLayer::dispatchKeyReleased(int keyCode) {
    // Back belongs to the hub (exit box); so does every key while nothing here has the focus.
    if (KeyCodeHelper::isBackKeyCode(keyCode) || !getFocused()) return false;
    return onKeyReleased(keyCode);
}

void SubLayer::takeTouchFocus(qv::ui::Widget* touched) {
    ScreenLayer::takeTouchFocus(touched);
    if (pHubHost) pHubHost->subLayerTookFocus(this);
}
