// The hub on the real asset pack: its focus graph, tab switching, the settings row, the exit box,
// the sound switch, the guided tour's gates and the pop-ups an entry opens.
#include <gtest/gtest.h>

#include <functional>

#include "screenkit/Today.h"
#include "screenkit/MsgboxGlobals.h"
#include "app/SceneRouter.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "base/Language.h"
#include "event/Event.h"
#include "game/hub/HubFixture.h"
#include "screenkit/MsgboxLayer.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "ui/Button.h"
#include "ui/WidgetDump.h"

namespace {

namespace kc = qv::KeyCode;
// With frames of 1/60 s the slide's 0.5 s takes 30 frames, so 40 leaves ten over. A test that
// wants to look in the middle of a slide runs one frame instead.
constexpr int kSlide = 40;          // frames for a slide out and in (0.3 s + 0.2 s) with room to spare
constexpr int kHandOver = -1;       // not a key: the sub-screen reaches the edge of its graph
constexpr int kToSettingsRow = -2;  // a step: Down through the sub-screen's rows to the settings row

// Adds nothing to the fixture: it gives these tests their suite name and the parameterised suite
// below a base to combine with.
class Hub : public HubFixture {};

// --- focus graph of the hub's three areas ---------------------------------------------------------

struct Step {
    // Either a key code or the negative marker kToSettingsRow, which can't be mistaken for a real
    // key.
    int key;
    // Frames to run after the key. A slide needs kSlide of them to finish; 1 looks at the hub
    // while it is still sliding.
    int frames;
};
// One walk over the hub from a fresh boot, with the state expected once all its steps are done.
struct FocusCase {
    const char* name;
    std::vector<Step> steps;
    // 0 is the tab row, 1 the sub-screen, 2 the settings row.
    int area;
    const char* focus;  // "<last>": the last button of the settings row; "<sub>": the sub-screen's
    // The tab whose screen is shown. It changes after targetTab: one frame after a Right from the
    // first tab, tab is still 0 while targetTab is already 1.
    int tab;
    int targetTab;
};

class HubFocus : public Hub, public ::testing::WithParamInterface<FocusCase> {};

// Plays the case's steps on a freshly booted hub, then compares one dump with the four expected
// values. The placeholders in the focus name are resolved at the end, from the hub as the steps
// left it.
TEST_P(HubFocus, Moves) {
    const FocusCase& c = GetParam();
    bootToHub();
    for (const Step& s : c.steps) {
        // The marker stands for a whole walk down to the row and isn't sent as a key, so the
        // step's frame count goes unused and the cases give it as 0.
        if (s.key == kToSettingsRow)
            toSettingsRow();
        else
            key(s.key, s.frames);
    }
    // One dump serves all four checks, so they describe the same moment.
    const auto j = dump();
    std::string want = c.focus;
    // Which button ends the row depends on the setup (a banner or title button makes it longer),
    // so the name is read from the row instead of being written in the table.
    if (want == "<last>") want = hub()->settingsRow().back()->getName();
    // Inside the sub-screen the dump names what that screen focuses (whichever screen the tab has).
    if (want == "<sub>") want = hub()->getSubLayer(hub()->getCurrentTab())->getFocusName();
    EXPECT_EQ(j["focusArea"], c.area) << j.dump();
    EXPECT_EQ(j["focus"], want) << j.dump();
    EXPECT_EQ(j["tab"], c.tab) << j.dump();
    EXPECT_EQ(j["targetTab"], c.targetTab) << j.dump();
}

using S = std::vector<Step>;
// Tabs run from 0 to 5 and wrap: Left from 0 lands on 5, and Right from 5 is back on 0. The
// settings row doesn't wrap: in a row of six buttons five Rights reach the last, and the sixth
// must leave the focus there. During a slide the focus already names the new tab's button, yet
// Down is refused until the slide is over.
INSTANTIATE_TEST_SUITE_P(
    Keys, HubFocus,
    ::testing::Values(
        FocusCase{"StartsOnTheFightTab", S{}, 0, "Button_Fight", 0, 0},
        FocusCase{"RightSwitchesAtOnce", S{{kc::RIGHT_ARROW, 1}}, 0, "Button_Renwu", 0, 1},
        FocusCase{"RightArrivesAfterTheSlide", S{{kc::DPAD_RIGHT, kSlide}}, 0, "Button_Renwu", 1, 1},
        FocusCase{"LeftWrapsToTheStore", S{{kc::LEFT_ARROW, kSlide}}, 0, "Button_Shop", 5, 5},
        FocusCase{"RightWrapsBackToFight", S{{kc::LEFT_ARROW, kSlide}, {kc::RIGHT_ARROW, kSlide}}, 0,
                  "Button_Fight", 0, 0},
        FocusCase{"OkInTheTabRowDoesNothing", S{{kc::ENTER, 2}}, 0, "Button_Fight", 0, 0},
        FocusCase{"UpInTheTabRowDoesNothing", S{{kc::UP_ARROW, 2}}, 0, "Button_Fight", 0, 0},
        FocusCase{"DownEntersTheSubScreen", S{{kc::DOWN_ARROW, 1}}, 1, "<sub>", 0, 0},
        FocusCase{"DownDuringASlideStays", S{{kc::RIGHT_ARROW, 1}, {kc::DOWN_ARROW, 1}}, 0, "Button_Renwu", 0,
                  1},
        FocusCase{"DownAfterTheSlideEnters", S{{kc::RIGHT_ARROW, kSlide}, {kc::DOWN_ARROW, 1}}, 1, "<sub>", 1,
                  1},
        FocusCase{"UpReturnsToTheShownTab",
                  S{{kc::RIGHT_ARROW, kSlide}, {kc::DOWN_ARROW, 1}, {kHandOver, 0}, {kc::DPAD_UP, 1}}, 0,
                  "Button_Renwu", 1, 1},
        FocusCase{"DownTwiceReachesSettings", S{{kc::DOWN_ARROW, 1}, {kToSettingsRow, 0}}, 2,
                  "Button_Setting", 0, 0},
        FocusCase{"RowStopsAtItsStart", S{{kToSettingsRow, 0}, {kc::LEFT_ARROW, 1}}, 2, "Button_Setting", 0,
                  0},
        FocusCase{"RowRightToSign", S{{kToSettingsRow, 0}, {kc::RIGHT_ARROW, 1}}, 2, "Button_Sign", 0, 0},
        FocusCase{"RowStopsAtItsEnd",
                  S{{kToSettingsRow, 0},
                    {kc::RIGHT_ARROW, 1},
                    {kc::RIGHT_ARROW, 1},
                    {kc::RIGHT_ARROW, 1},
                    {kc::RIGHT_ARROW, 1},
                    {kc::RIGHT_ARROW, 1},
                    {kc::RIGHT_ARROW, 1}},
                  2, "<last>", 0, 0},
        FocusCase{"UpFromTheRowEntersTheSubScreen", S{{kToSettingsRow, 0}, {kc::UP_ARROW, 1}}, 1, "<sub>", 0,
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// The image names ending in 1 are the focused look and those ending in 2 the plain one. Each move
// has to change two buttons, the one left and the one reached, and leaving the row by Up must put
// the last one back to plain as well.
TEST_F(Hub, SettingsRowSwapsTheFocusImages) {
    bootToHub();
    qv::ui::Button* setting = dynamic_cast<qv::ui::Button*>(hub()->settingsRow().front());
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->getNormalFile(), "ui_tv_shezhi2.png");
    toSettingsRow();
    EXPECT_EQ(setting->getNormalFile(), "ui_tv_shezhi1.png");
    key(kc::RIGHT_ARROW);
    EXPECT_EQ(setting->getNormalFile(), "ui_tv_shezhi2.png");
    EXPECT_EQ(dynamic_cast<qv::ui::Button*>(hub()->settingsRow()[1])->getNormalFile(), "ui_tv_qiandao1.png");
    key(kc::UP_ARROW);
    EXPECT_EQ(dynamic_cast<qv::ui::Button*>(hub()->settingsRow()[1])->getNormalFile(), "ui_tv_qiandao2.png");
}

// The highlight's animation belongs to the tab row: it stops when Down gives the focus to the
// sub-screen and runs on when Up brings it back.
TEST_F(Hub, TheBackHighlightPausesWhileTheSubScreenHasTheFocus) {
    bootToHub();
    key(kc::DOWN_ARROW);
    EXPECT_TRUE(hub()->getBackHighlight()->getAnimation()->isPaused());
    // The sub-screen has to be at the edge of its own graph first, or it could use the Up for a
    // move of its own and the hub would not get the focus back.
    handOver();
    key(kc::UP_ARROW);
    EXPECT_FALSE(hub()->getBackHighlight()->getAnimation()->isPaused());
}

// --- tabs -----------------------------------------------------------------------------------------

TEST_F(Hub, ATabTouchDuringASlideOnlyMovesTheTarget) {
    bootToHub();
    // No frames for the slide are run between this touch and the one on tab 2, so the second
    // arrives while the first slide is under way.
    touchWidget(hub()->getTab(1));
    EXPECT_TRUE(dump()["sliding"].get<bool>());
    touchWidget(hub()->getTab(2));
    // The running slide is redirected, not restarted or queued: the touches on 1 and then 2 end on
    // 2 after a single slide's time.
    EXPECT_EQ(dump()["targetTab"], 2);
    frames(kSlide);
    EXPECT_EQ(hub()->getCurrentTab(), 2);
    EXPECT_EQ(hub()->getSubLayer(1), nullptr) << "the tab passed over is never built";
    EXPECT_NE(hub()->getSubLayer(2), nullptr);
    EXPECT_EQ(hub()->getSubLayer(0), nullptr) << "the slid-out screen is removed";
    EXPECT_FALSE(dump()["sliding"].get<bool>());
    // Left and Right count from this index, so if it stayed at 0 after a touch, the next key would
    // set off from the wrong tab.
    EXPECT_EQ(hub()->getTabIndex(), 2) << "the tab-row index follows a touch";
}

// The same pointer after a full slide's time shows that the screen was neither slid out nor built
// anew.
TEST_F(Hub, TouchingTheShownTabDoesNothing) {
    bootToHub();
    SubLayer* before = hub()->getSubLayer(0);
    touchWidget(hub()->getTab(0));
    frames(kSlide);
    EXPECT_EQ(hub()->getSubLayer(0), before);
    EXPECT_FALSE(dump()["sliding"].get<bool>());
}

// Goes to tab 1 by touch, back to 0 and again to 1 by keys, and compares the whole dumps, so any
// state that one of the two ways leaves different fails the test.
TEST_F(Hub, ATouchAndTheKeysSwitchTheSameWay) {
    bootToHub();
    touchWidget(hub()->getTab(1));
    frames(kSlide);
    const auto byTouch = dump();
    key(kc::LEFT_ARROW, kSlide);
    key(kc::RIGHT_ARROW, kSlide);
    EXPECT_EQ(dump(), byTouch);
}

// --- settings row ---------------------------------------------------------------------------------

TEST_F(Hub, TheSoundSwitchActsAndIsStoredAtOnce) {
    auto audio = std::make_unique<qv::SilentAudio>();
    // The engine takes ownership in the next line, so the plain pointer is fetched before the
    // move. It stays usable for as long as the engine keeps this backend.
    qv::SilentAudio* sound = audio.get();
    // Set before the boot, because the hub's music starts with the hub and has to be recorded by
    // this backend.
    qv::AudioEngine::getInstance()->setBackend(std::move(audio));
    bootToHub();
    EXPECT_NE(sound->musicPath.find("ui_bg"), std::string::npos) << "the hub music plays";
    qv::ui::Widget* voice = nullptr;
    for (qv::ui::Widget* w : hub()->settingsRow())
        if (w->getName() == "Button_Voice") voice = w;
    touchWidget(voice);
    EXPECT_EQ(canPlaySound, 0);
    // The default of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(prefs()->getIntegerForKey("CAN_PLAYSOUND", -1), 0);
    // Either counts as silence: the path has been cleared, or the path is kept and the music
    // stopped.
    EXPECT_TRUE(sound->musicPath.empty() || !sound->isMusicPlaying());
    EXPECT_TRUE(sound->effects.empty());
    EXPECT_EQ(dynamic_cast<qv::ui::Button*>(voice)->getNormalFile(), "publish/ui/ui_voice_off_select.png");
    touchWidget(voice);
    EXPECT_EQ(prefs()->getIntegerForKey("CAN_PLAYSOUND", -1), 1);
    EXPECT_TRUE(sound->isMusicPlaying());
}

// Beside the sound switch, in the row's focus chain: OK (the remote) or a touch switches the
// language, stores it at once, and the next screen is in it; its own focus images show the
// language in use.
TEST_F(Hub, TheLanguageSwitchSitsBesideTheSoundSwitchAndActsByRemoteAndByTouch) {
    bootToHub();
    const std::vector<qv::ui::Widget*> row = hub()->settingsRow();
    // Both start at row.size(), meaning not found. If the sound switch were missing, voice + 1
    // would lie past the row and could not equal a valid language index, so the comparison below
    // would fail.
    size_t voice = row.size(), language = row.size();
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i]->getName() == "Button_Voice") voice = i;
        if (row[i]->getName() == "Button_Language") language = i;
    }
    // An assertion that ends the test, because the index is used on the row right after it.
    ASSERT_LT(language, row.size());
    EXPECT_EQ(language, voice + 1);
    auto* button = dynamic_cast<qv::ui::Button*>(row[language]);
    EXPECT_EQ(button->getNormalFile(), "publish/ui/ui_lang_zh.png");

