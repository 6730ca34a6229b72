/*
 * Drives the tutorial on top of the booted game: boot, guest login, then input picked from the
 * waitingFor text of the guide dump until the tutorial is gone. Keys and touches share that text
 * but reach different controls. A restart builds the application again with the log record
 * emptied.
 */
#include "game/guide/GuideFixture.h"

#include "app/HostCallbacks.h"
#include "app/SceneRouter.h"
#include "base/Log.h"
#include "event/Event.h"
#include "ui/Button.h"
#include "ui/Widget.h"

void GuideFixture::SetUp() {
    BootFixture::SetUp();
    hubSceneFactory = [this]() -> qv::Scene* {
        ++hubBuilds;
        return nullptr;
    };
}

void GuideFixture::TearDown() {
    // The factory captures this fixture, so it is cleared before the fixture goes away.
    hubSceneFactory = nullptr;
    BootFixture::TearDown();
}

void GuideFixture::restart() {
    app.reset();
    // The old sink goes before prepare() adds its own, or lines would be recorded twice.
    if (sink >= 0) qv::removeLogSink(sink);
    sink = -1;
    logLines.clear();
    prepare();
}

void GuideFixture::bootAsGuest() {
    boot();
    // The loading bar fills, then the host's login answers: a guest.
    for (int i = 0; i < 10; ++i) frame();
    loginSuccess(0, "");
}

void GuideFixture::bootIntoGuide() {
    bootAsGuest();
    ASSERT_TRUE(runUntil([&] { return guide() && guide()->stageEntered; }, 600)) << sceneName();
}

void GuideFixture::answer(Way way) {
    const auto d = dump();
    if (d.is_null()) return;
    const std::string w = d["waitingFor"];
    if (way == Way::Keys) {
        if (w == "talk" || w == "ok" || w == "weapon" || w == "skill") press(qv::KeyCode::ENTER);
        if (w == "right") press(qv::KeyCode::DPAD_RIGHT);
        if (w == "back") press(qv::KeyCode::BACK);
        return;
    }
    GuideScene* g = guide();
    auto at = [&](qv::ui::Widget* b) {
        if (b) touch(b->getWorldPosition().x, b->getWorldPosition().y);
    };
    if (w == "talk") touch(500, 300);
    if (w == "right") touch(g->joystickCentre.x + 5, g->joystickCentre.y + 5);
    if (w == "ok") at(g->attackButton);
    if (w == "back") at(g->weaponButton);
    if (w == "weapon") at(g->weapon3Button);
    if (w == "skill") at(g->skill2Button);
}

std::vector<int> GuideFixture::playThrough(Way way, int limit) {
    std::vector<int> seen;
    for (int i = 0; i < limit && guide(); ++i) {
        GuideScene* g = guide();
        // A stage is noted once entered and only when it differs from the last one noted: frames
        // in 0, 0, 1 give {0, 1}. A stage that ends in the frame it begins is not listed.
        if (g->stageEntered && (seen.empty() || seen.back() != (int)g->stage)) seen.push_back((int)g->stage);
        // One answer every few frames: a player's pace, and typing gets a chance to run.
        if (g->stageEntered && i % 8 == 0) answer(way);
        if (!frame()) break;
    }
    return seen;
}
