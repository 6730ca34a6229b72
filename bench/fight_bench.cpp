// Fight frame costs on the real asset pack with the null renderer: a crowded frame (99 enemies,
// 200 enemy bullets, 200 enemy gun shots and 200 bike-gun shots in flight), a typical frame, and
// the resident memory over 100 consecutive fights. Then the same two fights drawn through the
// SDL renderer into an 800 x 480 window (needs a display: run under xvfb-run), as process CPU
// per frame (the GL driver's threads included, the X server not), with the draw list of the
// last frame replayed as plain SDL calls: the floor under the scene graph. Last, the typical
// fight held at 60 frames a second, as the game plays it, with the process CPU a frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "action/Actions.h"
#include "app/HostCallbacks.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Random.h"
#include "config/ConfigData.h"
#include "config/ConfigLoader.h"
#include "director/Director.h"
#include "fight/Bullet.h"
#include "fight/Enemy.h"
#include "fight/FightDump.h"
#include "fight/FightGlobals.h"
#include "fight/FightScene.h"
#include "fight/Hero.h"
#include "fight/SimpleBullet.h"
#include "progress/ProgressData.h"
#include "render/sdl/SdlRenderer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"
#include "scene/SpriteFrameCache.h"
#include "storage/UserDefault.h"

namespace {

std::string g_dataDir;

// `renderer`: the renderer every texture is made for (null: the director's null renderer).
void boot(qv::Renderer* renderer = nullptr) {
    namespace fs = std::filesystem;
    qv::Director::reset();
    if (renderer) qv::Director::getInstance()->setRenderer(renderer);
    qv::armature::ArmatureDataManager::getInstance()->clear();
    qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
    if (g_dataDir.empty()) {
        g_dataDir =
            (fs::temp_directory_path() / ("quorvex-fight-bench-" + std::to_string(::getpid()))).string();
        fs::create_directories(g_dataDir);
    }
    qv::UserDefault::setDataDirectory(g_dataDir);
    qv::AudioEngine::getInstance()->setBackend(std::make_unique<qv::SilentAudio>());
    resetProgressData();
    resetConfigData();
    resetHostCallbacks();
    resetFightGlobals();
    ConfigLoader::loadingAll();
    for (auto& t : TalkData) t.MAX = 0;
    std::error_code ec;
    const fs::path root = QUORVEX_ASSET_DIR;
    for (const char* dir : {"armature", "publish/ui", "publish"})
        for (const auto& e : fs::directory_iterator(root / dir, ec)) {
            const std::string rel = std::string(dir) + "/" + e.path().filename().string();
            if (e.path().extension() == ".ExportJson")
                qv::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(rel);
            else if (e.path().extension() == ".plist")
                qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rel);
        }
    qv::Random::setFixedSeed(1);
    registerFightModule();
}

// The log would dominate the measurement (the automatic attack logs every 0.1 s).
struct QuietLog {
    QuietLog() { qv::setLogToStderr(false); }
    ~QuietLog() { qv::setLogToStderr(true); }
};

FightScene* startFight(int s, int t) {
    qv::Scene* scene = FightScene::scene(s, t);
    qv::Director::getInstance()->runWithScene(scene);
    qv::Director::getInstance()->tick();
    return pFightScene;
}

// The typical fight is won within half a minute; a won fight shows the victory panel instead of
// the fight, so a fresh one starts (outside the timing) to keep measuring fighting frames.
FightScene* keepFighting(FightScene* f) {
    if (f->outcome == 0) return f;
    qv::Director::getInstance()->replaceScene(FightScene::scene(0, 0));
    qv::Director::getInstance()->tick();
    hero->invincible = true;
    return pFightScene;
}

// Tops the projectile lists up to their counts; new ones start on the right, flying left.
void refill(FightScene* f) {
    const float W = f->visibleSize.width;
    int i = 0;
    while (f->enemyBullets.size() < 200) {
        Bullet* b = Bullet::create(10, BT_MISSILE_STRAIGHT);
        f->addBullet(b, qv::Vec2(W + 50 + (i % 20) * 20, 40 + (i / 20) * 15), 1.0f, 1999);
        ++i;
    }
    while (f->enemySimpleBullets.size() < 200) {
        SimpleBullet* s = SimpleBullet::create(10, BT_GUN);
        s->setSpriteFrame("ani_gun_bullet_2.png");
        s->setPosition(W + 30, 40 + (i++ % 180));
        f->enemyShotBatch->addChild(s, 1);
        s->retain();
        f->enemySimpleBullets.push_back(s);
        s->runAction(
            qv::Sequence::create({qv::MoveBy::create(1.0f, qv::Vec2(-W, 0)),
                                  qv::CallFuncN::create([f](qv::Node* n) { f->enemyBulletFinished(n); })}));
    }
    while (f->heroShots.size() < 200) {
        qv::Sprite* s = qv::Sprite::createWithSpriteFrameName("ani_gun_bullet_3.png");
        s->setPosition(10, 40 + (i++ % 180));
        f->heroShotBatch->addChild(s, 1);
        s->retain();
        f->heroShots.push_back(s);
        s->runAction(
            qv::Sequence::create({qv::MoveBy::create(0.6f, qv::Vec2(W, 0)),
                                  qv::CallFuncN::create([f](qv::Node* n) { f->heroBulletFinished(n); })}));
    }
}

