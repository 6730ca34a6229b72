/*
 * Lets hub screens show the fight's own rider by forwarding each preview call to a single Hero,
 * held by one reference from construction to destruction.
 */
#include "fight/HeroPreview.h"

#include "fight/Hero.h"

HeroPreview::HeroPreview() : hero_(new Hero()) {}

HeroPreview::~HeroPreview() { hero_->release(); }  // the rider's destructor silences its gun loop

// This and the three getters below hand out borrowed pointers: no reference is added for the
// caller.
qv::Node* HeroPreview::node() { return hero_; }
qv::armature::Armature* HeroPreview::riderArmature() { return hero_->riderArmature; }
qv::armature::ArmatureAnimation* HeroPreview::riderAnimation() { return hero_->riderAnimation; }
qv::Node* HeroPreview::gun() { return hero_->gunArmature; }
void HeroPreview::setSkinState(SkinState s) { hero_->setSkinState(s); }
void HeroPreview::setGunState(MotoGunState s) { hero_->setGunState(s); }
