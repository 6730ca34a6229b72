// What the hub's tabs and pop-ups ask of the running hub, without including its scene: the hub
// scene (hub/MapScene.h) builds them and implements this.
#pragma once

namespace qv {
class Node;
}
class SubLayer;

class HubHost {
public:
    // A touch gave `sub` (the shown tab) a focus: the hub's focus area becomes the tab's.
    virtual void subLayerTookFocus(SubLayer* sub) = 0;
    // The tour's first stage is done: a fight is being started from the stage selection.
    virtual void finishUIGuide1() = 0;
    // Input with this widget tag is ignored by the tour's stage.
    virtual bool guideIgnores(int tag) const = 0;
    // The hub runs on `scene` and a pop-up of it is showing.
    virtual bool showsPopupOn(const qv::Node* scene) const = 0;

protected:
    ~HubHost() = default;
};
