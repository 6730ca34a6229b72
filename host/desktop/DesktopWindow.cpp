/*
 * Runs the SDL side of the game loop: events become engine input queued on the director, drawn
 * frames go to the screen, and frames are paced against a performance-counter clock. open() has to
 * succeed first, because it makes the window, the renderer and the start time of that clock.
 * pollEvents() passes what SDL reports to translate(), which queues keys and touches or reacts to
 * window, controller and device changes. setOverlayText() merely stores a toast; drawOverlay()
 * builds its texture when the remembered output size no longer matches, and both present() and
 * saveScreenshot() lay it over the frame.
 */
#include "desktop/DesktopWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "director/Director.h"
#include "event/Event.h"
#include "render/Image.h"

namespace {

// A CJK-capable font for the toasts, which are Chinese.
constexpr const char* kOverlayFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Pairs a physical key position with an engine key code. Scancodes do not depend on the keyboard
// layout, so the same key works whatever letter is printed on it.
struct KeyMapping {
    SDL_Scancode scancode;
    int code;
};

// Searched from the top by keyCodeForScancode(). Several keys may share one engine code, but a
// scancode should appear once, since the first match wins.
constexpr KeyMapping kKeys[] = {
    {SDL_SCANCODE_LEFT, qv::KeyCode::LEFT_ARROW},
    {SDL_SCANCODE_RIGHT, qv::KeyCode::RIGHT_ARROW},
    {SDL_SCANCODE_UP, qv::KeyCode::UP_ARROW},
    {SDL_SCANCODE_DOWN, qv::KeyCode::DOWN_ARROW},
    {SDL_SCANCODE_RETURN, qv::KeyCode::ENTER},
    {SDL_SCANCODE_RETURN2, qv::KeyCode::ENTER},
    {SDL_SCANCODE_KP_ENTER, qv::KeyCode::ENTER},
    {SDL_SCANCODE_ESCAPE, qv::KeyCode::BACK},
    {SDL_SCANCODE_BACKSPACE, qv::KeyCode::BACK},
    {SDL_SCANCODE_AC_BACK, qv::KeyCode::BACK},
    {SDL_SCANCODE_KP_4, qv::KeyCode::DPAD_LEFT},
    {SDL_SCANCODE_KP_6, qv::KeyCode::DPAD_RIGHT},
    {SDL_SCANCODE_KP_8, qv::KeyCode::DPAD_UP},
    {SDL_SCANCODE_KP_2, qv::KeyCode::DPAD_DOWN},
    {SDL_SCANCODE_KP_5, qv::KeyCode::DPAD_CENTER},
    // Android: SDL turns the remote's D-pad centre into SELECT (and its Back into AC_BACK).
    {SDL_SCANCODE_SELECT, qv::KeyCode::DPAD_CENTER},
};

// The same pairing for controller buttons, held as int because the event carries the button as a
// small integer and not as SDL's enum.
struct ButtonMapping {
    int button;
    int code;
};

// A TV remote may arrive as a controller: its D-pad and OK/Back are the game's remote keys.
constexpr ButtonMapping kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, qv::KeyCode::DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, qv::KeyCode::DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, qv::KeyCode::DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, qv::KeyCode::DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_A, qv::KeyCode::DPAD_CENTER},
    {SDL_CONTROLLER_BUTTON_B, qv::KeyCode::BACK},
    {SDL_CONTROLLER_BUTTON_BACK, qv::KeyCode::BACK},
    {SDL_CONTROLLER_BUTTON_START, qv::KeyCode::ENTER},
};

}  // namespace

// The caller owns the returned object, which has no SDL window behind it until open() succeeds.
PlatformWindow* createDesktopWindow() { return new DesktopWindow(); }

int DesktopWindow::keyCodeForScancode(SDL_Scancode sc) {
    for (const KeyMapping& k : kKeys)
        if (k.scancode == sc) return k.code;
    // Zero doubles as "no such key": translate() drops code 0, so unlisted keys never reach the
    // director.
    return 0;
}

