/*
 * Drives the game one frame at a time and owns the scene switch between frames. The host queues
 * input, calls tick for the logic and render for the drawing; tick hands work to the services in a
 * fixed order and applies a requested scene near its end. The running and the next scene each
 * carry one reference held here. Textures and maps left by an old scene are released in render,
 * after the new scene's first drawing.
 */
#include "director/Director.h"

#include <algorithm>

#include "action/ActionManager.h"
#include "base/Ref.h"
#include "director/TaskQueue.h"
#include "event/EventDispatcher.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "schedule/Scheduler.h"
#include "tiled/TMXTiledMap.h"

namespace qv {

Director* Director::getInstance() {
    // Allocated and not deleted, so it outlives static destructors at exit.
    static Director* d = new Director();
    return d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      nullRenderer_(std::make_unique<NullRenderer>()) {
    renderer_ = nullRenderer_.get();
}

void Director::reset() {
    Director* d = getInstance();
    if (d->next_) {
        d->next_->release();
        d->next_ = nullptr;
    }
    if (d->running_) {
        Scene* s = d->running_;
        // Cleared before the exit callbacks, so getRunningScene gives null while the scene leaves.
        d->running_ = nullptr;
        s->onExit();
        s->cleanup();
        s->release();
    }
    AutoreleasePool::drain();
    TaskQueue::clear();
    d->scheduler_->clear();
    d->actions_->clear();
    d->events_->clear();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::purge();
    d->input_.clear();
    // The id counter is not reset, so an id from before the reset cannot match a phase added
    // later.
    d->phases_.clear();
    d->frames_ = 0;
    d->releasePending_ = false;
    d->ended_ = false;
    d->animating_ = true;
    d->interval_ = 1.0 / 60;
    d->design_ = Size(800, 480);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // The first scene enters at once; with one already running, the request waits for
    // applySceneChange.
    if (!running_) {
        scene->retain();
        running_ = scene;
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    } else {
        replaceScene(scene);
    }
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retained before the earlier request is released, so asking twice for the same scene cannot
    // destroy it in between.
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

bool Director::applySceneChange() {
    if (!next_) return false;
    Scene* incoming = next_;
    // Emptied before any callback, so a replaceScene made from onExit or onEnter is kept for the
    // next frame. The reference held by next_ passes to running_ without a new retain.
    next_ = nullptr;
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    running_ = incoming;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
    return true;
}

void Director::releaseUnusedResources() {
    TMXTiledMap::removeUnusedMaps();
    TextureCache::removeUnusedTextures();
}

void Director::setRenderer(Renderer* r) {
    renderer_ = r ? r : nullRenderer_.get();
    TextureCache::rendererMayHaveChanged();
}

// Scales to design size and flips y to point up. With a 1600x960 frame and an 800x480 design,
// (400, 240) becomes (200, 480 - 120) = (200, 360). A frame side of zero uses the scale 1.
Vec2 Director::convertToGL(const Vec2& screen) const {
    float sx = frame_.width > 0 ? design_.width / frame_.width : 1;
    float sy = frame_.height > 0 ? design_.height / frame_.height : 1;
    return {screen.x * sx, design_.height - screen.y * sy};
}

void Director::queueInput(const InputEvent& e) { input_.push_back(e); }

int Director::addAnimationPhase(std::function<void(float)> fn) {
    int id = nextPhase_++;
    phases_.emplace_back(id, std::move(fn));
    return id;
}

void Director::removeAnimationPhase(int id) {
    // Only emptied here, because tick may be walking the list; tick erases the empty entries after
    // its loop.
    for (auto& p : phases_)
        if (p.first == id) p.second = nullptr;
}

bool Director::tick() {
    if (ended_) return false;
    // While stopped, queued input stays in the queue until frames resume.
    if (!animating_) return true;
    float dt = (float)interval_;
    std::vector<InputEvent> input;
    // Taken out first, so input queued by a handler waits for the next frame.
    input.swap(input_);
    for (const InputEvent& e : input) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                events_->dispatchKey(e.keyCode, true);
                break;
            case InputEvent::Kind::KeyUp:
                events_->dispatchKey(e.keyCode, false);
                break;
            case InputEvent::Kind::TouchBegin:
                events_->dispatchTouch(EventTouch::Code::Began, e.touchId, e.location);
                break;
            case InputEvent::Kind::TouchMove:
                events_->dispatchTouch(EventTouch::Code::Moved, e.touchId, e.location);
                break;
            case InputEvent::Kind::TouchEnd:
                events_->dispatchTouch(EventTouch::Code::Ended, e.touchId, e.location);
                break;
            case InputEvent::Kind::TouchCancel:
                events_->dispatchTouch(EventTouch::Code::Cancelled, e.touchId, e.location);
                break;
        }
    }
    scheduler_->runUpdates(dt);
    scheduler_->runTimers(dt);
    actions_->update(dt);
    // Walked by index, since a phase may add others and move the vector's storage; those added run
    // in this same pass.
    for (size_t i = 0; i < phases_.size(); ++i)
        if (phases_[i].second) {
            // Called through a copy, so a phase that removes itself does not destroy the function
            // being run.
            auto fn = phases_[i].second;
            fn(dt);
        }
    phases_.erase(std::remove_if(phases_.begin(), phases_.end(), [](auto& p) { return !p.second; }),
                  phases_.end());
    // Runs before the scene change, so a replaceScene from a task takes effect in this frame.
    TaskQueue::runPending();
    // The old scene's leftovers go once the new scene has been drawn and so holds every texture
    // it shows (tile layers and sprite frames take theirs when drawn).
    if (applySceneChange()) releasePending_ = true;
    AutoreleasePool::drain();
    ++frames_;
    return !ended_;
}

void Director::render() {
    renderer_->beginFrame(clearColor);
    if (running_) {
        DrawState s;
        s.renderer = renderer_;
        running_->visit(s);
    }
    renderer_->endFrame();
    if (releasePending_) {
        releasePending_ = false;
        releaseUnusedResources();
    }
}

}  // namespace qv