    toSettingsRow();
    // The walk down lands on the row's first button, index 0, so as many Rights as the button's
    // index end exactly on it.
    for (size_t i = 0; i < language; ++i) key(kc::RIGHT_ARROW);
    EXPECT_EQ(dump()["focus"], "Button_Language");
    EXPECT_EQ(button->getNormalFile(), "publish/ui/ui_lang_zh_select.png");
    key(kc::ENTER);
    EXPECT_EQ(qv::currentLanguage(), qv::Language::English);
    EXPECT_EQ(prefs()->getStringForKey("LANGUAGE", ""), "en");
    EXPECT_EQ(button->getNormalFile(), "publish/ui/ui_lang_en_select.png");
    // Leaving the button shows its plain image, which must already be the one for English: the
    // image depends on both the focus and the language.
    key(kc::LEFT_ARROW);
    EXPECT_EQ(button->getNormalFile(), "publish/ui/ui_lang_en.png");

    touchWidget(row[language]);
    EXPECT_EQ(qv::currentLanguage(), qv::Language::Chinese);
    EXPECT_EQ(prefs()->getStringForKey("LANGUAGE", ""), "zh");
    // A third switch, so that the hub built next starts in English after the touch above had gone
    // back to Chinese.
    touchWidget(row[language]);
    EXPECT_EQ(qv::currentLanguage(), qv::Language::English);

