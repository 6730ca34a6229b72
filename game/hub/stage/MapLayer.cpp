/*
 * Turns the count of cleared tasks and the stored choice into what the stage screen shows, and a
 * press on start into a fight. The static rules work on plain numbers; the screen methods feed
 * them passedLevel, flashScene and currentLevel and draw the result. Touches and simulated key
 * presses meet in onButtonTouch, where the hub's guide can stop them, and onButtonClicked then
 * changes the choice and calls updateLevelInfo. That call has to follow each change of scene or
 * task, because it also pulls the choice back into range.
 */
#include "hub/stage/MapLayer.h"

#include "config/GameTexts.h"
#include "action/Actions.h"
#include "hostcall/JavaCall.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "director/Director.h"
#include "screenkit/SceneRoutes.h"
#include "screenkit/ButtonAni.h"
#include "hub/common/HubGlobals.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/common/HubHost.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "progress/ProgressStore.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace {
const char* const kLayout = "MapScene.json";
const char* const kSheet = "publish/ui/ui_stage.plist";
const char* const kMainSheet = "publish/ui/ui_zhujiemian.plist";
const char* const kOpenTask = "ui_zhucaidan_zhandou_yuandi.png";
const char* const kLockedTask = "ui_zhucaidan_zhandou_suo.png";
const qv::Vec2 kEquippedOffset(0, 45);  // the badge sits above the chosen button, clear of its picture

// Reloads only when the frame differs, which keeps the call from update on each frame cheap. The
// cast also turns a missing widget, or one that is not a button, into a no-op.
void setButtonFrame(qv::ui::Widget* w, const std::string& frame) {
    auto* b = dynamic_cast<qv::ui::Button*>(w);
    if (b && b->getNormalFile() != frame) b->loadTextures(frame, frame, frame, qv::ui::TextureResType::PLIST);
}
}  // namespace

// Before C++17 a constexpr static array that is indexed at run time needs this definition outside
// the class, or the program does not link.
constexpr int MapLayer::kTaskTags[];

// --- the rules --------------------------------------------------------------------------------

int MapLayer::clampPassed(int passed) {
    if (passed < 0) return 0;
    // The upper bound is the count of tasks, not the last index, so the value can mean "all
    // cleared". Callers that divide it then get one scene too many (36 / 6 = 6) and must bring
    // that back themselves.
    if (passed > campaignTasks()) return campaignTasks();
    return passed;
}

// Corrects the pair in place. With -1 and -1 it opens on the next task to clear: 14 passed gives
// scene 2 (14 / 6) and task 2 (14 % 6).
void MapLayer::firstDisplay(int passed, int& scene, int& task) {
    passed = clampPassed(passed);
    if (scene == -1 && task == -1) {
        scene = passed / kTasksPerScene;
        // With all 36 cleared the division gives scene 6, which is cut to 5, while 36 % 6 leaves
        // task 0, so the last scene opens on its first task.
        if (scene > campaignScenes() - 1) scene = campaignScenes() - 1;
        task = passed % kTasksPerScene;
    } else {
        // A won fight has moved the task one on: past the last task is the next scene's first.
        if (task > kTasksPerScene - 1) {
            scene += 1;
            task = 0;
        }
        // Winning the very last task wraps to the start: a stored scene 5 with task 6 becomes 6
        // and 0 above, then 0 and 0 here.
        if (scene > campaignScenes() - 1) {
            scene = 0;
            task = 0;
        }
    }
    // Whatever was stored (one of the pair -1, a negative task), the screen indexes from 0.
    if (scene < 0) scene = 0;
    if (task < 0) task = 0;
}

// Example with 14 passed: u is 2, so scenes 0 and 1 return 5, scene 2 returns 2 and scene 3
// returns -1. With 36 passed u is 6, past every scene, and each of the six returns 5.
int MapLayer::highestOpenTask(int passed, int scene) {
    passed = clampPassed(passed);
    const int u = passed / kTasksPerScene;
    if (scene > u) return -1;
    return scene == u ? passed % kTasksPerScene : kTasksPerScene - 1;
}

