#include "fight/HitTest.h"

#include <algorithm>
#include <cmath>

#include "fight/Enemy.h"
#include "scene/Sprite.h"

bool HitTest::isActive(const Enemy* e) { return e && !e->dead && !e->entering; }

bool HitTest::bulletCanHitEnemy(const qv::Node* shot, const Enemy* e, int mode) {
    if (mode != 1 || !shot || !e) return false;
    return shot->getBoundingBox().intersectsRect(e->getRealRect());
}

namespace {
// A box as edges. Comparisons with a NaN edge are all false, so such a box meets everything, as
// Rect::intersectsRect has it; boxes with an edge that is not finite are kept out of the grid.
struct Box {
    float minX, minY, maxX, maxY;
    bool meets(const Box& o) const {
        return !(maxX < o.minX || o.maxX < minX || maxY < o.minY || o.maxY < minY);
    }
    bool finite() const {
        return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
    }
};

Box edges(const qv::Rect& r) { return {r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()}; }

// The targets' boxes filed in a coarse grid over the area they cover, so that a shot is tested
// against the few targets near it instead of all of them (a crowded frame has 200 shots and 99
// enemies). Each cell lists its targets in list order, each with a copy of its box, so that a
// cell is read front to back in one run of memory.
class TargetGrid {
public:
    void build(const std::vector<Box>& boxes) {
        always_.clear();
        bool any = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (!b.finite()) {
                always_.push_back({(int)i, b});
                continue;
            }
            if (!any) {
                area_ = b;
                any = true;
            }
            area_.minX = std::min(area_.minX, b.minX);
            area_.minY = std::min(area_.minY, b.minY);
            area_.maxX = std::max(area_.maxX, b.maxX);
            area_.maxY = std::max(area_.maxY, b.maxY);
        }
        if (!any) area_ = {0, 0, 0, 0};
        const float w = area_.maxX - area_.minX, h = area_.maxY - area_.minY;
        usable_ = std::isfinite(w) && std::isfinite(h);
        if (!usable_) return;
        cols_ = std::clamp((int)std::ceil(w / kCell), 1, kMaxCells);
        rows_ = std::clamp((int)std::ceil(h / kCell), 1, kMaxCells);
        cellW_ = w > 0 ? w / (float)cols_ : 1;
        cellH_ = h > 0 ? h / (float)rows_ : 1;
        // Counted, then filled: one flat list of every cell's entries.
        start_.assign((size_t)(cols_ * rows_) + 1, 0);
        for (const Box& b : boxes)
            if (b.finite()) forCells(b, [&](int c) { ++start_[(size_t)c + 1]; });
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        entries_.resize((size_t)start_.back());
        fill_.assign(start_.begin(), start_.end() - 1);
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].finite())
                forCells(boxes[i], [&](int c) { entries_[(size_t)fill_[(size_t)c]++] = {(int)i, boxes[i]}; });
    }

    // The first target of the list (below `end`) whose box meets `b` and that `usable` accepts,
    // else `end`. False when the grid cannot answer for this box.
    template <class F>
    bool first(const Box& b, int end, F&& usable, int& found) const {
        if (!usable_ || !b.finite()) return false;
        int best = end;
        // Each list is in list order: its first hit is its best, and nothing past the best so far
        // can improve on it.
        auto scan = [&](const Item* it, const Item* stop) {
            for (; it != stop && it->index < best; ++it)
                if (b.meets(it->box) && usable(it->index)) {
                    best = it->index;
                    return;
                }
        };
        scan(always_.data(), always_.data() + always_.size());
        // A box clear of the area the grid covers meets none of its targets (the cells at the
        // edge would take it in otherwise, and many shots fly outside the crowd).
        if (!b.meets(area_)) {
            found = best;
            return true;
        }
        forCells(b, [&](int c) {
            scan(entries_.data() + start_[(size_t)c], entries_.data() + start_[(size_t)c + 1]);
        });
        found = best;
        return true;
    }

private:
    static constexpr float kCell = 64;
    static constexpr int kMaxCells = 32;

    struct Item {
        int index;
        Box box;
    };

    // Cells are a monotone function of the coordinate, so two boxes that meet share a cell.
    int cellOf(float v, float origin, float size, int count) const {
        const float f = (v - origin) / size;
        if (!(f > 0)) return 0;
        if (f >= (float)count) return count - 1;
        return (int)f;
    }
    template <class F>
    void forCells(const Box& b, F&& f) const {
        const int x0 = cellOf(b.minX, area_.minX, cellW_, cols_),
                  x1 = cellOf(b.maxX, area_.minX, cellW_, cols_);
        const int y0 = cellOf(b.minY, area_.minY, cellH_, rows_),
                  y1 = cellOf(b.maxY, area_.minY, cellH_, rows_);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) f(y * cols_ + x);
    }

    Box area_{};
    bool usable_ = false;
    int cols_ = 1, rows_ = 1;
    float cellW_ = 1, cellH_ = 1;
    std::vector<int> start_, fill_;
    std::vector<Item> always_, entries_;
};
}  // namespace

std::vector<qv::Sprite*> HitTest::strikeShots(const std::vector<qv::Sprite*>& shots,
                                              const std::vector<Enemy*>& enemies,
                                              const std::function<void(qv::Sprite*, Enemy*)>& strike) {
    // The walk's lists and grid are kept from call to call (the fight makes one a frame), unless a
    // strike starts another walk inside this one.
    struct Scratch {
        std::vector<Enemy*> targets;
        std::vector<Box> boxes;
        TargetGrid grid;
        bool busy = false;
    };
    static Scratch kept;
    Scratch own;
    Scratch& w = kept.busy ? own : kept;
    w.busy = true;
    struct Release {
        Scratch& w;
        ~Release() { w.busy = false; }
    } release{w};
    std::vector<Enemy*>& targets = w.targets;
    std::vector<Box>& boxes = w.boxes;
    TargetGrid& grid = w.grid;
    // Boxes taken once, before the walk.
    targets.clear();
    boxes.clear();
    // A hundred enemies and their figures lie apart in memory: each is asked for ahead of its
    // turn (its state two on, its figure one on, whose enemy was asked for before).
    const size_t count = enemies.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 < count && enemies[i + 2]) __builtin_prefetch(&enemies[i + 2]->dead);
        if (i + 1 < count && enemies[i + 1]) __builtin_prefetch(enemies[i + 1]->bodyArmature);
        Enemy* e = enemies[i];
        if (isActive(e)) {
            targets.push_back(e);
            boxes.push_back(edges(e->getRealRect()));
        }
    }
    grid.build(boxes);
    std::vector<qv::Sprite*> spent;
    const size_t shotCount = shots.size();
    for (size_t k = 0; k < shotCount; ++k) {
        // Shots too lie apart: what the box of the one four on is made of is asked for ahead.
        if (k + 4 < shotCount) {
            __builtin_prefetch(&shots[k + 4]->getPosition());
            __builtin_prefetch(&shots[k + 4]->getContentSize());
        }
        qv::Sprite* s = shots[k];
        const Box box = edges(s->getBoundingBox());
        // The first target of the list that the shot meets and that is still active.
        const int none = (int)targets.size();
        int first = none;
        auto active = [&](int i) { return isActive(targets[(size_t)i]); };
        if (!grid.first(box, none, active, first))
            for (int i = 0; i < none && first == none; ++i)
                if (box.meets(boxes[(size_t)i]) && active(i)) first = i;
        if (first == none) continue;
        strike(s, targets[(size_t)first]);
        spent.push_back(s);
    }
    return spent;
}
