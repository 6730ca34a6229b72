#include "app/SplashScene.h"

#include "screenkit/MsgboxGlobals.h"
#include "screenkit/InputHint.h"
#include "hostcall/JavaCall.h"
#include "screenkit/MsgboxLayer.h"
#include "screenkit/MusicPlay.h"
#include "app/SceneRouter.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "config/ConfigLoader.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "progress/DataManager.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "progress/ProgressStore.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Helper.h"
#include "ui/LoadingBar.h"
#include "ui/SceneReader.h"

namespace {

const char* const kLayoutFile = "publish/LoadingScene.json";
const char* const kBackground = "publish/ui/ui_tv_start_bg.png";

// Skeletal animations registered with the animation data store, one list per loading step.
const char* const kListA[] = {
    "armature/baoli.ExportJson",      "armature/baolie.ExportJson",      "armature/baolie_dc.ExportJson",
    "armature/skille_1_1.ExportJson", "armature/skilled_3_1.ExportJson", "armature/xiaoguai1.ExportJson",
    "armature/xiaoguai2.ExportJson",  "armature/xiaoguai3.ExportJson",   "armature/xiaoguai4.ExportJson",
    "armature/xiaoguai5.ExportJson",  "armature/xiaoguai6.ExportJson",
};
const char* const kListB[] = {
    "armature/Scarecrow.ExportJson",  "armature/two_face.ExportJson",    "armature/clown.ExportJson",
    "armature/poison_lvy.ExportJson", "armature/poison_lvye.ExportJson", "armature/missile.ExportJson",
    "armature/blasts.ExportJson",     "armature/clownl.ExportJson",      "armature/poison_lvye.ExportJson",
    "armature/ui_star.ExportJson",    "armature/ani_penwu.ExportJson",
};
const char* const kListC[] = {
    "armature/fadazhao.ExportJson",   "armature/blasts.ExportJson",        "armature/ui_shoushang.ExportJson",
    "armature/ui_Jinggao.ExportJson", "armature/ani_guangxiao.ExportJson", "armature/ui_ani_btnfx.ExportJson",
    "armature/ani_duigou.ExportJson",
};
// An animation with its image and sheet named explicitly, in the argument order of the three-file
// addArmatureFileInfo.
struct ThreeFiles {
    const char* image;
    const char* plist;
    const char* config;
};
const ThreeFiles kListD[] = {
    {"armature/beginner0.png", "armature/beginner0.plist", "armature/beginner.ExportJson"},
    {"armature/ui_caozuochenggong0.png", "armature/ui_caozuochenggong0.plist",
     "armature/ui_caozuochenggong.ExportJson"},
    {"armature/ui_guangdian0.png", "armature/ui_guangdian0.plist", "armature/ui_guangdian.ExportJson"},
};
const char* const kSheetsE[] = {
    "publish/ui/ui_zhujiemian.plist",
    "publish/ui/ui_start.plist",
    "armature/weapon.plist",
    "publish/ui/ui_channel.plist",
};
const ThreeFiles kListE[] = {
    {"armature/ui_zhucaidan_biaoti0.png", "armature/ui_zhucaidan_biaoti0.plist",
     "armature/ui_zhucaidan_biaoti.ExportJson"},
    {"armature/ui_Biaotichuzi0.png", "armature/ui_Biaotichuzi0.plist", "armature/ui_Biaotichuzi.ExportJson"},
};
const char* const kSheetsF[] = {
    "publish/ui/ani_bullet.plist", "publish/ui/ui_zhandoujiemian.plist", "armature/ani_yanwu.plist",
    "publish/ui/ui_tv.plist",      "publish/ui/ui_guide.plist",
};

// The stores log a missing or malformed file once with its path; loading goes on without it.
template <size_t N>
void addArmatures(const char* const (&files)[N]) {
    for (const char* f : files) qv::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(f);
}
// The array's element type picks the overload: plain paths go to the one above, ThreeFiles entries
// come here.
template <size_t N>
void addArmatures(const ThreeFiles (&files)[N]) {
    for (const ThreeFiles& f : files)
        qv::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(f.image, f.plist, f.config);
}
template <size_t N>
void addSheets(const char* const (&files)[N]) {
    for (const char* f : files) qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(f);
}

// The counter keeps counting while the scene waits; it stops here so it can never overflow.
constexpr int kCounterCap = 101;

}  // namespace

