// Widget: the base of the UI widgets (panel, button, image view, text, bitmap-font text, loading
// bar). On top of a Node it adds a touch switch, an enabled and a bright flag, a highlighted
// (pressed) state, and touch events delivered as began / moved / ended / canceled to one callback.
//
// Touch: a widget whose touch is on registers a one-by-one, swallowing touch listener while it is
// in the running scene. A touch begins on it only when the point lies inside its content
// rectangle (in world space, inside every clipping ancestor too) and the widget and all its
// ancestors are visible and every ancestor widget is enabled. Front widgets (drawn later) are
// asked first, so a child button gets the touch before the panel it sits on.
//
// Size: image and text widgets take their content size from what they show, unless
// ignoreContentAdaptWithSize(false) (or nine-slice) makes the size given with setContentSize count.
#pragma once
#include <functional>
#include <string>

#include "base/Ref.h"
#include "scene/Node.h"
#include "ui/UITypes.h"

namespace qv {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace qv

namespace qv::ui {

class Widget : public Node {
public:
    using TouchEventType = ui::TouchEventType;
    using TextureResType = ui::TextureResType;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    Widget();
    ~Widget() override;

    // --- touch -------------------------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // One callback per widget; a new one replaces the old. The sender is this widget.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    // True when a touch at this world point would land on the widget (flags not considered).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Visible with all ancestors, and this and every ancestor widget enabled.
    bool isInteractive() const;

    // --- state -------------------------------------------------------------------------------
    // A disabled widget takes no touches (a button then shows its disabled image).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: shown in its disabled look while still taking touches if enabled.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed look; set while a touch is held on the widget.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // --- geometry ----------------------------------------------------------------------------
    // World (design-space) position of the widget's anchor point.
    Vec2 getWorldPosition() const;
    void setContentSize(const Size& size) override;
    // true: the content size follows the image or text; false: the size set counts.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    // The size last given with setContentSize.
    const Size& getCustomSize() const { return customSize_; }

    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

    // Type name for diagnostics and the state dump ("Widget", "Button", ...).
    std::string getDescription() const override { return "Widget"; }

    void onEnter() override;
    void onExit() override;

protected:
    // The size shown when the content adapts (image or text size); plain widgets have none.
    virtual Size getNaturalSize() const { return customSize_; }
    // Recomputes the content size from the natural or the custom size.
    void refreshContentSize();
    // Called after the content size changed.
    virtual void onSizeChanged() {}
    // Derived widgets refresh their look when enabled / bright / highlighted change.
    virtual void onStateChanged() {}
    // True for panels that clip their children: touches outside them miss the children too.
    virtual bool clipsChildren() const { return false; }

    bool ignoreSize_ = false;
    Size customSize_;

private:
    void registerTouchListener();
    void unregisterTouchListener();
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch, bool cancelled);
    void fire(TouchEventType type);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    TouchCallback touchCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace qv::ui
