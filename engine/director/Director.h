// Director: owns the running scene, the frame tick and the engine services (scheduler, action
// manager, event dispatcher, renderer). A frame runs, in this order: queued input; per-frame
// updates; timers; actions; animation phase (skeletal animations); the main-thread task queue;
// a pending scene replacement; the autorelease pool; then drawing.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "event/Event.h"

namespace qv {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd, TouchCancel };
    Kind kind;
    int keyCode = 0;
    int touchId = 0;
    Vec2 location;  // design coordinates
};

class Director {
public:
    static Director* getInstance();
    // Drops the running scene and every service's state (tests and a fresh game in one process).
    static void reset();

    void runWithScene(Scene* scene);
    // Takes effect between frames; the newest request wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDesignResolution(float w, float h) { design_ = Size(w, h); }
    // Design size; the visible area is the whole design area (stretched to the screen).
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Screen size in pixels, set by the host.
    void setFrameSize(float w, float h) { frame_ = Size(w, h); }
    Size getFrameSize() const { return frame_; }
    Vec2 convertToGL(const Vec2& screen) const;

    // Host side: input arrives here and is dispatched at the start of the next frame.
    void queueInput(const InputEvent& e);
    // One frame of logic; returns false once the application has ended.
    bool tick();
    void render();
    long long getTotalFrames() const { return frames_; }

    // The background: frames stop running until resumed (the host keeps its loop alive).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return events_.get(); }
    Renderer* getRenderer() const { return renderer_; }
    // The host owns the renderer; null means the null renderer.
    void setRenderer(Renderer* r);

    // The animation phase of each frame (skeletal animations register here).
    int addAnimationPhase(std::function<void(float)> fn);
    void removeAnimationPhase(int id);

    Color4B clearColor{0, 0, 0, 255};

private:
    Director();
    // True when a new scene took over.
    bool applySceneChange();
    // After a scene change: the textures and parsed maps only the scene that left still used.
    static void releaseUnusedResources();

    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    double interval_ = 1.0 / 60;
    Size design_{800, 480};
    Size frame_{800, 480};
    long long frames_ = 0;
    bool animating_ = true;
    bool ended_ = false;
    bool releasePending_ = false;  // a scene change happened: release after its first drawing
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<Renderer> nullRenderer_;
    Renderer* renderer_ = nullptr;
    std::vector<InputEvent> input_;
    std::vector<std::pair<int, std::function<void(float)>>> phases_;
    int nextPhase_ = 1;
};

}  // namespace qv
