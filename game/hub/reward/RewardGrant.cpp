/*
 * Each add reads the balance through DataManager, adds with the cap and writes the sum back, while
 * showSuccess plays the animation over a given node. Paying and posting are separate steps:
 * neither add method calls postSnapshot, so a caller that wants the reward in the cloud posts
 * after its last add.
 */
#include "hub/reward/RewardGrant.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "director/Director.h"
#include "progress/DataManager.h"
#include "progress/NetworkHelper.h"
#include "progress/Saturate.h"

int RewardGrant::addCapped(int have, int add) { return add <= 0 ? have : progress::addSat(have, add); }

void RewardGrant::addJinbi(int amount) {
    DataManager::setHeroJinbi(addCapped(DataManager::getHeroJinbi(), amount));
}

void RewardGrant::addXueping(int count) {
    DataManager::setHeroXueping(addCapped(DataManager::getHeroXueping(), count));
}

void RewardGrant::postSnapshot() { NetworkHelper::postGameData(); }

void RewardGrant::showSuccess(qv::Node* parent) {
    if (!parent) return;
    // The loading scene preloads it; a screen opened without that (tests, tools) loads it here.
    auto* data = qv::armature::ArmatureDataManager::getInstance();
    if (!data->getArmatureData("ui_caozuochenggong"))
        data->addArmatureFileInfo("armature/ui_caozuochenggong0.png", "armature/ui_caozuochenggong0.plist",
                                  "armature/ui_caozuochenggong.ExportJson");
    auto* magic = qv::armature::Armature::create("ui_caozuochenggong");
    const qv::Size v = qv::Director::getInstance()->getVisibleSize();
    // The point is half the visible width and height in world space; the conversion keeps it there
    // on screen when the parent itself is shifted or scaled.
    magic->setPosition(parent->convertToNodeSpace(qv::Vec2(v.width / 2, v.height / 2)));
    magic->getAnimation()->playWithIndex(0);
    magic->getAnimation()->setSpeedScale(0.5f);
    parent->addChild(magic, 98);
}
