#include "hub/reward/FanPaiLayer.h"

#include <algorithm>

#include "config/GameTexts.h"
#include "action/Actions.h"
#include "hostcall/JavaCall.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/reward/RewardGrant.h"
#include "progress/DataManager.h"
#include "progress/ProgressStore.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/Widget.h"

int chou = 0;
int jiang = 0;
int currentPai = 0;

namespace {
const char* const kLayout = "KapaiScene.json";
const char* const kSheet = "publish/ui/ui_stage.plist";
const char* const kTvSheet = "publish/ui/ui_tv.plist";
const char* const kMainSheet = "publish/ui/ui_zhujiemian.plist";
const char* const kFocusFrame = "ui_tv_select6.png";
const char* const kCardNames[FanPaiLayer::kCards] = {"Fanpai_Button_a", "Fanpai_Button_b", "Fanpai_Button_c",
                                                     "Fanpai_Button_d"};
const char* const kCloseKey = "closeAfterPrize";
// The prize picture keeps this far from the card's edges, and its centre at most 50 below the
// card's centre.
constexpr float kPrizeMargin = 6.0f;
constexpr float kPrizeDrop = 50.0f;

struct Prize {
    const char* face;
    const char* image;
    const char* text;  // its key in the code's text table
};
const Prize kPrizes[3] = {
    {"ui_kapai_pai2.png", "ui_kapai_1.png", "CARD_PRIZE_BOTTLE"},
    {"ui_kapai_pai3.png", "ui_kapai_2q.png", "CARD_PRIZE_GOLD_2000"},
    {"ui_kapai_pai3.png", "ui_kapai_1w.png", "CARD_PRIZE_GOLD_8000"},
};
}  // namespace

int FanPaiLayer::prizeOf(int e) {
    if (e < 40) return 1;
    if (e < 70) return 2;
    return 3;
}

void FanPaiLayer::grantPrize(int j) {
    if (j < 1 || j > 3) return;
    {
        // The prize and the end of the due flip in one write: a restart never offers the flip
        // again after its prize, nor loses one that was never drawn.
        ProgressBatch batch;
        if (j == 1)
            RewardGrant::addXueping(1);
        else
            RewardGrant::addJinbi(j == 2 ? 2000 : 8000);
        DataManager::clearFanPaiPending();
    }
    if (j == 2) JavaCall::uploadDataPointTwo(10, 2000);
    if (j == 3) JavaCall::uploadDataPointTwo(10, 8000);
    RewardGrant::postSnapshot();
}

