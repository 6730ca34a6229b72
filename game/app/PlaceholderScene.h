// A stand-in for a screen that is not built yet: it says on screen which scene comes next, so a
// player (and the state dump) can see the loading scene finished and where it meant to go.
// OK or a touch opens the newest open task, so the campaign stays playable; Back ends the
// application.
#pragma once
#include <string>

#include "scene/Scene.h"

class PlaceholderScene : public qv::Layer {
public:
    // A scene named "PlaceholderScene" holding the layer. `next` is the class name of the scene
    // it stands for ("GuideScene", "MapScene", "FightScene"); `title` the text shown.
    static qv::Scene* scene(const std::string& next, const std::string& title);
    static PlaceholderScene* create(const std::string& next, const std::string& title);

    const std::string& getNext() const { return next_; }
    std::string getDescription() const override { return "PlaceholderScene"; }

private:
    bool init(const std::string& next, const std::string& title);
    std::string next_;
};
