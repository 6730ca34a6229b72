// Cost of one headless frame: an empty scene, and 1,000 moving, rotating nodes with actions.
#include <benchmark/benchmark.h>

#include "action/Action.h"
#include "director/Director.h"
#include "scene/Scene.h"

namespace {

class Spinner : public qv::Node {
public:
    static Spinner* create() {
        auto* s = new Spinner();
        s->autorelease();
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

void BM_ThousandMovingNodes(benchmark::State& state) {
    qv::Director::reset();
    auto* d = qv::Director::getInstance();
    auto* scene = qv::Scene::create();
    d->runWithScene(scene);
    for (int i = 0; i < 1000; ++i) {
        auto* s = Spinner::create();
        s->setContentSize(qv::Size(32, 32));
        s->setAnchorPoint(qv::Vec2(0.5f, 0.5f));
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
BENCHMARK(BM_ThousandMovingNodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
