#include "hub/LabelNumberChange.h"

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
    return (int)((float)from + (float)(to - from) * t);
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
