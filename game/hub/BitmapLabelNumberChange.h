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

private:
    void show(int value);

    int from_ = 0;
    int to_ = 0;
};
