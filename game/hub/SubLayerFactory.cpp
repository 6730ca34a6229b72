#include "hub/SubLayerFactory.h"

#include "hub/ChekuLayer.h"
#include "hub/HeroLayer.h"
#include "hub/JiNengLayer.h"
#include "hub/MapLayer.h"
#include "hub/StoreLayer.h"
#include "hub/WeaponLayer.h"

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
