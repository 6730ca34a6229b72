/*
 * Runs the daily login box from opening to closing. init() builds the view and ends in
 * doContinuousLogin(), which reads the stored step and date and, on a later day, sets pending_ and
 * starts the tick. The grant itself sits in doGet(), reached either from the tick's COMPLETE event
 * or from closeWindow(), whichever comes first; pending_ lets only one of them through. doGet()
 * then raises success_, which update() turns into the success animation on a later frame.
 */
#include "hub/reward/FreeBoxLayer.h"

#include <cctype>

#include "action/Actions.h"
#include "screenkit/InputHint.h"
#include "hostcall/JavaCall.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/common/HubGlobals.h"
#include "screenkit/Today.h"
#include "hub/reward/RewardGrant.h"
#include "progress/ProgressStore.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Widget.h"

namespace {
const char* const kLayout = "layer_denglu.json";
const char* const kSheet = "publish/ui/ui_stage.plist";
const char* const kTick = "ani_duigou";

bool isEightDigits(const std::string& s) {
    if (s.size() != 8) return false;
    // isdigit() is undefined for negative values, which a plain char can hold, hence the cast.
    for (char c : s)
        if (!std::isdigit((unsigned char)c)) return false;
    return true;
}
}  // namespace

FreeBoxLayer::Reward FreeBoxLayer::rewardOf(int step) {
    // Each row is {xueping, jinbi}, indexed from 0: step 0 gives one bottle, step 1 gives 10000
    // gold, and steps 5 and 6 both give gold.
    static const Reward kCycle[kSteps] = {{1, 0}, {0, 10000}, {2, 0},    {0, 15000},
                                          {3, 0}, {0, 20000}, {0, 30000}};
    if (step < 0 || step >= kSteps) return {0, 0};
    return kCycle[step];
}

int FreeBoxLayer::readLoginDays() {
    // The fallback to 0 keeps the result a valid index, which doContinuousLogin() and doGet() rely
    // on when they use it on marks_ unchecked.
    const int n = ProgressStore::storedLoginDays();
    return n >= 0 && n < kSteps ? n : 0;
}

std::string FreeBoxLayer::readLoginDate() { return hubLoginDate(); }

// The digit check has to come first: as plain text "9" is greater than "20240101". A malformed
// date on either side therefore means no grant.
bool FreeBoxLayer::isLaterDay(const std::string& today, const std::string& stored) {
    // Eight-digit dates order as their texts do.
    return isEightDigits(today) && isEightDigits(stored) && today > stored;
}

std::string FreeBoxLayer::getToday() { return todayDate(); }

FreeBoxLayer* FreeBoxLayer::create() {
    auto* layer = new FreeBoxLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool FreeBoxLayer::init() {
    panel_ = openPopup(kSheet, kLayout, kRootTag);
    bindButton("btn_back");
    listenForKeys();
    hintRemote_ = findWidget("Label_Hint");
    hintTouch_ = findWidget("Label_HintTouch");
    showHint();
    for (int k = 0; k < kSteps; ++k) {
        // Cell names count from 1 while steps count from 0, so step 0 is "img_yilingqu_1".
        marks_[k] = findWidget("img_yilingqu_" + std::to_string(k + 1));
        if (marks_[k]) marks_[k]->setVisible(false);
    }
    auto* data = qv::armature::ArmatureDataManager::getInstance();
    if (!data->getArmatureData(kTick)) data->addArmatureFileInfo("armature/ani_duigou.ExportJson");
    tick_ = qv::armature::Armature::create(kTick);
    tick_->setVisible(false);
    // Set before doContinuousLogin() plays the tick, because the grant waits for the event
    // delivered here.
    tick_->getAnimation()->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType type, const std::string& id) {
            onDaGouAnimationEvent(a, (int)type, id);
        });
    addChild(tick_, 1);
    doContinuousLogin();
    scheduleUpdate();
    return true;
}

void FreeBoxLayer::doContinuousLogin() {
    days_ = readLoginDays();
    stored_ = readLoginDate();
    today_ = getToday();
    if (qv::ui::Widget* cell = marks_[days_])
        tick_->setPosition(convertToNodeSpace(cell->getWorldPosition()));
    if (isLaterDay(today_, stored_)) {
        pending_ = true;
        tick_->setVisible(true);
        tick_->getAnimation()->play("duigou");
    }
    // days_ is the step to grant next, so only the cells before it are marked: with days_ at 3,
    // cells 0, 1 and 2. After step 6 it wraps to 0 and a reopened box shows none marked.
    for (int k = 0; k < days_; ++k)
        if (marks_[k]) marks_[k]->setVisible(true);
}

void FreeBoxLayer::onDaGouAnimationEvent(qv::armature::Armature* armature, int type,
                                         const std::string& movement) {
    (void)armature;
    if (type != qv::armature::COMPLETE || movement != "duigou") return;
    tick_->setVisible(false);
    doGet();
}

void FreeBoxLayer::doGet() {
    if (!pending_) return;  // one grant per box, and only on a new day
    // Cleared before anything is given, so a COMPLETE event that arrives after an early close
    // finds nothing left to grant.
    pending_ = false;
    const int step = days_;
    if (marks_[step]) marks_[step]->setVisible(true);
    const Reward r = rewardOf(step);
    int next = step + 1;
    if (next >= kSteps) next = 0;
    {
        // The reward and the cycle land in one write: never one without the other.
        ProgressBatch batch;
        if (r.xueping > 0) RewardGrant::addXueping(r.xueping);
        if (r.jinbi > 0) RewardGrant::addJinbi(r.jinbi);
        // Stores the date read when the box opened, not the time of the grant: a box opened just
        // before midnight still counts for the day it was opened.
        ProgressStore::saveLogin(next, today_);
    }
    if (r.jinbi > 0) JavaCall::uploadDataPointTwo(10, r.jinbi);
    qv::log("FreeBoxLayer: step %d granted on %s", step, today_.c_str());
    days_ = next;
    grantedStep_ = step;
    success_ = true;
    RewardGrant::postSnapshot();
}

void FreeBoxLayer::showHint() {
    // If the layout has no touch label, the remote hint stays up whatever the input, so some hint
    // is left to show.
    const bool touch = hintTouch_ && InputHint::form() == HintForm::Touch;
    if (hintRemote_) hintRemote_->setVisible(!touch);
    if (hintTouch_) hintTouch_->setVisible(touch);
}

void FreeBoxLayer::update(float dt) {
    (void)dt;
    showHint();
    if (success_) {
        success_ = false;
        RewardGrant::showSuccess(this);
    }
}

void FreeBoxLayer::closeWindow() {
    // Further Back or button presses during the closing animation stop here, so closePopup() is
    // started once.
    if (closing_) return;
    closing_ = true;
    // Closed before the tick finished: the reward it showed is still given.
    if (pending_) {
        tick_->setVisible(false);
        doGet();
    }
    closePopup(panel_, [this] { scaleFinished(); });
}

void FreeBoxLayer::scaleFinished() { setVisible(false); }

void FreeBoxLayer::onButtonClicked(qv::ui::Widget* widget, int tag) {
    (void)widget;
    if (tag == kTagBack) closeWindow();
}

bool FreeBoxLayer::onKeyReleased(int keyCode) {
    // Back closes at any time (a grant still due is given); OK once the tick has played, so the
    // player sees the day's reward land before the box goes.
    if (KeyCodeHelper::isBackKeyCode(keyCode) || (KeyCodeHelper::isOkKeyCode(keyCode) && !pending_))
        closeWindow();
    return true;  // modal: every key stops here
}
