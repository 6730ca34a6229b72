#include "hub/SubLayerFactory.h"

#include "hub/upgrade/ChekuLayer.h"
#include "hub/upgrade/HeroLayer.h"
#include "hub/upgrade/JiNengLayer.h"
#include "hub/stage/MapLayer.h"
#include "hub/upgrade/StoreLayer.h"
#include "hub/upgrade/WeaponLayer.h"

SubLayer* createSubLayer(int tab) {
    switch (tab) {
        case 0:
            return MapLayer::create();
        case 1:
            return HeroLayer::create();
        case 2:
            return JiNengLayer::create();
        case 3:
            return WeaponLayer::create();
        case 4:
            return ChekuLayer::create();
        case 5:
            return StoreLayer::create();
        default:
            return nullptr;
    }
}