long rssKb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long pages = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident * (long)(sysconf(_SC_PAGESIZE) / 1024);
}

void BM_FightFrameCrowded(benchmark::State& state) {
    QuietLog quiet;
    boot();
    TaskRecord& t = TaskData[0];
    t.waveTexts = {"0199"};
    t.waveEnemyType = {{1}};
    t.waveEnemyCount = {{99}};
    t.waveGroupCount = {1};
    t.WAVE = 1;
    FightScene* f = startFight(0, 0);
    hero->invincible = true;
    for (Enemy* e : f->enemies) e->hp = e->hpMax = 1000000000;
    for (auto _ : state) {
        state.PauseTiming();
        refill(f);
        state.ResumeTiming();
        qv::Director::getInstance()->tick();
        qv::Director::getInstance()->render();
    }
    state.counters["enemies"] = (double)f->enemies.size();
    state.counters["bullets"] = (double)f->enemyBullets.size();
    qv::Director::reset();
}
BENCHMARK(BM_FightFrameCrowded)->Unit(benchmark::kMicrosecond);

void BM_FightFrameTypical(benchmark::State& state) {
    QuietLog quiet;
    boot();
    FightScene* f = startFight(0, 0);
    hero->invincible = true;
    for (auto _ : state) {
        if (f->outcome != 0) {
            state.PauseTiming();
            f = keepFighting(f);
            state.ResumeTiming();
        }
        qv::Director::getInstance()->tick();
        qv::Director::getInstance()->render();
    }
    qv::Director::reset();
}
BENCHMARK(BM_FightFrameTypical)->Unit(benchmark::kMicrosecond);

// One hundred fights one after the other, each run for 120 frames; resident memory at the 10th
// and the 100th must match.
void BM_HundredFightsMemory(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) {
        boot();
        startFight(0, 0);
        long at10 = 0, at50 = 0, at100 = 0;
        for (int n = 1; n <= 100; ++n) {
            qv::Director::getInstance()->replaceScene(FightScene::scene(0, 0));
            for (int i = 0; i < 120; ++i) qv::Director::getInstance()->tick();
            if (n == 10) at10 = rssKb();
            if (n == 50) at50 = rssKb();
            if (n == 100) at100 = rssKb();
        }
        std::printf(
            "fight memory: RSS at fight 10 = %ld kB, 50 = %ld kB, 100 = %ld kB (growth 10..100: %ld kB)\n",
            at10, at50, at100, at100 - at10);
        state.counters["rss10_kB"] = (double)at10;
        state.counters["rss100_kB"] = (double)at100;
        qv::Director::reset();
    }
}
BENCHMARK(BM_HundredFightsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- drawn through SDL ---------------------------------------------------------------------

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One window and renderer for the SDL cases.
struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
    bool ok = false;
    static Window& get() {
        static Window w;
        return w;
    }
    Window() {
        if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("fight bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480, 0);
        if (!window) return;
        SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window);
        if (!device) return;
        renderer = std::make_unique<qv::SdlRenderer>(device);
        ok = true;
    }
    ~Window() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }
};

// The draw list of the scene graph's last frame, replayed per iteration with plain SDL calls.
std::vector<qv::SdlRenderer::IssuedBatch> lastDrawList;

