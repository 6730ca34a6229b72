#include "hub/upgrade/WeaponLayer.h"

#include "progress/DataManager.h"
#include "screenkit/RiderPreview.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {
const ItemUpgradeScreen::Look kLook = {
    {"ui_zhucaidan_wuqi_huozhiwushi.png", "ui_zhucaidan_wuqi_bazhenuzhan.png",
     "ui_zhucaidan_wuqi_guangzhiwushi.png"},
    {SKIN_DAO1, SKIN_DAO2, SKIN_DAO3}};

std::string num(int v) { return DataManager::IntToStr(v); }
}  // namespace

WeaponLayer::WeaponLayer()
    : ItemUpgradeScreen(UpgradeTrack::Weapon, {kTagPrev, kTagNext, kTagUpgrade, kTagUpgrade10}, {1, 3, 7},
                        kLook) {}

WeaponLayer* WeaponLayer::create() {
    auto* layer = new WeaponLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool WeaponLayer::init() {
    setName("WeaponLayer");
    shown_ = 1;
    animationMode_ = 0;
    if (!loadScreen("WuqiScene.json", kRootTag, "Image_FocusShengjiImage")) return false;
    bindItemWidgets("Button_Upjinbi", "Button_Up10ji", "Label_Lv");

    showItemScreen();
    return true;
}

bool WeaponLayer::isActive(int index) const { return DataManager::getWeaponJihuo(index); }

void WeaponLayer::showStats(int w) {
    setText(findWidget("Label_Jinbi"), num(DataManager::getWeaponJinbiShengji(w)));
    setText(findWidget("BitmapLabel_Gongji"), num(DataManager::getWeaponAttack(w, 0)));
    setText(findWidget("BitmapLabel_Baoji"),
            DataManager::FloatToStr(DataManager::getWeaponBighit(w, 0)) + "%");
    setText(findWidget("BitmapLabel_Shanbi"),
            DataManager::FloatToStr(DataManager::getWeaponMiss(w, 0)) + "%");
}