    // The next screen: the hub again (its entry opens the bulletin), in English.
    qv::Director::getInstance()->replaceScene(MapScene::scene());
    frames(kSlide);
    bool english = false;
    for (const auto& t : qv::ui::dumpVisibleTexts(qv::Director::getInstance()->getRunningScene())) {
        const std::string s = t.get<std::string>();
        // find_first_of looks for any one of these bytes, not for the sequence. All of them lie
        // above the ASCII range, so a plain English label contains none.
        EXPECT_EQ(s.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEF"), std::string::npos) << s;
        // Stays true once a label has matched. Without it an empty list of texts would pass the
        // loop unnoticed.
        english = english || s == "Yellow Lightning";
    }
    EXPECT_TRUE(english) << "the stage screen's labels read in English";
}

// The row is one button longer with the banner button: the bar under it reaches the last one;
// without it the bar keeps its size.
TEST_F(Hub, TheBarUnderTheSettingsRowReachesItsLastButton) {
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "with the banner button" : "without it");
        // Each pass takes the setup down and builds it again, so the second hub owes nothing to
        // the first. The banner flag is set after prepare() and before the boot, in time for the
        // row that pass builds.
        TearDown();
        prepare();
        host.banner = banner;
        bootToHub();
        // A depth-first search that returns the first match. It is a std::function because a
        // lambda can't call itself by name through auto; it captures itself by reference and so
        // must stay in scope while it runs.
        std::function<qv::Node*(qv::Node*)> find = [&](qv::Node* n) -> qv::Node* {
            if (n->getName() == "Image_BottomBar") return n;
            for (qv::Node* c : n->getChildren())
                if (qv::Node* f = find(c)) return f;
            return nullptr;
        };
        qv::Node* bar = find(qv::Director::getInstance()->getRunningScene());
        ASSERT_NE(bar, nullptr);
        const qv::ui::Widget* last = hub()->settingsRow().back();
        EXPECT_EQ(hub()->settingsRow().size(), banner ? 7u : 6u);
        // The position is taken as the bar's centre, so half the scaled width is added: centre
        // 600, width 1000 and scale 1.2 give 600 + 600 = 1200. The button's edge below is worked
        // out the same way, without a scale.
        const float barRight = bar->getPositionX() + bar->getContentSize().width * bar->getScaleX() / 2;
        EXPECT_GE(barRight, last->getPositionX() + last->getContentSize().width / 2)
            << "the last button on the bar";
        if (!banner) {
            EXPECT_EQ(bar->getScaleX(), 1.0f);
        }
    }
}