qv::Scene* SplashScene::scene() {
    qv::Scene* s = qv::Scene::create();
    s->setName("SplashScene");
    s->addChild(create());
    return s;
}

SplashScene* SplashScene::create() {
    auto* layer = new SplashScene();
    layer->init();
    layer->autorelease();
    return layer;
}

SplashScene::~SplashScene() {
    // The scene file's node goes with the layer; the box, if one is left, is the scene's child.
    exitBox_.reset();
}

bool SplashScene::init() {
    setName("SplashScene");
    counter_ = 0;

    layoutNode_ = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(kLayoutFile);
    addChild(layoutNode_, 0);
    qv::ui::Widget* root = qv::ui::SceneReader::getRootWidget(layoutNode_, kLayoutTag);
    bar_ = dynamic_cast<qv::ui::LoadingBar*>(qv::ui::Helper::seekWidgetByName(root, "ProgressBar_Loading"));
    if (!bar_) qv::log("SplashScene: %s has no ProgressBar_Loading", kLayoutFile);
    setBar(0);
    tipRemote_ = qv::ui::Helper::seekWidgetByName(root, "Label_Tips");
    tipTouch_ = qv::ui::Helper::seekWidgetByName(root, "Label_TipsTouch");
    if (tipRemote_ && !tipTouch_)
        qv::log("SplashScene: %s has no Label_TipsTouch; one tip for both", kLayoutFile);
    // Until the player's first input, the tip is worded for the device's own input.
    InputHint::askHost();
    showTip();

    const qv::Size vs = qv::Director::getInstance()->getVisibleSize();
    background_ = qv::Sprite::create(kBackground);
    background_->setPosition(qv::Vec2(vs.width / 2, vs.height / 2));
    addChild(background_, 1);

    loginStarted_ = false;
    failuresSeen_ = DataManager::loginFailures();
    loadingMusicData();

    scheduleUpdate();
    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int key, qv::Event* e) { onKeyReleased(key, e); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Falls back to percent_ when the layout has no bar. Without that, update would never see 100 and
// the scene would wait for ever.
float SplashScene::getPercent() const { return bar_ ? bar_->getPercent() : percent_; }

void SplashScene::setBar(int percent) {
    percent_ = static_cast<float>(percent);
    if (bar_) bar_->setPercent(percent_);
}

// The tip names the remote's keys or the touch screen's taps, after the input used last.
void SplashScene::showTip() {
    const bool touch = tipTouch_ && InputHint::form() == HintForm::Touch;
    if (tipRemote_) tipRemote_->setVisible(!touch);
    if (tipTouch_) tipTouch_->setVisible(touch);
}

void SplashScene::update(float dt) {
    (void)dt;
    showTip();
    const int c = counter_;
    counter_ = c < kCounterCap ? c + 1 : kCounterCap;
    int next = -1;  // the step's new counter and bar value; -1: not one of the eight steps
    switch (c) {
        case 0:
            // Reading the weapon table starts the current weapon and motorbike over.
            ConfigLoader::onWeaponTable = [] {
                weapon = 0;
                motoType = 0;
            };
            ConfigLoader::loadingStep(0);
            next = 29;
            break;
        case 29:
            ConfigLoader::loadingStep(1);
            loadingSaveData();
            NetworkHelper::initBaseUrl();
            next = 39;
            break;
        case 39:
            addArmatures(kListA);
            next = 49;
            break;
        case 49:
            addArmatures(kListB);
            next = 59;
            break;
        case 59:
            addArmatures(kListC);
            next = 69;
            break;
        case 69:
            addArmatures(kListD);
            next = 79;
            break;
        case 79:
            // Our renderer has no compressed textures, so there is no alpha mode to switch here.
            addSheets(kSheetsE);
            addArmatures(kListE);
            next = 89;
            break;
        case 89:
            addSheets(kSheetsF);
            next = 99;
            break;
        default:
            if (c + 1 < 101) setBar(c + 1);
            break;
    }
    if (next >= 0) {
        counter_ = next;
        setBar(next);
    }

    if (getPercent() < 100) return;
    toMainMenuScene();
    checkExitBox();
}

void SplashScene::checkExitBox() {
    // A visible box has not been answered yet; hiding itself is its signal that msgResult can be
    // read.
    if (!exitBox_ || exitBox_->isVisible()) return;
    if (msgResult == 1 && msgType == 1) {
        // msgResult goes back to 3, the unanswered value, so this answer cannot be taken for the
        // next box's. exitBox_ holds a reference, so the box outlives removeFromParent until reset
        // lets it go.
        msgResult = 3;
        exitBox_->removeFromParent();
        exitBox_.reset();
        qv::Director::getInstance()->end();
    } else if (msgResult == 1) {
        // Confirmed, but not the exit question: left as it is.
    } else {
        // Declined: dropping the box also lets Back open a new one, since onKeyReleased does
        // nothing while exitBox_ is set.
        msgResult = 3;
        exitBox_->removeFromParent();
        exitBox_.reset();
    }
}

void SplashScene::toMainMenuScene() {
    qv::log("SplashScene update");
    if (!loginStarted_) {
        if (DataManager::isLogin()) {
            if (baseUrl.empty()) {
                // No cloud to fetch from: the account plays on the local progress instead of
                // waiting for an answer that can never come.
                qv::log("SplashScene: account %d has no cloud address; playing on the local progress",
                        loginUid);
                DataManager::onGetDataComplete(REQUEST_SUCCESS, "");
            } else {
                DataManager::fetchGameData();
            }
            JavaCall::uploadDataPointTwo(2, -1);
        } else {
            JavaCall::startLoginActivity();
        }
        loginStarted_ = true;
        return;
    }
    if (loginResult != 1 && DataManager::loginFailures() != failuresSeen_) {
        // A fetch or a host login failed (the toast is shown, the account forgotten): the host is
        // asked for a login after each one, so a player with only a remote is never left on a
        // full bar with no way on.
        failuresSeen_ = DataManager::loginFailures();
        qv::log("SplashScene: the player's progress could not be read; asking the host for a login");
        JavaCall::startLoginActivity();
        return;
    }
    if (loginResult != 1) return;
    loginResult = 0;
    qv::Director::getInstance()->replaceScene(SceneRouter::nextAfterLoading());
}

void SplashScene::onKeyReleased(int key, qv::Event* event) {
    if (key != qv::KeyCode::BACK) return;
    event->stopPropagation();
    // One box at a time: while exitBox_ is set, Back is swallowed without effect.
    if (exitBox_) return;
    qv::Node* parent = getParent();
    if (!parent) return;
    // Both globals are set before the box is shown: 3 clears an older answer, and type 1 marks the
    // exit question that checkExitBox looks for.
    msgResult = 3;
    msgType = 1;
    exitBox_ = MsgboxLayer::create();
    // The box is added beside this layer, not under it, and order 11 draws it above the layer's
    // own content.
    parent->addChild(exitBox_.get(), 11);
}

// Forwards that need no scene object. update reads the configuration through
// ConfigLoader::loadingStep and uses only loadingSaveData from this group.
void SplashScene::loadingGuideData() { ConfigLoader::loadingGuideData(); }
void SplashScene::loadingHeroData() { ConfigLoader::loadingHeroData(); }
void SplashScene::loadingTaskData() { ConfigLoader::loadingTaskData(); }
void SplashScene::loadingEnemyData() { ConfigLoader::loadingEnemyData(); }
void SplashScene::loadingWeaponData() { ConfigLoader::loadingWeaponData(); }
void SplashScene::loadingSkillData() { ConfigLoader::loadingSkillData(); }
void SplashScene::loadingTalkData() { ConfigLoader::loadingTalkData(); }
void SplashScene::loadingMiscData() { ConfigLoader::loadingMiscData(); }
void SplashScene::loadingSaveData() { ProgressStore::loadingSaveData(); }

// Built from the same lists the steps use, so a path added to a list shows up here, but a new list
// must be added by hand. Repeats are kept: poison_lvye is in kListB twice, and blasts is in both
// kListB and kListC. The layout and background, loaded by init and not by a step, are appended
// last.
std::vector<std::string> SplashScene::preloadFiles() {
    std::vector<std::string> out;
    for (const char* f : kListA) out.push_back(f);
    for (const char* f : kListB) out.push_back(f);
    for (const char* f : kListC) out.push_back(f);
    for (const ThreeFiles& f : kListD) out.insert(out.end(), {f.image, f.plist, f.config});
    for (const char* f : kSheetsE) out.push_back(f);
    for (const ThreeFiles& f : kListE) out.insert(out.end(), {f.image, f.plist, f.config});
    for (const char* f : kSheetsF) out.push_back(f);
    out.push_back(kLayoutFile);
    out.push_back(kBackground);
    return out;
}

void SplashScene::loadingMusicData() {
    MusicPlay::init();
    ProgressStore::loadingSoundSwitch();
}
