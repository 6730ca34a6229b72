// ScreenLayer: the base of every menu screen and pop-up. It owns the four things each screen
// would otherwise copy:
//
//  1. the layout: loadLayout("X.json", tag) reads "publish/X.json", adds its node (to this layer
//     or to a parent the screen names) and takes the root widget of the child with `tag`;
//  2. widget look-up by name: findWidget / findButton return null for a missing widget and log it
//     once per screen with the file and the name, so callers check and a broken layout never
//     crashes the game;
//  3. touches: bindButton wires a widget to onButtonTouch, which plays the button sound on touch
//     begin and calls onButtonClicked(widget, tag) on touch end;
//  4. keys and focus: one key listener tied to this layer. A released key goes to
//     onKeyReleased(keyCode); returning true consumes it (the event stops), false lets it reach
//     the screens behind. While this layer (or an ancestor) or its root panel is hidden, keys are
//     neither looked at nor consumed. The focused widget and its mark belong here too:
//     requestFocusView(widget) moves the mark, pressFocused() is what OK does (the focused
//     widget's touch end, exactly as a touch; no button sound). A touch end on a bound widget
//     first moves the focus there (focusForTouch says where), so the remote carries on from
//     what the finger chose;
//  5. the key guard of panels and pop-ups (every screen but the hub, its tab screens and the
//     title): a panel answers only a key pressed while it shows, and none pressed in its first
//     0.4 s (kKeyGuardSeconds). A key already down when it opened, or pressed too early, does
//     nothing when released (the panel still takes it, so nothing behind acts on it either);
//     the player presses it again. So the OK that ends a fight cannot also close the victory
//     panel, and an OK meant for the panel before cannot turn a card unseen.
//
// A screen derives, calls loadLayout and bindButton in its init, sets its focus mark, and
// overrides onButtonClicked and onKeyReleased.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/Types.h"
#include "base/Ref.h"
#include "scene/Scene.h"
#include "ui/UITypes.h"

namespace qv {
class Event;
}
namespace qv::ui {
class Button;
class Widget;
}  // namespace qv::ui

class ScreenLayer : public qv::Layer {
public:
    ~ScreenLayer() override;

    // --- focus ----------------------------------------------------------------------------------
    // The focused widget becomes `widget` (null: none) and the mark moves onto it (hidden for none).
    virtual void requestFocusView(qv::ui::Widget* widget);
    qv::ui::Widget* getFocused() const { return focused_; }
    // Name of the widget the next OK acts on, "" when none (the state dump reads it).
    virtual std::string getFocusName() const;
    // The node that marks the focus (null when the screen uses another kind of mark).
    qv::Node* getFocusMark() const { return focusMark_; }

    // --- state ----------------------------------------------------------------------------------
    // The panel whose visibility says whether the screen is shown (the layout's root widget
    // unless the screen names another).
    virtual qv::ui::Widget* getRootPanel() const { return rootPanel_; }
    // This layer, its ancestors and its root panel are all visible.
    bool isShown() const;
    const std::string& getLayoutFile() const { return layoutFile_; }
    qv::ui::Widget* getRootWidget() const { return rootWidget_; }

    // Touch handler of every bound widget; OK on the focused widget calls it with ENDED. A screen
    // that is not shown answers nothing.
    virtual void onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type);

    // --- the key guard --------------------------------------------------------------------
    static constexpr float kKeyGuardSeconds = 0.4f;
    // Whether this screen is a panel or pop-up whose keys are guarded (true unless overridden).
    virtual bool guardsKeys() const { return true; }
    // A pop-up over the hub (message box, reward boxes, bulletin board, prompt): the hub's focus
    // and keys go to the front one while it shows, and the state dump lists it.
    virtual bool isPopup() const { return false; }
    // A guarded screen has shown for kKeyGuardSeconds (an unguarded one: whenever shown).
    bool keysReady() const;

