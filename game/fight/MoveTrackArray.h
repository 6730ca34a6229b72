// MoveTrackArray: scripted looping paths for hovering enemies and bosses, placed relative to the
// window size and the enemy's height.
#pragma once
#include "action/PointArray.h"

class MoveTrackArray {
public:
    // A new autoreleased point list for track `track` (only track 3 exists; others give an empty
    // list). Width is accepted for other tracks and not used by track 3.
    static qv::PointArray* getBossArray(int track, int bodyHeight, int bodyWidth);
};
