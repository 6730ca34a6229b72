/*
 * Builds the help panel over a stretched dim sprite, starts its slide-in and button pulse, and
 * hides the layer on the close button's tag. The widget lookups in init depend on loadLayout
 * having built the tree first.
 */
#include "screenkit/HelpLayer.h"

#include "action/Actions.h"
#include "director/Director.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Text.h"

namespace {
const char* const kLayoutFile = "HelpScene.json";
const char* const kDimSheet = "publish/ui/ui_zhujiemian.plist";
const char* const kDimFrame = "ui_bantouming.png";
const char* const kVersion = "v1.0.3";

// A dim sprite stretched over the 800 x 480 design screen, whatever the size of its image.
qv::Sprite* dimSprite(const qv::Vec2& centre) {
    qv::SpriteFrameCache::getInstance()->ensureSpriteFrames(kDimSheet);
    qv::Sprite* dim = qv::Sprite::createWithSpriteFrameName(kDimFrame);
    const qv::Size s = dim->getContentSize();
    // An image 40 wide gets scale 20 (800 / 40). A zero width or height would divide by zero, so
    // it is treated as 1.
    dim->setScaleX(s.width > 0 ? 800 / s.width : 800);
    dim->setScaleY(s.height > 0 ? 480 / s.height : 480);
    dim->setPosition(centre);
    return dim;
}
}  // namespace

HelpLayer* HelpLayer::create() {
    auto* layer = new HelpLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool HelpLayer::init() {
    // The dim sprite lies under the panel.
    addChild(dimSprite(qv::Vec2(400, 240)), 0);
    loadLayout(kLayoutFile, kRootTag, nullptr, 1);
    panelRoot_ = findWidget("Panel_Root");
    closeButton_ = bindButton("Button_tuichu");
    moreGame_ = bindButton("Button_moregame");
    versionLabel_ = findWidget("Label_game");
    if (panelRoot_)
        panelRoot_->runAction(qv::EaseBackInOut::create(qv::MoveTo::create(0.2f, qv::Vec2(0, 0))));
    if (moreGame_) {
        // ScaleTo targets absolute scales, so the endless 1.7 s cycle between 0.96 and 1.06 does
        // not drift.
        qv::Action* pulse = qv::RepeatForever::create(
            qv::Sequence::create({qv::ScaleTo::create(1.5f, 0.96f), qv::ScaleTo::create(0.2f, 1.06f)}));
        pulse->setTag(kPulseTag);
        moreGame_->runAction(pulse);
    }
    // A missing label, or a widget that is not a Text, fails the cast and is skipped.
    if (auto* label = dynamic_cast<qv::ui::Text*>(versionLabel_)) label->setString(kVersion);
    return true;
}

void HelpLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    // "Button_moregame" has no action.
    if (tag == kTagClose) setVisible(false);
}
