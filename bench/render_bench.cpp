// Drawing cost on the desktop renderer: 1,000 rotated, scaled sprites of one texture per frame in
// an 800 x 480 window, through the scene graph and SdlRenderer, against the same picture drawn
// with plain SDL_RenderCopyEx calls. Both present every frame so the device finishes its work.
// Needs a display (run under xvfb-run in CI); without one every case reports an error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>

#include "render/sdl/SdlRenderer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

constexpr int kSprites = 1000;
constexpr int kTexSize = 32;

// The centre of a sprite in scene coordinates, with y running up, its rotation in degrees and its
// scale factor.
struct Placement {
    float x, y, rotation, scale;
};

// The same deterministic layout for both ways of drawing.
std::vector<Placement> layout() {
    std::vector<Placement> out;
    // The fixed seed makes each call of layout() return the same list, so the cases draw the same
    // picture.
    unsigned seed = 12345;
    // A linear congruential generator whose unsigned product wraps by definition. The lowest 8
    // bits are dropped because they repeat with short periods; the next 16, divided by 65535, give
    // a value from 0 to 1 with both ends included.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (float)((seed >> 8) & 0xffff) / 65535.0f;
    };
    // The braces fix the order of the four calls as x, y, rotation, scale. Scale runs from 0.5 to
    // 1.5, so a sprite is 16 to 48 pixels wide.
    for (int i = 0; i < kSprites; ++i)
        out.push_back({next() * 800, next() * 480, next() * 360, 0.5f + next()});
    return out;
}

// Builds tightly packed rows of R, G, B, A bytes. Red and green rise by 8 per pixel and reach 31 *
// 8 = 248, which still fits a byte; a larger kTexSize would make them wrap.
std::vector<uint8_t> texturePixels() {
    std::vector<uint8_t> px((size_t)kTexSize * kTexSize * 4);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x) {
            uint8_t* p = &px[((size_t)y * kTexSize + x) * 4];
            bool edge = x == 0 || y == 0 || x == kTexSize - 1 || y == kTexSize - 1;
            p[0] = (uint8_t)(x * 8);
            p[1] = (uint8_t)(y * 8);
            // Alpha is 128 on every fifth diagonal and 255 elsewhere, so drawing the texture needs
            // blending.
            p[2] = edge ? 255 : 80;
            p[3] = (x + y) % 5 == 0 ? 128 : 255;
        }
    return px;
}

// One window and renderer for the whole run.
struct Display {
    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
    bool ok = false;

    // The window is opened on the first call and closed at program exit. Callers must check ok
    // before they use the renderer.
    static Display& get() {
        static Display d;
        return d;
    }
    Display() {
        // Each early return leaves ok false, and the cases then skip with an error. Without
        // DISPLAY, SDL is not even initialised.
        if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window =
            SDL_CreateWindow("render bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480, 0);
        if (!window) return;
        SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window);
        if (!device) return;
        renderer = std::make_unique<qv::SdlRenderer>(device);
        ok = true;
    }
    ~Display() {
        // The renderer draws into the window, so it has to go first. Left to the member's own
        // destructor, it would go only after this body had already destroyed the window.
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }
};

// Milliseconds per frame from the two SDL cases, for main() to compare. A case may be called
// several times while the library settles on an iteration count, and the last call's value stays.
// Zero means the case did not run.
double sceneGraphMs = 0, plainMs = 0;

