// The rider's gun volley, shared by the fight and the tutorial: where a burst leaves the bike and
// which shots it fires for a motorbike kind (none for the plain bike, one for the second, a fan
// of three for the third). The kind is the caller's: the fight passes the chosen motorbike, the
// tutorial the bike it lends the rider.
#pragma once
#include <functional>
#include <vector>

#include "base/Types.h"

class Hero;
namespace qv {
class Node;
class Sprite;
class SpriteBatchNode;
}  // namespace qv

struct HeroShot {
    const char* frame;  // sprite frame of the shot
    qv::Vec2 aim;       // where it flies to
    float rotation;
};

class HeroShotBuilder {
public:
    static constexpr float kFlightSeconds = 0.6f;

    // The muzzle: the gun's place on the bike, 30 % into the gun's width.
    static qv::Vec2 muzzle(const Hero& h);
    static std::vector<HeroShot> volley(int motoKind, const qv::Vec2& muzzle, float screenWidth);
    // Fires one burst: each shot starts at the muzzle in `batch` and flies to its aim, then
    // `arrived` is called with it. The shots are returned with one reference each for the caller.
    static std::vector<qv::Sprite*> fire(int motoKind, const Hero& h, float screenWidth,
                                         qv::SpriteBatchNode* batch,
                                         const std::function<void(qv::Node*)>& arrived);
};
