/*
 * Runs the hub: six tabs, the screen of the shown tab, a settings row, the pop-ups over them and a
 * short guided tour. A tab switch sets a target tab; the old screen slides out, and the end of
 * that slide puts the new one in, so shown and target tab differ meanwhile. The focus is in one of
 * three areas: tab row, tab's screen or settings row. Answers of closed pop-ups are handled in the
 * per-frame check, which also clears away old screens. scene() must set parentScene before
 * creating the layer, because init builds into it.
 */
#include "hub/MapScene.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "action/Actions.h"
#include "screenkit/LanguageSwitch.h"
#include "screenkit/MsgboxGlobals.h"
#include "hostcall/JavaCall.h"
#include "screenkit/MsgboxLayer.h"
#include "screenkit/MusicPlay.h"
#include "screenkit/Today.h"
#include "screenkit/SceneRoutes.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "hub/reward/BulletinBoardLayer.h"
#include "hub/reward/FanPaiLayer.h"
#include "hub/reward/FreeBoxLayer.h"
#include "hub/HubDump.h"
#include "hub/stage/MapLayer.h"
#include "hub/common/HubGlobals.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/common/SubLayer.h"
#include "hub/SubLayerFactory.h"
#include "net/HttpClient.h"
#include "progress/DataManager.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "progress/ProgressStore.h"
#include "scene/ClippingNode.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Widget.h"

// Receives the layout, the tab screens, the card flip and the exit box as siblings of the hub
// layer. When it is null they go into the layer itself.
qv::Scene* MapScene::parentScene = nullptr;

namespace {
const char* const kSheet = "publish/ui/ui_hub.plist";
const char* const kHighlight = "ui_zhucaidan_biaoti";
const char* const kPointer = "beginner";
const char* const kDim = "ui_bantouming.png";
const char* const kFocusSheet = "publish/ui/ui_stage.plist";
const char* const kTabFocus = "ui_zhucaidan_focus.png";
// Indexed by tab number, like kTabNames below: tab 4 plays "ui_ani_cheku" and its button is
// "Button_Cheku". The two tables have to keep the same order.
const char* const kTabMovements[MapScene::kTabCount] = {"ui_ani_zhandou", "ui_ani_renwu", "ui_ani_jineng",
                                                        "ui_ani_wuqi",    "ui_ani_cheku", "ui_ani_shop"};
const char* const kTabNames[MapScene::kTabCount] = {"Button_Fight", "Button_Renwu", "Button_Jineng",
                                                    "Button_Wuqi",  "Button_Cheku", "Button_Shop"};
// A confirmed exit waits this long at most for the uploads already queued.
constexpr int kExitUploadWaitMs = 2000;

// Looks the armature up by name first, so its files are added once and later hubs reuse the data.
void ensureArmature(const char* name, const char* image, const char* plist, const char* config) {
    auto* data = qv::armature::ArmatureDataManager::getInstance();
    if (!data->getArmatureData(name)) data->addArmatureFileInfo(image, plist, config);
}

// The focused and plain images of a settings-row button (the voice button's depend on the sound).
struct RowLook {
    const char* name;
    const char* focused;
    const char* plain;
    // True for a frame of a sprite sheet, false for an image file of its own.
    // settingfocusViewChange turns it into the texture type.
    bool plist;
};
// The voice and language buttons are not listed, because their images depend on more than the
// focus. settingfocusViewChange deals with them before it searches this table.
const RowLook kRowLooks[] = {
    {"Button_Setting", "ui_tv_shezhi1.png", "ui_tv_shezhi2.png", true},
    {"Button_Sign", "ui_tv_qiandao1.png", "ui_tv_qiandao2.png", true},
    {"Button_Bulletin", "ui_tv_gonggao1.png", "ui_tv_gonggao2.png", true},
    {"Button_tuijian", "publish/ui/ui_setting_tuijian_select.png", "publish/ui/ui_setting_tuijian.png",
     false},
    {"Button_Back", "ui_tv_fanhui1.png", "ui_tv_fanhui2.png", true},
};
}  // namespace

// --- creation ------------------------------------------------------------------------------------

qv::Scene* MapScene::scene(const HubEntry& entry) {
    qv::Scene* s = qv::Scene::create();
    s->setName("MapScene");
    JavaCall::uploadDataPointTwo(16, 1);
    // create() runs init at once and init reads parentScene to choose where it builds, so this
    // assignment has to come first.
    parentScene = s;
    MapScene* layer = create(entry);
    // Set after init has returned. Code that runs inside init still finds the earlier values here,
    // either null or an older hub.
    pMapScene = layer;
    pHubHost = layer;
    s->addChild(layer, 0);
    return s;
}

MapScene* MapScene::create(const HubEntry& entry) {
    registerHubModule();
    auto* layer = new MapScene();
    layer->init(entry);
    layer->autorelease();
    return layer;
}

MapScene::~MapScene() {
    // In a change from one hub to the next, the new hub may have taken over these pointers before
    // the old one is destroyed. The test keeps the old hub from clearing them.
    if (pMapScene == this) {
        pMapScene = nullptr;
        pHubHost = nullptr;
    }
    // Cleared just when it names this hub's own parent; the scene of a newer hub is left alone.
    if (parentScene && parentScene == getParent()) parentScene = nullptr;
}

