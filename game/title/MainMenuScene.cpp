#include "title/MainMenuScene.h"

#include <cstdio>
#include <ctime>

#include "action/Actions.h"
#include "screenkit/LanguageSwitch.h"
#include "screenkit/MsgboxGlobals.h"
#include "screenkit/MsgboxLayer.h"
#include "screenkit/MusicPlay.h"
#include "screenkit/SceneRoutes.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/Event.h"
#include "screenkit/KeyCodeHelper.h"
#include "screenkit/Today.h"
#include "progress/ProgressData.h"
#include "progress/ProgressStore.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Widget.h"

int now_year = 0, now_month = 0, now_day = 0, now_hour = 0, now_min = 0, now_second = 0;

namespace {
const char* const kFocusSheet = "publish/ui/ui_stage.plist";
const char* const kFocusFrame = "ui_zhucaidan_focus.png";
}  // namespace

void registerTitleModule() {
    mainMenuSceneFactory = [] { return MainMenuScene::scene(); };
}

qv::Scene* MainMenuScene::scene() {
    qv::Scene* s = qv::Scene::create();
    s->setName("MainMenuScene");
    MainMenuScene* layer = MainMenuScene::create();
    if (!layer) return nullptr;
    s->addChild(layer);
    return s;
}

MainMenuScene* MainMenuScene::create() {
    auto* m = new MainMenuScene();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

MainMenuScene::~MainMenuScene() {
    if (exitBox) exitBox->release();
}

bool MainMenuScene::init() {
    setName("MainMenuScene");
    // The screen's own title and switch pictures, over those the loading scene put in the cache.
    qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_start_title.plist");
    // Layout and buttons; the help button is never offered.
    loadLayout("StartScene.json", kRootTag);
    panelRoot = findWidget("PanelRoot");
    if (panelRoot) {
        panelRoot->addTouchEventListener([this](qv::Ref*, qv::ui::TouchEventType type) {
            if (type == qv::ui::TouchEventType::BEGAN) startAction();
        });
        panelRoot->setTouchEnabled(false);
    }
    soundButton = bindButton("Button_Sound");
    languageButton = bindButton("Button_Language");
    if (auto* b = dynamic_cast<qv::ui::Button*>(languageButton))
        b->loadTextureNormal(languageswitch::titleIcon());
    startButton = bindButton("Button_Start");
    helpButton = findWidget("Button_help");
    if (helpButton) {
        helpButton->setVisible(false);
        helpButton->setTouchEnabled(false);
    }
    // The start button blinks.
    if (startButton) {
        startButton->setVisible(true);
        startButton->runAction(qv::RepeatForever::create(
            qv::Sequence::create({qv::FadeIn::create(2.0f), qv::FadeOut::create(0.6f)})));
    }
    // The sound switch shows the stored state.
    showSoundState();
    // The remote's focus: the frame that marks the focus on every menu, on the start button.
    qv::SpriteFrameCache::getInstance()->ensureSpriteFrames(kFocusSheet);
    auto* frame = qv::ui::ImageView::create(kFocusFrame, qv::ui::TextureResType::PLIST);
    frame->setName("Image_FocusImage");
    frame->setScale9Enabled(true);
    frame->setCapInsets(qv::Rect(20, 20, 24, 24));
    frame->setVisible(false);
    (panelRoot ? static_cast<qv::Node*>(panelRoot) : this)->addChild(frame, 3);
    focusFrame = frame;
    setFocusMark(frame, qv::Size(24, 18));
    requestFocusView(startButton ? startButton : soundButton);
    // The title drops in; the screen takes touches once it has landed.
    title = qv::armature::Armature::create("ui_Biaotichuzi");
    title->setPosition(400, 240);
    title->getAnimation()->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
            onTitleAnimationEvent(a, t, id);
        });
    addChild(title, 10);
    if (title->getAnimation()->hasMovement("ui_biaotichuzi")) {
        title->getAnimation()->play("ui_biaotichuzi");
    } else {
        // Without the drop-in the screen would never take a touch: it is ready at once.
        onTitleAnimationEvent(title, qv::armature::COMPLETE, "ui_biaotichuzi");
    }
    // Music, the per-frame check and the keys.
    MusicPlay::play(MUSIC_UI_BG);
    exitBox = nullptr;
    frameCounter = 0;
    scheduleUpdate();
    listenForKeys();
    return true;
}

void MainMenuScene::onTitleAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                          const std::string& id) {
    if (type != qv::armature::COMPLETE || id != "ui_biaotichuzi") return;
    if (title && title->getAnimation()->hasMovement("ui_biaotiluntai"))
        title->getAnimation()->play("ui_biaotiluntai");
    if (startButton) startButton->setVisible(true);
    if (panelRoot) panelRoot->setTouchEnabled(true);
    titleDone = true;
}

void MainMenuScene::showSoundState() {
    if (auto* b = dynamic_cast<qv::ui::Button*>(soundButton))
        b->loadTextureNormal(canPlaySound == 1 ? "ui_start_sound2.png" : "ui_start_sound1.png",
                             qv::ui::TextureResType::PLIST);
}

