// The title screen drawn by the SDL renderer: backdrop, title, start button and sound switch put
// their pictures on the screen once the title has dropped in. With QUORVEX_TITLE_SHOTS=DIR the
// frame is written there as PNG for a look by eye. Needs a display.
#include <SDL.h>

#include <cstdlib>
#include <set>

#include "app/HostCallbacks.h"
#include "app/MainMenuScene.h"
#include "director/Director.h"
#include "game/app/BootFixture.h"
#include "render/Image.h"
#include "render/sdl/SdlRenderer.h"
#include "scene/TextureCache.h"
#include "storage/UserDefault.h"
#include "ui/Widget.h"

namespace {

// Puts a hidden SDL window and a real renderer under the boot fixture, so frames are really drawn
// and can be read back.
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

    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
};

TEST_F(MainMenuShot, TitleStartButtonAndSoundSwitchAreDrawn) {
    qv::UserDefault::getInstance()->setIntegerForKey("GUIDE_OR_NOT", 0);
    boot();
    for (int i = 0; i < 10; ++i) frame();
    loginSuccess(0, "");
    for (int i = 0; i < 3; ++i) frame();
    qv::Director::getInstance()->replaceScene(MainMenuScene::scene());
    MainMenuScene* menu = nullptr;
    // Gives the title at most 300 frames to drop in; a menu that never appears or never finishes
    // fails the assertions below.
    for (int i = 0; i < 300; ++i) {
        frame();
        if (qv::Scene* s = qv::Director::getInstance()->getRunningScene())
            for (qv::Node* c : s->getChildren())
                if (auto* m = dynamic_cast<MainMenuScene*>(c)) menu = m;
        if (menu && menu->titleDone) break;
    }
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->titleDone);
    for (int i = 0; i < 60; ++i) frame();  // the start button blinks back in
    qv::Director::getInstance()->render();
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer->readPixels(w, h, px));
    // Written before the colour checks, so a failed check still leaves a picture to look at.
    if (const char* dir = std::getenv("QUORVEX_TITLE_SHOTS"))
        qv::writePng(std::string(dir) + "/title.png", w, h, px.data());
    const qv::Vec2 start = menu->startButton->getWorldPosition(),
                   sound = menu->soundButton->getWorldPosition();
    // The 4-pixel grid takes 50 x 20 = 1000 samples here; an area of one flat colour would count
    // as 1.
    EXPECT_GT(colours(px, w, h, qv::Rect(300, 200, 200, 80)), 4) << "no title";
    EXPECT_GT(colours(px, w, h, qv::Rect(start.x - 60, start.y - 20, 120, 40)), 4) << "no start button";
    EXPECT_GT(colours(px, w, h, qv::Rect(sound.x - 24, sound.y - 24, 48, 48)), 4) << "no sound switch";
}

}  // namespace