bool MapScene::init(const HubEntry& entry) {
    qv::log("MapScene init");
    setName("MapScene");
    // The hub is built into parentScene; a hub made on its own (tests) gets a scene of its own.
    qv::Node* parent = parentScene;
    if (!parent) qv::log("MapScene: no parent scene, the hub's pieces go into the hub layer");
    qv::Node* holder = parent ? parent : this;
    visible_ = qv::Director::getInstance()->getVisibleSize();
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    cache->ensureSpriteFrames(kSheet);
    cache->ensureSpriteFrames("publish/ui/ui_zhujiemian.plist");

    const qv::Vec2 centre(visible_.width / 2, visible_.height / 2);
    qv::Sprite* bg = qv::Sprite::createWithSpriteFrameName("ui_start_bg.png");
    bg->setPosition(centre);
    addChild(bg, 0);
    qv::Sprite* dim = qv::Sprite::createWithSpriteFrameName(kDim);
    // An image of 400 x 240 is scaled by 2 both ways to cover 800 x 480. With a width of zero the
    // sprite keeps its scale.
    if (dim->getContentSize().width > 0)
        dim->setScale(800 / dim->getContentSize().width, 480 / dim->getContentSize().height);
    dim->setPosition(centre);
    addChild(dim, 1);

    qv::ui::Widget* root = loadLayout("BaseScene.json", kRootTag, holder, kZLayout);
    if (root) root->setTouchEnabled(false);
    for (int i = 0; i < kTabCount; ++i) {
        tabs_[i] = findButton(kTabNames[i]);
        bindWidget(tabs_[i]);
    }
    // The tab row's focus frame: the frame that marks the focus inside every tab's screen.
    cache->ensureSpriteFrames(kFocusSheet);
    auto* tabMark = qv::ui::ImageView::create(kTabFocus, qv::ui::TextureResType::PLIST);
    tabMark->setName("Image_TabFocus");
    tabMark->setScale9Enabled(true);
    // Scale-9 drawing keeps the corners of the image and stretches what lies between them. The
    // stretched centre is 24 x 24 and starts 20 units in, so the frame can grow to the size of a
    // tab without distorted corners.
    tabMark->setCapInsets(qv::Rect(20, 20, 24, 24));
    tabMark->setVisible(false);
    if (root)
        root->addChild(tabMark, kZTabFocus);
    else
        addChild(tabMark, kZTabFocus);
    setFocusMark(tabMark, qv::Size(14, 12));
    setting_ = findButton("Button_Setting");
    sign_ = findButton("Button_Sign");
    bulletin_ = findButton("Button_Bulletin");
    voice_ = findButton("Button_Voice");
    language_ = findButton("Button_Language");
    banner_ = findButton("Button_tuijian");
    backButton_ = findButton("Button_Back");
    for (qv::ui::Widget* w : {static_cast<qv::ui::Widget*>(setting_), static_cast<qv::ui::Widget*>(sign_),
                              static_cast<qv::ui::Widget*>(bulletin_), static_cast<qv::ui::Widget*>(voice_),
                              static_cast<qv::ui::Widget*>(language_), static_cast<qv::ui::Widget*>(banner_),
                              static_cast<qv::ui::Widget*>(backButton_)})
        bindWidget(w);

    // The banner's visibility has to be settled before the back button is placed and the bar is
    // measured, since both steps below depend on it.
    if (banner_) banner_->setVisible(JavaCall::hasBanner());
    // The title screen's button shows when the title screen is installed; it closes the row, after the
    // banner button when that one shows, else in its place.
    if (backButton_) {
        backButton_->setVisible(SceneRoutes::hasMainMenuScene());
        if (banner_ && !banner_->isVisible()) backButton_->setPosition(banner_->getPosition());
    }
    // The bar under the row reaches to its last button (the row is one longer with the banner).
    if (qv::ui::Widget* bar = findWidget("Image_BottomBar")) {
        const std::vector<qv::ui::Widget*> row = settingsRow();
        const float w = bar->getContentSize().width;
        const float right = row.empty() ? w : row.back()->getPositionX() + 40;
        // The bar only grows. With a width of 400 and the last button at x 460, right is 500, so
        // the scale becomes 1.25 and x becomes 250, which for an anchor in the middle keeps the
        // left edge at 0.
        if (w > 0 && right > w) {
            bar->setScaleX(right / w);
            bar->setPositionX(right / 2);
        }
    }

    fromFightAtStart_ = entry.fromWonFight;
    fromFightScene = entry.fromWonFight ? 1 : 0;  // the record of this entry
    // A negative scene means this entry names no selection, and the globals keep theirs. This is
    // done before the stage selection is created further down.
    if (entry.scene >= 0) {
        flashScene = entry.scene;
        currentLevel = entry.task;
    }
    // Focus areas: 0 is the tab row, 1 the screen of the shown tab, 2 the settings row.
    focusArea_ = fromFightAtStart_ ? 1 : 0;
    tabIndex_ = 0;
    currentTab_ = targetTab_ = 0;
    ScreenLayer::requestFocusView(focusArea_ == 0 ? tabs_[0] : nullptr);

    ensureArmature(kHighlight, "armature/ui_zhucaidan_biaoti0.png", "armature/ui_zhucaidan_biaoti0.plist",
                   "armature/ui_zhucaidan_biaoti.ExportJson");
    // Two copies of one armature mark the current tab. The front one plays the tab's own movement;
    // the back one plays a single movement that pauses while the focus is away from the tab row.
    front_ = qv::armature::Armature::create(kHighlight);
    back_ = qv::armature::Armature::create(kHighlight);
    if (root) {
        root->addChild(front_, 100);
        root->addChild(back_, 99);
    } else {
        addChild(front_, 100);
        addChild(back_, 99);
    }
    SubLayer* stage = createSubLayer(0);
    // After a won fight the start button has the focus, so one OK starts the next task.
    if (auto* stages = dynamic_cast<MapLayer*>(stage); stages && fromFightAtStart_) stages->focusStart();
    subLayers_[0] = stage;
    holder->addChild(stage, kZSubLayer);
    placeHighlights(tabs_[0], kTabMovements[0]);
    back_->getAnimation()->play("ui_ani_huoyan");
    if (focusArea_ == 1) back_->getAnimation()->pause();

    isHaveMoto2 = ProgressStore::storedMoto2Jihuo();
    if (voice_) voice_->loadTextureNormal(voiceIcon(false));
    if (language_) language_->loadTextureNormal(languageswitch::rowIcon(false));
    // Read here, ahead of the save at the end of init, and compared with today's date in onEntered
    // at the first frame.
    lastLoginDate_ = storedLoginDate();

    MusicPlay::play(MUSIC_UI_BG);
    // A card flip earned but never turned (the game ended while it showed) opens on this entry.
    cardFlipDue_ = entry.cardFlipDue || DataManager::getFanPaiPending() >= 0;
    fromFightScene2 = cardFlipDue_ ? 1 : 0;
    // Needs the stage selection in place, because the tour points at its start button, and
    // cardFlipDue_ decided, because a tour stored at stage 1 or 2 is dropped unless a card flip is
    // due.
    initUIGuide();
    listenForKeys();
    bulletinAfterLogin_ = false;
    // What the loading scene or the fight left in the variables goes to the store, then the cloud.
    ProgressStore::savingHeroData();
    NetworkHelper::postGameData();
    JavaCall::enterMap();
    scheduleUpdate();
    return true;
}

