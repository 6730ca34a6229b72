// Cost of one headless frame (null renderer): an empty scene, and 1,000 moving, rotating sprites.
#include <benchmark/benchmark.h>

#include "action/Action.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TextureCache.h"

#include <vector>

namespace {

// Turns 90 degrees and moves 30 units to the right per second, going back to x = 0 once past 800,
// so its transform changes in each frame that has a nonzero dt.
class Spinner : public qv::Sprite {
public:
    // The new sprite is autoreleased, so the caller must add it to a parent or retain it to keep
    // it.
    static Spinner* create(const qv::TexturePtr& tex) {
        auto* s = new Spinner();
        s->autorelease();
        s->setTexture(tex);
        s->setTextureRect(qv::Rect(0, 0, 32, 32));
        return s;
    }
    void update(float dt) override {
        setRotation(getRotation() + 90 * dt);
        setPosition(getPositionX() + 30 * dt, getPositionY());
        if (getPositionX() > 800) setPositionX(0);
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    qv::Director::reset();
    auto* d = qv::Director::getInstance();
    d->runWithScene(qv::Scene::create());
    for (auto _ : state) {
        d->tick();
        d->render();
    }
    qv::Director::reset();
}
BENCHMARK(BM_EmptyFrame);

void BM_ThousandMovingSprites(benchmark::State& state) {
    qv::Director::reset();
    auto* d = qv::Director::getInstance();
    auto* scene = qv::Scene::create();
    d->runWithScene(scene);
    // 32 x 32 pixels of four bytes make 4096 bytes, each set to 200.
    std::vector<uint8_t> pixels(32 * 32 * 4, 200);
    qv::TexturePtr tex = qv::TextureCache::addPixels("bench-sprite", 32, 32, pixels.data());
    for (int i = 0; i < 1000; ++i) {
        auto* s = Spinner::create(tex);
        // Fills 25 rows of 40: sprite 999 starts at x = 39 * 20 = 780 and y = 24 * 19 = 456,
        // inside 800 x 480.
        s->setPosition((float)(i % 40) * 20, (float)(i / 40) * 19);
        scene->addChild(s, i % 7);
        s->scheduleUpdate();
    }
    for (auto _ : state) {
        d->tick();
        d->render();
    }
    qv::Director::reset();
}
BENCHMARK(BM_ThousandMovingSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
