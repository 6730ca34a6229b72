// ChekuLayer: the hub's garage tab. Shows one of the three motorbikes at a time with the preview
// rider on it; on the second and third bike the rider fires a volley of the bike gun (three
// rounds, then the gun stops). Raises the shown bike by one or ten levels for gold; on a locked
// bike the ten-level button activates the second and third bike for free. Leaving the garage
// stops the gun and its looped sound at once.
#pragma once
#include <string>
#include <vector>

#include "armature/ArmatureAnimation.h"
#include "hub/upgrade/ItemUpgradeScreen.h"

namespace qv {
class Sprite;
class SpriteBatchNode;
}  // namespace qv

class ChekuLayer : public ItemUpgradeScreen {
public:
    static constexpr int kRootTag = 10015;
    static constexpr int kTagPrev = 25;       // "Button_Jiantou1"
    static constexpr int kTagNext = 27;       // "Button_Jiantou2"
    static constexpr int kTagUpgrade = 34;    // "Button_Jinbishnegji"
    static constexpr int kTagUpgrade10 = 35;  // "Button_UP10"
    static constexpr int kVolleys = 3;        // rounds of one volley

    static ChekuLayer* create();

    void changeSkill() override;
    void updateSkill(float dt);
    void onHeroAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                              const std::string& id);
    void heroStartShoot();
    void heroStopShoot();
    void addHeroBullet(float dt);
    void heroBulletFinished(qv::Node* bullet);

    void hidePreview() override;
    void onExit() override;

    bool isShooting() const { return shooting_; }
    int getVolleys() const { return volley_; }
    size_t getBulletCount() const { return bullets_.size(); }
    std::string getDescription() const override { return "ChekuLayer"; }

protected:
    bool isActive(int index) const override;
    void showStats(int index) override;

private:
    ChekuLayer();
    bool init();
    void fire(const char* frame, const qv::Vec2& from, const qv::Vec2& to, float rotation);

    int volley_ = 0;  // rounds of the running volley
    bool shooting_ = false;
    qv::SpriteBatchNode* batch_ = nullptr;  // the preview's bullets
    std::vector<qv::Sprite*> bullets_;      // in flight, children of the batch
};