// --- dates and stored values ---------------------------------------------------------------------

std::string MapScene::getToday() { return todayDate(); }

std::string MapScene::storedLoginDate() { return hubLoginDate(); }

// A hub that sits in another scene answers false, whatever pop-ups it shows there.
bool MapScene::showsPopupOn(const qv::Node* scene) const {
    return getScene() == scene && !visiblePopups().empty();
}

int MapScene::storedGuideStage() {
    const int s = ProgressStore::storedGuideStage();
    // Any value outside 0-3 counts as 3, no guide: both -1 and 7 give 3, so an odd stored number
    // cannot start the tour.
    return s >= 0 && s <= 3 ? s : 3;
}

void MapScene::saveGuideStage(int stage) {
    // The global changes together with the store, because isInUIGuide and the per-frame check read
    // the global.
    currentGuideStage = stage;
    ProgressStore::saveGuideStage(stage);
}

// --- scene changes -------------------------------------------------------------------------------

void MapScene::toMainMenuScene() {
    if (pMapScene && pMapScene->leaving_) return;
    qv::Scene* s = SceneRoutes::mainMenuScene();
    if (!s) return;  // no title screen: the hub stays usable
    // Set only once there is a scene to go to. With leaving_ set, the hub drops finished touches
    // and most keys, so setting it earlier would freeze a hub that stays.
    if (pMapScene) pMapScene->leaving_ = true;
    qv::Director::getInstance()->replaceScene(s);
}

// --- entry and the per-frame checks --------------------------------------------------------------

MapScene::EntryPopups MapScene::entryPopups(const std::string& today, const std::string& storedDate,
                                            bool fromFight, bool firstClear, int guideStage) {
    // A due card flip wins over everything else: on such an entry neither the login reward nor the
    // bulletin board opens by itself, even on a new day. The dates below are compared as text,
    // which is calendar order for the form YYYYMMDD.
    if (firstClear) return EntryPopups::CardFlip;
    // After a won fight OK starts the next task, and during the tour the board's store link is
    // a dead end: neither gets a bulletin board.
    const bool board = !fromFight && guideStage >= 3;
    // Only a later day opens the login reward: moving the clock back must not farm it.
    if (today > storedDate) return board ? EntryPopups::LoginThenBulletin : EntryPopups::LoginAlone;
    // On a day already stored, a plain entry with the tour finished gives Bulletin, while an entry
    // from a won fight gives None.
    return board ? EntryPopups::Bulletin : EntryPopups::None;
}

void MapScene::onEntered() {
    entered_ = true;
    switch (entryPopups(getToday(), lastLoginDate_, fromFightAtStart_, cardFlipDue_, currentGuideStage)) {
        case EntryPopups::LoginThenBulletin:
            openLoginBox();
            // openLoginBox leaves loginBox_ null when no box could be made. The bulletin board
            // then opens directly instead of waiting for a close that would not come.
            if (loginBox_)
                bulletinAfterLogin_ = true;
            else
                openBulletin();
            break;
        case EntryPopups::LoginAlone:
            openLoginBox();
            break;
        case EntryPopups::Bulletin:
            openBulletin();
            break;
        default:  // the card flip opens from the per-frame checks
            break;
    }
}

void MapScene::update(float) {
    // The order of the three steps matters. onEntered reads cardFlipDue_, which checkPopups
    // clears, and the focus marks come last so that a pop-up opened or closed in this frame
    // already counts.
    if (!entered_) onEntered();
    checkPopups();
    coverFocusMarks();
}

void MapScene::coverFocusMarks() {
    // While a pop-up shows, its focus is the only one: the marks of the hub and of the tab's
    // screen behind it hide, and come back as they were once it has gone.
    const bool covered = (msgbox_ && msgbox_->isVisible()) || cardFlip_ || loginBox_ || board_;
    // Work is done only when the state changes; otherwise the tab's screen would get a new focus
    // request in every frame.
    if (covered == marksCovered_) return;
    marksCovered_ = covered;
    SubLayer* sub = getSubLayer(currentTab_);
    if (covered) {
        if (getFocusMark()) getFocusMark()->setVisible(false);
        if (sub && sub->getFocusMark()) sub->getFocusMark()->setVisible(false);
        return;
    }
    showFocusMark(getFocused());
    // Asking for the focus the screen already has brings its mark back without moving the focus.
    if (sub) sub->requestFocusView(sub->getFocused());
}

void MapScene::checkPopups() {
    // What the pop-ups that closed answered.
    panelResults_.run();
    if (cardFlipDue_) {
        // Cleared before the flip is created, so one that cannot be made is not tried again in
        // every frame.
        cardFlipDue_ = false;
        fromFightScene2 = 0;
        if (FanPaiLayer* flip = FanPaiLayer::create()) {
            cardFlip_ = flip;
            // The answer goes through panelResults_, so cardFlipClosed runs from the run() call
            // above and not from inside the pop-up it removes. The other pop-ups are wired the
            // same way.
            flip->onClosed = panelResults_.then([this](int) { cardFlipClosed(); });
            (parentScene ? static_cast<qv::Node*>(parentScene) : this)->addChild(flip, kZCardFlip);
        }
    }
    // RunAwayCB hides the panel of a screen that has slid out, and that is the sign looked for
    // here. The screen then leaves the tree and its slot becomes null, so a later visit to the tab
    // builds a new one.
    for (int i = 0; i < kTabCount; ++i) {
        SubLayer* sub = subLayers_[i].get();
        if (!sub) continue;
        qv::ui::Widget* panel = sub->getRootPanel();
        if (panel && !panel->isVisible()) {
            sub->removeFromParent();
            subLayers_[i].reset();
        }
    }
    // Checked in each frame, because the hero screen may appear before or after the stage reaches
    // 2. uiGuideEngine sets guideOverlay_, which keeps this from running again.
    if (subLayers_[1] && currentGuideStage == 2 && !guideOverlay_) uiGuideEngine();
    // The result is reset as it is used, so it changes the scene once. While another scene change
    // is under way it stays pending. With guide_or_not at 1 the guide scene follows, with any
    // other value a new hub.
    if (loginResult == 1 && !leaving_) {
        loginResult = 0;
        qv::log("loginResult,%d", guide_or_not);
        leaving_ = true;
        if (guide_or_not == 1) {
            qv::Director::getInstance()->replaceScene(SceneRoutes::guideScene());
        } else {
            qv::log("loginResult replace");
            qv::Director::getInstance()->replaceScene(MapScene::scene());
        }
    }
}

