/*
 * Turns emitter settings into moving particles. fromDictionary() reads and bounds the settings,
 * and applyConfig() stores them, sizes the pool and restarts emission. Each update() first emits
 * through emitOne(), then ages and moves the living particles, and finally takes a finished
 * emitter out of its parent if asked to. emitOne() draws a particle's random values once and
 * stores rates of change, so later steps only add rate times dt. Positions stay in emitter space;
 * the frame saved at emission carries them to the world or the parent.
 */
#include "particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "base/FileUtils.h"
#include "scene/Scene.h"

namespace qv {
namespace {
// Bounds keep a hostile or mistyped file from producing infinities (and undefined casts).
constexpr float kBig = 1e6f;

// A missing, null or non-finite entry gives the default, which is returned without clamping. Other
// values are clamped: maxParticles 50000 becomes 10000.
float num(const ValueMap& d, const char* key, float def, float lo = -kBig, float hi = kBig) {
    auto it = d.find(key);
    if (it == d.end() || it->second.isNull()) return def;
    double v = it->second.asDouble();
    if (!std::isfinite(v)) return def;
    return (float)std::clamp(v, (double)lo, (double)hi);
}

// Builds the four keys from the prefix, such as startColorRed, and each channel falls back on its
// own.
Color4F color(const ValueMap& d, const char* prefix, const Color4F& def) {
    std::string p(prefix);
    return {num(d, (p + "Red").c_str(), def.r, 0, 1), num(d, (p + "Green").c_str(), def.g, 0, 1),
            num(d, (p + "Blue").c_str(), def.b, 0, 1), num(d, (p + "Alpha").c_str(), def.a, 0, 1)};
}

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
}  // namespace

ParticleSystem::Config ParticleSystem::Config::fromDictionary(const ValueMap& d,
                                                              const std::string& plistFile) {
    Config c;
    c.maxParticles = (int)num(d, "maxParticles", 0, 0, (float)kMaxParticleLimit);
    c.duration = num(d, "duration", DURATION_INFINITY, -1, kBig);
    // update() tests for endless emission by equality with -1, so a value such as -0.5 has to be
    // mapped to exactly that.
    if (c.duration < 0) c.duration = DURATION_INFINITY;
    c.life = num(d, "particleLifespan", 1, 0, kBig);
    c.lifeVar = num(d, "particleLifespanVariance", 0, 0, kBig);
    // With 100 particles living 2 seconds the fallback is 50 per second. The 1/60 floor on life
    // avoids dividing by zero: life 0 gives 6000 per second.
    float rate = num(d, "emissionRate", 0, 0, kBig);
    // Files of the common editors leave the rate out: enough to keep the pool full.
    c.emissionRate = rate > 0 ? rate : (float)c.maxParticles / std::max(c.life, 1.0f / 60.0f);
    c.angle = num(d, "angle", 0);
    c.angleVar = num(d, "angleVariance", 0);
    c.startSize = num(d, "startParticleSize", 0, 0, kBig);
    c.startSizeVar = num(d, "startParticleSizeVariance", 0, 0, kBig);
    // The lower bound of -1 lets the "keep the start size" marker through; emitOne() treats a
    // negative value that way.
    c.endSize = num(d, "finishParticleSize", -1, -1, kBig);
    c.endSizeVar = num(d, "finishParticleSizeVariance", 0, 0, kBig);
    c.startColor = color(d, "startColor", c.startColor);
    c.startColorVar = color(d, "startColorVariance", c.startColorVar);
    c.endColor = color(d, "finishColor", c.endColor);
    c.endColorVar = color(d, "finishColorVariance", c.endColorVar);
    c.startSpin = num(d, "rotationStart", 0);
    c.startSpinVar = num(d, "rotationStartVariance", 0);
    c.endSpin = num(d, "rotationEnd", 0);
    c.endSpinVar = num(d, "rotationEndVariance", 0);
    c.posVar =
        Vec2(num(d, "sourcePositionVariancex", 0, 0, kBig), num(d, "sourcePositionVariancey", 0, 0, kBig));
    c.mode = num(d, "emitterType", 0) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    c.gravity = Vec2(num(d, "gravityx", 0), num(d, "gravityy", 0));
    c.speed = num(d, "speed", 0);
    c.speedVar = num(d, "speedVariance", 0);
    c.radialAccel = num(d, "radialAcceleration", 0);
    c.radialAccelVar = num(d, "radialAccelVariance", 0);
    c.tangentialAccel = num(d, "tangentialAcceleration", 0);
    c.tangentialAccelVar = num(d, "tangentialAccelVariance", 0);
    c.rotationIsDir = num(d, "rotationIsDir", 0) != 0;
    c.startRadius = num(d, "maxRadius", 0);
    c.startRadiusVar = num(d, "maxRadiusVariance", 0);
    c.endRadius = num(d, "minRadius", 0);
    c.endRadiusVar = num(d, "minRadiusVariance", 0);
    c.rotatePerSecond = num(d, "rotatePerSecond", 0);
    c.rotatePerSecondVar = num(d, "rotatePerSecondVariance", 0);
    // GL_ONE as the destination factor is the additive look.
    c.additive = num(d, "blendFuncDestination", 771) == 1 || num(d, "blendAdditive", 0) != 0;
    // Clamping comes before the choice, so 7 counts as 2 and selects GROUPED.
    int pt = (int)num(d, "positionType", 0, 0, 2);
    c.positionType = pt == 1 ? PositionType::RELATIVE : pt == 2 ? PositionType::GROUPED : PositionType::FREE;

    auto it = d.find("textureFileName");
    std::string tex = it == d.end() ? "" : it->second.asString();
    if (!tex.empty()) {
        std::string beside = FileUtils::join(FileUtils::directoryOf(plistFile), tex);
        // The file beside the plist wins. The bare name is taken only if it exists and the other
        // does not; when neither exists the path beside the plist is kept.
        c.texture = FileUtils::exists(beside) || !FileUtils::exists(tex) ? beside : tex;
    }
    return c;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// The new serial makes ParticleSystemQuad look its texture up again. The random state is not
// touched.
void ParticleSystem::applyConfig(const Config& c) {
    config_ = c;
    ++configSerial_;
    setTotalParticles(c.maxParticles);
    resetSystem();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // After a cleanup (taken out and put back) the update has to be registered again.
    scheduleUpdate();
}

void ParticleSystem::setTotalParticles(int n) {
    total_ = std::clamp(n, 0, kMaxParticleLimit);
    // Cuts from the end of the vector, which is not age order because update() moves particles
    // when it removes one.
    if ((int)particles_.size() > total_) particles_.resize((size_t)total_);
    particles_.reserve((size_t)total_);
}

// The generator carries on from where it was, so replaying an effect exactly also needs
// setRandomSeed().
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

float ParticleSystem::random01() {
    // splitmix64: small, fast, and independent of the C library's generator.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits are scaled by 2 to the power -53. Narrowing to float can round up to 1, so
    // the range includes both ends.
    return (float)((double)(z >> 11) * (1.0 / 9007199254740992.0));
}

// Every draw advances the shared generator, so adding, removing or reordering one changes what a
// given seed produces from there on.
void ParticleSystem::emitOne() {
    const Config& c = config_;
    Particle p;
    // A life of 2 with variance 0.5 gives 1.5 to 2.5 seconds. A particle that ends up with 0 is
    // removed in the same update() that emitted it.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    p.pos = Vec2(c.sourcePosition.x + c.posVar.x * randomMinus1To1(),
                 c.sourcePosition.y + c.posVar.y * randomMinus1To1());

    Color4F start(clamp01(c.startColor.r + c.startColorVar.r * randomMinus1To1()),
                  clamp01(c.startColor.g + c.startColorVar.g * randomMinus1To1()),
                  clamp01(c.startColor.b + c.startColorVar.b * randomMinus1To1()),
                  clamp01(c.startColor.a + c.startColorVar.a * randomMinus1To1()));
    Color4F end(clamp01(c.endColor.r + c.endColorVar.r * randomMinus1To1()),
                clamp01(c.endColor.g + c.endColorVar.g * randomMinus1To1()),
                clamp01(c.endColor.b + c.endColorVar.b * randomMinus1To1()),
                clamp01(c.endColor.a + c.endColorVar.a * randomMinus1To1()));
    p.color = start;
    // A life too short to see gets no changes (and no infinite rates).
    float inv = p.timeToLive > 1e-6f ? 1.0f / p.timeToLive : 0;
    // Rates are per second: red going from 1 to 0 over a 2 second life has inv 0.5 and changes by
    // -0.5 each second.
    p.deltaColor = Color4F((end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                           (end.a - start.a) * inv);

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    // Keeping the start size makes the rate zero and takes no random draw.
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - p.size) * inv;

    p.rotation = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) * inv;

