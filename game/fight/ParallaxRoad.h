// ParallaxRoad: the fight's scrolling road. Three layers scroll at their own share of the road's
// speed (the road itself whole, the far backdrop 1/18, the remote one 1/28) over a still sky; each
// keeps two maps side by side. The road's maps are segments: when the one in front nears the
// right edge, the next map of the task's road-map groups joins behind it, and a segment that has
// left on the left goes. A backdrop's two maps take turns: the one behind moves in front.
#pragma once
#include <vector>

struct TaskRecord;
namespace qv {
class Node;
class TMXTiledMap;
}  // namespace qv

class ParallaxRoad {
public:
    struct Layer {
        qv::TMXTiledMap* map[2] = {nullptr, nullptr};  // A and B
        float share = 1;                               // the road's speed divided by this
    };

    // The first road map of `task` in `parent` (layers 4 road, 3 far, 2 remote, 1 sky). A task
    // without road maps, or an empty road map, leaves the road still, as wide as the screen.
    // `taskNumber` names the task in the log.
    void build(qv::Node* parent, const TaskRecord& task, float screenWidth, int taskNumber);
    // One frame: every layer moves by its share of `speed`.
    void scroll(const TaskRecord& task, float speed, float screenWidth);

    Layer road{{nullptr, nullptr}, 1}, far{{nullptr, nullptr}, 18}, remote{{nullptr, nullptr}, 28};
    qv::TMXTiledMap* sky = nullptr;
    float width = 0;        // the road map's width, used by every next-segment test
    bool broken = false;    // no road map to scroll: the road stands still
    int segmentIndex = 0;   // the road-map group of the segment in front
    int segmentRepeat = 0;  // segments already built from that group's map
    // Map numbers of the road segments built so far, in order (the first at creation).
    std::vector<int> segmentLog;

private:
    void scrollSegments(const TaskRecord& task, float speed, float screenWidth);
    void scrollBackdrop(Layer& layer, float speed, float screenWidth);
    // The next segment into slot `slot`, behind the one in the other slot.
    void nextSegment(const TaskRecord& task, int slot, float speed, float screenWidth);

    qv::Node* parent_ = nullptr;
};
