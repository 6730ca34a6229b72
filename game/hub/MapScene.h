// MapScene: the hub between fights. A fixed frame ("publish/BaseScene.json": six tab buttons
// across the top, the settings row along the bottom, two highlights on the selected tab) over one
// sub-layer at a time (stage selection, hero, skills, weapons, motorbikes, store). It opens the
// hub's pop-ups (login reward, bulletin board, card flip, exit box), runs the three-stage guided
// tour, toggles sound, forwards settings and banner to the host and reloads itself after a login.
//
// Keys: the front pop-up, then the shown sub-layer, see each key before the hub. The hub keeps a
// focus area: 0 the tab row (Left/Right switch tabs at once, Down enters the sub-layer), 1 the
// sub-layer (Up to the tab row, Down to the settings row), 2 the settings row (Left/Right along
// it, Up back into the sub-layer, OK presses). Back opens the exit box. The tab row shows a focus
// frame of its own on the focused tab while it has the focus (the selected tab's highlight stays
// on the shown tab either way); the settings row swaps its buttons' images. While a pop-up shows,
// only its focus is marked (the marks behind it hide until it has gone). A touch moves the
// focus, and the focus area with it, to what it touched. After the card flip the stage
// selection's start button has the focus.
#pragma once
#include <string>
#include <vector>

#include "base/Ref.h"
#include "hub/common/HubHost.h"
#include "screenkit/HandOver.h"
#include "screenkit/PanelResults.h"
#include "screenkit/ScreenLayer.h"

namespace qv {
class ClippingNode;
class Sprite;
namespace armature {
class Armature;
}
}  // namespace qv
namespace qv::ui {
class Button;
}
class MsgboxLayer;
class SubLayer;

class MapScene : public ScreenLayer, public HubHost {
public:
    static constexpr int kRootTag = 10004;
    static constexpr int kTabCount = 6;
    static constexpr int kTagFirstTab = 6;  // tabs 0-5 are tags 6-11
    static constexpr int kTagBack = 12;
    static constexpr int kTagBackAlt = 31;
    static constexpr int kTagSetting = 101;
    static constexpr int kTagSign = 102;
    static constexpr int kTagBulletin = 103;
    static constexpr int kTagVoice = 104;
    static constexpr int kTagBanner = 105;
    static constexpr int kTagLanguage = 106;
    static constexpr int kTagStart = 47;  // the stage selection's start button (guide stage 0)

    // Z orders in the hub scene and in the layout root.
    static constexpr int kZSubLayer = 3;
    static constexpr int kZLayout = 5;
    static constexpr int kZCardFlip = 8;
    static constexpr int kZMsgbox = 11;
    static constexpr int kZGuide = 10;
    static constexpr int kZPopup = 680;
    static constexpr int kZTabFocus = 101;  // over the selected tab's highlights (99, 100)

    // The scene that holds the running hub (sub-layers and the card flip are added to it).
    static qv::Scene* parentScene;

    // A new hub scene named "MapScene"; callers replace the running scene with it.
    // The hub, entered as `entry` says (from a won fight, with a card flip due).
    static qv::Scene* scene(const HubEntry& entry = HubEntry());
    static MapScene* create(const HubEntry& entry = HubEntry());
    ~MapScene() override;

    // Today as "%04d%02d%02d" from the local clock, or the --today date when one is set.
    static std::string getToday();
    // The stored date of the last login reward; anything but 8 digits reads as "19000101".
    static std::string storedLoginDate();
    // The stored stage of the guided tour; outside 0-3 reads as 3.
    static int storedGuideStage();

    // Which pop-ups a hub entry opens: the card flip after a first clear; the login reward only
    // on a day later than the stored one (followed by the bulletin board unless the entry follows
    // a won fight or the guided tour runs); else the bulletin board, except after a won fight or
    // during the tour.
    enum class EntryPopups { None, CardFlip, LoginThenBulletin, LoginAlone, Bulletin };
    static EntryPopups entryPopups(const std::string& today, const std::string& storedDate, bool fromFight,
                                   bool firstClear, int guideStage);

    // Replaces the running scene by the title screen (when it exists).
    static void toMainMenuScene();

    // Tabs.
    void changeToSubScene();
    void RunAwayCB(qv::Node* node);
    void switchStoreMap();

    // Guided tour.
    void initUIGuide();
    void uiGuideEngine();
    // Input ignored by the tour's stage (reads only currentGuideStage).
    static bool isInUIGuide(int tag);
    void finishUIGuide1() override;
    bool guideIgnores(int tag) const override { return isInUIGuide(tag); }
    void finishUIGuide2_1();
    void finishUIGuide2_2();

    // Focus (directions: 0 previous, 1 next, 2 enter the sub-layer from below, 3 from above).
    void changeMapWithKeyCode(int keyCode);
    qv::ui::Widget* findNextFocused(int direction);
    void focusToNextView(int direction);
    void focusToMainLayer(int direction);
    void settingfocusViewChange(qv::ui::Widget* widget, bool focused);
    // A touch gave `sub` (the shown sub-layer) a focus: the hub's focus area becomes 1.
    void subLayerTookFocus(SubLayer* sub) override;
    bool showsPopupOn(const qv::Node* scene) const override;

