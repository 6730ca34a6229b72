// Cost of stepping many running actions through the director's frame.
#include <benchmark/benchmark.h>

#include "action/Actions.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

// `range(0)` nodes, each with a looping chain of the kinds menus and enemies use.
void BM_ActionFrame(benchmark::State& state) {
    // Starts from a fresh director, so nothing left by the run with another node count is stepped
    // here.
    qv::Director::reset();
    auto* scene = qv::Scene::create();
    qv::Director::getInstance()->runWithScene(scene);
    qv::PointArray* track = qv::PointArray::create();
    // The last point equals the first, (640, 100), so the endless spline begins each round where
    // the one before ended.
    for (qv::Vec2 p :
         {qv::Vec2(640, 100), qv::Vec2(666, 160), qv::Vec2(666, 70), qv::Vec2(685, 100), qv::Vec2(640, 100)})
        track->addControlPoint(p);
    for (int i = 0; i < state.range(0); ++i) {
        auto* n = qv::Node::create();
        scene->addChild(n);
        n->runAction(qv::RepeatForever::create(
            qv::Sequence::create({qv::EaseSineOut::create(qv::MoveBy::create(0.4f, qv::Vec2(10, 0))),
                                  qv::FadeOut::create(0.3f), qv::FadeIn::create(0.3f),
                                  qv::CallFunc::create([] {}), qv::MoveBy::create(0.4f, qv::Vec2(-10, 0))})));
        // All the splines share one track, which they retain instead of copying. Its five points
        // make four segments, so each takes 10 of the 40 seconds.
        n->runAction(qv::RepeatForever::create(qv::CatmullRomTo::create(40, track)));
    }
    for (auto _ : state) qv::Director::getInstance()->tick();
    // Two actions run on each node, so with 1000 nodes one tick counts as 2000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    qv::Director::reset();
}
BENCHMARK(BM_ActionFrame)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