// Only a locked scene is replaced: with 14 passed, scene 4 and task 1 become scene 2 and task 2.
// In an open scene the task is merely kept within the row; holding it to the open tasks is the
// work of updateLevelInfo.
void MapLayer::fightTarget(int passed, int& scene, int& task) {
    passed = clampPassed(passed);
    if (scene > passed / kTasksPerScene) {
        scene = passed / kTasksPerScene;
        task = passed % kTasksPerScene;
    }
    // Every task cleared: the last task stays the last one there is.
    if (scene > campaignScenes() - 1) {
        scene = campaignScenes() - 1;
        task = kTasksPerScene - 1;
    }
    if (task < 0) task = 0;
    if (task > kTasksPerScene - 1) task = kTasksPerScene - 1;
}

qv::Size MapLayer::marginFor(const std::string& name) {
    // A search from position 0 backwards can match only at the start of the name, so this is a
    // prefix test that covers all three motorbike buttons.
    if (name.rfind("Button_Che", 0) == 0) return qv::Size(8, 10);
    if (name == "Button_Kaishi") return qv::Size(30, 21);
    return qv::Size(15, 15);
}

std::string MapLayer::IntToStr(int n) { return std::to_string(n); }

// --- the screen -------------------------------------------------------------------------------

MapLayer* MapLayer::create() {
    auto* layer = new MapLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool MapLayer::init() {
    // The sheets are loaded first because the title, task and motorbike pictures are set later by
    // frame name alone.
    for (const char* sheet : {kSheet, kMainSheet})
        qv::SpriteFrameCache::getInstance()->ensureSpriteFrames(sheet);
    loadLayout(kLayout, kRootTag);
    panel_ = findWidget("PanelRoot");
    if (panel_) setRootPanel(panel_);

    // Both are passed by reference, so the corrected choice lands in flashScene and currentLevel
    // themselves, and the methods called below can index with them.
    firstDisplay(passedLevel, flashScene, currentLevel);
    qv::log("oh passlv=%d,clv=%d", passedLevel, currentLevel);

    for (int k = 0; k < kTasksPerScene; ++k) {
        tasks_[k] = bindButton("Button_Guanka" + IntToStr(k + 1));
        taskLabels_[k] = findWidget("Label_Guanka" + IntToStr(k + 1));
    }
    title_ = findWidget("Image_Biaoti");
    prev_ = bindButton("Button_Jiantou1");
    next_ = bindButton("Button_Jiantou2");
    marker_ = findWidget("Image_TUbiao");
    if (marker_) {
        marker_->setLocalZOrder(8);
        marker_->setVisible(false);
    }
    start_ = bindButton("Button_Kaishi");
    for (int m = 0; m < 3; ++m) motos_[m] = bindButton("Button_Che" + IntToStr(m + 1));
    equipped_ = findWidget("Image_Zhuangbei");
    intro_ = findWidget("Label_Intro");
    if (qv::ui::Widget* frame = findWidget("Image_FocusImage")) {
        // Scale-9 stretches the middle of the picture and keeps its corners, so the frame can fit
        // widgets of different sizes without distortion.
        if (auto* iv = dynamic_cast<qv::ui::ImageView*>(frame)) iv->setScale9Enabled(true);
        setFocusMark(frame, qv::Size(15, 15));
    }

    // The highlights ride on the panel, so they slide with it.
    const struct {
        qv::ui::Widget* on;
        int kind;
        int z;
    } highlights[4] = {{prev_, ButtonAni::kArrowLeft, 8},
                       {next_, ButtonAni::kArrowRight, 8},
                       {title_, ButtonAni::kTitle, 6},
                       {start_, ButtonAni::kGameStart, 8}};
    for (int i = 0; i < 4; ++i) {
        // A widget that was not found leaves its slot in anis_ null, which hideAni allows for.
        if (!highlights[i].on || !panel_) continue;
        anis_[i] = ButtonAni::create(highlights[i].kind);
        // The widget may sit deeper in the layout than the panel, so its place goes through world
        // space to become a position among the panel's children.
        anis_[i]->setPosition(panel_->convertToNodeSpace(highlights[i].on->getWorldPosition()));
        panel_->addChild(anis_[i], highlights[i].z);
        // Still during the slide; onSlideInDone starts them through RunAwayCB.
        anis_[i]->stop();
    }

    refreshMotoImages();
    moto_ = DataManager::getMotoType();
    // The stored type indexes motos_, which has three entries, so it must be in range before
    // placeEquipped uses it.
    if (moto_ < 0 || moto_ > 2) moto_ = 0;
    placeEquipped();
    updateLevelInfo();
    slideIn();

    scheduleUpdate();
    listenForKeys();
    return true;
}

void MapLayer::focusStart() { requestFocusView(start_); }

bool MapLayer::isSceneLocked() const { return highestOpenTask(passedLevel, flashScene) < 0; }

// Redraws title, labels, task buttons, intro and marker from flashScene and currentLevel. It also
// repairs both values, so code that runs after it may rely on their ranges as long as the scene is
// open.
void MapLayer::updateLevelInfo() {
    if (flashScene < 0 || flashScene > campaignScenes() - 1) flashScene = 0;
    if (auto* t = dynamic_cast<qv::ui::ImageView*>(title_))
        t->loadTexture("ui_zhucaidan_zhandou_zi" + IntToStr(flashScene + 1) + ".png",
                       qv::ui::TextureResType::PLIST);
    // The labels count from 1: scene 2 and task 3 read "3-4".
    for (int k = 0; k < kTasksPerScene; ++k)
        if (auto* label = dynamic_cast<qv::ui::Text*>(taskLabels_[k]))
            label->setString(IntToStr(flashScene + 1) + "-" + IntToStr(k + 1));

    // For a locked scene this is -1, so the test k <= a fails for each button and the whole row
    // gets the lock picture and no touch.
    const int a = highestOpenTask(passedLevel, flashScene);
    for (int k = 0; k < kTasksPerScene; ++k) {
        if (!tasks_[k]) continue;
        tasks_[k]->setTouchEnabled(k <= a);
        setButtonFrame(tasks_[k], k <= a ? kOpenTask : kLockedTask);
    }
    auto* intro = dynamic_cast<qv::ui::Text*>(intro_);
    if (a < 0) {
        // A locked scene keeps the choice made elsewhere; it only shows what is still to come.
        if (marker_) {
            marker_->stopAllActions();
            marker_->setVisible(false);
        }
        if (intro) intro->setString(gametext::get("CHAPTER_LOCKED"));
        return;
    }
    // The task is carried over when the scene changes, and may not be open there. With 14 passed,
    // task 5 chosen in scene 0 drops to task 2 on reaching scene 2.
    if (currentLevel > a) currentLevel = a;
    if (currentLevel < 0) currentLevel = 0;
    const int shown = taskNumber(flashScene, currentLevel);
    if (intro && shown < campaignTasks()) intro->setString(TaskData[shown].INTRO);
    setTuBiao();
}

// Puts the marker above the chosen task's button and lets it bob for as long as that task stays
// chosen.
void MapLayer::setTuBiao() {
    qv::ui::Widget* task = getTaskButton(currentLevel);
    if (!marker_ || !task) return;
    const qv::Vec2 at = task->getPosition() + qv::Vec2(10, 40);
    // The running loop moves to fixed points over the former button. Left alive, it would pull the
    // marker back there against the new loop.
    marker_->stopAllActions();
    marker_->setPosition(at);
    marker_->setVisible(true);
    marker_->runAction(qv::RepeatForever::create(qv::Sequence::create(
        {qv::MoveTo::create(1.0f, qv::Vec2(at.x, at.y + 10)), qv::MoveTo::create(0.9f, at)})));
}

// Motorbike 0 is missing here because it needs no activation. Pictures only ever change to the
// activated one; nothing in this class sets the locked one again.
void MapLayer::refreshMotoImages() {
    if (DataManager::getMotoJihuo(1)) setButtonFrame(motos_[1], "ui_zhucaidan_zhandou_che2a.png");
    if (DataManager::getMotoJihuo(2)) setButtonFrame(motos_[2], "ui_zhucaidan_zhandou_che3a.png");
}

void MapLayer::placeEquipped() {
    if (equipped_ && motos_[moto_]) equipped_->setPosition(motos_[moto_]->getPosition() + kEquippedOffset);
}

// Keeps the badge and the stored type in step with moto_, so moto_ has to be set before the call.
void MapLayer::changeMoto() {
    placeEquipped();
    DataManager::setMotoType(moto_);
}

void MapLayer::chooseMoto(int m) {
    // Motorbike 0 can be ridden without an activation, so it never reaches the activating branch
    // below.
    if (m == 0 || DataManager::getMotoJihuo(m)) {
        moto_ = m;
        changeMoto();
        return;
    }
    // Not yet activated: the touch activates both further motorbikes and rides the third, in one
    // write of the store.
    ProgressBatch batch;
    // The batch stays open to the end of the method, so the type stored by changeMoto belongs to
    // the same write as the two activations.
    DataManager::setMotoJihuo(1);
    DataManager::setMotoJihuo(2);
    refreshMotoImages();
    moto_ = 2;
    changeMoto();
}

void MapLayer::toFightScene(int sid, int tid) {
    if (starting_) return;  // one fight per press, however many starts arrive this frame
    // Nothing in this class clears the flag again: the scene is about to be replaced and this
    // layer goes with it.
    starting_ = true;
    qv::log("toFightScene sid=%d ,tid=%d", sid, tid);
    if (currentGuideStage == 0 && pHubHost) pHubHost->finishUIGuide1();
    // Works on copies, so the comparison below can tell whether the rules moved the request to
    // another task.
    int s = sid, t = tid;
    fightTarget(passedLevel, s, t);
    if (s != sid || t != tid) {
        // A locked scene was shown: the choice follows the task that really starts.
        sid = s;
        tid = t;
        flashScene = sid;
        currentLevel = tid;
    }
    qv::Director::getInstance()->replaceScene(SceneRoutes::fightScene(sid, tid));
}

void MapLayer::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w) return;
    qv::log("onButtonTouch,type = %d,tag = %d", (int)type, w->getTag());
    // The hub's guide lets only its own target through, for touches and keys alike (OK arrives
    // here as a touch end).
    if (pHubHost && pHubHost->guideIgnores(w->getTag())) return;
    ScreenLayer::onButtonTouch(sender, type);
}