// OK on the settings button stores the progress and then calls the host, but does nothing of the
// kind while loginResult is set.
TEST_F(Hub, SettingsSavesPostsAndCallsTheHostOnlyWithoutALoginPending) {
    bootToHub();
    // Changed in memory only, so finding it in the store afterwards proves that the button saved.
    heroJinbi = 4321;
    toSettingsRow();
    key(kc::ENTER);
    EXPECT_EQ(host.callsOf("showSetting").size(), 1u);
    EXPECT_EQ(prefs()->getIntegerForKey("HEROJINBI", -1), 4321);
    loginResult = 2;  // a login result is being applied
    key(kc::ENTER);
    // Still one call, the one from the first OK.
    EXPECT_EQ(host.callsOf("showSetting").size(), 1u);
    // loginResult is a global, and the hub acts on it, so it must not stay set after the test.
    loginResult = 0;
}

TEST_F(Hub, TheTitleButtonShowsOnlyWhenTheTitleScreenExists) {
    bootToHub();
    // The factory is a global that outlives the hub, so the old value is kept to be put back at
    // the end.
    auto saved = mainMenuSceneFactory;
    mainMenuSceneFactory = nullptr;
    // The factory is looked at when the hub is built, so each change to it needs a new hub to
    // show.
    qv::Director::getInstance()->replaceScene(MapScene::scene());
    frames(2);
    for (qv::ui::Widget* w : hub()->settingsRow()) EXPECT_NE(w->getName(), "Button_Back");
    mainMenuSceneFactory = [] {
        qv::Scene* s = qv::Scene::create();
        s->setName("MainMenuScene");
        return s;
    };
    qv::Director::getInstance()->replaceScene(MapScene::scene());
    frames(2);
    ASSERT_EQ(hub()->settingsRow().back()->getName(), "Button_Back");
    // A pop-up opened on entry would take the keys meant for the settings row.
    closePopups();
    toSettingsRow();
    // The title button is the seventh in the row, index 6, when no banner button is there.
    for (int i = 0; i < 6; ++i) key(kc::RIGHT_ARROW);
    EXPECT_EQ(dump()["focus"], "Button_Back");
    key(kc::ENTER);
    key(kc::ENTER, 2);
    EXPECT_EQ(sceneName(), "MainMenuScene");
    mainMenuSceneFactory = saved;
}