void MapScene::endApplication() {
    // The progress is saved first, then queued uploads get their limited wait, and end() comes
    // last whether or not the queue emptied.
    ProgressStore::savingHeroData();
    // The save Back posted may still be in the client's queue; the shutdown would drop it.
    if (!qv::HttpClient::getInstance()->drainFor(kExitUploadWaitMs))
        qv::log("MapScene: cloud uploads still queued after %d ms, leaving anyway", kExitUploadWaitMs);
    qv::Director::getInstance()->end();
}

// --- pop-ups -------------------------------------------------------------------------------------

void MapScene::openLoginBox() {
    // A second request while the box is open does nothing, and without a root widget there is
    // nowhere to put it.
    if (loginBox_ || !getRootWidget()) return;
    if (FreeBoxLayer* box = FreeBoxLayer::create()) {
        loginBox_ = box;
        box->onClosed = panelResults_.then([this](int) { loginBoxClosed(); });
        getRootWidget()->addChild(box, kZPopup);
    }
}

void MapScene::openBulletin() {
    if (board_ || !getRootWidget()) return;
    if (BulletinBoardLayer* b = BulletinBoardLayer::create()) {
        board_ = b;
        b->onClosed = panelResults_.then([this](int storeAsked) { bulletinClosed(storeAsked); });
        getRootWidget()->addChild(b, kZPopup);
    }
}

void MapScene::openExitBox() {
    if (msgbox_) return;
    msgResult = 3;
    msgType = 1;
    msgbox_ = MsgboxLayer::create();
    if (msgbox_) msgbox_->onClosed = panelResults_.then([this](int answer) { exitBoxClosed(answer); });
    (parentScene ? static_cast<qv::Node*>(parentScene) : this)->addChild(msgbox_.get(), kZMsgbox);
    // The upload is queued as soon as the question shows, so it can run while the player decides.
    // endApplication waits for what is left of it.
    NetworkHelper::postGameData();
}

// --- what the pop-ups answered -------------------------------------------------------------------

void MapScene::loginBoxClosed() {
    // A repeated answer finds the pointer already null and is ignored; the other three handlers
    // start with the same test.
    if (!loginBox_) return;
    loginBox_->removeFromParent();
    loginBox_.reset();
    // Only onEntered sets this flag. A box opened from the Sign button therefore closes without
    // bringing up the bulletin board.
    if (bulletinAfterLogin_) {
        bulletinAfterLogin_ = false;
        openBulletin();
    }
}

void MapScene::bulletinClosed(int storeAsked) {
    if (!board_) return;
    board_->removeFromParent();
    board_.reset();
    if (storeAsked == 1) switchStoreMap();
}

void MapScene::cardFlipClosed() {
    if (!cardFlip_) return;
    cardFlip_->removeFromParent();
    // Has to happen before the engine is called: at stage 1 uiGuideEngine returns at once while
    // cardFlip_ is set, and the tour would not go on.
    cardFlip_.reset();
    if (currentGuideStage < 3) {
        uiGuideEngine();
    } else if (currentTab_ == 0 && targetTab_ == 0) {
        // One OK starts the next task, as after any won fight.
        leaveFocusArea();
        focusToMainLayer(2);
    }
}

void MapScene::exitBoxClosed(int answer) {
    if (!msgbox_) return;
    msgbox_->removeFromParent();
    msgbox_.reset();
    if (answer == 1) endApplication();  // the exit question confirmed
}

// --- tabs ----------------------------------------------------------------------------------------

SubLayer* MapScene::getSubLayer(int tab) const {
    // Gives null for an index outside 0-5 as well as for a tab whose screen is not there, so
    // callers need just one test.
    return tab >= 0 && tab < kTabCount ? subLayers_[tab].get() : nullptr;
}

bool MapScene::isSliding() const {
    SubLayer* shown = getSubLayer(currentTab_);
    // slidingOut_ covers the old screen's way out; the shown screen reports its own slide.
    return slidingOut_ || (shown && shown->isSliding());
}

void MapScene::placeHighlights(qv::ui::Widget* on, const char* frontMovement) {
    if (!on) return;
    front_->setPosition(on->getPosition());
    if (frontMovement) front_->getAnimation()->play(frontMovement);
    back_->setPosition(on->getPosition());
}

void MapScene::setHighlightsVisible(bool visible) {
    front_->setVisible(visible);
    back_->setVisible(visible);
}

void MapScene::selectTab(int tab) {
    // Against the target, not the shown tab: back to the shown tab during its slide-out makes it
    // the target again (a fresh copy slides in), so the index and the tab shown stay one.
    if (tab < 0 || tab >= kTabCount || targetTab_ == tab) return;
    // During a running slide this value is all that changes on the screen side. RunAwayCB reads it
    // when the slide ends, so after several quick switches only the last chosen tab gets a screen.
    targetTab_ = tab;
    // The tab-row index follows every switch, whether made by touch, keys or the tour.
    tabIndex_ = tab;
    if (focusArea_ == 0) ScreenLayer::requestFocusView(tabs_[tab]);
    placeHighlights(tabs_[tab], kTabMovements[tab]);
    changeToSubScene();
}

