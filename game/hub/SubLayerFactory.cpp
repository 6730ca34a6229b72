// One line per tab. A tab's screen replaces its EmptySubLayer line with its own create().
#include "hub/SubLayerFactory.h"

#include "hub/ChekuLayer.h"
#include "hub/EmptySubLayer.h"
#include "hub/HeroLayer.h"
#include "hub/JiNengLayer.h"
#include "hub/MapLayer.h"
#include "hub/StoreLayer.h"
#include "hub/WeaponLayer.h"

SubLayer* createSubLayer(int tab) {
    if (tab == 0) return MapLayer::create();
    if (tab == 1) return HeroLayer::create();
    if (tab == 2) return JiNengLayer::create();
    if (tab == 3) return WeaponLayer::create();
    if (tab == 4) return ChekuLayer::create();
    if (tab == 5) return StoreLayer::create();
    return EmptySubLayer::create(tab);
}