int DesktopWindow::keyCodeForButton(int button) {
    for (const ButtonMapping& b : kButtons)
        if (b.button == button) return b.code;
    return 0;
}

// Tears down in reverse order of dependence: what was made from the renderer or the font library
// goes before its owner, and the SDL subsystems go last.
DesktopWindow::~DesktopWindow() {
    // The texture belongs to the renderer's device, so it has to be destroyed while that device
    // still exists.
    if (overlayTexture_) SDL_DestroyTexture(overlayTexture_);
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
    // The director holds a plain pointer to the renderer. It is cleared before the renderer is
    // freed, and only if it is this window's own, so that a renderer set by someone else stays in
    // place.
    if (qv::Director::getInstance()->getRenderer() == renderer_.get())
        qv::Director::getInstance()->setRenderer(nullptr);
    renderer_.reset();
    // Controllers are closed while the game-controller subsystem is still running.
    for (auto& c : controllers_) SDL_GameControllerClose(c.second);
    if (window_) SDL_DestroyWindow(window_);
    // Audio may still be open; leave that subsystem to its owner.
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Walks the comma-separated list and compares whole items without regard to case. For
// "x11,offscreen" the first item is "x11" (0 to 3), the second starts at 4 and runs to the end at
// 13, and matches "offscreen". A null hint means nobody asked.
bool DesktopWindow::videoDriverAsked(const char* hint, const char* driver) {
    if (!hint) return false;
    const std::string list = hint, name = driver;
    size_t from = 0;
    // With `<=`, an empty last item is still looked at; after the last item `from` becomes size +
    // 1, which ends the loop.
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(from, comma - from);
        // The length check makes this a match of the full name: without it "offscreen2" would pass
        // for "offscreen".
        if (item.size() == name.size() && SDL_strncasecmp(item.c_str(), name.c_str(), name.size()) == 0)
            return true;
        from = comma + 1;
    }
    return false;
}

bool DesktopWindow::open(const std::string& title, int width, int height) {
    if (window_) return true;
    openError_.clear();
    // Android: Back reaches the game as AC_BACK instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        openError_ = std::string("cannot start SDL video: ") + SDL_GetError();
        qv::log("window: %s", openError_.c_str());
        return false;
    }
    // Set as soon as the subsystems run, so that the destructor shuts them down even when a later
    // step of open() fails.
    videoStarted_ = true;
    // Without a display SDL falls back to its offscreen driver: the game would run unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcasecmp(driver, "offscreen") == 0 &&
        !videoDriverAsked(SDL_GetHint(SDL_HINT_VIDEODRIVER), "offscreen")) {
        openError_ = "no display (neither DISPLAY nor WAYLAND_DISPLAY reaches one)";
        qv::log("window: SDL chose its offscreen video driver, which shows nothing");
        return false;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        openError_ = std::string("cannot create the window: ") + SDL_GetError();
        qv::log("window: %s", openError_.c_str());
        return false;
    }
    SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window_);
    if (!device) {
        openError_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    renderer_ = std::make_unique<qv::SdlRenderer>(device);
    // Missing text support is not fatal: the window still opens, and rebuildOverlay() makes no
    // texture while ttfStarted_ is false.
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
    } else {
        qv::log("window: no TrueType text (%s); toasts go to the log only", TTF_GetError());
    }
    // Gives the director its frame size before the first event or frame, without waiting for a
    // resize event.
    updateFrameSize(qv::Director::getInstance());
    // The pacing clock starts now, so the time spent opening the window does not count as a late
    // first frame.
    nextFrame_ = SDL_GetPerformanceCounter();
    return true;
}

// Passes on the window's size in window coordinates, the unit in which SDL reports the mouse. A
// size of zero is skipped and the director keeps its last usable one.
void DesktopWindow::updateFrameSize(qv::Director* director) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (director && w > 0 && h > 0) director->setFrameSize((float)w, (float)h);
}

// Empties SDL's queue and returns false once a quit was seen. The loop does not stop at the quit,
// so input queued behind it is still translated.
bool DesktopWindow::pollEvents(qv::Director* director) {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        translate(e, director);
    }
    return running;
}

