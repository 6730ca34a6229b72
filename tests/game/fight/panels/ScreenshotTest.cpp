// The panels drawn by the SDL renderer over a stand-in fight: each one must put its own picture
// on the screen (not an empty or one-colour frame). With QUORVEX_PANEL_SHOTS=DIR the frames are
// also written there as PNG for a look by eye. Needs a display.
#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "fight/BonusLayer.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/FightFailureLayer.h"
#include "game/fight/panels/PanelFixture.h"
#include "screenkit/ButtonAni.h"
#include "screenkit/HelpLayer.h"
#include "hub/reward/PromptLayer.h"
#include "render/Image.h"
#include "render/sdl/SdlRenderer.h"

namespace {

// Draws each panel through a hidden SDL window and judges the picture by its number of distinct
// colours. The window and renderer are made before the base SetUp and outlive the base TearDown,
// since the scene draws through them in between. Without a display the test is skipped.
class Shots : public PanelFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the panels are not drawn";
        // Static, so SDL video is started once per process and its result is reused by later
        // tests.
        static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
        window = SDL_CreateWindow("panels", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window);
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<qv::SdlRenderer>(device, true);
        PanelFixture::SetUp();
        // Set after the base SetUp, because that resets the director.
        qv::Director::getInstance()->setRenderer(renderer.get());
        // The stand-in fight: a road-coloured backdrop.
        scene->addChild(qv::LayerColor::create(qv::Color4B(70, 90, 70, 255), 800, 480), 0);
    }
    void TearDown() override {
        // TearDown runs even after a skip. A null window means SetUp stopped before the base
        // SetUp, so there is nothing to undo.
        if (!window) return;
        PanelFixture::TearDown();
        qv::Director::getInstance()->setRenderer(nullptr);
        // Textures belong to the SDL renderer and the renderer to its window, so they are released
        // in that order.
        qv::TextureCache::purge();
        renderer.reset();
        SDL_DestroyWindow(window);
    }

    // Draws the running scene; counts the distinct colours of a coarse grid of the frame.
    int shoot(const std::string& name) {
        qv::Director::getInstance()->render();
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        // 0 colours can never beat the backdrop, so a failed read fails the test.
        if (!renderer->readPixels(w, h, px)) return 0;
        if (const char* dir = std::getenv("QUORVEX_PANEL_SHOTS"))
            qv::writePng(std::string(dir) + "/" + name + ".png", w, h, px.data());
        std::set<uint32_t> colours;
        // Every eighth pixel each way: 100 * 60 = 6000 samples for 800 by 480, enough to tell a
        // picture from a flat frame.
        for (int y = 0; y < h; y += 8)
            for (int x = 0; x < w; x += 8) {
                // Four bytes a pixel, rows stored one after another. The cast makes the index
                // arithmetic run in size_t.
                const uint8_t* p = &px[((size_t)y * w + x) * 4];
                // Packs the first three bytes into one key; the fourth is left out, so it cannot
                // make equal colours look different.
                colours.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)colours.size();
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
};

TEST_F(Shots, EveryPanelDrawsItsPicture) {
    struct Shot {
        const char* name;
        std::function<qv::Node*()> make;
        // Frames to run before the shot, so that panels which slide in or count up have something
        // to show.
        int frames;
    };
    guankaKillCount = 23;
    guankaMaxHitCount = 17;
    guankaPassTime = 3725;
    guankaExp = 240;
    weapon = 1;
    const Shot shots[] = {
        {"bonus", [] { return BonusLayer::create(); }, 400},
        {"failure", [] { return FightFailureLayer::create(); }, 30},
        {"pause", [] { return ChangeWeaponLayer::create(); }, 5},
        {"prompt", [] { return PromptLayer::create(); }, 5},
        {"help", [] { return HelpLayer::create(); }, 30},
        {"highlights",
         [] {
             auto* l = qv::Layer::create();
             for (int k = 0; k <= 8; ++k) {
                 ButtonAni* a = ButtonAni::create(k);
                 // Three columns and three rows. Kind 5 lands at x = 100 + 2 * 300 = 700 and y =
                 // 400 - 1 * 150 = 250, so the highlights stay apart.
                 a->setPosition(qv::Vec2(100 + (k % 3) * 300, 400 - (k / 3) * 150));
                 l->addChild(a);
                 a->play();
             }
             return l;
         },
         20},
    };
    // Taken before any panel is added. Each panel must beat this count by more than 3: if the bare
    // backdrop gives 1 colour, a panel needs at least 5.
    const int backdrop = shoot("backdrop");
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        qv::Node* panel = s.make();
        scene->addChild(panel, 10);
        frames(s.frames);
        EXPECT_GT(shoot(s.name), backdrop + 3) << "the panel adds almost nothing to the picture";
        // Taken away again so the next panel is drawn over the bare backdrop and cannot borrow
        // colours from this one.
        panel->removeFromParent();
    }
}

}  // namespace