FanPaiLayer* FanPaiLayer::create() {
    auto* layer = new FanPaiLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool FanPaiLayer::init() {
    chou = 0;
    jiang = 0;
    currentPai = 0;
    for (const char* sheet : {kSheet, kTvSheet, kMainSheet})
        qv::SpriteFrameCache::getInstance()->ensureSpriteFrames(sheet);

    // The dim sprite behind the cards keeps the hub readable but quiet.
    if (auto* dim = qv::Sprite::createWithSpriteFrameName("ui_bantouming.png")) {
        const qv::Size s = dim->getContentSize();
        if (s.width > 0 && s.height > 0) dim->setScale(800 / s.width, 480 / s.height);
        dim->setPosition(qv::Vec2(400, 240));
        addChild(dim, -1);
    }
    loadLayout(kLayout, kRootTag);
    for (int i = 0; i < kCards; ++i) cards_[i] = bindButton(kCardNames[i]);
    exit_ = bindButton("Fanpai_tuichu");
    face_ = dynamic_cast<qv::ui::ImageView*>(findWidget("Fanpai_Btn_beimian_a"));
    prize_ = dynamic_cast<qv::ui::ImageView*>(findWidget("Fanpai_jiang_a"));
    prizeText_ = dynamic_cast<qv::ui::Text*>(findWidget("Label_Jiang"));

    auto* mark = qv::ui::ImageView::create(kFocusFrame, qv::ui::TextureResType::PLIST);
    mark->setScale9Enabled(true);
    mark->setVisible(false);
    addChild(mark, 1);
    setFocusMark(mark, qv::Size(15, 15));
    requestFocusView(cards_[0]);
    listenForKeys();
    return true;
}

int FanPaiLayer::cardIndex(const qv::ui::Widget* w) const {
    for (int i = 0; i < kCards; ++i)
        if (w && cards_[i] == w) return i;
    return -1;
}

void FanPaiLayer::chouJiang(qv::ui::Widget* card) { turn(card, false); }

void FanPaiLayer::turn(qv::ui::Widget* card, bool quick) {
    const int index = cardIndex(card);
    if (chou == 1 || index < 0) return;  // one card per screen
    chou = 1;
    currentPai = index + 1;
    if (exit_) exit_->setTouchEnabled(false);
    for (qv::ui::Widget* c : cards_)
        if (c) c->setTouchEnabled(false);
    jiang = prizeOf((int)(qv::Random::next01() * 100));
    // Granted now: the task's card flip is already stored as granted, so this screen is never offered again
    // and the prize must not wait for the animation.
    grantPrize(jiang);
    qv::log("FanPaiLayer: card %d, prize %d", currentPai, jiang);
    auto* done = qv::CallFuncN::create([this](qv::Node* n) { actionCallbackN(n); });
    if (quick)
        card->runAction(qv::Sequence::create({qv::FadeOut::create(0.2f), done}));
    else
        card->runAction(qv::Sequence::create({qv::Blink::create(1.0f, 5), qv::FadeOut::create(0.6f), done}));
}

void FanPaiLayer::actionCallbackN(qv::Node* card) {
    card->setVisible(false);
    auto* w = dynamic_cast<qv::ui::Widget*>(card);
    if (w) w->setTouchEnabled(false);
    const Prize& p = kPrizes[(jiang >= 1 && jiang <= 3 ? jiang : 1) - 1];
    const qv::Vec2 at = card->getPosition();
    if (face_) {
        face_->loadTexture(p.face, qv::ui::TextureResType::PLIST);
        face_->setPosition(at);
        face_->setVisible(true);
    }
    if (prizeText_) prizeText_->setString(gametext::get(p.text));
    if (!prize_) {
        actionCallback();
        return;
    }
    prize_->loadTexture(p.image, qv::ui::TextureResType::PLIST);
    placePrize(w);
    prize_->setLocalZOrder(88);
    prize_->setVisible(true);
    const float zoom = closing_ ? 0.3f : 1.0f, settle = closing_ ? 0.15f : 0.2f;
    prize_->runAction(qv::Sequence::create({qv::ScaleTo::create(zoom, 2.0f * prizeScale_),
                                            qv::ScaleTo::create(settle, prizeScale_),
                                            qv::CallFunc::create([this] { actionCallback(); })}));
}

void FanPaiLayer::placePrize(const qv::ui::Widget* card) {
    const qv::Vec2 at = card ? card->getPosition() : prize_->getPosition();
    const qv::Size cardSize = card ? card->getContentSize() : qv::Size();
    const qv::Size size = prize_->getContentSize();
    // At rest the picture lies inside the card: narrowed to the card's width and lifted off its
    // bottom edge when it would overhang.
    prizeScale_ = 1.0f;
    if (size.width > 0 && cardSize.width > 2 * kPrizeMargin)
        prizeScale_ = std::min(1.0f, (cardSize.width - 2 * kPrizeMargin) / size.width);
    if (size.height > 0 && cardSize.height > 2 * kPrizeMargin)
        prizeScale_ = std::min(prizeScale_, (cardSize.height - 2 * kPrizeMargin) / size.height);
    float drop = kPrizeDrop;
    if (cardSize.height > 0)
        drop = std::min(drop, cardSize.height / 2 - kPrizeMargin - size.height * prizeScale_ / 2);
    prize_->setScale(prizeScale_);
    prize_->setPosition(qv::Vec2(at.x, at.y - std::max(drop, 0.0f)));
}

void FanPaiLayer::actionCallback() {
    if (exit_) exit_->setTouchEnabled(true);
    // The cards take touches again, but chou keeps a second one from drawing.
    for (qv::ui::Widget* c : cards_)
        if (c && c->isVisible()) c->setTouchEnabled(true);
    revealed_ = true;
    lingJiang();
    if (closing_) scheduleOnce([this](float) { closeWith(0); }, kShowBeforeClosing, kCloseKey);
}

void FanPaiLayer::leave() {
    if (chou == 0) {
        // Nothing turned yet: the card under the focus is drawn on the way out.
        closing_ = true;
        qv::ui::Widget* card = cardIndex(getFocused()) >= 0 ? getFocused() : cards_[0];
        turn(card, true);
        if (chou == 1) return;  // it closes once the prize has shown
    }
    closeWith(0);
}

void FanPaiLayer::lingJiang() { RewardGrant::showSuccess(this); }

void FanPaiLayer::onButtonClicked(qv::ui::Widget* widget, int tag) {
    if (tag == kTagExit) {
        leave();
    } else if (tag >= kTagFirstCard && tag < kTagFirstCard + kCards) {
        chouJiang(widget);
    }
}

bool FanPaiLayer::onKeyReleased(int keyCode) {
    const int at = cardIndex(getFocused());
    if (KeyCodeHelper::isBackKeyCode(keyCode)) {
        leave();
    } else if (closing_) {
        // The prize drawn on the way out is showing: only Back (closing at once) acts.
    } else if (KeyCodeHelper::isLeftKeyCode(keyCode) && at > 0) {
        requestFocusView(cards_[at - 1]);
    } else if (KeyCodeHelper::isRightKeyCode(keyCode) && at >= 0 && at + 1 < kCards) {
        requestFocusView(cards_[at + 1]);
    } else if (KeyCodeHelper::isOkKeyCode(keyCode)) {
        pressFocused();
    }
    return true;  // modal: every key stops here
}