    float a = degToRad(c.angle + c.angleVar * randomMinus1To1());
    if (c.mode == Mode::GRAVITY) {
        float speed = c.speed + c.speedVar * randomMinus1To1();
        // Angle 90 and speed 100 give a velocity of about (0, 100), straight up.
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
        // Art drawn pointing up turns to face its flight (node rotation is clockwise).
        if (c.rotationIsDir) p.rotation = -radToDeg(std::atan2(p.dir.y, p.dir.x));
    } else {
        p.radius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        p.deltaRadius = (endRadius - p.radius) * inv;
        p.angle = a;
        // Despite its name the field holds radians per second, since update() adds it directly to
        // an angle in radians: 180 degrees is stored as about 3.14.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1());
        // Replaces the position drawn above, so posVar has no effect in radius mode although its
        // draws were still taken.
        p.pos =
            Vec2(c.sourcePosition.x + std::cos(a) * p.radius, c.sourcePosition.y + std::sin(a) * p.radius);
    }

    // GROUPED particles need no frame, as their positions follow the emitter's current transform.
    if (c.positionType == PositionType::FREE)
        p.frame = getNodeToWorldTransform();
    else if (c.positionType == PositionType::RELATIVE)
        p.frame = getNodeToParentTransform();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    if (active_ && config_.emissionRate > 0) {
        float interval = 1.0f / config_.emissionRate;
        // Time is not collected while the pool is full, which avoids a burst once places come
        // free.
        if ((int)particles_.size() < total_) emitCounter_ += dt;
        // The remainder carries over to the next frame: at 50 per second the interval is 0.02, so
        // a first step of 0.05 emits two particles and leaves 0.01.
        while ((int)particles_.size() < total_ && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        // A long frame (or a tiny interval) must not bank emissions for later.
        if (emitCounter_ > 1) emitCounter_ = 1;
        elapsed_ += dt;
        // Checked after emitting, so even a duration of 0 gets one round of emission before it
        // stops.
        if (config_.duration != DURATION_INFINITY && config_.duration < elapsed_) stopSystem();
    } else if (active_ && config_.duration != DURATION_INFINITY) {
        // Without a rate the duration still has to run out, or the emitter would never count as
        // finished.
        elapsed_ += dt;
        if (config_.duration < elapsed_) stopSystem();
    }

    const Config& c = config_;
    // Particles emitted just above are stepped here too, by the full dt.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter for drawing additive smoke; keep removal O(1).
            particles_[i] = particles_.back();
            particles_.pop_back();
            // The index stays put because this slot now holds the former last particle, which has
            // not been stepped yet.
            continue;
        }
        if (c.mode == Mode::GRAVITY) {
            Vec2 rel = p.pos - c.sourcePosition;
            Vec2 radial = rel.normalized();
            // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = c.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            // Velocity changes before position, so this step's acceleration already affects the
            // movement; swapping the lines would alter every path.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Recomputed from angle and radius each step, so a change to pos alone would be
            // overwritten.
            p.pos = Vec2(c.sourcePosition.x + std::cos(p.angle) * p.radius,
                         c.sourcePosition.y + std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Stops rounding or a long shrink from taking the size below zero. Colours get no such
        // limit here; ParticleSystemQuad::draw() clamps them.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Must stay the last step, because leaving the parent may release the node. An endless emitter
    // gets here only after stopSystem().
    if (autoRemove_ && isFinished() && parent_) {
        unscheduleUpdate();
        removeFromParent();
    }
}

// Goes out through the frame saved at emission and back through the emitter's present transform.
// If an unrotated, unscaled emitter has since moved 100 right, a FREE particle emitted at its
// origin is now at (-100, 0). The caller needs to fill in only the transform its position type
// uses.
Vec2 ParticleSystem::particleInNodeSpace(const Particle& p, const Affine& worldToNode,
                                         const Affine& parentToNode) const {
    switch (config_.positionType) {
        case PositionType::FREE:
            return worldToNode.apply(p.frame.apply(p.pos));
        case PositionType::RELATIVE:
            return parentToNode.apply(p.frame.apply(p.pos));
        case PositionType::GROUPED:
            break;
    }
    return p.pos;
}

std::vector<Vec2> ParticleSystem::getParticleWorldPositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    Affine toWorld = getNodeToWorldTransform();
    // Only RELATIVE uses the parent's present transform, which is why those particles follow the
    // parent but not the emitter.
    Affine parentToWorld = parent_ ? parent_->getNodeToWorldTransform() : Affine();
    for (const Particle& p : particles_) {
        switch (config_.positionType) {
            case PositionType::FREE:
                out.push_back(p.frame.apply(p.pos));
                break;
            case PositionType::RELATIVE:
                out.push_back(parentToWorld.apply(p.frame.apply(p.pos)));
                break;
            case PositionType::GROUPED:
                out.push_back(toWorld.apply(p.pos));
                break;
        }
    }
    return out;
}

}  // namespace qv
