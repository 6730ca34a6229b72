// The tutorial drawn by the SDL renderer: the dimmer darkens the screen while a control is
// taught, and the taught control stays bright above it. With QUORVEX_GUIDE_SHOTS=DIR the frames
// are written there as PNG for a look by eye. Needs a display.
#include <SDL.h>

#include <cstdlib>

#include "game/guide/GuideFixture.h"
#include "render/Image.h"
#include "render/sdl/SdlRenderer.h"
#include "scene/TextureCache.h"
#include "ui/Widget.h"

namespace {

// Renders the tutorial through an SDL renderer into a hidden window and reads the pixels back, so
// that stages can be compared by mean brightness.
class GuideShot : public GuideFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the tutorial is not drawn";
        // Static, so video is initialised once per process and later tests reuse the result.
        static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
        window = SDL_CreateWindow("guide", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window);
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<qv::SdlRenderer>(device, true);
        GuideFixture::SetUp();
        qv::Director::getInstance()->setRenderer(renderer.get());
    }
    void TearDown() override {
        // A skipped SetUp leaves no window and never reached the base SetUp, so there is nothing
        // to undo. Otherwise the director lets go of the renderer and the texture cache is purged
        // before the renderer is destroyed; the window it draws to goes last.
        if (!window) return;
        GuideFixture::TearDown();
        qv::Director::getInstance()->setRenderer(nullptr);
        qv::TextureCache::purge();
        renderer.reset();
        SDL_DestroyWindow(window);
    }
    // Draws the running scene; the mean brightness (0-255) inside `r` (design coordinates).
    float brightness(const std::string& name, const qv::Rect& r) {
        qv::Director::getInstance()->render();
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        if (!renderer->readPixels(w, h, px)) return -1;
        if (const char* dir = std::getenv("QUORVEX_GUIDE_SHOTS"))
            qv::writePng(std::string(dir) + "/" + name + ".png", w, h, px.data());
        const float sx = w / 800.0f, sy = h / 480.0f;
        double sum = 0;
        int n = 0;
        // Samples every fourth design unit: a 200 by 100 area gives 50 x 25 = 1250 points.
        for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 4)
            for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 4) {
                // Design y grows upwards while pixel rows count from the top, hence the flip: in a
                // frame 480 pixels high, y = 330 lands on row 149.
                const int px_x = (int)(x * sx), px_y = h - 1 - (int)(y * sy);
                if (px_x < 0 || px_x >= w || px_y < 0 || px_y >= h) continue;
                const uint8_t* p = &px[((size_t)px_y * w + px_x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        // With no sample inside the frame there is no mean, so the result is -1, as for a failed
        // read.
        return n ? (float)(sum / n) : -1;
    }
    void toStage(int s) {
        // The condition is tested before each frame, so a stage already entered returns at once
        // with no key sent.
        ASSERT_TRUE(runUntil(
            [&] {
                if (stage() == s && guide()->stageEntered) return true;
                if (frameNo % 8 == 0) answer(Way::Keys);
                return false;
            },
            60 * 120));
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
};

TEST_F(GuideShot, TheDimmerDarkensAllButTheTaughtControl) {
    bootIntoGuide();
    const qv::Rect sky(560, 330, 200, 100);  // clear of every hint and control
    toStage(3);
    frame();
    // The same frame drawn with and without the dimmer: only the veil differs.
    ASSERT_TRUE(guide()->dimmer && guide()->dimmer->isVisible());
    const float dimmed = brightness("stage3", sky);
    qv::ui::Widget* attack = guide()->attackButton;
    const qv::Vec2 a = attack->getWorldPosition();
    const qv::Rect onButton(a.x - 20, a.y - 20, 40, 40);
    const float button = brightness("stage3_button", onButton);
    guide()->dimmer->setVisible(false);
    const float before = brightness("stage3_undimmed", sky);
    const float buttonBefore = brightness("stage3_button_undimmed", onButton);
    guide()->dimmer->setVisible(true);
    EXPECT_LT(dimmed, before * 0.7f) << "the screen is not darkened";
    EXPECT_GT(button, buttonBefore * 0.9f) << "the taught control is under the dimmer";
}

}  // namespace