// `paced`: frames held at 60 a second, as the game runs, the process CPU counted over the whole
// run (the driver's threads finish their work between frames, and waking them costs too).
void drawnFight(benchmark::State& state, bool crowded, bool paced = false) {
    Window& w = Window::get();
    if (!w.ok) {
        state.SkipWithError("no DISPLAY or no SDL renderer");
        return;
    }
    QuietLog quiet;
    boot(w.renderer.get());
    if (crowded) {
        TaskRecord& t = TaskData[0];
        t.waveTexts = {"0199"};
        t.waveEnemyType = {{1}};
        t.waveEnemyCount = {{99}};
        t.waveGroupCount = {1};
        t.WAVE = 1;
    }
    FightScene* f = startFight(0, 0);
    hero->invincible = true;
    if (crowded)
        for (Enemy* e : f->enemies) e->hp = e->hpMax = 1000000000;
    for (int i = 0; i < 30; ++i) {  // textures uploaded, the road moving
        qv::Director::getInstance()->tick();
        qv::Director::getInstance()->render();
        w.renderer->present();
    }
    double cpu = 0;
    long frames = 0;
    const double runStart = processCpuMs();
    auto nextFrame = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (paced) {
            nextFrame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(nextFrame);
        }
        if (crowded) {
            state.PauseTiming();
            refill(f);
            state.ResumeTiming();
        } else if (f->outcome != 0) {
            state.PauseTiming();
            f = keepFighting(f);
            state.ResumeTiming();
        }
        const double start = processCpuMs();
        qv::Director::getInstance()->tick();
        qv::Director::getInstance()->render();
        w.renderer->present();
        cpu += processCpuMs() - start;
        ++frames;
    }
    if (paced) cpu = processCpuMs() - runStart;
    lastDrawList.clear();
    w.renderer->recordBatches(&lastDrawList);
    qv::Director::getInstance()->render();
    w.renderer->recordBatches(nullptr);
    w.renderer->present();
    state.counters["cpu_ms"] = frames ? cpu / frames : 0;
    state.counters["draw_calls"] = w.renderer->drawCalls();
    state.counters["triangles"] = w.renderer->trianglesDrawn();
    state.SetLabel(w.renderer->driverName());
    // The fight stays (the next boot ends it): its textures are the ones the draw list names.
}

// The floor: the draw list the scene graph issued, as plain SDL calls, presented every frame.
void plainDrawList(benchmark::State& state) {
    Window& w = Window::get();
    if (!w.ok || lastDrawList.empty()) {
        state.SkipWithError("no DISPLAY, or the drawn fight did not run first");
        return;
    }
    SDL_Renderer* r = w.renderer->device();
    double cpu = 0;
    long frames = 0;
    bool drawn = true;
    for (auto _ : state) {
        const double start = processCpuMs();
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& b : lastDrawList) {
            SDL_ScaleMode current = SDL_ScaleModeLinear;
            if (SDL_GetTextureScaleMode(b.texture, &current) == 0 && current != b.scale) {
                SDL_RenderFlush(r);
                SDL_SetTextureScaleMode(b.texture, b.scale);
            }
            SDL_SetTextureBlendMode(b.texture, b.blend);
            drawn = SDL_RenderGeometry(r, b.texture, b.vertices.data(), (int)b.vertices.size(), nullptr, 0) ==
                        0 &&
                    drawn;
        }
        SDL_RenderPresent(r);
        cpu += processCpuMs() - start;
        ++frames;
    }
    state.counters["cpu_ms"] = frames ? cpu / frames : 0;
    state.counters["draw_calls"] = (double)lastDrawList.size();
    if (!drawn) state.SkipWithError(SDL_GetError());
    // Overdraw: the pixels the draw list covers, in screens of 800 x 480.
    double covered = 0;
    for (const auto& b : lastDrawList)
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            const SDL_FPoint &p = b.vertices[i].position, &q = b.vertices[i + 1].position,
                             &o = b.vertices[i + 2].position;
            covered += std::abs((q.x - p.x) * (o.y - p.y) - (o.x - p.x) * (q.y - p.y)) / 2;
        }
    state.counters["screens"] = covered / (800.0 * 480.0);
}

void BM_DrawnFightTypical(benchmark::State& state) { drawnFight(state, false); }
void BM_PlainSdlTypical(benchmark::State& state) { plainDrawList(state); }
void BM_DrawnFightCrowded(benchmark::State& state) { drawnFight(state, true); }
void BM_PlainSdlCrowded(benchmark::State& state) { plainDrawList(state); }
void BM_DrawnFightTypicalAt60(benchmark::State& state) { drawnFight(state, false, true); }
// In this order: each floor replays the draw list of the case before it.
BENCHMARK(BM_DrawnFightTypical)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainSdlTypical)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawnFightCrowded)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainSdlCrowded)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Two seconds of the typical fight as the game plays it: the CPU a frame costs at 60 a second.
BENCHMARK(BM_DrawnFightTypicalAt60)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