void MapScene::changeToSubScene() {
    SubLayer* shown = getSubLayer(currentTab_);
    if (!shown || slidingOut_) return;  // a running slide only takes the new target
    qv::ui::Widget* panel = shown->getRootPanel();
    shown->hideAni(true);
    shown->hidePreview();
    if (!panel) {
        // With no panel there is nothing to slide, so the switch is completed on the spot.
        RunAwayCB(nullptr);
        return;
    }
    slidingOut_ = true;
    // Ends a slide-in that may still be running; otherwise two moves would set the panel's
    // position at once.
    panel->stopAllActions();
    // The panel moves 1.1 screen widths to the left, to x -880 on a screen 800 wide, and the
    // callback follows when the move is done.
    panel->runAction(qv::Sequence::create({qv::MoveTo::create(0.3f, qv::Vec2(-1.1f * visible_.width, 0)),
                                           qv::CallFuncN::create([this](qv::Node* n) { RunAwayCB(n); })}));
}

void MapScene::RunAwayCB(qv::Node* node) {
    slidingOut_ = false;
    // Hiding the panel is what lets checkPopups find and remove the old screen.
    if (node) node->setVisible(false);
    // Example: tab 0 slides out towards tab 1 and the player picks tab 0 again. The target is 0
    // and its panel was hidden just above, so the old copy is replaced here. If it were kept,
    // checkPopups would remove it and leave the tab empty.
    SubLayer* existing = getSubLayer(targetTab_);
    if (existing && existing->getRootPanel() && !existing->getRootPanel()->isVisible()) {
        // The target's old copy is on its way out: build a fresh one.
        existing->removeFromParent();
        subLayers_[targetTab_].reset();
    }
    if (!subLayers_[targetTab_]) {
        if (SubLayer* sub = createSubLayer(targetTab_)) {
            subLayers_[targetTab_] = sub;
            (parentScene ? static_cast<qv::Node*>(parentScene) : this)->addChild(sub, kZSubLayer);
            JavaCall::uploadDataPointTwo(16, targetTab_ + 1);
        }
    }
    // From here on both conditions of focusToMainLayer hold, no slide-out running and shown tab
    // equal to target, so the focus request the tour left in focusOnArrival_ can go through.
    currentTab_ = targetTab_;
    if (focusOnArrival_) {
        focusOnArrival_ = false;
        leaveFocusArea();
        focusToMainLayer(3);
    }
}

void MapScene::switchStoreMap() {
    if (currentTab_ == 5) return;
    // Runs before focusArea_ changes, because it goes by the area the focus is still in.
    leaveFocusArea();
    focusArea_ = 0;
    ScreenLayer::requestFocusView(tabs_[5]);
    tabIndex_ = 5;
    // Goes the way of a real press, so the checks for the tour and for a scene change under way
    // apply here too.
    if (tabs_[5]) onButtonTouch(tabs_[5], qv::ui::TouchEventType::ENDED);
    back_->getAnimation()->resume();
}

// --- touches -------------------------------------------------------------------------------------

int MapScene::tabOf(const qv::ui::Widget* widget) const {
    // The null test matters: a tab missing from the layout leaves null in tabs_, and a null widget
    // would otherwise match that slot.
    for (int i = 0; i < kTabCount; ++i)
        if (widget && tabs_[i] == widget) return i;
    return -1;
}

// Takes away the look of the area the focus is leaving: the focused image in the settings row, or
// the focus inside the tab's screen. The tab row needs nothing. focusArea_ itself is left for the
// caller to set afterwards.
void MapScene::leaveFocusArea() {
    if (focusArea_ == 2) settingfocusViewChange(getFocused(), false);
    if (focusArea_ == 1)
        if (SubLayer* sub = getSubLayer(currentTab_)) sub->requestFocusView(nullptr);
}

void MapScene::takeTouchFocus(qv::ui::Widget* touched) {
    const int tab = tabOf(touched);
    if (tab >= 0) {
        // The row takes the focus; the touch's click then moves it with the switch.
        leaveFocusArea();
        focusArea_ = 0;
        // The target tab, not the touched one. If no click follows the touch, the index still
        // agrees with the tab being shown or on its way in.
        tabIndex_ = targetTab_;
        ScreenLayer::requestFocusView(tabs_[targetTab_]);
        back_->getAnimation()->resume();
        return;
    }
    const std::vector<qv::ui::Widget*> row = settingsRow();
    // A widget outside both rows leaves the focus where it is.
    if (std::find(row.begin(), row.end(), touched) == row.end()) return;
    leaveFocusArea();
    focusArea_ = 2;
    ScreenLayer::requestFocusView(touched);
    settingfocusViewChange(touched, true);
    back_->getAnimation()->pause();
}

void MapScene::subLayerTookFocus(SubLayer* sub) {
    // A screen that is not the shown tab's, or that has no focused widget, cannot pull the focus
    // area over to itself.
    if (!sub || sub != getSubLayer(currentTab_) || !sub->getFocused()) return;
    // getFocused() still names the settings button here; the null request below clears it, so the
    // image has to change first.
    if (focusArea_ == 2) settingfocusViewChange(getFocused(), false);
    focusArea_ = 1;
    ScreenLayer::requestFocusView(nullptr);
    back_->getAnimation()->pause();
}

void MapScene::showFocusMark(qv::ui::Widget* widget) {
    const bool tab = focusArea_ == 0 && tabOf(widget) >= 0;
    // Tabs alone get the frame. A settings button shows its focus by its own image, so for it, as
    // for no widget at all, the base class is given null.
    ScreenLayer::showFocusMark(tab ? widget : nullptr);
    if (tab && getFocusMark()) getFocusMark()->setLocalZOrder(kZTabFocus);
}

void MapScene::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w) return;
    qv::log("tavkTag-onButtonTouch,type = %d,tag = %d", static_cast<int>(type), w->getTag());
    // Filtered before the base class sees the touch, so a button the tour does not allow cannot
    // become a click. Tabs chosen by key come through here as well and meet the same filter.
    if (isInUIGuide(w->getTag())) return;
    // Just the end of a touch is held back during a scene change, as that is the event that makes
    // a click.
    if (type == qv::ui::TouchEventType::ENDED && leaving_) return;
    ScreenLayer::onButtonTouch(sender, type);
}

