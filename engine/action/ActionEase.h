// Easing wrappers: run an inner interval action with its progress passed through a curve
// (see Tween.h). The inner action is retained; the wrapper lasts as long as it does.
#pragma once
#include "action/ActionInterval.h"

namespace qv {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The curve itself.
    virtual float ease(float t) const = 0;

protected:
    // Takes and retains `inner`; false when it is null.
    bool initWithAction(ActionInterval* inner);
    // The one creation path of every curve: `a` wraps `inner` and is autoreleased, or is
    // deleted and nothing is returned when there is no inner action.
    template <class T>
    static T* wrap(T* a, ActionInterval* inner) {
        if (!a->initWithAction(inner)) {
            delete a;
            return nullptr;
        }
        a->autorelease();
        return a;
    }

    ActionInterval* inner_ = nullptr;
};

// Curves with a rate (the power of t).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    float rate_ = 2;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* inner, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);
    float ease(float t) const override;
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseSineInOut* clone() const override;
    EaseSineInOut* reverse() const override;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseBackInOut* clone() const override;
    EaseBackInOut* reverse() const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseExponentialInOut* clone() const override;
    EaseExponentialInOut* reverse() const override;
};

// Elastic curves with the period of the oscillation (0.3 by default).
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return period_; }

protected:
    float period_ = 0.3f;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* inner, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
};

}  // namespace qv
