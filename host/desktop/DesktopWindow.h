// DesktopWindow: the SDL2 window of the SDL host, on the desktop and on Android alike. It draws
// with SdlRenderer, turns keyboard, game-controller, mouse and finger input into engine events,
// passes the window's or the activity's trips to the background on, re-creates the renderer when
// the GL context is lost, paces frames to 60 Hz, writes screenshots and draws the desktop's toast
// text over the game.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "common/PlatformWindow.h"
#include "render/sdl/SdlRenderer.h"

class DesktopWindow : public PlatformWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow() override;

    bool open(const std::string& title, int width, int height) override;
    std::string openError() const override { return openError_; }
    qv::Renderer* renderer() override { return renderer_.get(); }
    bool pollEvents(qv::Director* director) override;
    void present() override;
    void waitForNextFrame() override;
    bool saveScreenshot(const std::string& path) override;
    void setOverlayText(const std::string& text) override;

    // The engine key code of a keyboard key, or 0 for keys the game does not use.
    static int keyCodeForScancode(SDL_Scancode sc);
    // The engine key code of a game-controller button, or 0.
    static int keyCodeForButton(int button);
    // Re-creates the renderer's device on the same window, keeping every texture (what a lost
    // GL context asks for). False, with a log line, when no new device starts.
    bool recreateRenderer();
    int rendererResets() const { return rendererResets_; }

    // True when SDL_VIDEODRIVER (a name or a comma-separated list) names `driver`.
    static bool videoDriverAsked(const char* hint, const char* driver);

private:
    void translate(const SDL_Event& e, qv::Director* director);
    void finger(const SDL_TouchFingerEvent& f, qv::Director* director);
    void updateFrameSize(qv::Director* director);
    void drawOverlay();
    void rebuildOverlay();

    std::string openError_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer_;
    bool videoStarted_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool mouseDown_ = false;
    // SDL finger id by engine touch id (kNoFinger: free).
    static constexpr SDL_FingerID kNoFinger = -1;
    std::vector<SDL_FingerID> fingers_;
    int rendererResets_ = 0;

    Uint64 nextFrame_ = 0;  // performance-counter time of the next frame boundary

    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    int fontPixels_ = 0;
    std::string overlayText_;
    SDL_Texture* overlayTexture_ = nullptr;
    int overlayW_ = 0, overlayH_ = 0;
    int overlayForWidth_ = 0, overlayForHeight_ = 0;  // output size the texture was made for
};
