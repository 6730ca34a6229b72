// One line per tab. A tab's screen replaces its EmptySubLayer line with its own create().
#include "hub/SubLayerFactory.h"

#include "hub/EmptySubLayer.h"

SubLayer* createSubLayer(int tab) {
    if (tab == 0) return EmptySubLayer::create(0);  // MapLayer::create()
    if (tab == 1) return EmptySubLayer::create(1);  // HeroLayer::create()
    if (tab == 2) return EmptySubLayer::create(2);  // JiNengLayer::create()
    if (tab == 3) return EmptySubLayer::create(3);  // WeaponLayer::create()
    if (tab == 4) return EmptySubLayer::create(4);  // ChekuLayer::create()
    if (tab == 5) return EmptySubLayer::create(5);  // StoreLayer::create()
    return EmptySubLayer::create(tab);
}