void BM_SceneGraphSprites(benchmark::State& state) {
    Display& d = Display::get();
    if (!d.ok) {
        state.SkipWithError("no DISPLAY or no SDL renderer");
        return;
    }
    auto px = texturePixels();
    qv::TexturePtr tex = d.renderer->createTexture(kTexSize, kTexSize, px.data(), "bench");
    auto* scene = qv::Scene::create();
    // No director runs this scene, so the function holds its own reference until the release() at
    // the end.
    scene->retain();
    std::vector<qv::Sprite*> sprites;
    for (const Placement& p : layout()) {
        qv::Sprite* s = qv::Sprite::createWithTexture(tex);
        s->setPosition(p.x, p.y);
        s->setRotation(p.rotation);
        s->setScale(p.scale);
        scene->addChild(s);
        sprites.push_back(s);
    }
    // Timed here as well as by the library, so that main() can print the ratio after the run. The
    // setup above is left out.
    auto start = std::chrono::steady_clock::now();
    long frames = 0;
    for (auto _ : state) {
        // Turning each sprite by one degree gives every frame new transforms to work out. The
        // plain SDL case adds the same degree.
        for (qv::Sprite* s : sprites) s->setRotation(s->getRotation() + 1);
        d.renderer->beginFrame(qv::Color4B(0, 0, 0, 255));
        qv::DrawState ds;
        ds.renderer = d.renderer.get();
        scene->visit(ds);
        d.renderer->endFrame();
        d.renderer->present();
        ++frames;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sceneGraphMs = frames ? ms / frames : 0;
    state.counters["ms_per_frame"] = sceneGraphMs;
    state.counters["draw_calls"] = d.renderer->drawCalls();
    state.counters["triangles"] = d.renderer->trianglesDrawn();
    state.SetLabel(d.renderer->driverName());
    scene->release();
}
BENCHMARK(BM_SceneGraphSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainSdlSprites(benchmark::State& state) {
    Display& d = Display::get();
    if (!d.ok) {
        state.SkipWithError("no DISPLAY or no SDL renderer");
        return;
    }
    // The same device as in the scene graph case, so both go through the same driver and window.
    SDL_Renderer* r = d.renderer->device();
    auto px = texturePixels();
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTexSize, kTexSize);
    // The last argument is the length of one row in bytes: 32 * 4 = 128.
    SDL_UpdateTexture(tex, nullptr, px.data(), kTexSize * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    std::vector<Placement> sprites = layout();
    auto start = std::chrono::steady_clock::now();
    long frames = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (Placement& p : sprites) {
            p.rotation += 1;
            float size = kTexSize * p.scale;
            // SDL wants the top left corner with y running down, while a placement holds the
            // centre with y running up. At x = 100, y = 100 and scale 1 the size is 32, which
            // gives x = 84 and y = 480 - 100 - 16 = 364. The null centre below makes SDL rotate
            // about the middle of dst.
            SDL_FRect dst{p.x - size / 2, 480 - p.y - size / 2, size, size};
            SDL_RenderCopyExF(r, tex, nullptr, &dst, p.rotation, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        ++frames;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    plainMs = frames ? ms / frames : 0;
    state.counters["ms_per_frame"] = plainMs;
    // The device outlives this function, so without this each call would leave one more texture on
    // it.
    SDL_DestroyTexture(tex);
}
BENCHMARK(BM_PlainSdlSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The CPU side of the scene-graph path alone: traversal and vertex building, no device.
void BM_SceneGraphSpritesNullRenderer(benchmark::State& state) {
    qv::NullRenderer null;
    auto px = texturePixels();
    qv::TexturePtr tex = null.createTexture(kTexSize, kTexSize, px.data(), "bench");
    auto* scene = qv::Scene::create();
    scene->retain();
    for (const Placement& p : layout()) {
        qv::Sprite* s = qv::Sprite::createWithTexture(tex);
        s->setPosition(p.x, p.y);
        s->setRotation(p.rotation);
        s->setScale(p.scale);
        scene->addChild(s);
    }
    // The sprites keep their rotation here, so unlike the case on the device this figure has no
    // cost for changing it.
    for (auto _ : state) {
        null.beginFrame(qv::Color4B(0, 0, 0, 255));
        qv::DrawState ds;
        ds.renderer = &null;
        scene->visit(ds);
        null.endFrame();
    }
    scene->release();
}
BENCHMARK(BM_SceneGraphSpritesNullRenderer)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN() because the comparison can only be printed after the
// cases have run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both figures must be there: a filter or a missing display leaves one at 0, which would also
    // spoil the division. 3 ms against 2 ms prints a ratio of 1.50.
    if (sceneGraphMs > 0 && plainMs > 0)
        std::printf("1000 sprites: scene graph %.3f ms/frame, plain SDL %.3f ms/frame, ratio %.2f\n",
                    sceneGraphMs, plainMs, sceneGraphMs / plainMs);
    return 0;
}
