// The head-up display drawn by the SDL renderer over a running fight: the head state, the bars,
// the two buttons and the joystick must each put their own picture on the screen. With
// QUORVEX_HUD_SHOTS=DIR the frames are written there as PNG for a look by eye. Needs a display.
#include <SDL.h>

#include <cstdlib>
#include <set>

#include "game/fight/FightFixture.h"
#include "render/Image.h"
#include "render/sdl/SdlRenderer.h"
#include "ui/Helper.h"
#include "ui/LoadingBar.h"
#include "ui/Widget.h"

namespace {

// Tests here draw a running fight into a hidden window, read the pixels back and judge a widget by
// the colours found in its rectangle. SetUp must have made the window and renderer before the
// director can draw. Both colours() and samples() call render() themselves, so a test just
// advances the fight with frames() and then asks for a region.
class FightHudShot : public FightFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the head-up display is not drawn";
        // The static runs SDL's video start once per process; later tests reuse the stored result,
        // including a failure.
        static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
        window = SDL_CreateWindow("hud", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window);
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<qv::SdlRenderer>(device, true);
        FightFixture::SetUp();
        qv::Director::getInstance()->setRenderer(renderer.get());
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too. The window is still null then and
        // the base fixture was never set up, so there is nothing to undo.
        if (!window) return;
        FightFixture::TearDown();
        qv::Director::getInstance()->setRenderer(nullptr);
        // Textures go while the renderer that made them still exists, then the renderer, then the
        // window it draws to.
        qv::TextureCache::purge();
        renderer.reset();
        SDL_DestroyWindow(window);
    }

    // Draws the running scene; returns the number of distinct colours inside `r` (8-pixel grid).
    int colours(const std::string& name, const qv::Rect& r) {
        qv::Director::getInstance()->render();
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        // Zero colours fails the callers' lower bounds, so an unreadable screen cannot pass as a
        // drawn one.
        if (!renderer->readPixels(w, h, px)) return 0;
        if (const char* dir = std::getenv("QUORVEX_HUD_SHOTS"))
            qv::writePng(std::string(dir) + "/" + name + ".png", w, h, px.data());
        std::set<uint32_t> seen;
        const float sx = w / 800.0f, sy = h / 480.0f;
        for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 4)
            for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 4) {
                // Layout y grows upwards, pixel rows downwards: with h = 480 and sy = 1, y = 0
                // reads row 479, and y = 480 gives row -1, which the next line skips.
                const int px_x = (int)(x * sx), px_y = h - 1 - (int)(y * sy);  // y up on screen
                if (px_x < 0 || px_x >= w || px_y < 0 || px_y >= h) continue;
                const uint8_t* p = &px[((size_t)px_y * w + px_x) * 4];
                // The fourth byte is left out, so pixels that differ only there count as one
                // colour.
                seen.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)seen.size();
    }

    // Draws the running scene; the colours at the points of a 4-pixel grid inside `r`.
    std::vector<uint32_t> samples(const qv::Rect& r) {
        qv::Director::getInstance()->render();
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        std::vector<uint32_t> out;
        if (!renderer->readPixels(w, h, px)) return out;
        const float sx = w / 800.0f, sy = h / 480.0f;
        for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 4)
            for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 4) {
                const int px_x = (int)(x * sx), px_y = h - 1 - (int)(y * sy);
                if (px_x < 0 || px_x >= w || px_y < 0 || px_y >= h) continue;
                const uint8_t* p = &px[((size_t)px_y * w + px_x) * 4];
                // Repeats are kept and the order is the grid's, so the same index in two calls on
                // one rectangle means the same screen point.
                out.push_back((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return out;
    }

    // The rectangle a widget covers on screen (the layout's root sits at the origin).
    static qv::Rect around(const qv::ui::Widget* w) {
        const qv::Size s = w->getContentSize();
        const qv::Vec2 p = w->getPosition();
        const qv::Vec2 a = w->getAnchorPoint();
        // The position is that of the anchor: a 100 by 40 widget anchored at its middle and placed
        // at (400, 240) starts at (350, 220). Scale is not counted.
        return qv::Rect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
};

}  // namespace

TEST_F(FightHudShot, EveryPartOfTheHeadUpDisplayIsDrawn) {
    TaskRecord& t = plainTask();
    addWave(t, 1, 2);
    ASSERT_NE(startFight(), nullptr);
    frames(120);
    struct Part {
        const char* name;
        qv::ui::Widget* widget;
    };
    const Part parts[] = {{"head", fight->headStateBg},          {"health", fight->healthBar},
                          {"skill2", fight->hud.skill2Button},   {"gun", fight->hud.gunButton},
                          {"joystick", fight->hud.joystickBase}, {"bottles", fight->bottleImage}};
    for (const Part& p : parts) {
        ASSERT_NE(p.widget, nullptr) << p.name;
        // A flat, empty area counts as one colour, so three asks for a real picture.
        EXPECT_GE(colours(std::string("hud_") + p.name, around(p.widget)), 3) << p.name;
    }
    // With a cool-down running the sweep darkens the button.
    fight->skillCoolHandler(fight->hud.skill2Button);
    frames(30);
    EXPECT_GE(colours("hud_cooling", around(fight->hud.skill2Button)), 3);
}

TEST_F(FightHudShot, AnEnemysLineShowsItsOwnPortraitInTheRidersPlace) {
    plainTask();
    TalkData[0].MAX = 2;
    TalkData[0].TEXT[0] = "骑士说";
    TalkData[0].ROLE[0] = 0;
    TalkData[0].TEXT[1] = "稻草人说";
    TalkData[0].ROLE[1] = 51;
    ASSERT_NE(startFight(), nullptr);
    frames(30);
    qv::ui::Widget* head = qv::ui::Helper::seekWidgetByName(fight->hud.uiWidgetRoot, "Image_TalkHead");
    ASSERT_NE(head, nullptr);
    const float r = head->getContentSize().width * head->getScaleX() / 2;
    const qv::Vec2 c = head->getWorldPosition();
    const qv::Rect place(c.x - r, c.y - r, 2 * r, 2 * r);
    const std::vector<uint32_t> rider = samples(place);
    fight->onTalkPanelTouch(nullptr, qv::ui::TouchEventType::BEGAN);
    fight->onTalkPanelTouch(nullptr, qv::ui::TouchEventType::BEGAN);
    ASSERT_EQ(fight->hud.talkLine, 1);
    frames(2);
    EXPECT_GE(colours("talk_boss", place), 8) << "the boss's figure is drawn in the portrait";
    const std::vector<uint32_t> boss = samples(place);
    ASSERT_EQ(rider.size(), boss.size());
    ASSERT_FALSE(rider.empty());
    size_t differ = 0;
    for (size_t i = 0; i < rider.size(); ++i) differ += rider[i] != boss[i];
    // Integer percentage: 124 changed points of 400 give 31 and pass, 120 give 30 and fail. The
    // check for an empty list above also keeps this from dividing by zero.
    EXPECT_GT(differ * 100 / rider.size(), 30u) << "the portrait still looks like the rider's";
}
