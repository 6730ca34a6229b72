// What the host loop needs from a windowed platform: a renderer to draw with, input translated
// into engine events, presentation, pacing and a screenshot of the last frame.
#pragma once
#include <functional>
#include <string>

namespace qv {
class Director;
class Renderer;
}  // namespace qv

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    // Opens the window (title, size in pixels); false with a log line when it cannot.
    virtual bool open(const std::string& title, int width, int height) = 0;
    // Why the last open() failed, for the player ("" when it did not say).
    virtual std::string openError() const { return ""; }
    virtual qv::Renderer* renderer() = 0;
    // Translates pending device events into Director::queueInput calls. Returns false when the
    // user closed the window.
    virtual bool pollEvents(qv::Director* director) = 0;
    // Shows the frame the renderer finished.
    virtual void present() = 0;
    // Sleeps until the next 1/60 s frame boundary.
    virtual void waitForNextFrame() = 0;
    // Writes the last presented frame as PNG (window size); false when it cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // Toasts and other host overlays are drawn by the host on top of the game.
    virtual void setOverlayText(const std::string& text) = 0;

    // Called with true when the window goes to the background (minimised), false when it is back.
    std::function<void(bool background)> onBackground;
};

// The desktop implementation (SDL2); defined in host/desktop.
PlatformWindow* createDesktopWindow();
