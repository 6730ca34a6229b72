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
    struct Target {
        Enemy* e;
        qv::Rect box;
    };
    std::vector<Target> targets;
    targets.reserve(enemies.size());
    for (Enemy* e : enemies)
        if (isActive(e)) targets.push_back({e, e->getRealRect()});
    std::vector<qv::Sprite*> spent;
    for (qv::Sprite* s : shots) {
        const qv::Rect box = s->getBoundingBox();
        for (const Target& t : targets) {
            if (!isActive(t.e) || !box.intersectsRect(t.box)) continue;
            strike(s, t.e);
            spent.push_back(s);
            break;
        }
    }
    return spent;
}
