// HeroPreview: the fight's rider as a preview of the hub's screens (screenkit/RiderPreview.h).
#pragma once
#include "screenkit/RiderPreview.h"

class Hero;

class HeroPreview : public RiderPreview {
public:
    HeroPreview();  // a new rider, held until the preview goes
    ~HeroPreview() override;
    HeroPreview(const HeroPreview&) = delete;
    HeroPreview& operator=(const HeroPreview&) = delete;

    qv::Node* node() override;
    qv::armature::Armature* riderArmature() override;
    qv::armature::ArmatureAnimation* riderAnimation() override;
    qv::Node* gun() override;
    void setSkinState(SkinState s) override;
    void setGunState(MotoGunState s) override;

private:
    Hero* hero_;
};
