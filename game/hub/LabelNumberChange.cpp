#include "hub/LabelNumberChange.h"

#include <climits>
#include <cstdio>

#include "scene/Label.h"
#include "scene/LabelBMFont.h"
#include "ui/Text.h"

LabelNumberChange* LabelNumberChange::create(float duration, int from, int to) {
    auto* a = new LabelNumberChange();
    a->initWithDuration(duration);
    a->from_ = from;
    a->to_ = to;
    a->autorelease();
    return a;
}

int LabelNumberChange::valueAt(int from, int to, float t) {
    // The end shows the exact number (a float cannot hold every large int), and a float at or
    // past 2^31 has no int to cast to: both ends are held at the int range.
    if (t >= 1.0f) return to;
    const float v = (float)from + ((float)to - (float)from) * t;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return (int)v;
}

void LabelNumberChange::startWithTarget(qv::Node* target) {
    qv::ActionInterval::startWithTarget(target);
    show(from_);
}

void LabelNumberChange::update(float t) { show(valueAt(from_, to_, t)); }

void LabelNumberChange::show(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    if (auto* w = dynamic_cast<qv::ui::Text*>(target_)) {
        w->setString(text);
        return;
    }
    // A bitmap-font label is a Label too, but it is BitmapLabelNumberChange's kind of target.
    auto* l = dynamic_cast<qv::Label*>(target_);
    if (l && !dynamic_cast<qv::LabelBMFont*>(l)) l->setString(text);
}

LabelNumberChange* LabelNumberChange::clone() const { return create(duration_, from_, to_); }
LabelNumberChange* LabelNumberChange::reverse() const { return create(duration_, to_, from_); }
