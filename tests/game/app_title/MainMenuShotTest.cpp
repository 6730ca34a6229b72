// The title screen drawn by the SDL renderer: backdrop, title, start button and sound switch put
// their pictures on the screen once the title has dropped in, and the focus frame marks the focused
// one. With QUORVEX_TITLE_SHOTS=DIR the frames are written there as PNG for a look by eye. Needs a
// display.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/HostCallbacks.h"
#include "title/MainMenuScene.h"
#include "director/Director.h"
#include "event/Event.h"
#include "game/app/BootFixture.h"
#include "render/Image.h"
#include "render/sdl/SdlRenderer.h"
#include "scene/TextureCache.h"
#include "storage/UserDefault.h"
#include "ui/Widget.h"

namespace {

class MainMenuShot : public BootFixture {
protected:
    void SetUp() override {
        // The skip leaves SetUp before a window exists, and TearDown goes by that null pointer.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the title screen is not drawn";
        // Being static, the video subsystem is started once per process and the result is kept for
        // later tests.
        static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
        window = SDL_CreateWindow("title", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window);
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<qv::SdlRenderer>(device, true);
        BootFixture::SetUp();
        qv::Director::getInstance()->setRenderer(renderer.get());
    }
    void TearDown() override {
        // Without a window the base set-up was never reached, so its tear-down is left out too.
        if (!window) return;
        BootFixture::TearDown();
        // The director holds a raw pointer, so it lets go before the renderer is destroyed. Cached
        // textures go while the renderer still exists, and the window goes last.
        qv::Director::getInstance()->setRenderer(nullptr);
        qv::TextureCache::purge();
        renderer.reset();
        SDL_DestroyWindow(window);
    }
    // Distinct colours inside `r` (design coordinates, 4-pixel grid) of the frame just drawn.
    int colours(const std::vector<uint8_t>& px, int w, int h, const qv::Rect& r) {
        std::set<uint32_t> seen;
        // Scales the 800 x 480 design space to the real frame size; at 800 x 480 both factors are
        // 1.
        const float sx = w / 800.0f, sy = h / 480.0f;
        for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 4)
            for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 4) {
                // Design y grows upward while pixel rows run downward: in a 480-row frame, y = 200
                // reads row 479 - 200 = 279.
                const int px_x = (int)(x * sx), px_y = h - 1 - (int)(y * sy);
                // Samples beyond the frame are skipped, so a rectangle may hang over an edge.
                if (px_x < 0 || px_x >= w || px_y < 0 || px_y >= h) continue;
                const uint8_t* p = &px[((size_t)px_y * w + px_x) * 4];
                // Packs the first three bytes into one number; the fourth is ignored, so pixels
                // differing only there count as one.
                seen.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)seen.size();
    }

    // The title screen once its title has landed and the start button has blinked back in.
    MainMenuScene* openTitle() {
        qv::UserDefault::getInstance()->setIntegerForKey("GUIDE_OR_NOT", 0);
        boot();
        for (int i = 0; i < 10; ++i) frame();
        loginSuccess(0, "");
        for (int i = 0; i < 3; ++i) frame();
        qv::Director::getInstance()->replaceScene(MainMenuScene::scene());
        MainMenuScene* menu = nullptr;
        for (int i = 0; i < 300; ++i) {
            frame();
            if (qv::Scene* s = qv::Director::getInstance()->getRunningScene())
                for (qv::Node* c : s->getChildren())
                    if (auto* m = dynamic_cast<MainMenuScene*>(c)) menu = m;
            if (menu && menu->titleDone) break;
        }
        if (!menu || !menu->titleDone) return nullptr;
        for (int i = 0; i < 60; ++i) frame();
        return menu;
    }
    // Draws the frame and reads it back (written to QUORVEX_TITLE_SHOTS/<name> when set).
    void shoot(const char* name, int& w, int& h, std::vector<uint8_t>& px) {
        qv::Director::getInstance()->render();
        ASSERT_TRUE(renderer->readPixels(w, h, px));
        if (const char* dir = std::getenv("QUORVEX_TITLE_SHOTS"))
            qv::writePng(std::string(dir) + "/" + name, w, h, px.data());
    }
    // The colour of the design point (x, y) of the frame just drawn.
    static uint32_t at(const std::vector<uint8_t>& px, int w, int h, float x, float y) {
        const int px_x = (int)(x * w / 800.0f), px_y = h - 1 - (int)(y * h / 480.0f);
        const uint8_t* p = &px[((size_t)px_y * w + px_x) * 4];
        return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
    }
    // A yellow of the focus frame (red and green high, blue well below them).
    static bool yellowish(uint32_t c) {
        const int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        return r > 180 && g > 150 && b < std::min(r, g) - 60;
    }
    // Yellow pixels along the left and right edges just outside `w` (where the frame is drawn).
    int frameEdge(const std::vector<uint8_t>& px, int pw, int ph, qv::ui::Widget* w) {
        const qv::Vec2 c = w->getWorldPosition();
        const qv::Size s = w->getContentSize();
        int hits = 0;
        for (float y = c.y - s.height / 4; y <= c.y + s.height / 4; y += 2)
            for (float dx = 0; dx <= 14; dx += 1) {
                hits += yellowish(at(px, pw, ph, c.x - s.width / 2 - dx, y));
                hits += yellowish(at(px, pw, ph, c.x + s.width / 2 + dx, y));
            }
        return hits;
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
};

TEST_F(MainMenuShot, TitleStartButtonAndSoundSwitchAreDrawn) {
    MainMenuScene* menu = openTitle();
    ASSERT_NE(menu, nullptr);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    shoot("title.png", w, h, px);
    const qv::Vec2 start = menu->startButton->getWorldPosition(),
                   sound = menu->soundButton->getWorldPosition();
    EXPECT_GT(colours(px, w, h, qv::Rect(300, 200, 200, 80)), 4) << "no title";
    EXPECT_GT(colours(px, w, h, qv::Rect(start.x - 60, start.y - 20, 120, 40)), 4) << "no start button";
    EXPECT_GT(colours(px, w, h, qv::Rect(sound.x - 24, sound.y - 24, 48, 48)), 4) << "no sound switch";
}

// The focus frame is drawn around the focused one, the start button first, then the switch.
TEST_F(MainMenuShot, TheFocusFrameIsDrawnAroundTheFocusedButton) {
    MainMenuScene* menu = openTitle();
    ASSERT_NE(menu, nullptr);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    shoot("title-focus-start.png", w, h, px);
    const int startLit = frameEdge(px, w, h, menu->startButton),
              soundDark = frameEdge(px, w, h, menu->soundButton);
    press(qv::KeyCode::RIGHT_ARROW);
    frame();
    ASSERT_EQ(menu->getFocusName(), "Button_Sound");
    shoot("title-focus-sound.png", w, h, px);
    const int startDark = frameEdge(px, w, h, menu->startButton),
              soundLit = frameEdge(px, w, h, menu->soundButton);
    EXPECT_GT(startLit, 20) << "no frame around the focused start button";
    EXPECT_GT(soundLit, 20) << "no frame around the focused sound switch";
    EXPECT_LT(startDark * 4, startLit) << "the frame stayed on the start button";
    EXPECT_LT(soundDark * 4, soundLit) << "a frame around the sound switch before it had the focus";
}

}  // namespace