void MapLayer::onButtonClicked(qv::ui::Widget* widget, int tag) {
    (void)widget;
    // Once a fight is on its way, an arrow or task press must not change flashScene or
    // currentLevel any more.
    if (starting_) return;
    for (int k = 0; k < kTasksPerScene; ++k) {
        // The tags are neither evenly spaced nor in order, so the table is searched and the
        // position found is the task: tag 57 stands fifth and selects task 4.
        if (tag != kTaskTags[k]) continue;
        currentLevel = k;
        updateLevelInfo();
        return;
    }
    switch (tag) {
        case kTagPrev:
            // Both arrows wrap round, Previous from the first scene to the last and Next from the
            // last to the first. Locked scenes are not skipped.
            flashScene = flashScene <= 0 ? campaignScenes() - 1 : flashScene - 1;
            updateLevelInfo();
            break;
        case kTagNext:
            flashScene = flashScene >= campaignScenes() - 1 ? 0 : flashScene + 1;
            updateLevelInfo();
            break;
        case kTagStart:
            toFightScene(flashScene, currentLevel);
            // Comes after toFightScene on purpose: that call may move the choice out of a locked
            // scene, and the number reported should be that of the task that really starts.
            JavaCall::uploadDataPointTwo(9, taskNumber(flashScene, currentLevel));
            break;
        case kTagMoto1:
        case kTagMoto1 + 1:
        case kTagMoto1 + 2:
            chooseMoto(tag - kTagMoto1);
            break;
        default:
            break;
    }
}

