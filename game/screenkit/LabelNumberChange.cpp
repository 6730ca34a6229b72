#include "screenkit/LabelNumberChange.h"

#include <charconv>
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

bool LabelNumberChange::parseNumber(const std::string& text, int& value) {
    if (text.empty()) return false;
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end) return false;
    value = v;
    return true;
}

bool LabelNumberChange::shownValue(qv::Node* label, int& value) {
    if (auto* w = dynamic_cast<qv::ui::Text*>(label)) return parseNumber(w->getString(), value);
    auto* l = dynamic_cast<qv::Label*>(label);
    if (l && !dynamic_cast<qv::LabelBMFont*>(l)) return parseNumber(l->getString(), value);
    return false;
}

LabelNumberChange* LabelNumberChange::countTo(qv::Node* label, float duration, int to) {
    if (!label) return nullptr;
    label->stopActionByTag(kCountTag);
    int shown = 0;
    if (!shownValue(label, shown)) {
        write(label, to);  // nothing to count from: the new number at once
        return nullptr;
    }
    if (shown == to) return nullptr;
    auto* count = create(duration, shown, to);
    count->setTag(kCountTag);
    label->runAction(count);
    return count;
}

void LabelNumberChange::startWithTarget(qv::Node* target) {
    qv::ActionInterval::startWithTarget(target);
    show(from_);
}

void LabelNumberChange::update(float t) { show(valueAt(from_, to_, t)); }

void LabelNumberChange::show(int value) { write(target_, value); }

void LabelNumberChange::write(qv::Node* target, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    if (auto* w = dynamic_cast<qv::ui::Text*>(target)) {
        w->setString(text);
        return;
    }
    // A bitmap-font label is a Label too, but it is BitmapLabelNumberChange's kind of target.
    auto* l = dynamic_cast<qv::Label*>(target);
    if (l && !dynamic_cast<qv::LabelBMFont*>(l)) l->setString(text);
}

LabelNumberChange* LabelNumberChange::clone() const { return create(duration_, from_, to_); }
LabelNumberChange* LabelNumberChange::reverse() const { return create(duration_, to_, from_); }