void MapScene::onButtonClicked(qv::ui::Widget*, int tag) {
    setHighlightsVisible(false);
    if (tag >= kTagFirstTab && tag < kTagFirstTab + kTabCount) {
        selectTab(tag - kTagFirstTab);
        // At stage 2 the first tab is the one tag isInUIGuide lets through, and pressing it
        // completes the tour.
        if (tag == kTagFirstTab && currentGuideStage == 2) finishUIGuide2_2();
    } else {
        switch (tag) {
            case kTagSetting:
                qv::log("tavkTag:loginResult-%d", loginResult);
                // The settings open only while no login result is pending. checkPopups puts a
                // result of 1 back to 0 when it acts on it.
                if (loginResult == 0) {
                    ProgressStore::savingHeroData();
                    NetworkHelper::postGameData();
                    JavaCall::showSetting();
                }
                break;
            case kTagSign:
                openLoginBox();
                break;
            case kTagBulletin:
                openBulletin();
                break;
            case kTagVoice:
                // Any value but 1 counts as off, so the result is exactly 0 or 1: 1 gives 0, 0
                // gives 1, and 5 would give 1.
                canPlaySound = 1 - (canPlaySound == 1 ? 1 : 0);
                ProgressStore::saveSoundSwitch();
                if (voice_) voice_->loadTextureNormal(voiceIcon(true));
                if (canPlaySound == 1) {
                    MusicPlay::play(MUSIC_UI_BG);
                } else {
                    MusicPlay::stopBackgroundMusic();
                    MusicPlay::stopAllEffects();
                }
                break;
            case kTagLanguage:
                languageswitch::toOther();
                if (language_)
                    language_->loadTextureNormal(languageswitch::rowIcon(language_ == getFocused()));
                break;
            case kTagBanner:
                JavaCall::showBanner();
                break;
            case kTagBack:
            case kTagBackAlt:
                toMainMenuScene();
                break;
            default:
                break;
        }
    }
    // Each branch above ends here, which brings back the highlights hidden at the top. A return
    // from inside the switch would leave them hidden.
    setHighlightsVisible(true);
}

const char* MapScene::voiceIcon(bool focused) const {
    if (canPlaySound == 1)
        return focused ? "publish/ui/ui_voice_on_select.png" : "publish/ui/ui_voice_on.png";
    return focused ? "publish/ui/ui_voice_off_select.png" : "publish/ui/ui_voice_off.png";
}

// --- guided tour ---------------------------------------------------------------------------------

void MapScene::addGuideNode(qv::Node* node) {
    if (qv::ui::Widget* root = getRootWidget())
        root->addChild(node, kZGuide);
    else
        addChild(node, kZGuide);
}

void MapScene::removeGuideNode(qv::RefPtr<qv::Node>& node) {
    if (!node) return;
    node->removeFromParent();
    // The parameter is a reference, so this clears the caller's member. uiGuideEngine tests
    // guideBand_ to see whether its step was taken, and a pointer to a removed node would mislead
    // it.
    node.reset();
}

qv::ui::Widget* MapScene::subLayerWidget(int tab, const char* name) const {
    SubLayer* sub = getSubLayer(tab);
    return sub ? qv::ui::Helper::seekWidgetByName(sub, name) : nullptr;
}

void MapScene::initUIGuide() {
    guideOverlay_ = false;
    removeGuideNode(guideDim_);
    removeGuideNode(guideClip_);
    removeGuideNode(guidePointer_);
    removeGuideNode(guideBand_);
    currentGuideStage = storedGuideStage();
    if (currentGuideStage == 0) {
        qv::ui::Widget* start = subLayerWidget(0, "Button_Kaishi");
        if (!start) {
            qv::log("MapScene: the stage selection has no Button_Kaishi, the guide waits");
            return;
        }
        // Where the button will be once the stage selection has slid in (it starts off to the right).
        qv::Vec2 at = start->getWorldPosition();
        SubLayer* stageLayer = getSubLayer(0);
        qv::ui::Widget* panel = stageLayer ? stageLayer->getRootPanel() : nullptr;
        // Takes off the panel's present offset. With the button at x 1200, the panel at x 800 and
        // the panel's parent at the origin, at becomes 400, the button's place once the panel
        // rests at 0.
        if (panel && panel->getParent())
            at = at - panel->getParent()->convertToWorldSpace(panel->getPosition()) +
                 panel->getParent()->convertToWorldSpace(qv::Vec2(0, 0));
        auto* stencil = qv::Sprite::createWithSpriteFrameName("ui_zhucaidan_zhandou_kaishiyouxi.png");
        stencil->setPosition(at);
        auto* clip = qv::ClippingNode::create(stencil);
        // Inverted, the node draws the dim everywhere except where the stencil has content, which
        // leaves a hole in the shape of the start button. Parts of the stencil with an alpha up to
        // 0.4 do not count as content.
        clip->setInverted(true);
        clip->setAlphaThreshold(0.4f);
        auto* dim = qv::Sprite::createWithSpriteFrameName(kDim);
        if (dim->getContentSize().width > 0)
            dim->setScale(800 / dim->getContentSize().width, 480 / dim->getContentSize().height);
        dim->setPosition(qv::Vec2(visible_.width / 2, visible_.height / 2));
        clip->addChild(dim);
        guideDim_ = dim;
        guideClip_ = clip;
        addGuideNode(clip);
        ensureArmature(kPointer, "armature/beginner0.png", "armature/beginner0.plist",
                       "armature/beginner.ExportJson");
        auto* pointer = qv::armature::Armature::create(kPointer);
        pointer->getAnimation()->play("clicks");
        // Beside the clipping node, not in it: the cut-out would hide the pointer on the button.
        if (qv::ui::Widget* root = getRootWidget()) {
            // at is a world position, while a child is placed in its parent's space.
            pointer->setPosition(root->convertToNodeSpace(at));
            root->addChild(pointer, 100);
        } else {
            pointer->setPosition(at);
            addChild(pointer, 100);
        }
        guidePointer_ = pointer;
        if (SubLayer* stage = getSubLayer(0))
            if (stage->getRootPanel()) stage->getRootPanel()->setTouchEnabled(false);
        // While this is set, onKeyReleased does not open the exit box on Back.
        guideOverlay_ = true;
    } else if ((currentGuideStage == 1 || currentGuideStage == 2) && !cardFlipDue_) {
        // An interrupted tour is dropped rather than resumed somewhere it no longer fits.
        saveGuideStage(3);
    }
}

