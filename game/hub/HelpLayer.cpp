/*
 * Builds a help panel over a dim backdrop and hides it again when its close button is tapped.
 * create runs init once, which loads the layout, finds its widgets by name, starts the panel's
 * slide and sends the touches of both buttons to onButtonTouch. Closing just makes the layer
 * invisible, so it stays in the tree until its owner removes it.
 */
#include "hub/HelpLayer.h"

#include "action/Actions.h"
#include "app/MusicPlay.h"
#include "base/Log.h"
#include "director/Director.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Helper.h"
#include "ui/SceneReader.h"
#include "ui/Text.h"

namespace {
const char* const kLayoutFile = "publish/HelpScene.json";
const char* const kDimSheet = "publish/ui/ui_zhujiemian.plist";
const char* const kDimFrame = "ui_bantouming.png";
const char* const kVersion = "v1.0.3";

// A dim sprite stretched over the 800 x 480 design screen, whatever the size of its image.
qv::Sprite* dimSprite(const qv::Vec2& centre) {
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    // The sprite is made from a frame name, so the sheet has to be in the cache first.
    if (!cache->isFrameLoaded(kDimSheet)) cache->addSpriteFramesWithFile(kDimSheet);
    qv::Sprite* dim = qv::Sprite::createWithSpriteFrameName(kDimFrame);
    const qv::Size s = dim->getContentSize();
    // An image 400 wide gets a scale of 2. A width of zero counts as 1, which avoids dividing by
    // zero.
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
    layoutRoot_ = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(kLayoutFile);
    qv::ui::Widget* top = qv::ui::SceneReader::getRootWidget(layoutRoot_, kRootTag);
    // The dim sprite lies under the panel.
    addChild(dimSprite(qv::Vec2(400, 240)), 0);
    addChild(layoutRoot_, 1);

    panelRoot_ = qv::ui::Helper::seekWidgetByName(top, "Panel_Root");
    closeButton_ = qv::ui::Helper::seekWidgetByName(top, "Button_tuichu");
    moreGame_ = qv::ui::Helper::seekWidgetByName(top, "Button_moregame");
    versionLabel_ = qv::ui::Helper::seekWidgetByName(top, "Label_game");
    if (!panelRoot_ || !closeButton_) qv::log("HelpLayer: %s lacks Panel_Root or Button_tuichu", kLayoutFile);

    if (panelRoot_)
        panelRoot_->runAction(qv::EaseBackInOut::create(qv::MoveTo::create(0.2f, qv::Vec2(0, 0))));
    auto touch = [this](qv::Ref* sender, qv::ui::TouchEventType type) { onButtonTouch(sender, type); };
    if (closeButton_) closeButton_->addTouchEventListener(touch);
    if (moreGame_) {
        moreGame_->addTouchEventListener(touch);
        // One pulse takes 1.7 seconds: 1.5 shrinking to 0.96, then 0.2 growing to 1.06.
        qv::Action* pulse = qv::RepeatForever::create(
            qv::Sequence::create({qv::ScaleTo::create(1.5f, 0.96f), qv::ScaleTo::create(0.2f, 1.06f)}));
        pulse->setTag(kPulseTag);
        moreGame_->runAction(pulse);
    }
    if (auto* label = dynamic_cast<qv::ui::Text*>(versionLabel_)) label->setString(kVersion);
    return true;
}

void HelpLayer::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    // Once the layer is hidden, a touch event that still arrives does nothing.
    if (!w || !isVisible()) return;
    if (type == qv::ui::TouchEventType::BEGAN) {
        MusicPlay::play(MUSIC_UI_BTN);
        return;
    }
    // "Button_moregame" has no action.
    if (type == qv::ui::TouchEventType::ENDED && w->getTag() == kTagClose) setVisible(false);
}