// --- exit box -------------------------------------------------------------------------------------

TEST_F(Hub, BackOpensTheExitBoxAndBackOnItKeepsTheHub) {
    bootToHub();
    key(kc::BACK);
    auto j = dump();
    EXPECT_EQ(j["popups"], nlohmann::json::array({"MsgboxLayer"}));
    EXPECT_EQ(j["focus"], "Button_Quit") << "the exit box opens on cancel";
    EXPECT_EQ(msgType, 1);
    // 3 is what the record holds while the box is open and unanswered; 1 means confirmed and 2
    // cancelled.
    EXPECT_EQ(msgResult, 3);
    // The box ignores the keys of its first 0.4 s, so a Back sent at once would not close it.
    pastKeyGuard();
    key(kc::BACK);  // the box takes it as a cancel; the hub removes it on its next frame
    EXPECT_EQ(msgResult, 2) << "the record of the box's last answer";
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(sceneName(), "MapScene");
    EXPECT_EQ(dump()["popups"], nlohmann::json::array());
    // Zero frames: the event is sent but no frame runs, so this Back and the next are handled
    // together.
    key(kc::BACK, 0);
    key(kc::BACK);  // two in one frame: never a second box
    // The pair may leave one box or none, and both are accepted; the lines below open one if there
    // is none.
    EXPECT_LE(boxes().size(), 1u);
    frames(2);
    if (boxes().empty()) key(kc::BACK);
    ASSERT_EQ(boxes().size(), 1u);
    pastKeyGuard();
    key(kc::ENTER);  // "Button_Quit", where the box opened
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(sceneName(), "MapScene");
}

// The answer is confirmed, so the hub must write the progress to the store before the application
// ends.
TEST_F(Hub, AConfirmedExitSavesAndEnds) {
    bootToHub();
    heroJinbi = 999;
    key(kc::BACK);
    pastKeyGuard();
    key(kc::LEFT_ARROW);  // from cancel to confirm
    // No frames here, because the loop below has to see for itself the frame() that returns false.
    key(kc::ENTER, 0);
    bool running = true;
    for (int i = 0; i < 3 && running; ++i) running = frame();
    EXPECT_FALSE(running) << "the application did not end";
    EXPECT_EQ(prefs()->getIntegerForKey("HEROJINBI", -1), 999);
}

