/*
 * Animates a whole number on a bitmap-font label by rewriting its text as the action advances.
 * countTo is the usual way in: it stops an earlier count, reads the number now on the label and
 * runs a new action from there. Both label classes are handled in write and shownValue; other
 * nodes are left unchanged.
 */
#include "screenkit/BitmapLabelNumberChange.h"

#include <cstdio>

#include "screenkit/LabelNumberChange.h"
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

// The base call comes first because show writes to target_, which this class never sets itself.
// The starting number then appears at once, before the first update.
void BitmapLabelNumberChange::startWithTarget(qv::Node* target) {
    qv::ActionInterval::startWithTarget(target);
    show(from_);
}

void BitmapLabelNumberChange::update(float t) { show(LabelNumberChange::valueAt(from_, to_, t)); }

void BitmapLabelNumberChange::show(int value) { write(target_, value); }

void BitmapLabelNumberChange::write(qv::Node* target, int value) {
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 is enough.
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    if (auto* w = dynamic_cast<qv::ui::TextBMFont*>(target))
        w->setString(text);
    else if (auto* l = dynamic_cast<qv::LabelBMFont*>(target))
        l->setString(text);
}

// Returns false for a node of another class or a null one, and passes on parseNumber's verdict on
// the text otherwise.
bool BitmapLabelNumberChange::shownValue(qv::Node* label, int& value) {
    if (auto* w = dynamic_cast<qv::ui::TextBMFont*>(label))
        return LabelNumberChange::parseNumber(w->getString(), value);
    if (auto* l = dynamic_cast<qv::LabelBMFont*>(label))
        return LabelNumberChange::parseNumber(l->getString(), value);
    return false;
}

BitmapLabelNumberChange* BitmapLabelNumberChange::countTo(qv::Node* label, float duration, int to) {
    if (!label) return nullptr;
    // Stopped before the number is read, so two counts never write to one label. If a count from 0
    // to 100 shows 40 and the new goal is 150, the next one runs from 40 to 150.
    label->stopActionByTag(kCountTag);
    int shown = 0;
    if (!shownValue(label, shown)) {
        write(label, to);  // nothing to count from: the new number at once
        return nullptr;
    }
    // The earlier count is already stopped, so the label stays at this number. Null here means
    // that no action runs, not that the call failed.
    if (shown == to) return nullptr;
    auto* count = create(duration, shown, to);
    count->setTag(kCountTag);
    label->runAction(count);
    return count;
}

// The copy has the same duration and end values but not the tag, which only countTo sets.
BitmapLabelNumberChange* BitmapLabelNumberChange::clone() const { return create(duration_, from_, to_); }
BitmapLabelNumberChange* BitmapLabelNumberChange::reverse() const { return create(duration_, to_, from_); }