void MapScene::finishUIGuide1() {
    // From stage 1 on, isInUIGuide blocks each tag it is asked about, until the stage moves on.
    saveGuideStage(1);
    if (guideDim_) guideDim_->removeFromParent();
    guideDim_.reset();
    guideOverlay_ = false;
}

void MapScene::uiGuideEngine() {
    if (currentGuideStage == 1) {
        // The step waits for the card flip and for an overlay to go. The band, added below, shows
        // that the step was already taken and stops a second run.
        if (cardFlip_ || guideOverlay_ || guideBand_) return;
        auto* band = qv::Sprite::createWithSpriteFrameName(kDim);
        if (band->getContentSize().width > 0)
            band->setScale(800 / band->getContentSize().width, 120 / band->getContentSize().height);
        // Scaled to a height of 120 and centred on y 420, the band covers y 360 to 480, the top
        // strip of the design screen.
        band->setPosition(qv::Vec2(400, 420));
        guideBand_ = band;
        addGuideNode(band);
        // The tab is set directly, because a press sent through onButtonTouch would be turned
        // away: at stage 1 the tour blocks all tags.
        targetTab_ = 1;
        tabIndex_ = 1;
        if (focusArea_ == 0) ScreenLayer::requestFocusView(tabs_[1]);
        placeHighlights(tabs_[1], kTabMovements[1]);
        // The hero screen takes the focus once it is there: the first OK is the upgrade the tour
        // points at.
        focusOnArrival_ = true;
        // The target and focusOnArrival_ have to be set by now. When the shown screen has no
        // panel, RunAwayCB runs inside this call and reads both.
        changeToSubScene();
    } else if (currentGuideStage == 2) {
        finishUIGuide2_1();
    }
}

void MapScene::finishUIGuide2_1() {
    // What earlier steps left goes first, since guideDim_ and guidePointer_ are used again below.
    // Overwriting them without this would leave the old nodes in the tree with nothing here able
    // to remove them.
    removeGuideNode(guideBand_);
    removeGuideNode(guideDim_);
    removeGuideNode(guidePointer_);
    auto* dim = qv::Sprite::createWithSpriteFrameName(kDim);
    if (dim->getContentSize().width > 0)
        dim->setScale(800 / dim->getContentSize().width, 480 / dim->getContentSize().height);
    dim->setPosition(qv::Vec2(visible_.width / 2, visible_.height / 2));
    guideDim_ = dim;
    addGuideNode(dim);
    // Only the highlights move. targetTab_ stays as it is, so the switch to the first tab waits
    // for the player's press.
    placeHighlights(tabs_[0], kTabMovements[0]);
    ensureArmature(kPointer, "armature/beginner0.png", "armature/beginner0.plist",
                   "armature/beginner.ExportJson");
    auto* pointer = qv::armature::Armature::create(kPointer);
    if (tabs_[0]) pointer->setPosition(tabs_[0]->getPosition());
    pointer->getAnimation()->play("clicks");
    if (qv::ui::Widget* root = getRootWidget())
        root->addChild(pointer, 10000);
    else
        addChild(pointer, 10000);
    guidePointer_ = pointer;
    guideOverlay_ = true;
}

void MapScene::finishUIGuide2_2() {
    removeGuideNode(guideDim_);
    removeGuideNode(guidePointer_);
    guideOverlay_ = false;
    saveGuideStage(3);
}

// True means blocked. Stage 0 lets the start button through, stage 1 nothing, stage 2 the first
// tab; at any other stage all tags pass.
bool MapScene::isInUIGuide(int tag) {
    switch (currentGuideStage) {
        case 0:
            return tag != kTagStart;
        case 1:
            return true;
        case 2:
            return tag != kTagFirstTab;
        default:
            return false;
    }
}

// --- keys and focus ------------------------------------------------------------------------------

void MapScene::onKeyPressed(int keyCode) { qv::log("tavkTag-MapScene::onKeyPressed:%d", keyCode); }

bool MapScene::onKeyReleased(int keyCode) {
    qv::log("tavkTag-MapScene::onKeyReleased:%d", keyCode);
    if (KeyCodeHelper::isBackKeyCode(keyCode)) {
        qv::log("MapScene::keyBackClicked");
        SubLayer* hero = getSubLayer(1);
        // While the tour or the hero screen's own guide covers the hub, Back is reported as not
        // handled and no exit box opens over it.
        if (guideOverlay_ || (hero && hero->hasShownGuideOverlay())) return false;
        openExitBox();
        return true;
    }
    // During a scene change the remaining keys are swallowed: they count as handled but do
    // nothing.
    if (leaving_) return true;
    switch (focusArea_) {
        case 0:
            // In the tab row a key counts as handled even when changeMapWithKeyCode has no use for
            // it, such as Up.
            changeMapWithKeyCode(keyCode);
            return true;
        case 1:
            // In this area the hub acts on two keys: Up returns to the tab row and Down goes to
            // the settings row. Others are reported as not handled.
            if (KeyCodeHelper::isUpKeyCode(keyCode)) {
                focusArea_ = 0;
                ScreenLayer::requestFocusView(tabs_[tabIndex_]);
                back_->getAnimation()->resume();
                return true;
            }
            if (KeyCodeHelper::isDownKeyCode(keyCode)) {
                focusArea_ = 2;
                ScreenLayer::requestFocusView(setting_);
                settingfocusViewChange(setting_, true);
                return true;
            }
            return false;
        default:
            if (KeyCodeHelper::isLeftKeyCode(keyCode) || KeyCodeHelper::isRightKeyCode(keyCode)) {
                qv::ui::Widget* next = findNextFocused(KeyCodeHelper::isLeftKeyCode(keyCode) ? 0 : 1);
                // At either end of the row there is no next button. The focus then stays, and the
                // key still counts as handled.
                if (next) {
                    settingfocusViewChange(getFocused(), false);
                    ScreenLayer::requestFocusView(next);
                    settingfocusViewChange(next, true);
                }
                return true;
            }
            if (KeyCodeHelper::isUpKeyCode(keyCode)) {
                // Only when the sub-layer can take the focus; otherwise the row keeps it.
                if (currentTab_ == targetTab_) {
                    settingfocusViewChange(getFocused(), false);
                    focusToMainLayer(2);
                }
                return true;
            }
            if (KeyCodeHelper::isOkKeyCode(keyCode)) {
                pressFocused();
                return true;
            }
            return false;
    }
}