// The hub acts on what a pop-up answers as it closes, never on the global that records the last
// answer: "confirmed" written while the exit box shows, and the box hidden without answering,
// end nothing.
TEST_F(Hub, ARecordedAnswerWithoutThePopupsOwnDecidesNothing) {
    bootToHub();
    key(kc::BACK);
    ASSERT_EQ(boxes().size(), 1u);
    msgResult = 1;  // "confirmed", written by no box
    // Hidden is not answered: the box goes out of sight without reporting anything to the hub.
    boxes().front()->setVisible(false);
    bool running = true;
    for (int i = 0; i < 3 && running; ++i) running = frame();
    EXPECT_TRUE(running) << "the hub ended on a record it should never read";
    EXPECT_EQ(sceneName(), "MapScene");
}

// Sends the same two keys twice, first inside the box's guard and then after it. Left would move
// the hub's target tab and Down its focus area, so both staying at 0 shows that the box kept the
// keys each time.
TEST_F(Hub, KeysAtTheExitBoxNeverReachTheHub) {
    bootToHub();
    key(kc::BACK);
    key(kc::LEFT_ARROW);  // in the box's first 0.4 s: ignored, and taken all the same
    key(kc::DOWN_ARROW);
    EXPECT_EQ(dump()["focusArea"], 0);
    EXPECT_EQ(dump()["targetTab"], 0);
    pastKeyGuard();
    key(kc::LEFT_ARROW);
    key(kc::DOWN_ARROW);
    EXPECT_EQ(dump()["focusArea"], 0);
    EXPECT_EQ(dump()["targetTab"], 0);
    EXPECT_EQ(dump()["focus"], "Button_OK") << "the box took the Left";
}

// --- entry ----------------------------------------------------------------------------------------

struct EntryCase {
    const char* name;
    const char* today;
    const char* stored;
    bool fromFight;
    bool firstClear;
    int guide;
    // The single outcome that entryPopups picks from the five values before it.
    MapScene::EntryPopups want;
};

// Needs no booted hub: entryPopups is static and gets all it decides on as arguments.
class HubEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(HubEntry, Opens) {
    const EntryCase& c = GetParam();
    EXPECT_EQ(MapScene::entryPopups(c.today, c.stored, c.fromFight, c.firstClear, c.guide), c.want);
}

using E = MapScene::EntryPopups;
// A first clear goes before everything else. Otherwise the reward is due when today is later than
// the stored date, and the board opens when the entry is not from a fight and no tour runs (stage
// 3). Both due give LoginThenBulletin; a new day after a won fight gives LoginAlone. With the
// clock set back, 20250601 against a stored 20250610, no reward is due, and the board comes as
// usual.
INSTANTIATE_TEST_SUITE_P(
    Popups, HubEntry,
    ::testing::Values(
        EntryCase{"FirstClearFlipsACard", "20250611", "20250610", true, true, 3, E::CardFlip},
        EntryCase{"NewDayRewardThenBoard", "20250611", "20250610", false, false, 3, E::LoginThenBulletin},
        EntryCase{"FreshStoreRewards", "20250611", "19000101", false, false, 3, E::LoginThenBulletin},
        EntryCase{"SameDayBoardOnly", "20250610", "20250610", false, false, 3, E::Bulletin},
        EntryCase{"ClockSetBackGrantsNothing", "20250601", "20250610", false, false, 3, E::Bulletin},
        EntryCase{"AfterAWonFightNoBoard", "20250610", "20250610", true, false, 3, E::None},
        EntryCase{"AfterAWonFightTheRewardComesAlone", "20250611", "20250610", true, false, 3, E::LoginAlone},
        EntryCase{"DuringTheTourNoBoard", "20250610", "20250610", false, false, 1, E::None},
        EntryCase{"DuringTheTourTheRewardComesAlone", "20250611", "20250610", false, false, 0,
                  E::LoginAlone}),
    [](const auto& info) { return std::string(info.param.name); });

// --- stored values out of range -------------------------------------------------------------------

