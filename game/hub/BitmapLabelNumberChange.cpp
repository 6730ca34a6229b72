/*
 * Turns the action's progress into label text. Each update asks LabelNumberChange::valueAt for the
 * number between the two ends, and show() writes it to whichever kind of label the target turns
 * out to be.
 */
#include "hub/BitmapLabelNumberChange.h"

#include <cstdio>

#include "hub/LabelNumberChange.h"
#include "scene/LabelBMFont.h"
#include "ui/TextBMFont.h"

BitmapLabelNumberChange* BitmapLabelNumberChange::create(float duration, int from, int to) {
    auto* a = new BitmapLabelNumberChange();
    a->initWithDuration(duration);
    a->from_ = from;
    a->to_ = to;
    a->autorelease();
    return a;
}

void BitmapLabelNumberChange::startWithTarget(qv::Node* target) {
    qv::ActionInterval::startWithTarget(target);
    show(from_);
}

void BitmapLabelNumberChange::update(float t) { show(LabelNumberChange::valueAt(from_, to_, t)); }

void BitmapLabelNumberChange::show(int value) {
    // A 32-bit int needs at most 11 characters, as in -2147483648, plus the terminator, so 16
    // bytes hold any value.
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    if (auto* w = dynamic_cast<qv::ui::TextBMFont*>(target_))
        w->setString(text);
    else if (auto* l = dynamic_cast<qv::LabelBMFont*>(target_))
        l->setString(text);
}

BitmapLabelNumberChange* BitmapLabelNumberChange::clone() const { return create(duration_, from_, to_); }
BitmapLabelNumberChange* BitmapLabelNumberChange::reverse() const { return create(duration_, to_, from_); }