// Despite the name, visibility is not touched: true stops the highlights and false plays them.
void MapLayer::hideAni(bool stop) {
    for (ButtonAni* a : anis_) {
        if (!a) continue;
        if (stop)
            a->stop();
        else
            a->play();
    }
}

void MapLayer::setFirstFocusView() { requestFocusView(title_); }
void MapLayer::setLastFocusView() { requestFocusView(start_); }

int MapLayer::focusIndexInGuanka() const {
    // The null test matters when nothing has the focus: without it a button missing from the
    // layout would equal the null focus and be reported as focused.
    for (int k = 0; k < kTasksPerScene; ++k)
        if (tasks_[k] && tasks_[k] == getFocused()) return k;
    return -1;
}

// In a locked scene each task button has its touch off, so the focus gets the fallback and passes
// over the row: from the title down to start, from the bottom row up to the title.
qv::ui::Widget* MapLayer::currentTaskOr(qv::ui::Widget* fallback) const {
    qv::ui::Widget* task = getTaskButton(currentLevel);
    return task && task->isTouchEnabled() ? task : fallback;
}

qv::Size MapLayer::focusMargin(qv::ui::Widget* widget) const {
    return marginFor(widget ? widget->getName() : std::string());
}

// Finds the row that holds the focus and applies that row's moves. The result says whether the key
// was used here; where a row hands over, the hub's answer is returned instead.
bool MapLayer::onKeyReleased(int keyCode) {
    const bool left = KeyCodeHelper::isLeftKeyCode(keyCode);
    const bool right = KeyCodeHelper::isRightKeyCode(keyCode);
    const bool up = KeyCodeHelper::isUpKeyCode(keyCode);
    const bool down = KeyCodeHelper::isDownKeyCode(keyCode);
    const bool ok = KeyCodeHelper::isOkKeyCode(keyCode);
    qv::ui::Widget* f = getFocused();

    if (f == title_) {
        // The arrow gets a simulated touch end while the focus stays on the title, so repeated
        // presses leaf through the scenes and the guide's filter still applies.
        if (left && prev_) onButtonTouch(prev_, qv::ui::TouchEventType::ENDED);
        if (right && next_) onButtonTouch(next_, qv::ui::TouchEventType::ENDED);
        if (up) return handOver();
        if (down) requestFocusView(currentTaskOr(start_));
        return left || right || down || ok;
    }
    const int k = focusIndexInGuanka();
    if (k >= 0) {
        if (left && k > 0 && tasks_[k - 1] && tasks_[k - 1]->isTouchEnabled()) {
            requestFocusView(tasks_[k - 1]);
            // Moving along the row also selects: pressing the newly focused task makes
            // currentLevel, the intro and the marker follow the focus.
            pressFocused();
        }
        if (right && k < kTasksPerScene - 1 && tasks_[k + 1] && tasks_[k + 1]->isTouchEnabled()) {
            requestFocusView(tasks_[k + 1]);
            pressFocused();
        }
        if (up) requestFocusView(title_);
        if (down) requestFocusView(start_);
        if (ok) pressFocused();
        return left || right || up || down || ok;
    }
    int m = -1;
    for (int i = 0; i < 3; ++i)
        if (motos_[i] && motos_[i] == f) m = i;
    if (m >= 0 || f == start_) {
        // The bottom row: motorbikes 0-2, then the start button.
        qv::ui::Widget* row[4] = {motos_[0], motos_[1], motos_[2], start_};
        // Start counts as slot 3, so Right from motorbike 2 reaches it and Left from it goes back
        // to motorbike 2.
        const int at = m >= 0 ? m : 3;
        if (left && at > 0 && row[at - 1]) requestFocusView(row[at - 1]);
        if (right && at < 3 && row[at + 1]) requestFocusView(row[at + 1]);
        if (up) requestFocusView(currentTaskOr(title_));
        if (down) return handOver();
        if (ok) pressFocused();
        return left || right || up || ok;
    }
    return false;
}

void MapLayer::update(float dt) {
    (void)dt;
    // An activation made elsewhere (prompt, garage, store) shows at once.
    refreshMotoImages();
}
