// The hub's pop-ups, built by their own screens. Each hook gives a new, autoreleased layer, or
// null while that screen is not there (the hub then opens nothing).
#pragma once

namespace qv {
class Layer;
}

qv::Layer* createFanPaiLayer();         // card flip after a first clear
qv::Layer* createFreeBoxLayer();        // daily login reward
qv::Layer* createBulletinBoardLayer();  // bulletin board