TEST_F(Hub, StoredGuideStageOutsideItsRangeReadsAsNoGuide) {
    // Stages 0 to 3 are read as stored; values on either side, such as -1, 4 or a very large one,
    // become 3, the stage without a tour.
    const std::pair<int, int> cases[] = {{-1, 3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {1 << 30, 3}};
    for (auto [stored, want] : cases) {
        prefs()->setIntegerForKey("UI_GUIDESTAGE", stored);
        EXPECT_EQ(MapScene::storedGuideStage(), want) << stored;
    }
}

// Length and content both count: 2025010 and 202501011 have seven and nine digits, while 2025-1-1
// has eight characters that are not all digits. The default is an early date, so the next entry
// grants the login reward.
TEST_F(Hub, StoredLoginDateThatIsNotEightDigitsReadsAsTheDefault) {
    const std::pair<const char*, const char*> cases[] = {{"20250101", "20250101"},  {"2025010", "19000101"},
                                                         {"202501011", "19000101"}, {"2025-1-1", "19000101"},
                                                         {"", "19000101"},          {"abcdefgh", "19000101"}};
    for (auto [stored, want] : cases) {
        prefs()->setStringForKey("LOGINDATE", stored);
        EXPECT_EQ(MapScene::storedLoginDate(), want) << stored;
    }
}

TEST_F(Hub, AnOutOfRangeStageInTheStoreRunsNoTour) {
    prefs()->setIntegerForKey("UI_GUIDESTAGE", 9);
    bootToHub();
    EXPECT_EQ(dump()["guideStage"], 3);
    EXPECT_FALSE(hub()->isGuideOverlayShowing());
}

// Stage 2 is valid in itself, but this boot follows no first clear, so the tour ends and 3 is
// written back to the store. Otherwise the next start would read the 2 again.
TEST_F(Hub, AnInterruptedTourIsDroppedOnAnEntryThatIsNoFirstClear) {
    prefs()->setIntegerForKey("UI_GUIDESTAGE", 2);
    bootToHub();
    EXPECT_EQ(dump()["guideStage"], 3);
    EXPECT_EQ(prefs()->getIntegerForKey("UI_GUIDESTAGE", -1), 3);
}

// True means the input is ignored. Stage 0 lets the start button through, stage 1 neither of the
// two tags tried, stage 2 tag 6, and stage 3 holds nothing back.
TEST(HubGuide, GatesInputByStage) {
    struct Case {
        int stage, tag;
        bool ignored;
    };
    const Case cases[] = {{0, MapScene::kTagStart, false},
                          {0, 6, true},
                          {0, 104, true},
                          {1, 6, true},
                          {1, MapScene::kTagStart, true},
                          {2, 6, false},
                          {2, 7, true},
                          {2, 101, true},
                          {3, 6, false},
                          {3, 104, false}};
    // currentGuideStage is a global shared with the other tests, so it is put back after the
    // table.
    const int saved = currentGuideStage;
    for (const Case& c : cases) {
        currentGuideStage = c.stage;
        EXPECT_EQ(MapScene::isInUIGuide(c.tag), c.ignored) << "stage " << c.stage << " tag " << c.tag;
    }
    currentGuideStage = saved;
}

TEST_F(Hub, TodayFollowsTheDateGivenToTheRun) {
    todayOverride = "20301231";
    EXPECT_EQ(MapScene::getToday(), "20301231");
    // An empty override means the clock is used. Its date changes from day to day, so just its
    // form can be checked: eight characters, all digits.
    todayOverride.clear();
    const std::string clock = MapScene::getToday();
    EXPECT_EQ(clock.size(), 8u);
    EXPECT_EQ(clock.find_first_not_of("0123456789"), std::string::npos);
}

// --- hand-over from a fight -----------------------------------------------------------------------

TEST_F(Hub, AfterAWonFightTheStageSelectionHasTheFocusAndTheHubKeepsTheFlag) {
    bootToHub();
    ::HubEntry entry;  // the hand-over, not the entry tests' fixture
    entry.fromWonFight = true;
    // The flag travels in the entry given to the router, so the new hub knows of the fight from
    // the moment it is built.
    qv::Director::getInstance()->replaceScene(SceneRouter::hubScene(entry));
    frames(2);
    EXPECT_TRUE(hub()->wasFromFightScene());
    EXPECT_EQ(dump()["focusArea"], 1);
    EXPECT_EQ(dump()["popups"], nlohmann::json::array()) << "no bulletin board takes the OK";
    // What the stage selection focuses after a won fight is its own affair (its tests); the hub
    // names it and takes the focus back at the edge of that screen's graph.
    EXPECT_EQ(dump()["focus"], hub()->getSubLayer(0)->getFocusName());
    // Brings the stage selection to the edge of its graph, so that the Up goes to the hub and the
    // focus returns to the tab row.
    handOver();
    key(kc::UP_ARROW);
    EXPECT_EQ(dump()["focus"], "Button_Fight");
}

// --- the cloud answer -----------------------------------------------------------------------------

TEST(CloudAnswer, NoRecordTakesTheGuestPathOnlyABrokenAnswerFails) {
    // A null, an empty object and an empty array all mean that no record exists, which is a
    // success with empty data. An array with something in it, an answer without data and a text
    // cut short are failures. A record's value is itself JSON inside a string and comes out with
    // its escapes removed.
    struct Case {
        const char* body;
        bool ok;
        const char* data;
    };
    const Case cases[] = {
        {R"({"code":200,"data":null})", true, ""},
        {R"({"code":200,"data":{}})", true, ""},
        {R"({"code":200,"data":[]})", true, ""},
        {R"({"code":200,"data":{"value":"{\"gold\":1}"}})", true, R"({"gold":1})"},
        {R"({"code":200,"data":[1]})", false, ""},
        {R"({"code":200})", false, ""},
        {R"({"code":200,"data":)", false, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that the cases without a record prove that data was emptied, not
        // just left alone.
        std::string data = "unchanged";
        EXPECT_EQ(NetworkHelper::parseQueryAnswer(c.body, data), c.ok) << c.body;
        // What data holds after a failure is left open, so callers can't rely on it.
        if (c.ok) {
            EXPECT_EQ(data, c.data) << c.body;
        }
    }
}

}  // namespace

