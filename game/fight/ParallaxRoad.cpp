/*
 * Builds the scrolling road and its backdrops from tile maps and moves them frame by frame.
 * build() has to run first: it fills the map slots and sets the width that the later tests read.
 * After that scroll() moves the three layers one after another; the road makes and drops segments
 * as it goes, while each backdrop reuses the same two maps. The parent node holds the maps, and
 * the pointers here are only borrowed.
 */
#include "fight/ParallaxRoad.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Log.h"
#include "config/ConfigData.h"
#include "tiled/TMXLayer.h"
#include "tiled/TMXTiledMap.h"

namespace {
std::string mapFile(int number, int layer) {
    return "map/scene" + std::to_string(number) + "_" + std::to_string(layer) + ".tmx";
}

// The number of road-map groups that can be read: the stated count, cut to the shorter of the two
// lists so that no index runs past either. A count of 3 with two map numbers and three repeats
// gives 2.
int groupsOf(const TaskRecord& task) {
    return std::min<int>(task.roadMapCount,
                         (int)std::min(task.roadMapNumber.size(), task.roadMapRepeat.size()));
}
}  // namespace

void ParallaxRoad::build(qv::Node* parent, const TaskRecord& task, float screenWidth, int taskNumber) {
    parent_ = parent;
    segmentIndex = segmentRepeat = 0;
    segmentLog.clear();
    if (groupsOf(task) < 1) {
        // Without a road map there is nothing to scroll; the band still spans the screen.
        qv::log("FightScene: task %d has no road maps, the road stays still", taskNumber);
        broken = true;
        width = screenWidth;
        return;
    }
    const int m = task.roadMapNumber[0];
    road.map[0] = qv::TMXTiledMap::create(mapFile(m, 4));
    parent->addChild(road.map[0], 4);
    far.map[0] = qv::TMXTiledMap::create(mapFile(m, 3));
    parent->addChild(far.map[0], 3);
    remote.map[0] = qv::TMXTiledMap::create(mapFile(m, 2));
    parent->addChild(remote.map[0], 2);
    sky = qv::TMXTiledMap::create(mapFile(m, 1));
    parent->addChild(sky, 1);
    for (Layer* layer : {&far, &remote}) {
        layer->map[1] = qv::TMXTiledMap::create(mapFile(m, layer == &far ? 3 : 2));
        layer->map[1]->setPositionX(layer->map[0]->getPositionX() + layer->map[0]->getContentSize().width);
        parent->addChild(layer->map[1], layer == &far ? 3 : 2);
    }
    // The backdrop is drawn back to front: what the opaque rows of a nearer strip hide of those
    // behind it is left unpainted.
    std::vector<qv::TMXLayer*> nearer;
    // The order of the calls decides who covers whom: the remote maps get the far layers only, and
    // the sky gets far and remote together, because the list grows between the two steps.
    auto addLayersOf = [&nearer](const Layer& layer) {
        for (qv::TMXTiledMap* m : layer.map)
            nearer.insert(nearer.end(), m->getLayers().begin(), m->getLayers().end());
    };
    addLayersOf(far);
    for (qv::TMXTiledMap* m : remote.map)
        for (qv::TMXLayer* l : m->getLayers()) l->setCoveringLayers(nearer);
    addLayersOf(remote);
    for (qv::TMXLayer* l : sky->getLayers()) l->setCoveringLayers(nearer);
    road.map[1] = nullptr;
    width = road.map[0]->getContentSize().width;
    segmentLog.push_back(m);
    if (width <= 0) {
        // An empty road map would spawn a new segment every frame.
        qv::log("FightScene: road map %s is empty, the road stays still", mapFile(m, 4).c_str());
        broken = true;
        width = screenWidth;
    }
}

void ParallaxRoad::scroll(const TaskRecord& task, float speed, float screenWidth) {
    // The flag holds the backdrops still too, not only the road.
    if (speed == 0 || broken) return;
    // The layers do not depend on each other: each moves on its own.
    scrollSegments(task, speed, screenWidth);
    scrollBackdrop(far, speed, screenWidth);
    scrollBackdrop(remote, speed, screenWidth);
}

void ParallaxRoad::scrollSegments(const TaskRecord& task, float speed, float screenWidth) {
    for (int i = 0; i < 2; ++i) {
        qv::TMXTiledMap* seg = road.map[i];
        if (!seg) continue;
        seg->setPositionX(seg->getPositionX() - speed);
        // The free slot is filled once this segment's right edge comes within 1.1 screens: with a
        // width of 1600 on a screen of 800, when its position drops below -720.
        if (!road.map[1 - i] && seg->getPositionX() + width < 1.1f * screenWidth)
            nextSegment(task, 1 - i, speed, screenWidth);
        if (seg->getPositionX() + seg->getContentSize().width < -0.1f * screenWidth) {
            seg->removeFromParent();
            road.map[i] = nullptr;
        }
    }
}

void ParallaxRoad::scrollBackdrop(Layer& layer, float speed, float screenWidth) {
    const float step = speed / layer.share;
    for (int i = 0; i < 2; ++i) {
        qv::TMXTiledMap* m = layer.map[i];
        qv::TMXTiledMap* other = layer.map[1 - i];
        if (!m) continue;
        m->setPositionX(m->getPositionX() - step);
        if (other && other->getPositionX() < m->getPositionX() &&
            m->getPositionX() + width < 1.1f * screenWidth)
            other->setPositionX(m->getPositionX() + m->getContentSize().width - step);
    }
}

void ParallaxRoad::nextSegment(const TaskRecord& task, int slot, float speed, float screenWidth) {
    const int groups = groupsOf(task);
    if (groups < 1 || !parent_) return;
    // Counts the segments built from the current group and moves on when its repeats are used up,
    // wrapping to the first group at the end. build() already made one segment, so repeats of 2
    // and 1 give the groups 0, 0, 1, 0, 0, 1. A repeat of 0 still shows its map once.
    segmentRepeat += 1;
    if (segmentRepeat >= task.roadMapRepeat[segmentIndex]) {
        segmentIndex = (segmentIndex + 1) % groups;
        segmentRepeat = 0;
    }
    const int m = task.roadMapNumber[segmentIndex];
    qv::TMXTiledMap* front = road.map[1 - slot];
    qv::TMXTiledMap* seg = qv::TMXTiledMap::create(mapFile(m, 4));
    seg->setPositionX(front ? front->getPositionX() + front->getContentSize().width - speed : screenWidth);
    parent_->addChild(seg, 4);
    road.map[slot] = seg;
    segmentLog.push_back(m);
    // The log serves tests and the dump; a long fight keeps only its recent part.
    if (segmentLog.size() > 256) segmentLog.erase(segmentLog.begin(), segmentLog.begin() + 128);
}
