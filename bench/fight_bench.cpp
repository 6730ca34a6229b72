// Fight frame costs on the real asset pack with the null renderer: a crowded frame (99 enemies,
// 200 enemy bullets, 200 enemy gun shots and 200 bike-gun shots in flight), a typical frame, the
// resident memory over 4,000 consecutive fights and the time to enter a fight. Then the same two
// fights drawn through the SDL renderer into an 800 x 480 window (needs a display: run under
// xvfb-run), as process CPU per frame (the GL driver's threads included, the X server not), each
// beside its floor: the draw list of one frame of the same fight replayed as plain SDL calls,
// the cost under the scene graph. Last, the typical fight held at 60 frames a second, as the game
// plays it, with the process CPU a frame, and its floor paced the same. At the end, each drawn
// case's ratio to its floor measured in the same run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "action/Actions.h"
#include "app/SceneRouter.h"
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
#include "hub/common/HubGlobals.h"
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
    resetHubGlobals();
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
    SceneRouter::installRoutes();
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

// The projectiles of the crowded frame: 200 of each kind, unless a kind is left out.
struct Crowd {
    size_t missiles = 200, gunShots = 200, riderShots = 200;
};

// Tops the projectile lists up to their counts; new ones start on the right, flying left.
void refill(FightScene* f, const Crowd& crowd = Crowd{}) {
    const float W = f->visibleSize.width;
    int i = 0;
    while (f->enemyBullets.size() < crowd.missiles) {
        Bullet* b = Bullet::create(10, BT_MISSILE_STRAIGHT);
        f->addBullet(b, qv::Vec2(W + 50 + (i % 20) * 20, 40 + (i / 20) * 15), 1.0f, 1999);
        ++i;
    }
    while (f->enemySimpleBullets.size() < crowd.gunShots) {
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
    while (f->heroShots.size() < crowd.riderShots) {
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

void crowdedFrames(benchmark::State& state, const Crowd& crowd) {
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
        refill(f, crowd);
        state.ResumeTiming();
        qv::Director::getInstance()->tick();
        qv::Director::getInstance()->render();
    }
    state.counters["enemies"] = (double)f->enemies.size();
    state.counters["bullets"] = (double)f->enemyBullets.size();
    qv::Director::reset();
}
void BM_FightFrameCrowded(benchmark::State& state) { crowdedFrames(state, Crowd{}); }
BENCHMARK(BM_FightFrameCrowded)->Unit(benchmark::kMicrosecond);

// The crowded frame with one kind of projectile left out (0: the missiles, 1: the enemies' gun
// shots, 2: the rider's shots): what each kind costs is the difference to the whole frame.
void BM_FightFrameCrowdedWithout(benchmark::State& state) {
    Crowd crowd;
    if (state.range(0) == 0) crowd.missiles = 0;
    if (state.range(0) == 1) crowd.gunShots = 0;
    if (state.range(0) == 2) crowd.riderShots = 0;
    crowdedFrames(state, crowd);
}
BENCHMARK(BM_FightFrameCrowdedWithout)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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

// Four thousand short fights one after the other in one process, each run for 150 frames with
// the default (silent) audio backend, as a long headless session plays them: the resident
// memory at fight 500 and at fight 4,000 must match (nothing may keep a record per fight).
void BM_FourThousandFightsMemory(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) {
        boot();
        canPlaySound = 1;  // every fight asks for its music and effects, as a player's does
        startFight(0, 0);
        long at500 = 0, at4000 = 0;
        for (int n = 1; n <= 4000; ++n) {
            qv::Director::getInstance()->replaceScene(FightScene::scene(0, 0));
            for (int i = 0; i < 150; ++i) {
                qv::Director::getInstance()->tick();
                qv::Director::getInstance()->render();
            }
            if (n == 500) at500 = rssKb();
            if (n == 4000) at4000 = rssKb();
        }
        std::printf("fight memory: RSS at fight 500 = %ld kB, 4000 = %ld kB (growth: %+ld kB)\n", at500,
                    at4000, at4000 - at500);
        state.counters["rss500_kB"] = (double)at500;
        state.counters["rss4000_kB"] = (double)at4000;
        qv::Director::reset();
    }
}
BENCHMARK(BM_FourThousandFightsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Entering a fight from another scene (the hub, here an empty stand-in): building the fight and
// its first frame drawn, as the player waits for it. The stand-in runs between entries, so
// whatever the fight loads for itself and gives up when it is left is loaded again each time.
void BM_FightEntry(benchmark::State& state) {
    QuietLog quiet;
    boot();
    qv::Director* d = qv::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        d->replaceScene(qv::Scene::create());
        for (int i = 0; i < 3; ++i) {
            d->tick();
            d->render();
        }
        state.ResumeTiming();
        d->replaceScene(FightScene::scene(0, 0));
        d->tick();
        d->render();
    }
    qv::Director::reset();
}
BENCHMARK(BM_FightEntry)->Unit(benchmark::kMillisecond);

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

// The per-frame CPU of each drawn case and of each floor, by name, for the summary at the end.
std::map<std::string, double> g_cpuMs;

// Starts the fight a drawn case or a floor shows (typical or crowded) and runs it until the
// textures are uploaded and the road moves.
FightScene* startDrawnFight(Window& w, bool crowded) {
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
    for (int i = 0; i < 30; ++i) {
        if (crowded) refill(f);
        qv::Director::getInstance()->tick();
        qv::Director::getInstance()->render();
        w.renderer->present();
    }
    return f;
}

// Holds frames at 60 a second when `paced`.
struct Pacer {
    bool paced;
    std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
    void wait() {
        if (!paced) return;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
};

// `paced`: frames held at 60 a second, as the game runs, the process CPU counted over the whole
// run (the driver's threads finish their work between frames, and waking them costs too).
void drawnFight(benchmark::State& state, const char* name, bool crowded, bool paced = false) {
    Window& w = Window::get();
    if (!w.ok) {
        state.SkipWithError("no DISPLAY or no SDL renderer");
        return;
    }
    QuietLog quiet;
    FightScene* f = startDrawnFight(w, crowded);
    double cpu = 0;
    long frames = 0;
    const double runStart = processCpuMs();
    Pacer pacer{paced};
    for (auto _ : state) {
        pacer.wait();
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
    state.counters["cpu_ms"] = frames ? cpu / frames : 0;
    state.counters["draw_calls"] = w.renderer->drawCalls();
    state.counters["triangles"] = w.renderer->trianglesDrawn();
    state.SetLabel(w.renderer->driverName());
    if (frames) g_cpuMs[name] = cpu / frames;
}

// The floor under a drawn case: the draw list the scene graph issues for the same fight, taken
// from one frame and replayed as plain SDL calls, presented every frame. It builds its own list
// (the fight stays alive while the list is replayed: the list names its textures).
void plainDrawList(benchmark::State& state, const char* name, bool crowded, bool paced = false) {
    Window& w = Window::get();
    if (!w.ok) {
        state.SkipWithError("no DISPLAY or no SDL renderer");
        return;
    }
    QuietLog quiet;
    startDrawnFight(w, crowded);
    std::vector<qv::SdlRenderer::IssuedBatch> list;
    w.renderer->recordBatches(&list);
    qv::Director::getInstance()->render();
    w.renderer->recordBatches(nullptr);
    w.renderer->present();
    SDL_Renderer* r = w.renderer->device();
    double cpu = 0;
    long frames = 0;
    bool drawn = true;
    const double runStart = processCpuMs();
    Pacer pacer{paced};
    for (auto _ : state) {
        pacer.wait();
        const double start = processCpuMs();
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& b : list) {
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
    if (paced) cpu = processCpuMs() - runStart;
    state.counters["cpu_ms"] = frames ? cpu / frames : 0;
    state.counters["draw_calls"] = (double)list.size();
    if (!drawn) state.SkipWithError(SDL_GetError());
    // Overdraw: the pixels the draw list covers, in screens of 800 x 480.
    double covered = 0;
    for (const auto& b : list)
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            const SDL_FPoint &p = b.vertices[i].position, &q = b.vertices[i + 1].position,
                             &o = b.vertices[i + 2].position;
            covered += std::abs((q.x - p.x) * (o.y - p.y) - (o.x - p.x) * (q.y - p.y)) / 2;
        }
    state.counters["screens"] = covered / (800.0 * 480.0);
    if (frames) g_cpuMs[name] = cpu / frames;
    qv::Director::reset();  // the fight goes before its textures' renderer is used again
}

void BM_DrawnFightTypical(benchmark::State& state) { drawnFight(state, "BM_DrawnFightTypical", false); }
void BM_PlainSdlTypical(benchmark::State& state) { plainDrawList(state, "BM_PlainSdlTypical", false); }
void BM_DrawnFightCrowded(benchmark::State& state) { drawnFight(state, "BM_DrawnFightCrowded", true); }
void BM_PlainSdlCrowded(benchmark::State& state) { plainDrawList(state, "BM_PlainSdlCrowded", true); }
void BM_DrawnFightTypicalAt60(benchmark::State& state) {
    drawnFight(state, "BM_DrawnFightTypicalAt60", false, true);
}
void BM_PlainSdlTypicalAt60(benchmark::State& state) {
    plainDrawList(state, "BM_PlainSdlTypicalAt60", false, true);
}
BENCHMARK(BM_DrawnFightTypical)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainSdlTypical)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawnFightCrowded)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainSdlCrowded)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Two seconds of the typical fight as the game plays it: the CPU a frame costs at 60 a second.
BENCHMARK(BM_DrawnFightTypicalAt60)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_PlainSdlTypicalAt60)->Unit(benchmark::kMillisecond)->Iterations(120);

// Where each drawn case stands: its CPU a frame over that of its floor, both measured in this
// process (only the pairs that both ran).
void printWhereTheyStand() {
    const char* pairs[][2] = {{"BM_DrawnFightTypical", "BM_PlainSdlTypical"},
                              {"BM_DrawnFightCrowded", "BM_PlainSdlCrowded"},
                              {"BM_DrawnFightTypicalAt60", "BM_PlainSdlTypicalAt60"}};
    for (const auto& p : pairs) {
        auto drawn = g_cpuMs.find(p[0]), floor = g_cpuMs.find(p[1]);
        if (drawn == g_cpuMs.end() || floor == g_cpuMs.end() || floor->second <= 0) continue;
        std::printf("%s: %.2f ms CPU a frame, its floor %s %.2f ms: %.2f x the floor\n", p[0], drawn->second,
                    p[1], floor->second, drawn->second / floor->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printWhereTheyStand();
    benchmark::Shutdown();
    return 0;
}