namespace {

// --- login reload and the tour --------------------------------------------------------------------

TEST_F(Hub, ALoginFinishingOnTheHubReloadsIt) {
    bootToHub();
    // Kept for comparing addresses only: the old hub goes away with its scene and must not be used
    // after the frames below.
    MapScene* before = hub();
    loginResult = 1;
    frames(2);
    EXPECT_EQ(sceneName(), "MapScene");
    EXPECT_NE(hub(), before) << "a fresh hub was built";
    // The hub has to clear the result as it reloads, or the fresh hub would find it and reload
    // again.
    EXPECT_EQ(loginResult, 0);
    EXPECT_EQ(framesLogging("loginResult replace").size(), 1u);
}

// Follows the tour from stage 1, which opens the hero screen, through stage 2, where an overlay
// lets just the fight tab through, to stage 3, its end, which is stored at once.
TEST_F(Hub, TheTourLeadsFromTheHeroScreenBackToTheFightTab) {
    prefs()->setIntegerForKey("UI_GUIDESTAGE", 1);
    prefs()->setIntegerForKey("FANPAI_PENDING", 0);  // the hub follows the first clear of the first task
    bootToHub();
    EXPECT_EQ(dump()["guideStage"], 1) << "a first clear keeps the tour";
    const auto popups = dump()["popups"];
    // Either way leads to the same step: with the card flip open, closing it moves the tour on;
    // without it the step is started directly.
    if (!popups.empty() && popups[0] == "FanPaiLayer")
        key(kc::BACK, 2);  // closing the card flip continues the tour
    else
        hub()->uiGuideEngine();
    frames(kSlide);
    EXPECT_EQ(hub()->getCurrentTab(), 1) << "stage 1 opens the hero screen";
    EXPECT_EQ(hub()->getTabIndex(), 1);

    currentGuideStage = 2;  // what the hero screen's first upgrade stores
    // Nothing tells the hub of the new stage; it notices the changed global while its frames run
    // and then shows the overlay.
    frames(2);
    EXPECT_TRUE(hub()->isGuideOverlayShowing());
    key(kc::BACK);
    EXPECT_TRUE(boxes().empty()) << "Back is ignored while the overlay shows";
    // Input is blocked by tag, so this touch must leave the target on the hero tab, while the
    // touch on tab 0 below both switches and ends the tour.
    touchWidget(hub()->getTab(2));
    EXPECT_EQ(hub()->getTargetTab(), 1) << "only the fight tab is let through";
    touchWidget(hub()->getTab(0));
    EXPECT_EQ(hub()->getTargetTab(), 0);
    EXPECT_FALSE(hub()->isGuideOverlayShowing());
    EXPECT_EQ(prefs()->getIntegerForKey("UI_GUIDESTAGE", -1), 3);
    EXPECT_EQ(dump()["guideStage"], 3);
}

}  // namespace

namespace {

// With no factory there is no scene to go to, so the call must leave the hub running. The touch
// afterwards shows that it was not left locked, as if a change of scene were under way.
TEST_F(Hub, WithoutATitleScreenTheWayThereLeavesTheHubUsable) {
    bootToHub();
    auto saved = mainMenuSceneFactory;
    mainMenuSceneFactory = nullptr;
    MapScene::toMainMenuScene();
    frames(2);
    EXPECT_EQ(sceneName(), "MapScene");
    touchWidget(hub()->getTab(1));
    EXPECT_EQ(hub()->getTargetTab(), 1) << "the hub still answers touches";
    mainMenuSceneFactory = saved;
}

}  // namespace
