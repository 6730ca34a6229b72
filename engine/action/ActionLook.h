// Interval actions on a node's look: opacity, colour, blinking.
#pragma once
#include <cstdint>

#include "action/ActionInterval.h"
#include "base/Types.h"

namespace qv {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

// From the current opacity to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// From the current opacity to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B(r, g, b));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override { return nullptr; }

private:
    Color3B to_;
    Color3B from_;
};

// Adds signed amounts to each channel of the colour at the start (clamped to 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

// Toggles visibility `times` times over the duration; the visibility the node had at the start
// comes back when the action ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace qv