void DesktopWindow::translate(const SDL_Event& e, qv::Director* director) {
    using Kind = qv::InputEvent::Kind;
    // Mouse touches use touch id 0. The frame size is refreshed first so that the conversion works
    // with the window's present size, even if its resize event is still waiting in the queue.
    auto touch = [&](Kind kind, int x, int y) {
        updateFrameSize(director);
        qv::InputEvent ev;
        ev.kind = kind;
        ev.touchId = 0;
        ev.location = director->convertToGL(qv::Vec2((float)x, (float)y));
        director->queueInput(ev);
    };
    auto key = [&](bool down, int code) {
        if (code == 0) return;
        qv::InputEvent ev;
        ev.kind = down ? Kind::KeyDown : Kind::KeyUp;
        ev.keyCode = code;
        director->queueInput(ev);
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;  // holding a key is one press
            key(e.type == SDL_KEYDOWN, keyCodeForScancode(e.key.keysym.scancode));
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while on removal it is the instance id. The map is
            // therefore keyed by the instance id, which stays the same for as long as the
            // controller is connected.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (controllers_.count(id))
                    SDL_GameControllerClose(c);  // opened twice: keep one reference
                else
                    controllers_[id] = c;
                qv::log("window: controller \"%s\" connected",
                        SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            key(e.type == SDL_CONTROLLERBUTTONDOWN, keyCodeForButton(e.cbutton.button));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(e.tfinger, director);
            return;
        case SDL_MOUSEBUTTONDOWN:
            // A touch screen's fingers arrive as finger events; SDL's mouse copy of them is dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            // mouseDown_ keeps begin and end paired: other buttons are ignored, a second press
            // starts no second touch, and movement counts only between the two.
            if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) return;
            mouseDown_ = true;
            touch(Kind::TouchBegin, e.button.x, e.button.y);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            if (mouseDown_) touch(Kind::TouchMove, e.motion.x, e.motion.y);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
            mouseDown_ = false;
            touch(Kind::TouchEnd, e.button.x, e.button.y);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                updateFrameSize(director);
            // A minimised window is the desktop's "background".
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onBackground) onBackground(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && onBackground) onBackground(false);
            return;
        // A device's activity leaving the screen and coming back.
        case SDL_APP_WILLENTERBACKGROUND:
            if (onBackground) onBackground(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            if (onBackground) onBackground(false);
            return;
        case SDL_RENDER_DEVICE_RESET:
            // The GL context was lost (an Android activity resumed without it): every texture is
            // gone with it. A new device takes the textures up again from their pixel copies.
            recreateRenderer();
            return;
        default:
            return;
    }
}

// Gives each finger a slot in fingers_, and the slot's index is its touch id. If A and B go down
// they get 0 and 1; when A lifts, slot 0 is free and a third finger C takes it while B keeps 1.
void DesktopWindow::finger(const SDL_TouchFingerEvent& f, qv::Director* director) {
    using Kind = qv::InputEvent::Kind;
    // Finger ids are SDL's; the engine's touch ids are small numbers, the lowest free one each.
    int id = -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == f.fingerId) id = (int)i;
    if (f.type == SDL_FINGERDOWN) {
        if (id >= 0) return;  // already down
        for (size_t i = 0; i < fingers_.size() && id < 0; ++i)
            if (fingers_[i] == kNoFinger) id = (int)i;
        // No free slot: the list grows by one. It never shrinks, so the ids of fingers still down
        // do not shift.
        if (id < 0) {
            id = (int)fingers_.size();
            fingers_.push_back(kNoFinger);
        }
        fingers_[id] = f.fingerId;
    } else if (id < 0) {
        return;  // a finger that went down before the window saw it
    }
    updateFrameSize(director);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    qv::InputEvent ev;
    ev.kind = f.type == SDL_FINGERDOWN ? Kind::TouchBegin
              : f.type == SDL_FINGERUP ? Kind::TouchEnd
                                       : Kind::TouchMove;
    ev.touchId = id;
    // SDL gives finger positions as fractions of the window, so they are scaled up first: 0.25
    // across a window 1280 wide is 320.
    ev.location = director->convertToGL(qv::Vec2(f.x * (float)w, f.y * (float)h));
    director->queueInput(ev);
    // The slot is freed only after the end event has taken its id, so the next finger may reuse
    // it.
    if (f.type == SDL_FINGERUP) fingers_[id] = kNoFinger;
}

