// ProgressTo: moves a progress timer's percentage to a value over a duration.
#pragma once
#include "action/ActionInterval.h"

namespace qv {

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

private:
    float from_ = 0;
    float to_ = 0;
};

}  // namespace qv
