// The hub's sub-layer for each tab (0 stage selection, 1 hero, 2 skills, 3 weapons,
// 4 motorbikes, 5 store). Never null: a tab whose screen is not there gets an EmptySubLayer.
#pragma once

class SubLayer;

SubLayer* createSubLayer(int tab);