bool DesktopWindow::recreateRenderer() {
    if (!renderer_ || !window_) return false;
    // The toast's texture belongs to the old device, which takes it along.
    overlayTexture_ = nullptr;
    if (!renderer_->recreateDevice(window_)) {
        qv::log("window: cannot re-create the renderer: %s", SDL_GetError());
        return false;
    }
    // No real output has size 0, so the next drawOverlay() finds a mismatch and builds the toast
    // again on the new device.
    overlayForWidth_ = overlayForHeight_ = 0;
    ++rendererResets_;
    return true;
}

void DesktopWindow::present() {
    if (!renderer_) return;
    drawOverlay();
    renderer_->present();
}

// Keeps a running deadline instead of sleeping a fixed time, so small errors do not add up. With a
// counter of 1,000,000,000 ticks a second the period is 16,666,666 ticks. A frame 5 ms late
// returns at once and keeps its deadline, so the next wait is shorter; one 40 ms late moves the
// deadline to now.
void DesktopWindow::waitForNextFrame() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / 60;
    nextFrame_ += period;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= nextFrame_) {
        // Late (a slow frame, a dragged window): start counting again instead of racing to catch up.
        if (now - nextFrame_ > period) nextFrame_ = now;
        return;
    }
    // Sleep the whole wait: the system's high-resolution timers overshoot by well under a
    // millisecond, and spinning through the last one cost a core's worth of power every frame.
    const Uint64 remaining = nextFrame_ - now;
    std::this_thread::sleep_for(std::chrono::nanoseconds(remaining * 1000000000ull / freq));
}

