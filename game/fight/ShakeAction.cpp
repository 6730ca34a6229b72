/*
 * Moves the target to a random offset on each update and puts it back on stop. startWithTarget
 * records the position that both steps work from, so it has to run before them.
 */
#include "fight/ShakeAction.h"

#include "base/Random.h"
#include "scene/Node.h"

namespace {
// Uniform in [lo, hi) from the game's generator.
float uniform(float lo, float hi) {
    // The division by 2^31 is done in double, before the result is narrowed to float.
    return lo + (hi - lo) * (float)((double)qv::Random::nextLong() / 2147483648.0);
}
}  // namespace

ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    ShakeAction* a = new ShakeAction();
    a->initWithDuration(duration);
    a->strengthX = strengthX;
    a->strengthY = strengthY;
    a->autorelease();
    return a;
}

void ShakeAction::startWithTarget(qv::Node* target) {
    qv::ActionInterval::startWithTarget(target);
    startPosition = target->getPosition();
}

void ShakeAction::update(float t) {
    if (!target_) return;
    const float dx = uniform(-strengthX, strengthX);
    const float dy = uniform(-strengthY, strengthY);
    // Offsets start from the saved position, not the current one, so they never add up. With
    // strength 10, t = 0.5 allows at most 5 either way.
    target_->setPosition(startPosition + qv::Vec2(dx * t, dy * t));
}

void ShakeAction::stop() {
    if (target_) target_->setPosition(startPosition);
    qv::ActionInterval::stop();
}

ShakeAction* ShakeAction::clone() const { return createWithStrength(duration_, strengthX, strengthY); }
