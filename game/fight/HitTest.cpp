#include "fight/HitTest.h"

#include "fight/Enemy.h"
#include "scene/Sprite.h"

bool HitTest::isActive(const Enemy* e) { return e && !e->dead && !e->entering; }

bool HitTest::bulletCanHitEnemy(const qv::Node* shot, const Enemy* e, int mode) {
    if (mode != 1 || !shot || !e) return false;
    return shot->getBoundingBox().intersectsRect(e->getRealRect());
}

std::vector<qv::Sprite*> HitTest::strikeShots(const std::vector<qv::Sprite*>& shots,
                                              const std::vector<Enemy*>& enemies,
                                              const std::function<void(qv::Sprite*, Enemy*)>& strike) {
    // Boxes as edges, taken once: a crowded frame tests every shot against every enemy, so the
    // cheap overlap test goes first and the enemy's state is looked at only on an overlap.
    struct Target {
        Enemy* e;
        float minX, minY, maxX, maxY;
    };
    std::vector<Target> targets;
    targets.reserve(enemies.size());
    for (Enemy* e : enemies)
        if (isActive(e)) {
            const qv::Rect r = e->getRealRect();
            targets.push_back({e, r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()});
        }
    std::vector<qv::Sprite*> spent;
    for (qv::Sprite* s : shots) {
        const qv::Rect box = s->getBoundingBox();
        const float minX = box.getMinX(), minY = box.getMinY(), maxX = box.getMaxX(), maxY = box.getMaxY();
        for (const Target& t : targets) {
            // The same test as Rect::intersectsRect, on the edges taken above.
            if (maxX < t.minX || t.maxX < minX || maxY < t.minY || t.maxY < minY) continue;
            if (!isActive(t.e)) continue;
            strike(s, t.e);
            spent.push_back(s);
            break;
        }
    }
    return spent;
}
