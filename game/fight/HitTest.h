// Hit tests the fight and the tutorial share: which enemies can still be struck, whether a shot
// touches an enemy, and which enemy each of the rider's gun shots strikes.
#pragma once
#include <functional>
#include <vector>

class Enemy;
namespace qv {
class Node;
class Sprite;
}  // namespace qv

class HitTest {
public:
    // Neither dead nor still fading in.
    static bool isActive(const Enemy* e);
    // Mode 1 (the only one): the shot's box meets the enemy's hit box.
    static bool bulletCanHitEnemy(const qv::Node* shot, const Enemy* e, int mode);
    // Walks the shots in order: each strikes the first active enemy of the list it touches and
    // `strike` is called for the pair. Hit boxes are taken once, before the walk; an enemy that
    // stops being active under an earlier shot is no target for the later ones. Returns the
    // shots that struck (each once), for the caller to remove after the walk.
    static std::vector<qv::Sprite*> strikeShots(const std::vector<qv::Sprite*>& shots,
                                                const std::vector<Enemy*>& enemies,
                                                const std::function<void(qv::Sprite*, Enemy*)>& strike);
};
