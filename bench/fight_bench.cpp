// Fight frame costs on the real asset pack with the null renderer: a crowded frame (99 enemies,
// 200 enemy bullets, 200 enemy gun shots and 200 bike-gun shots in flight), a typical frame, and
// the resident memory over 100 consecutive fights.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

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
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"
#include "scene/SpriteFrameCache.h"
#include "storage/UserDefault.h"

namespace {

std::string g_dataDir;

void boot() {
    namespace fs = std::filesystem;
    qv::Director::reset();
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
    (void)f;
    hero->invincible = true;
    for (auto _ : state) {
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

}  // namespace

BENCHMARK_MAIN();
