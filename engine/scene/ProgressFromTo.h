// ProgressFromTo: moves a progress timer's percentage from one value to another over a duration.
#pragma once
#include "action/ActionInterval.h"

namespace qv {

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void update(float t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

private:
    float from_ = 0;
    float to_ = 0;
};

}  // namespace qv
