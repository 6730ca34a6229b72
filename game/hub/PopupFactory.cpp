// The hub's pop-up hooks: createFanPaiLayer(), createFreeBoxLayer(), createBulletinBoardLayer().
// A pop-up's screen replaces its "return nullptr" line with its own create(). The hub adds the
// layer where it belongs, watches it, and removes it once it has hidden itself.
#include "hub/PopupFactory.h"

#include "hub/BulletinBoardLayer.h"
#include "hub/FanPaiLayer.h"
#include "hub/FreeBoxLayer.h"
#include "scene/Scene.h"

qv::Layer* createFanPaiLayer() { return FanPaiLayer::create(); }
qv::Layer* createFreeBoxLayer() { return FreeBoxLayer::create(); }
qv::Layer* createBulletinBoardLayer() { return BulletinBoardLayer::create(); }
