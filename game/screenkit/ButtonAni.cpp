#include "screenkit/ButtonAni.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"

namespace {
const char* const kArmature = "ani_guangxiao";
const char* const kArmatureFile = "armature/ani_guangxiao.ExportJson";
}  // namespace

const char* ButtonAni::movementOf(int kind) {
    switch (kind) {
        case kUpgrade:
            return "ani_btn_up";
        case kUpgrade10:
            return "ani_btn_up10";
        case kGameStart:
            return "ani_btn_gamestart";
        case kArrowLeft:
            return "ani_jiantou";
        case kTitle:
            return "ani_biaoti";
        case kGold:
            return "ani_jinbi";
        case kScanBar:
            return "ani_saomiaotiao";
        case kArrowRight:
            return "ani_jiantou_r";
        default:
            return nullptr;
    }
}

ButtonAni::ButtonAni(int kind) : kind_(kind) {
    // The loading scene registers the animation; a screen built without it (tests, tools) reads
    // the file itself. A file that cannot be read leaves an empty armature, never a crash.
    auto* data = qv::armature::ArmatureDataManager::getInstance();
    if (!data->getArmatureData(kArmature)) data->addArmatureFileInfo(kArmatureFile);
    armature_ = qv::armature::Armature::create(kArmature);
    addChild(armature_);
    animation_ = armature_->getAnimation();
}

ButtonAni* ButtonAni::create(int kind) {
    auto* node = new ButtonAni(kind);
    node->autorelease();
    return node;
}

void ButtonAni::play() {
    if (const char* movement = movementOf(kind_)) animation_->play(movement);
    armature_->setVisible(true);
}

void ButtonAni::stop() {
    animation_->stop();
    armature_->setVisible(false);
}
