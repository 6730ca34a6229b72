#include "hub/reward/BulletinBoardLayer.h"

#include "action/Actions.h"
#include "hostcall/JavaCall.h"
#include "base/Log.h"
#include "hub/common/HubGlobals.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/reward/PromptLayer.h"
#include "hub/reward/RewardGrant.h"
#include "progress/DataManager.h"
#include "progress/ProgressStore.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Widget.h"

namespace {
const char* const kLayout = "layer_gonggao.json";
const char* const kSheet = "publish/ui/ui_stage.plist";
const char* const kHasOrder = "publish/ui/ui_has_order.png";
const char* const kFreeImage = "publish/ui/ui_btn_lingqu.png";
constexpr int kSecondMoto = 1;  // MotoType of the free motorbike
}  // namespace

bool BulletinBoardLayer::earnsFreeMoto(int lv, int passed) {
    return lv >= kFreeLevel || passed >= kFreePassed;
}

BulletinBoardLayer* BulletinBoardLayer::create() {
    auto* layer = new BulletinBoardLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool BulletinBoardLayer::init() {
    panel_ = openPopup(kSheet, kLayout, kRootTag);
    buy1_ = findButton("btn_buy_1");
    buy2_ = findButton("btn_buy_2");
    bindWidget(buy1_);
    bindWidget(buy2_);
    frame1_ = findWidget("img_select_bian2");
    frame2_ = findWidget("img_select_bian3");
    boardResult = 0;
    refreshFreeButton();
    requestFocusView(buy1_);
    scheduleUpdate();
    listenForKeys();
    return true;
}

void BulletinBoardLayer::refreshFreeButton() {
    // Read each time: the prompt, the garage or the store may have activated it meanwhile.
    isHaveMoto2 = DataManager::getMotoJihuo(kSecondMoto) ? 1 : 0;
    if (!buy1_) return;
    buy1_->setTouchEnabled(isHaveMoto2 == 0);
    const char* look = isHaveMoto2 ? kHasOrder : kFreeImage;
    if (buy1_->getNormalFile() != look) buy1_->loadTextures(look, look, look);
}

void BulletinBoardLayer::clearFocus() {
    if (frame1_) frame1_->setVisible(false);
    if (frame2_) frame2_->setVisible(false);
}

void BulletinBoardLayer::requestFocusView(qv::ui::Widget* widget) {
    clearFocus();
    ScreenLayer::requestFocusView(widget);
    if (widget && widget == buy1_ && frame1_) frame1_->setVisible(true);
    if (widget && widget == buy2_ && frame2_) frame2_->setVisible(true);
}

std::string BulletinBoardLayer::getFocusName() const {
    if (prompt_ && prompt_->isVisible()) return prompt_->getFocused() ? prompt_->getFocused()->getName() : "";
    return ScreenLayer::getFocusName();
}

void BulletinBoardLayer::getMotoFree() {
    refreshFreeButton();
    if (isHaveMoto2 == 1) return;  // given at most once
    const int lv = ProgressStore::storedHeroLv();
    const int passed = ProgressStore::storedPassedLevel();
    if (earnsFreeMoto(lv, passed)) {
        DataManager::setMotoJihuo(kSecondMoto);
        refreshFreeButton();
        success_ = true;  // the animation shows on the next frame
        JavaCall::uploadDataPointOne(17);
        RewardGrant::postSnapshot();
        return;
    }
    if (prompt_) return;  // one prompt at a time
    prompt_ = PromptLayer::create();
    addChild(prompt_, 11);
}

void BulletinBoardLayer::magicShowFun() { RewardGrant::showSuccess(this); }

void BulletinBoardLayer::update(float dt) {
    (void)dt;
    if (prompt_ && !prompt_->isVisible()) {
        prompt_->removeFromParent();
        prompt_ = nullptr;
    }
    refreshFreeButton();
    if (success_) {
        success_ = false;
        magicShowFun();
    }
}

void BulletinBoardLayer::closeWindow() {
    if (closing_) return;
    closing_ = true;
    closePopup(panel_, [this] { scaleFinished(); });
}

void BulletinBoardLayer::scaleFinished() { setVisible(false); }

void BulletinBoardLayer::onButtonClicked(qv::ui::Widget* widget, int tag) {
    (void)widget;
    if (closing_) return;
    if (tag == kTagFree) {
        getMotoFree();
    } else if (tag == kTagStore) {
        boardResult = 1;
        closeWindow();
    }
}

bool BulletinBoardLayer::onKeyReleased(int keyCode) {
    if (closing_) return true;
    if (KeyCodeHelper::isBackKeyCode(keyCode)) {
        closeWindow();
    } else if (KeyCodeHelper::isDownKeyCode(keyCode) && getFocused() == buy1_ && buy2_) {
        requestFocusView(buy2_);
    } else if (KeyCodeHelper::isUpKeyCode(keyCode) && getFocused() == buy2_ && buy1_) {
        requestFocusView(buy1_);
    } else if (KeyCodeHelper::isOkKeyCode(keyCode)) {
        pressFocused();  // nothing on a button whose touch is off
    }
    return true;  // modal: every key stops here
}
