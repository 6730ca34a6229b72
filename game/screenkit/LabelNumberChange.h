// LabelNumberChange: counts a system-font text label (qv::Label or a Text widget) from one whole
// number to another over the action's duration. Other kinds of target are left alone.
#pragma once
#include <string>

#include "action/ActionInterval.h"

class LabelNumberChange : public qv::ActionInterval {
public:
    static LabelNumberChange* create(float duration, int from, int to);

    // Shows `from` at once, so the first frame never shows the label's old text.
    void startWithTarget(qv::Node* target) override;
    void update(float t) override;
    LabelNumberChange* clone() const override;
    LabelNumberChange* reverse() const override;

    int getFrom() const { return from_; }
    int getTo() const { return to_; }

    // The tag of the count on a label: one at a time, a new one replaces it.
    static constexpr int kCountTag = 0x5E2;
    // The whole number a text label shows now (a count under way included); false when it shows
    // anything else or is another kind of node.
    static bool shownValue(qv::Node* label, int& value);
    // Counts `label` from the number it shows to `to` in `duration`, replacing a count under way
    // (which leaves its number on the label). Nothing runs when it already shows `to`, and a
    // label that shows no number gets `to` at once. Returns the count started, or null.
    static LabelNumberChange* countTo(qv::Node* label, float duration, int to);

    // The number shown at progress t: from + (to - from) * t in single precision, toward zero,
    // held within the int range; `to` itself once t reaches 1.
    static int valueAt(int from, int to, float t);
    // `text` as "%i" writes a whole number; false for anything else.
    static bool parseNumber(const std::string& text, int& value);

private:
    void show(int value);
    static void write(qv::Node* target, int value);

    int from_ = 0;
    int to_ = 0;
};
