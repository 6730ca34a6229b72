// The hub's sub-layer for each tab: 0 stage selection, 1 hero, 2 skills, 3 weapons,
// 4 motorbikes, 5 store; null for any other number (the hub has no such tab).
#pragma once

class SubLayer;

SubLayer* createSubLayer(int tab);
