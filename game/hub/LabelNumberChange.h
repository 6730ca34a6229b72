// LabelNumberChange: counts a system-font text label (qv::Label or a Text widget) from one whole
// number to another over the action's duration. Other kinds of target are left alone.
#pragma once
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

    // The number shown at progress t: from + (to - from) * t in single precision, toward zero,
    // held within the int range; `to` itself once t reaches 1.
    static int valueAt(int from, int to, float t);

private:
    void show(int value);

    int from_ = 0;
    int to_ = 0;
};
