// A running scene with one node in it; frames go through the real director.
#pragma once
#include <gtest/gtest.h>

#include "action/Actions.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qv::Director::reset();
        scene = qv::Scene::create();
        qv::Director::getInstance()->runWithScene(scene);
        node = qv::Node::create();
        scene->addChild(node);
    }
    void TearDown() override { qv::Director::reset(); }

    static void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) qv::Director::getInstance()->tick();
    }
    // Ticks until `n` has no running action; returns the frames taken (-1 past `limit`).
    static int framesUntilIdle(qv::Node* n, int limit = 100000) {
        for (int f = 1; f <= limit; ++f) {
            tick();
            if (n->getNumberOfRunningActions() == 0) return f;
        }
        return -1;
    }

    qv::Scene* scene = nullptr;
    qv::Node* node = nullptr;
};
