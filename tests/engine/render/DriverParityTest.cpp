// The desktop draws through SDL's "opengl" driver, Android through "opengles2": the same frame
// must come out the same on both, up to the drivers' own rounding of modulated colours. Needs DISPLAY (CI
// runs it under xvfb-run); a driver that does not start here is reported as skipped, never as passed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/sdl/SdlRenderer.h"

namespace {

using qv::BlendMode;
using qv::Color4B;
using qv::Vertex;

struct Frame {
    bool ok = false;
    std::string why;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

std::vector<Vertex> quad(float cx, float cy, float w, float h, float degrees, Color4B c) {
    const float a = -degrees * 3.14159265f / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float lx, float ly, float u, float v) {
        return Vertex{cx + lx * cs - ly * sn, cy + lx * sn + ly * cs, u, v, c};
    };
    Vertex tl = at(-w / 2, h / 2, 0, 0), tr = at(w / 2, h / 2, 1, 0);
    Vertex bl = at(-w / 2, -h / 2, 0, 1), br = at(w / 2, -h / 2, 1, 1);
    return {tl, tr, br, tl, br, bl};
}

// A texture with hard edges, a gradient and half-transparent texels: sampling, blending and
// colour modulation all show in it.
std::vector<uint8_t> texels(int size) {
    std::vector<uint8_t> px((size_t)size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[((size_t)y * size + x) * 4];
            p[0] = (uint8_t)(x * 255 / (size - 1));
            p[1] = (uint8_t)(y * 255 / (size - 1));
            p[2] = (x / 4 + y / 4) % 2 ? 255 : 40;
            p[3] = x < size / 2 ? 255 : 128;
        }
    return px;
}

// Draws the same frame with the named driver into an offscreen target and reads it back.
Frame drawWith(const char* driver) {
    Frame f;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("parity", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
    if (!window) return f.why = SDL_GetError(), f;
    SDL_Renderer* device =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info;
    if (!device || SDL_GetRendererInfo(device, &info) != 0 || std::string(info.name) != driver) {
        f.why = std::string("driver ") + driver + " does not start here: " + SDL_GetError();
        if (device) SDL_DestroyRenderer(device);
        SDL_DestroyWindow(window);
        return f;
    }
    {
        qv::SdlRenderer r(device, true);
        const std::vector<uint8_t> px = texels(32);
        qv::TexturePtr tex = r.createTexture(32, 32, px.data(), "parity");
        r.beginFrame(Color4B(20, 30, 60, 255));
        auto draw = [&](const std::vector<Vertex>& v, const qv::Texture* t, BlendMode b) {
            r.drawTriangles(t, v.data(), (int)v.size(), b);
        };
        draw(quad(400, 240, 700, 400, 0, Color4B(90, 140, 90, 255)), nullptr, BlendMode::Alpha);
        draw(quad(200, 240, 256, 256, 0, Color4B(255, 255, 255, 255)), tex.get(), BlendMode::Alpha);
        draw(quad(520, 260, 200, 120, 30, Color4B(255, 200, 120, 200)), tex.get(), BlendMode::Alpha);
        draw(quad(600, 150, 160, 160, 0, Color4B(200, 60, 60, 255)), tex.get(), BlendMode::Additive);
        draw(quad(380, 380, 300, 40, 0, Color4B(0, 0, 0, 128)), nullptr, BlendMode::Alpha);
        // An inverted clip: a hole cut into a dimmer, as the guided tour draws it.
        qv::ClipSpec spec;
        spec.inverted = true;
        r.beginStencil(spec);
        draw(quad(650, 380, 120, 80, 0, Color4B(255, 255, 255, 255)), nullptr, BlendMode::Alpha);
        r.endStencil();
        draw(quad(650, 380, 300, 200, 0, Color4B(0, 0, 0, 160)), nullptr, BlendMode::Alpha);
        r.endClip();
        r.endFrame();
        f.ok = r.readPixels(f.w, f.h, f.rgba);
        if (!f.ok) f.why = "cannot read the frame back";
    }
    SDL_DestroyWindow(window);
    return f;
}

TEST(DriverParity, OpenGlAndOpenGlEs2DrawTheSamePixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(video) << SDL_GetError();
    const Frame gl = drawWith("opengl");
    ASSERT_TRUE(gl.ok) << gl.why;
    const Frame es = drawWith("opengles2");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (!es.ok) GTEST_SKIP() << es.why;
    ASSERT_EQ(gl.w, es.w);
    ASSERT_EQ(gl.h, es.h);
    ASSERT_EQ(gl.rgba.size(), es.rgba.size());
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < gl.rgba.size(); ++i) {
        if (i % 4 == 3) continue;  // alpha of the target is not shown
        const int d = std::abs((int)gl.rgba[i] - (int)es.rgba[i]);
        if (d) ++differing;
        worst = std::max(worst, d);
    }
    // The two drivers round a vertex colour's modulation differently (fixed function against a
    // shader): a step or two in a channel here and there. Anything else is a real difference.
    EXPECT_LE(worst, 2) << differing << " channels differ";
    EXPECT_LT(differing, gl.rgba.size() / 200) << "largest difference " << worst;
}

}  // namespace