void MapScene::changeMapWithKeyCode(int keyCode) {
    if (KeyCodeHelper::isLeftKeyCode(keyCode))
        focusToNextView(0);
    else if (KeyCodeHelper::isRightKeyCode(keyCode))
        focusToNextView(1);
    else if (KeyCodeHelper::isDownKeyCode(keyCode))
        focusToMainLayer(3);
}

std::vector<qv::ui::Widget*> MapScene::settingsRow() const {
    // The order of this list is the order the keys move in. Missing and hidden buttons are left
    // out, so the focus steps over them, and init takes the last entry as the end of the bar.
    std::vector<qv::ui::Widget*> row;
    for (qv::ui::Widget* w : {static_cast<qv::ui::Widget*>(setting_), static_cast<qv::ui::Widget*>(sign_),
                              static_cast<qv::ui::Widget*>(bulletin_), static_cast<qv::ui::Widget*>(voice_),
                              static_cast<qv::ui::Widget*>(language_), static_cast<qv::ui::Widget*>(banner_),
                              static_cast<qv::ui::Widget*>(backButton_)})
        if (w && w->isVisible()) row.push_back(w);
    return row;
}

qv::ui::Widget* MapScene::findNextFocused(int direction) {
    const std::vector<qv::ui::Widget*> row = settingsRow();
    // With the bulletin button hidden and Sign focused, direction 0 gives Setting and 1 gives
    // Voice. The row does not wrap round, and a focus outside it gives null.
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] != getFocused()) continue;
        if (direction == 0) return i > 0 ? row[i - 1] : nullptr;
        if (direction == 1) return i + 1 < row.size() ? row[i + 1] : nullptr;
        return nullptr;
    }
    return nullptr;
}

void MapScene::focusToNextView(int direction) {
    // The tab row wraps round. Adding kTabCount keeps the step to the left from going negative:
    // from tab 0 it gives (0 + 6 - 1) % 6 = 5, and a step to the right from 5 gives 0.
    const int next = direction == 0 ? (tabIndex_ + kTabCount - 1) % kTabCount : (tabIndex_ + 1) % kTabCount;
    // A tab the tour does not allow stays where it is, index and focus alike.
    if (!tabs_[next] || isInUIGuide(kTagFirstTab + next)) return;
    tabIndex_ = next;
    ScreenLayer::requestFocusView(tabs_[next]);
    // Moving the focus also presses the tab, so its screen follows without an OK.
    onButtonTouch(tabs_[next], qv::ui::TouchEventType::ENDED);
}

void MapScene::focusToMainLayer(int direction) {
    // Refused while a switch is under way, because the screen that would take the focus is about
    // to go.
    if (currentTab_ != targetTab_ || slidingOut_) return;
    SubLayer* sub = getSubLayer(currentTab_);
    focusArea_ = 1;
    ScreenLayer::requestFocusView(nullptr);
    back_->getAnimation()->pause();
    if (!sub) return;
    // Direction 2 means coming up from the settings row, so the screen is entered at its last
    // view; other values enter at its first.
    if (direction == 2)
        sub->setLastFocusView();
    else
        sub->setFirstFocusView();
}

void MapScene::settingfocusViewChange(qv::ui::Widget* widget, bool focused) {
    auto* b = dynamic_cast<qv::ui::Button*>(widget);
    // Null and widgets that are not buttons are ignored, which lets callers pass getFocused()
    // without a test.
    if (!b) return;
    if (b == voice_) {
        b->loadTextureNormal(voiceIcon(focused));
        return;
    }
    if (b == language_) {
        b->loadTextureNormal(languageswitch::rowIcon(focused));
        return;
    }
    for (const RowLook& look : kRowLooks) {
        if (b->getName() != look.name) continue;
        b->loadTextureNormal(focused ? look.focused : look.plain,
                             look.plist ? qv::ui::TextureResType::PLIST : qv::ui::TextureResType::LOCAL);
        return;
    }
}

// --- what the dump reads -------------------------------------------------------------------------

namespace {
bool popupShown(qv::Node* n) {
    auto* s = dynamic_cast<ScreenLayer*>(n);
    return s && s->isPopup() && n->isVisibleInTree() && s->isShown();
}

// Pop-ups in draw order (back first), the order the key dispatcher reverses.
void collectPopups(qv::Node* n, std::vector<qv::Node*>& out) {
    // A hidden node hides all below it, so its children are not searched.
    if (!n->isVisible()) return;
    // Children are kept in draw order only after a sort; one added since the last sort could
    // otherwise be listed in the wrong place.
    n->sortAllChildren();
    if (popupShown(n)) out.push_back(n);
    for (qv::Node* c : n->getChildren()) collectPopups(c, out);
}

std::vector<qv::Node*> frontFirstPopups(qv::Node* scene) {
    std::vector<qv::Node*> found;
    if (scene) collectPopups(scene, found);
    // The list is read backwards: pop-ups found as A, B, C come out as C, B, A, so the front one
    // is first. Without a scene the result is empty.
    return {found.rbegin(), found.rend()};
}

std::string popupFocus(qv::Node* n) {
    if (auto* s = dynamic_cast<ScreenLayer*>(n)) return s->getFocusName();
    return "";
}
}  // namespace

std::vector<std::string> MapScene::visiblePopups() const {
    std::vector<std::string> names;
    for (qv::Node* n : frontFirstPopups(getScene())) names.push_back(n->getDescription());
    return names;
}

std::string MapScene::getFocusName() const {
    const std::vector<qv::Node*> popups = frontFirstPopups(getScene());
    if (!popups.empty()) {
        // The front pop-up answers even when it has no focus to name; the hub behind it is not
        // asked.
        return popupFocus(popups.front());
    }
    if (focusArea_ == 1) {
        SubLayer* sub = getSubLayer(currentTab_);
        return sub ? sub->getFocusName() : "";
    }
    return ScreenLayer::getFocusName();
}
