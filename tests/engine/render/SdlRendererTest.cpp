// The SDL renderer under a real display: what it draws is read back and checked at known pixels.
// Frames go to an offscreen target of a hidden 800 x 480 window, so the window's visibility does
// not matter. Needs DISPLAY (CI runs it under xvfb-run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "render/sdl/SdlRenderer.h"

// The X, D-Bus and Mesa libraries keep allocations until exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:_dri.so\n"
           "leak:libLLVM\nleak:libgallium\nleak:libglapi.so\nleak:libSDL2\n";
}

namespace {

using qv::BlendMode;
using qv::Color4B;
using qv::Vertex;

struct Rgba {
    int r, g, b;
};

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        // Video stays up for the whole program: unloading the GL driver between tests would leave
        // its allocations without a module name for the leak checker's suppressions.
        static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
        window = SDL_CreateWindow("render test", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window);
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<qv::SdlRenderer>(device, true);
    }
    void TearDown() override {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }

    // A quad as two triangles: centre, size, clockwise rotation in degrees (design space).
    static std::vector<Vertex> quad(float cx, float cy, float w, float h, float degrees, Color4B c) {
        float a = -degrees * 3.14159265f / 180.0f;
        float cs = std::cos(a), sn = std::sin(a);
        auto at = [&](float lx, float ly, float u, float v) {
            return Vertex{cx + lx * cs - ly * sn, cy + lx * sn + ly * cs, u, v, c};
        };
        Vertex tl = at(-w / 2, h / 2, 0, 0), tr = at(w / 2, h / 2, 1, 0);
        Vertex bl = at(-w / 2, -h / 2, 0, 1), br = at(w / 2, -h / 2, 1, 1);
        return {tl, tr, br, tl, br, bl};
    }
    void draw(const std::vector<Vertex>& v, const qv::Texture* t = nullptr, BlendMode b = BlendMode::Alpha) {
        renderer->drawTriangles(t, v.data(), (int)v.size(), b);
    }
    // Reads the finished frame; pixel (x, y) with y counted from the top, as on screen.
    void finish() {
        renderer->endFrame();
        ASSERT_TRUE(renderer->readPixels(w, h, pixels));
    }
    Rgba at(int x, int y) const {
        const uint8_t* p = &pixels[((size_t)y * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Screen pixel of a design point.
    Rgba atDesign(float x, float y) const { return at((int)(x * w / 800), (int)((480 - y) * h / 480)); }
    static void expectNear(Rgba got, Rgba want, const std::string& where) {
        EXPECT_NEAR(got.r, want.r, 8) << where;
        EXPECT_NEAR(got.g, want.g, 8) << where;
        EXPECT_NEAR(got.b, want.b, 8) << where;
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
};

const Color4B kWhite{255, 255, 255, 255};
const Rgba kClear{10, 20, 30};

// Left half green, right half blue.
std::vector<uint8_t> halves(int size) {
    std::vector<uint8_t> px((size_t)size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[((size_t)y * size + x) * 4];
            bool left = x < size / 2;
            p[0] = 0;
            p[1] = left ? 255 : 0;
            p[2] = left ? 0 : 255;
            p[3] = 255;
        }
    return px;
}

TEST_F(SdlRendererTest, FlatAndRotatedTexturedQuadsLandWhereTheDesignSaysYIsUp) {
    auto px = halves(64);
    qv::TexturePtr tex = renderer->createTexture(64, 64, px.data(), "halves");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->pixels, px) << "the pixel copy stays for headless queries";

    renderer->beginFrame(Color4B(kClear.r, kClear.g, kClear.b, 255));
    // Red quad in the lower-left part of the design area (y up: near the bottom of the screen).
    draw(quad(150, 100, 100, 100, 0, Color4B(255, 0, 0, 255)));
    // The green/blue texture turned a quarter clockwise: the left (green) half ends on top.
    draw(quad(500, 240, 100, 100, 90, kWhite), tex.get());
    finish();
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 480);

    expectNear(at(150, 380), {255, 0, 0}, "red quad centre, 100 px above the bottom");
    expectNear(at(150, 100), kClear, "above the red quad");
    expectNear(atDesign(500, 265), {0, 255, 0}, "rotated quad, upper half");
    expectNear(atDesign(500, 215), {0, 0, 255}, "rotated quad, lower half");
    expectNear(atDesign(500, 310), kClear, "outside the rotated quad");
}

TEST_F(SdlRendererTest, BlendModesAndBatching) {
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    draw(quad(100, 240, 100, 100, 0, Color4B(255, 0, 0, 255)));
    draw(quad(300, 240, 100, 100, 0, Color4B(255, 0, 0, 255)));  // same state: same batch
    draw(quad(100, 240, 100, 100, 0, Color4B(0, 255, 0, 255)), nullptr, BlendMode::Additive);
    draw(quad(300, 240, 100, 100, 0, Color4B(0, 255, 0, 128)));  // half-transparent, alpha blend
    finish();
    EXPECT_EQ(renderer->drawCalls(), 3) << "two red quads share one call";
    EXPECT_EQ(renderer->trianglesDrawn(), 8);
    expectNear(atDesign(100, 240), {255, 255, 0}, "additive green over red");
    expectNear(atDesign(300, 240), {127, 128, 0}, "half green over red");
}

// A picture shown one texel a pixel is sampled nearest, a stretched one linearly; the same
// texture drawn both ways in one frame keeps each draw's own sampling, in either order.
TEST_F(SdlRendererTest, StretchedAndOneToOneDrawsOfOneTextureEachKeepTheirSampling) {
    const uint8_t px[8] = {0, 255, 0, 255, 0, 0, 255, 255};  // green | blue
    qv::TexturePtr tex = renderer->createTexture(2, 1, px, "pair");
    ASSERT_TRUE(tex);
    for (bool stretchedFirst : {true, false}) {
        SCOPED_TRACE(stretchedFirst ? "stretched first" : "one to one first");
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        // Different blend modes keep the two draws in separate batches.
        auto stretched = [&] { draw(quad(400, 240, 200, 20, 0, kWhite), tex.get(), BlendMode::Alpha); };
        auto exact = [&] { draw(quad(101, 100.5f, 2, 1, 0, kWhite), tex.get(), BlendMode::Opaque); };
        if (stretchedFirst) {
            stretched();
            exact();
        } else {
            exact();
            stretched();
        }
        finish();
        EXPECT_EQ(renderer->drawCalls(), 2);
        const Rgba mid = atDesign(400, 240);
        EXPECT_GT(mid.g, 60) << "the stretched middle mixes both texels";
        EXPECT_GT(mid.b, 60) << "the stretched middle mixes both texels";
        expectNear(at(100, 379), {0, 255, 0}, "one to one, left texel");
        expectNear(at(101, 379), {0, 0, 255}, "one to one, right texel");
    }
}

// A picture one texel a pixel but placed between pixels (a layer scrolling slower than a pixel
// a frame) lands on the pixel grid, each texel whole, instead of smeared across two pixels.
TEST_F(SdlRendererTest, OneToOnePictureBetweenPixelsLandsOnTheGrid) {
    const uint8_t px[8] = {0, 255, 0, 255, 0, 0, 255, 255};  // green | blue
    qv::TexturePtr tex = renderer->createTexture(2, 1, px, "pair");
    ASSERT_TRUE(tex);
    for (float shift : {0.3f, -0.3f, 0.45f}) {
        SCOPED_TRACE("shifted by " + std::to_string(shift));
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        draw(quad(101 + shift, 100.5f, 2, 1, 0, kWhite), tex.get(), BlendMode::Opaque);
        finish();
        const int left = (int)std::lround(100 + shift);
        EXPECT_EQ(at(left, 379).g, 255) << "left texel whole";
        EXPECT_EQ(at(left + 1, 379).b, 255) << "right texel whole";
        EXPECT_EQ(at(left + 1, 379).g, 0) << "right texel unmixed";
    }
}

TEST_F(SdlRendererTest, ClippingKeepsInsideOrOutsideTheStencil) {
    struct Case {
        bool inverted;
        Rgba inside, outside;
    };
    const Rgba blue{0, 0, 255};
    for (const Case& c : {Case{false, blue, kClear}, Case{true, kClear, blue}}) {
        SCOPED_TRACE(c.inverted ? "inverted" : "not inverted");
        if (c.inverted && !renderer->hasMaskedClipping()) GTEST_SKIP() << "driver cannot invert clips";
        renderer->beginFrame(Color4B(kClear.r, kClear.g, kClear.b, 255));
        renderer->beginStencil(qv::ClipSpec{0.0f, c.inverted});
        draw(quad(400, 240, 200, 200, 0, kWhite));  // the stencil: never drawn itself
        renderer->endStencil();
        draw(quad(400, 240, 800, 480, 0, Color4B(0, 0, 255, 255)));
        renderer->endClip();
        draw(quad(50, 50, 20, 20, 0, Color4B(255, 0, 0, 255)));  // after the clip: drawn normally
        finish();
        expectNear(atDesign(400, 240), c.inside, "centre of the stencil");
        expectNear(atDesign(310, 150), c.inside, "just inside a corner");
        expectNear(atDesign(290, 240), c.outside, "left of the stencil");
        expectNear(atDesign(700, 400), c.outside, "far outside");
        expectNear(atDesign(50, 50), {255, 0, 0}, "drawing after endClip");
    }
}

TEST_F(SdlRendererTest, NestedClipsIntersect) {
    if (!renderer->hasMaskedClipping()) GTEST_SKIP() << "driver without masked clipping";
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->beginStencil(qv::ClipSpec{});
    draw(quad(200, 240, 400, 480, 0, kWhite));  // left half
    renderer->endStencil();
    renderer->beginStencil(qv::ClipSpec{});
    draw(quad(400, 360, 800, 240, 0, kWhite));  // top half
    renderer->endStencil();
    draw(quad(400, 240, 800, 480, 0, Color4B(0, 255, 0, 255)));
    renderer->endClip();
    draw(quad(100, 100, 20, 20, 0, Color4B(255, 0, 0, 255)));  // inside the outer clip only
    renderer->endClip();
    finish();
    expectNear(atDesign(100, 400), {0, 255, 0}, "top left: inside both");
    expectNear(atDesign(600, 400), {0, 0, 0}, "top right: outside the outer");
    expectNear(atDesign(300, 150), {0, 0, 0}, "bottom left: outside the inner");
    expectNear(atDesign(100, 100), {255, 0, 0}, "drawn in the outer clip after the inner ended");
    expectNear(atDesign(600, 100), {0, 0, 0}, "bottom right: outside both");
}

TEST_F(SdlRendererTest, UnbalancedClipIsClosedAtTheEndOfTheFrame) {
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->beginStencil(qv::ClipSpec{});
    draw(quad(100, 100, 100, 100, 0, kWhite));
    renderer->endStencil();
    draw(quad(400, 240, 800, 480, 0, Color4B(0, 255, 0, 255)));
    finish();  // no endClip: the content must still reach the frame, clipped
    expectNear(atDesign(100, 100), {0, 255, 0}, "inside");
    expectNear(atDesign(600, 400), {0, 0, 0}, "outside");
}

TEST_F(SdlRendererTest, DesignAreaStretchesToTheOutputOnBothAxes) {
    SDL_SetWindowSize(window, 400, 360);
    SDL_PumpEvents();
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    if (renderer->outputWidth() != 400 || renderer->outputHeight() != 360)
        GTEST_SKIP() << "window manager kept the size " << renderer->outputWidth() << "x"
                     << renderer->outputHeight();
    draw(quad(700, 60, 200, 120, 0, Color4B(255, 0, 0, 255)));  // bottom-right corner area
    finish();
    ASSERT_EQ(w, 400);
    ASSERT_EQ(h, 360);
    expectNear(at(350, 315), {255, 0, 0}, "scaled quad centre");
    expectNear(at(290, 315), {0, 0, 0}, "left of the scaled quad (x scale 0.5)");
    expectNear(at(350, 260), {0, 0, 0}, "above the scaled quad (y scale 0.75)");
}

TEST_F(SdlRendererTest, TextureOfAnotherRendererStillDraws) {
    qv::NullRenderer other;
    auto px = halves(8);
    qv::TexturePtr foreign = other.createTexture(8, 8, px.data(), "foreign");
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    draw(quad(400, 240, 100, 100, 0, kWhite), foreign.get());
    finish();
    expectNear(atDesign(375, 240), {0, 255, 0}, "left half of the foreign texture");
}

TEST_F(SdlRendererTest, TextureOutlivingTheRendererIsSafe) {
    qv::TexturePtr tex = renderer->createTexture(4, 4, nullptr, "late");
    renderer.reset();
    EXPECT_EQ(tex->width, 4);
    tex.reset();  // must not touch the destroyed device
}

}  // namespace