    void onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) override;
    void update(float dt) override;
    // The pop-ups of the hub's entry (run by the first frame of the hub).
    void onEntered();

    // --- state, for the dump and tests ---------------------------------------------------------
    int getCurrentTab() const { return currentTab_; }
    int getTargetTab() const { return targetTab_; }
    int getFocusArea() const { return focusArea_; }
    int getTabIndex() const { return tabIndex_; }
    bool isSliding() const;
    bool isGuideOverlayShowing() const { return guideOverlay_; }
    bool wasFromFightScene() const { return fromFightAtStart_; }
    SubLayer* getSubLayer(int tab) const;
    qv::ui::Button* getTab(int tab) const { return tab >= 0 && tab < kTabCount ? tabs_[tab] : nullptr; }
    // The settings-row buttons a key can reach now, left to right.
    std::vector<qv::ui::Widget*> settingsRow() const;
    // The tab row's focus frame (shown on the focused tab while the row has the focus).
    qv::Node* getTabFocusMark() const { return getFocusMark(); }
    qv::armature::Armature* getFrontHighlight() const { return front_; }
    qv::armature::Armature* getBackHighlight() const { return back_; }
    // The visible pop-ups, front first, by class name.
    std::vector<std::string> visiblePopups() const;
    // What the next OK acts on: the front pop-up's focus, else that of the focus area.
    std::string getFocusName() const override;

    std::string getDescription() const override { return "MapScene"; }
    // The hub is a screen, not a panel: its keys are not guarded.
    bool guardsKeys() const override { return false; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    void onKeyPressed(int keyCode) override;
    // The frame only on a tab; the settings row shows its focus by its images.
    void showFocusMark(qv::ui::Widget* widget) override;
    // A touch on a tab gives the tab row the focus, one on the settings row that row.
    void takeTouchFocus(qv::ui::Widget* touched) override;

private:
    bool init(const HubEntry& entry);
    void selectTab(int tab);
    int tabOf(const qv::ui::Widget* widget) const;
    // The focus leaves the area it is in (the row's image, the sub-layer's focus).
    void leaveFocusArea();
    void placeHighlights(qv::ui::Widget* on, const char* frontMovement);
    void setHighlightsVisible(bool visible);
    void openLoginBox();
    void openBulletin();
    void openExitBox();
    // What each pop-up's answer does once it has closed.
    void loginBoxClosed();
    void bulletinClosed(int storeAsked);
    void cardFlipClosed();
    void exitBoxClosed(int answer);
    void checkPopups();
    void coverFocusMarks();
    void endApplication();
    qv::ui::Widget* subLayerWidget(int tab, const char* name) const;
    const char* voiceIcon(bool focused) const;
    void addGuideNode(qv::Node* node);
    void removeGuideNode(qv::RefPtr<qv::Node>& node);
    void saveGuideStage(int stage);

    qv::Size visible_;
    qv::ui::Button* tabs_[kTabCount] = {};
    qv::ui::Button* setting_ = nullptr;
    qv::ui::Button* sign_ = nullptr;
    qv::ui::Button* bulletin_ = nullptr;
    qv::ui::Button* voice_ = nullptr;
    qv::ui::Button* language_ = nullptr;  // beside the sound switch (screenkit/LanguageSwitch.h)
    qv::ui::Button* banner_ = nullptr;
    qv::ui::Button* backButton_ = nullptr;

    int currentTab_ = 0;
    int targetTab_ = 0;
    bool slidingOut_ = false;
    qv::RefPtr<SubLayer> subLayers_[kTabCount];
    qv::RefPtr<MsgboxLayer> msgbox_;
    qv::RefPtr<qv::Layer> cardFlip_;
    qv::RefPtr<qv::Layer> loginBox_;
    qv::RefPtr<qv::Layer> board_;

    int focusArea_ = 0;
    int tabIndex_ = 0;

    qv::armature::Armature* front_ = nullptr;
    qv::armature::Armature* back_ = nullptr;

    // Guided tour.
    qv::RefPtr<qv::Node> guideDim_;      // the dim sprite (stage 0 inside the clipping node)
    qv::RefPtr<qv::Node> guideClip_;     // stage 0: the clipping node
    qv::RefPtr<qv::Node> guidePointer_;  // the "beginner" pointer
    qv::RefPtr<qv::Node> guideBand_;     // stage 1: the band over the tab row
    bool guideOverlay_ = false;

    bool bulletinAfterLogin_ = false;
    bool fromFightAtStart_ = false;  // entered from a won fight
    bool cardFlipDue_ = false;       // a card flip is to open (from the entry or still pending)
    PanelResults panelResults_;      // what the pop-ups answered, acted on in the frame step
    bool entered_ = false;
    bool leaving_ = false;         // one scene change per frame
    bool focusOnArrival_ = false;  // the tab sliding in takes the focus (the tour's hero screen)
    bool marksCovered_ = false;    // a pop-up shows: the focus marks behind it are hidden
    std::string lastLoginDate_;
};
