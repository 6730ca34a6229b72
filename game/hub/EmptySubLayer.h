// EmptySubLayer: what a hub tab shows while its screen is not there: the tab's title on an
// otherwise empty panel. It takes no focus, so every key goes on to the hub.
#pragma once
#include <string>

#include "hub/SubLayer.h"

class EmptySubLayer : public SubLayer {
public:
    // `tab` 0-5 picks the title; any other value shows an empty title.
    static EmptySubLayer* create(int tab);
    static std::string titleOf(int tab);

    int getTab() const { return tab_; }
    std::string getDescription() const override { return "EmptySubLayer"; }

private:
    bool init(int tab);
    int tab_ = 0;
};
