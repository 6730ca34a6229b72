// ParticleSystem: an emitter node simulating particles from settings read out of a property
// list (the keys are listed in docs/content.md). It steps in its per-frame update while it is in
// the running scene. Random draws come from the emitter's own seeded generator, so effects
// never disturb the game's random sequence and the same seed replays the same effect.
// Drawing is left to ParticleSystemQuad.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "base/Value.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace qv {

class ParticleSystem : public Node {
public:
    // Where emitted particles live. FREE: in the world, they stay where they were emitted when
    // the emitter moves. RELATIVE: in the emitter's parent, they follow the parent but not the
    // emitter. GROUPED: in the emitter, they move with it.
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    static constexpr float DURATION_INFINITY = -1;
    // No emitter keeps more particles than this, whatever its file asks for.
    static constexpr int kMaxParticleLimit = 10000;

    // The settings of an emitter. Angles in degrees (0 = right, counter-clockwise), sizes in
    // pixels, times in seconds, colours 0..1.
    struct Config {
        int maxParticles = 0;
        float duration = DURATION_INFINITY;
        float emissionRate = 0;  // particles per second
        float life = 1, lifeVar = 0;
        float angle = 0, angleVar = 0;
        float startSize = 0, startSizeVar = 0;
        float endSize = -1, endSizeVar = 0;  // -1: keep the start size
        Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
        Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
        float startSpin = 0, startSpinVar = 0;  // rotation degrees, clockwise like nodes
        float endSpin = 0, endSpinVar = 0;
        Vec2 sourcePosition, posVar;
        Mode mode = Mode::GRAVITY;
        // Gravity mode.
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        bool rotationIsDir = false;
        // Radius mode.
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
        // Look.
        std::string texture;  // asset name, "" for plain colour squares
        bool additive = false;
        PositionType positionType = PositionType::FREE;

        // Reads a property-list dictionary; `plistFile` anchors the relative texture name.
        // Unusable numbers fall back to their defaults and are kept within sane bounds.
        static Config fromDictionary(const ValueMap& dict, const std::string& plistFile);
    };

    struct Particle {
        Vec2 pos;  // emitter space (see frame)
        Vec2 dir;  // gravity mode: velocity, pixels per second
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
        Affine frame;  // FREE: emitter to world at emission; RELATIVE: emitter to parent
    };

    ParticleSystem();
    ~ParticleSystem() override;

    void applyConfig(const Config& c);
    const Config& getConfig() const { return config_; }

    // Starts emitting again from the beginning; living particles are dropped.
    void resetSystem();
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    // True once stopped and every particle has died.
    bool isFinished() const { return !active_ && particles_.empty(); }
    // Removed from its parent once finished.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // The most particles alive at once (clamped to 0..kMaxParticleLimit); extra living
    // particles are dropped at once.
    void setTotalParticles(int n);
    int getTotalParticles() const { return total_; }
    int getParticleCount() const { return (int)particles_.size(); }
    void setPositionType(PositionType t) { config_.positionType = t; }
    PositionType getPositionType() const { return config_.positionType; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond > 0 ? perSecond : 0; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setLife(float seconds) { config_.life = seconds > 0 ? seconds : 0; }
    void setSpeed(float s) { config_.speed = s; }
    void setGravity(const Vec2& g) { config_.gravity = g; }
    void setPosVar(const Vec2& v) { config_.posVar = v; }
    void setBlendAdditive(bool on) { config_.additive = on; }
    bool isBlendAdditive() const { return config_.additive; }
    // Seeds the emitter's own generator; emitters start from the same fixed seed.
    void setRandomSeed(uint64_t seed) { rng_ = seed; }

    const std::vector<Particle>& getParticles() const { return particles_; }
    // Where each living particle is now, in world (design) coordinates.
    std::vector<Vec2> getParticleWorldPositions() const;

    void update(float dt) override;
    void onEnter() override;
    std::string getDescription() const override { return "ParticleSystem"; }

protected:
    // A particle's centre in this node's space now.
    Vec2 particleInNodeSpace(const Particle& p, const Affine& worldToNode, const Affine& parentToNode) const;

    Config config_;
    unsigned configSerial_ = 0;  // counts changes of config_.texture's possible sources
    std::vector<Particle> particles_;

private:
    void emitOne();
    float random01();
    float randomMinus1To1() { return random01() * 2 - 1; }

    int total_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace qv
