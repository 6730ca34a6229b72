// SubLayer: a screen shown under the hub's tab row (stage selection, the upgrade screens, the
// store). The hub creates one per tab, watches its root panel and removes the sub-layer once
// that panel is hidden.
//
// The hub's side of the contract:
//  - slide-out: the hub calls hideAni(true) and hidePreview(), moves the root panel off to the
//    left and hides it;
//  - slide-in: a new sub-layer calls slideIn() at the end of its init; the panel comes in from
//    the right and onSlideInDone() (default hideAni(false)) runs when it arrives;
//  - focus: setFirstFocusView() when the focus comes down from the tab row, setLastFocusView()
//    when it comes up from the settings row;
//  - keys: a sub-layer sees each key before the hub. Back, and every key while nothing here is
//    focused, go on to the hub untouched. At the edge of its focus graph a sub-layer calls
//    handOver(), which clears its focus and lets the key through, so the hub moves its own focus.
//    A touch that gives the sub-layer a focus tells the hub (MapScene::subLayerTookFocus), so the
//    hub's focus area follows the finger.
#pragma once
#include "screenkit/ScreenLayer.h"

class SubLayer : public ScreenLayer {
public:
    // The animated highlights of the screen: stopped and hidden (true) or playing (false).
    virtual void hideAni(bool stop) { (void)stop; }
    // Focus where the hub enters from the tab row / from the settings row.
    virtual void setFirstFocusView() {}
    virtual void setLastFocusView() {}
    // Hides at once what must not slide with the panel (the hero preview of some screens).
    virtual void hidePreview() {}
    // True while the screen's own guide overlay has been shown (the hub then ignores Back).
    virtual bool hasShownGuideOverlay() const { return false; }

    // True while the panel is moving in.
    bool isSliding() const { return sliding_; }
    // A tab's screen is not a panel: its keys are not guarded.
    bool guardsKeys() const override { return false; }

protected:
    SubLayer() = default;

    // The panel starts at 1.1 x the visible width and moves to (0, 0) in 0.2 s.
    void slideIn();
    virtual void onSlideInDone() { hideAni(false); }
    // At an edge of the graph: no focus here, the key goes on to the hub.
    bool handOver();

    bool dispatchKeyReleased(int keyCode) override;
    void takeTouchFocus(qv::ui::Widget* touched) override;

private:
    bool sliding_ = false;
};
