/*
 * Turns one burst of the bike's gun into flying sprites. fire takes the start point from muzzle
 * and the shots from volley, then gives each sprite a move to its aim, followed by the arrived
 * callback.
 */
#include "fight/HeroShotBuilder.h"

#include "action/Actions.h"
#include "fight/Hero.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"

qv::Vec2 HeroShotBuilder::muzzle(const Hero& h) {
    qv::Vec2 gunPos;
    float gunW = 0;
    if (h.gunArmature) {
        gunPos = h.gunArmature->getPosition();
        gunW = h.gunArmature->getContentSize().width;
    }
    // The gun's position is relative to the rider, so both are added; without a gun this is the
    // rider's own position.
    return qv::Vec2(h.getPositionX() + gunPos.x + gunW * 0.3f, h.getPositionY() + gunPos.y);
}

std::vector<HeroShot> HeroShotBuilder::volley(int motoKind, const qv::Vec2& M, float W) {
    std::vector<HeroShot> shots;
    if (motoKind == 1) {
        shots.push_back({"ani_gun_bullet_3.png", qv::Vec2(M.x + W, M.y), 0});
    } else if (motoKind == 2) {
        // With a muzzle at (200, 150) and a width of 960, the outer shots aim at (1160, 250) and
        // (1160, 50).
        shots.push_back({"ani_gun_bullet_4.png", qv::Vec2(M.x + W, M.y + 100), -5});
        shots.push_back({"ani_gun_bullet_4.png", qv::Vec2(M.x + W, M.y - 100), 5});
        shots.push_back({"ani_gun_bullet_5.png", qv::Vec2(M.x + W, M.y), 0});
    }
    return shots;
}

std::vector<qv::Sprite*> HeroShotBuilder::fire(int motoKind, const Hero& h, float W,
                                               qv::SpriteBatchNode* batch,
                                               const std::function<void(qv::Node*)>& arrived) {
    std::vector<qv::Sprite*> out;
    if (!batch) return out;
    const qv::Vec2 M = muzzle(h);
    for (const HeroShot& s : volley(motoKind, M, W)) {
        qv::Sprite* shot = qv::Sprite::createWithSpriteFrameName(s.frame);
        shot->setPosition(M);
        shot->setRotation(s.rotation);
        batch->addChild(shot, 1);
        // Keeps the sprite valid after the batch drops it; the caller must release it.
        shot->retain();
        out.push_back(shot);
        shot->runAction(qv::Sequence::create(
            {qv::MoveTo::create(kFlightSeconds, s.aim), qv::CallFuncN::create(arrived)}));
    }
    return out;
}