void MainMenuScene::switchSound() {
    if (canPlaySound == 0) {
        canPlaySound = 1;
        showSoundState();
        MusicPlay::play(MUSIC_UI_BG);
    } else {
        canPlaySound = 0;
        showSoundState();
        MusicPlay::stopBackgroundMusic();
        MusicPlay::stopAllEffects();
    }
    // Stored at once: quitting from here must not lose the choice.
    ProgressStore::saveSoundSwitch();
}

void MainMenuScene::onButtonClicked(qv::ui::Widget*, int tag) {
    if (leaving || exitBox) return;
    if (tag == kTagSound) switchSound();
    if (tag == kTagLanguage) {
        languageswitch::toOther();
        if (auto* b = dynamic_cast<qv::ui::Button*>(languageButton))
            b->loadTextureNormal(languageswitch::titleIcon());
    }
    if (tag == kTagStart) startAction();
}

void MainMenuScene::startAction() {
    if (leaving || exitBox) return;
    leaving = true;
    // Only a 1 means the tutorial is still due; anything else counts as done.
    if (guide_or_not == 1) {
        toGuideScene();
    } else {
        toMapScene();
    }
}

void MainMenuScene::toMapScene() { qv::Director::getInstance()->replaceScene(SceneRoutes::hubScene()); }

void MainMenuScene::toGuideScene() { qv::Director::getInstance()->replaceScene(SceneRoutes::guideScene()); }

bool MainMenuScene::onKeyReleased(int key) {
    if (leaving) return true;
    if (KeyCodeHelper::isBackKeyCode(key)) {
        qv::log("MainMenuScene::keyBackClicked");
        if (exitBox) return true;
        qv::Node* parent = getParent() ? getParent() : this;
        msgResult = 3;
        msgType = 1;
        exitBox = MsgboxLayer::create();
        if (!exitBox) return true;
        exitBox->retain();
        exitBox->onClosed = panelResults_.then([this](int answer) { exitBoxClosed(answer); });
        parent->addChild(exitBox, 11);
        // The box's focus is the only one while it shows.
        if (focusFrame) focusFrame->setVisible(false);
        return true;
    }
    if (KeyCodeHelper::isOkKeyCode(key)) {
        // OK acts on the focused one (before the title has landed too, as always).
        if (!pressFocused()) startAction();
        return true;
    }
    if (KeyCodeHelper::isRightKeyCode(key) || KeyCodeHelper::isUpKeyCode(key)) {
        moveFocus(1);
        return true;
    }
    if (KeyCodeHelper::isLeftKeyCode(key) || KeyCodeHelper::isDownKeyCode(key)) {
        moveFocus(-1);
        return true;
    }
    return false;
}

std::vector<qv::ui::Widget*> MainMenuScene::focusRing() const {
    std::vector<qv::ui::Widget*> ring;
    for (qv::ui::Widget* w : {startButton, soundButton, languageButton})
        if (w && w->isVisible()) ring.push_back(w);
    return ring;
}

void MainMenuScene::moveFocus(int step) {
    const std::vector<qv::ui::Widget*> ring = focusRing();
    if (ring.empty()) return;
    int at = 0;
    for (size_t i = 0; i < ring.size(); ++i)
        if (ring[i] == getFocused()) at = (int)i;
    const int n = (int)ring.size();
    requestFocusView(ring[((at + step) % n + n) % n]);
}

void MainMenuScene::exitBoxClosed(int answer) {
    if (!exitBox) return;
    const bool quit = answer == 1;  // the exit question confirmed
    exitBox->removeFromParent();
    exitBox->release();
    exitBox = nullptr;
    requestFocusView(getFocused());  // the title's focus frame is back
    if (!quit) return;
    leaving = true;
    ProgressStore::savingHeroData();
    qv::Director::getInstance()->end();
}

void MainMenuScene::update(float) {
    // No help layer is ever shown on this screen, so the exit box is the only thing to watch.
    panelResults_.run();
    // The date record, once, on the first frame.
    if (frameCounter == 0) giveMeiRiLiBao();
    frameCounter += 1;
}

void MainMenuScene::GetTime() {
    const std::string today = todayDate();
    int y = 0, m = 0, d = 0;
    if (std::sscanf(today.c_str(), "%4d%2d%2d", &y, &m, &d) != 3) y = m = d = 0;
    now_year = y;
    now_month = m;
    now_day = d;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    now_hour = local.tm_hour;
    now_min = local.tm_min;
    now_second = local.tm_sec;
    qv::log("year = %d, month = %d, day = %d", now_year, now_month, now_day);
}

void MainMenuScene::giveMeiRiLiBao() {
    GetTime();
    if (now_year <= 0) return;  // no readable date: nothing recorded
    const int today = now_year * 10000 + now_month * 100 + now_day;
    const bool none = bf_year == 0;
    if (!none && bf_year * 10000 + bf_month * 100 + bf_day >= today) return;
    bf_year = now_year;
    bf_month = now_month;
    bf_day = now_day;
    ProgressStore::saveStartDate();
}