protected:
    ScreenLayer() = default;

    // Loads "publish/<file>" and adds its node to `parent` (this layer when null) at `z`. Returns
    // the root widget of the child with `rootTag` (also the default root panel), or null.
    qv::ui::Widget* loadLayout(const std::string& file, int rootTag, qv::Node* parent = nullptr, int z = 0);
    // Widgets of the loaded layout by name; null (logged once) when missing.
    qv::ui::Widget* findWidget(const std::string& name);
    qv::ui::Button* findButton(const std::string& name);
    // findWidget plus the touch handler; returns the widget (null when missing).
    qv::ui::Widget* bindButton(const std::string& name);
    void bindWidget(qv::ui::Widget* widget);
    void setRootPanel(qv::ui::Widget* panel) { rootPanel_ = panel; }
    // A pop-up's opening: its sheet (once), its layout, and its "Panel_Root" as the root panel,
    // shown and dropping into place from 48 px above. Returns the panel (null when missing).
    qv::ui::Widget* openPopup(const std::string& sheet, const std::string& file, int rootTag);
    // The pop-up's way out: the panel swells a little, shrinks to nothing, then `done` runs (at
    // once when there is no panel).
    void closePopup(qv::ui::Widget* panel, std::function<void()> done);

    // What a touch end on a bound widget does (also OK on the focused one).
    virtual void onButtonClicked(qv::ui::Widget* widget, int tag) {
        (void)widget;
        (void)tag;
    }
    // Whether touch begin plays the button sound (true for every screen that says nothing).
    virtual bool playsButtonSound() const { return true; }

    // Registers the key listener; call once from init.
    void listenForKeys();
    // A released key while shown; true consumes it.
    virtual bool onKeyReleased(int keyCode) {
        (void)keyCode;
        return false;
    }
    // A pressed key while shown; consumed only by a screen that takes every key (consumesKeyPresses).
    virtual void onKeyPressed(int keyCode) { (void)keyCode; }
    // Modal screens over the fight return true, so a pressed direction never steers the rider.
    virtual bool consumesKeyPresses() const { return false; }
    // Routing of a released key before onKeyReleased; sub-layers use it for their pass-through.
    virtual bool dispatchKeyReleased(int keyCode) { return onKeyReleased(keyCode); }

    // OK: the focused widget's touch end. True when something was focused (the key is used even
    // when the widget's touch is off, which does nothing).
    bool pressFocused();

    // A touch end on bound widget `touched` (a real touch, not OK): the focus moves to what
    // focusForTouch answers, before the touch acts. Screens that keep more than one focus (the
    // hub) override it.
    virtual void takeTouchFocus(qv::ui::Widget* touched);
    // Where the remote focus goes when `touched` is touched: the widget itself by default; the
    // widget of the key graph that stands for it (the title for its arrows); null to leave the
    // focus where it is (a button no key reaches).
    virtual qv::ui::Widget* focusForTouch(qv::ui::Widget* touched) const { return touched; }

    // The common focus mark: a frame node moved over the focused widget, one above its local
    // order, and, when `resize` is set, sized to the widget's content size plus `margin`.
    void setFocusMark(qv::Node* mark, const qv::Size& margin, bool resize = true);
    // Shows the mark on `widget` (hidden for null). Screens with another kind of mark override it.
    virtual void showFocusMark(qv::ui::Widget* widget);
    // The margin of the mark for `widget` (the screen's fixed margin unless overridden).
    virtual qv::Size focusMargin(qv::ui::Widget* widget) const;

private:
    void onKey(int keyCode, qv::Event* event, bool released);
    // The guard's per-frame look: when the screen started to show (-1 while hidden).
    void watchShown();

    std::string layoutFile_;
    qv::Node* layoutNode_ = nullptr;
    qv::ui::Widget* rootWidget_ = nullptr;
    qv::ui::Widget* rootPanel_ = nullptr;
    qv::ui::Widget* focused_ = nullptr;
    qv::Node* focusMark_ = nullptr;
    qv::Size markMargin_{15, 15};
    bool markResize_ = true;
    bool listening_ = false;
    bool touching_ = false;      // a real touch is being handled (not OK's stand-in touch end)
    long long shownSince_ = -1;  // the frame from which the screen shows, -1 while hidden
    std::vector<int> keysDown_;  // keys pressed while shown and past the guard, not yet released
    std::set<std::string> reportedMissing_;
};
