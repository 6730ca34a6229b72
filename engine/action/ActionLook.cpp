/*
 * Animates a node's opacity, colour and visibility from the progress that ActionInterval passes to
 * update. startWithTarget records the node's current look, and update works from that record and
 * not from the last frame, so rounding doesn't build up and a change made by other code during the
 * run is overwritten. clone goes through create, so a copy carries the settings but not the
 * recorded start.
 */
#include "action/ActionLook.h"

#include <cmath>

#include "scene/Node.h"

namespace qv {

namespace {
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

// Clamps before the cast, because a float whose whole part doesn't fit uint8_t has no defined
// conversion. The cast drops the fraction: 0 to 255 at t = 0.5 gives 127.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = from + ((float)to - (float)from) * t;
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    return (uint8_t)v;
}

uint8_t clampByte(int v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v); }
}  // namespace

// --- fades ----------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    target_->setOpacity(t >= 1.0f ? to_ : lerpByte(from_, to_, t));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->to_ = 255;
    return autoreleased(a);
}
FadeIn* FadeIn::clone() const { return create(duration_); }
// Heads for 0, not for the opacity before the fade: after a fade from 100 to 255, the reverse ends
// at 0.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    return autoreleased(a);
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- tints ----------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->to_ = color;
    return autoreleased(a);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setColor(to_);
        return;
    }
    target_->setColor(
        Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

TintBy* TintBy::create(float duration, int dr, int dg, int db) {
    auto* a = new TintBy();
    a->initWithDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return autoreleased(a);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sum is made in int so that it can leave the byte range before clampByte: 200 with dr_ =
    // 100 ends at 300, stored as 255.
    target_->setColor(Color3B(clampByte(from_.r + (int)std::lround(dr_ * t)),
                              clampByte(from_.g + (int)std::lround(dg_ * t)),
                              clampByte(from_.b + (int)std::lround(db_ * t))));
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
// Undoes the tint only where nothing was clamped: 200 + 100 stops at 255, and the reverse then
// ends at 155.
TintBy* TintBy::reverse() const { return create(duration_, -dr_, -dg_, -db_); }

// --- blink ----------------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    auto* a = new Blink();
    a->initWithDuration(duration);
    // At least 1, because update divides by it.
    a->times_ = times > 0 ? times : 1;
    return autoreleased(a);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Handled apart because the remainder at t = 1 can be 0, which would leave the node hidden.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink is one slice: hidden for its first half, shown for the second.
    float slice = 1.0f / times_;
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, hidden, and t = 0.8 leaves 0.3, past the
    // half at 0.25, shown.
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

void Blink::stop() {
    // A stop in a hidden half would otherwise leave the node invisible.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return create(duration_, times_); }

}  // namespace qv