// Renders, reads and then presents, in that order, because the pixels must be read before the back
// buffer is handed over. The toast is drawn too, so the picture matches the screen.
bool DesktopWindow::saveScreenshot(const std::string& path) {
    if (!renderer_) return false;
    // The back buffer is gone after presenting; draw the unchanged state once more and read it.
    qv::Director::getInstance()->render();
    drawOverlay();
    int w = renderer_->outputWidth(), h = renderer_->outputHeight();
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    if (w <= 0 || h <= 0 ||
        SDL_RenderReadPixels(renderer_->device(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        qv::log("window: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    renderer_->present();
    // The frame is opaque whatever alpha the drawing left behind.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return qv::writePng(path, w, h, rgba.data());
}

// Drops the old texture but does not draw the new one yet; the zeroed sizes leave that to the next
// drawOverlay(). Setting the same text again costs nothing, and an empty text hides the toast.
void DesktopWindow::setOverlayText(const std::string& text) {
    if (text == overlayText_) return;
    overlayText_ = text;
    if (overlayTexture_) SDL_DestroyTexture(overlayTexture_);
    overlayTexture_ = nullptr;
    overlayForWidth_ = overlayForHeight_ = 0;
}

void DesktopWindow::rebuildOverlay() {
    if (overlayTexture_) SDL_DestroyTexture(overlayTexture_);
    overlayTexture_ = nullptr;
    int outW = renderer_->outputWidth(), outH = renderer_->outputHeight();
    // Recorded before anything below can fail, so a failed build is not tried again each frame,
    // but only after the text, the output size or the device changes.
    overlayForWidth_ = outW;
    overlayForHeight_ = outH;
    if (!ttfStarted_ || outW <= 0 || outH <= 0) return;
    // The text grows with the output: 480 high gives 22 pixels, 1080 gives 49 (rounded down), and
    // 200 would give 9 but is raised to 10.
    int pixels = std::max(10, outH * 22 / 480);  // 22 design units tall
    if (!font_) {
        font_ = TTF_OpenFont(kOverlayFont, pixels);
        if (!font_) {
            qv::log("window: cannot open the font %s: %s", kOverlayFont, TTF_GetError());
            // Stops later toasts from trying the missing font again and logging the same line each
            // time.
            ttfStarted_ = false;
            return;
        }
        fontPixels_ = pixels;
    } else if (pixels != fontPixels_) {
        TTF_SetFontSize(font_, pixels);
        fontPixels_ = pixels;
    }
    // Lines wrap at eight tenths of the output's width, for example at 1024 on an output 1280
    // wide, which leaves room for the box around them.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font_, overlayText_.c_str(),
                                                    SDL_Color{255, 255, 255, 255}, (Uint32)(outW * 8 / 10));
    if (!s) return;
    overlayTexture_ = SDL_CreateTextureFromSurface(renderer_->device(), s);
    overlayW_ = s->w;
    overlayH_ = s->h;
    SDL_FreeSurface(s);
}

// Draws the toast in output pixels, centred, with the box's lower edge at 82% of the height. With
// 22-pixel text measuring 100 by 28 on a 640 by 480 output, pad is 13.2, the box 126.4 by 41.2,
// and its top left corner lies at (256.8, 352.4).
void DesktopWindow::drawOverlay() {
    if (overlayText_.empty() || !renderer_) return;
    if (overlayForWidth_ != renderer_->outputWidth() || overlayForHeight_ != renderer_->outputHeight())
        rebuildOverlay();
    if (!overlayTexture_) return;
    SDL_Renderer* r = renderer_->device();
    int outW = renderer_->outputWidth(), outH = renderer_->outputHeight();
    float pad = fontPixels_ * 0.6f;
    float boxW = overlayW_ + 2 * pad, boxH = overlayH_ + pad;
    float x0 = (outW - boxW) / 2, y0 = outH * 0.82f - boxH;
    // Never more than half the box's height, or the upper and lower corner arcs would overlap.
    float radius = std::min(boxH / 2, pad);
    // A rounded box as a triangle fan around its centre.
    std::vector<SDL_FPoint> outline;
    const int steps = 6;
    // Arc centres in the order top right, top left, bottom left, bottom right, matching the angles
    // below, which start at 0 degrees and add 90 for each corner.
    const float cx[4] = {x0 + boxW - radius, x0 + radius, x0 + radius, x0 + boxW - radius};
    const float cy[4] = {y0 + radius, y0 + radius, y0 + boxH - radius, y0 + boxH - radius};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            float a = (corner * 90.0f + 90.0f * i / steps) * 3.14159265f / 180.0f;
            // The sine is subtracted because y grows downwards on the screen. Each corner adds 7
            // points, 28 in all, and the gaps between corners become the straight sides.
            outline.push_back({cx[corner] + radius * std::cos(a), cy[corner] - radius * std::sin(a)});
        }
    SDL_Color fill{20, 20, 28, 200};
    SDL_FPoint centre{x0 + boxW / 2, y0 + boxH / 2};
    std::vector<SDL_Vertex> tri;
    for (size_t i = 0; i < outline.size(); ++i) {
        const SDL_FPoint& a = outline[i];
        // The remainder joins the last point to the first; without it the fan would lack its
        // closing triangle.
        const SDL_FPoint& b = outline[(i + 1) % outline.size()];
        tri.push_back({centre, fill, {0, 0}});
        tri.push_back({a, fill, {0, 0}});
        tri.push_back({b, fill, {0, 0}});
    }
    // Geometry without a texture uses the renderer's own blend mode, and the fill's alpha of 200
    // shows the game through the box only when blending is on.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, tri.data(), (int)tri.size(), nullptr, 0);
    SDL_SetTextureBlendMode(overlayTexture_, SDL_BLENDMODE_BLEND);
    // The box is wider than the text by two pads and taller by one, so offsets of one pad and half
    // a pad centre the text in it.
    SDL_Rect dst{(int)(x0 + pad), (int)(y0 + pad / 2), overlayW_, overlayH_};
    SDL_RenderCopy(r, overlayTexture_, nullptr, &dst);
}
