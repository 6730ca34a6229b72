// ShakeAction: shakes its target around its start position with a strength that grows towards
// the end of the action; the target is put back when the action stops.
#pragma once
#include "action/ActionInterval.h"
#include "base/Types.h"

class ShakeAction : public qv::ActionInterval {
public:
    static ShakeAction* create(float duration, float strength);
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);

    void startWithTarget(qv::Node* target) override;
    void update(float t) override;
    void stop() override;
    ShakeAction* clone() const override;
    ShakeAction* reverse() const override { return clone(); }

    float strengthX = 0, strengthY = 0;
    qv::Vec2 startPosition;
};
