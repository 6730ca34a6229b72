// BitmapLabelNumberChange: counts a bitmap-font label (qv::LabelBMFont or a TextBMFont widget)
// from one whole number to another over the action's duration. Other kinds of target are left
// alone.
#pragma once
#include "action/ActionInterval.h"

class BitmapLabelNumberChange : public qv::ActionInterval {
public:
    static BitmapLabelNumberChange* create(float duration, int from, int to);

    // Shows `from` at once, so the first frame never shows the label's old text.
    void startWithTarget(qv::Node* target) override;
    void update(float t) override;
    BitmapLabelNumberChange* clone() const override;
    BitmapLabelNumberChange* reverse() const override;

    int getFrom() const { return from_; }
    int getTo() const { return to_; }

    // The tag of the count on a label: one at a time, a new one replaces it.
    static constexpr int kCountTag = 0x5E3;
    // The whole number a bitmap-font label shows now (a count under way included); false when it shows
    // anything else or is another kind of node.
    static bool shownValue(qv::Node* label, int& value);
    // Counts `label` from the number it shows to `to` in `duration`, replacing a count under way
    // (which leaves its number on the label). Nothing runs when it already shows `to`, and a
    // label that shows no number gets `to` at once. Returns the count started, or null.
    static BitmapLabelNumberChange* countTo(qv::Node* label, float duration, int to);

private:
    void show(int value);
    static void write(qv::Node* target, int value);

    int from_ = 0;
    int to_ = 0;
};
