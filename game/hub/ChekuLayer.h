// ChekuLayer: the hub's garage tab. Shows one of the three motorbikes at a time with the preview
// rider on it; on the second and third bike the rider fires a volley of the bike gun (three
// rounds, then the gun stops). Raises the shown bike by one or ten levels for gold; on a locked
// bike the ten-level button activates the second and third bike for free. Leaving the garage
// stops the gun and its looped sound at once.
#pragma once
#include <string>
#include <vector>

#include "armature/ArmatureAnimation.h"
#include "hub/UpgradeScreen.h"

class Hero;
namespace qv {
class Sprite;
class SpriteBatchNode;
}  // namespace qv

class ChekuLayer : public UpgradeScreen {
public:
    static constexpr int kRootTag = 10015;
    static constexpr int kTagPrev = 25;       // "Button_Jiantou1"
    static constexpr int kTagNext = 27;       // "Button_Jiantou2"
    static constexpr int kTagUpgrade = 34;    // "Button_Jinbishnegji"
    static constexpr int kTagUpgrade10 = 35;  // "Button_UP10"
    static constexpr int kVolleys = 3;        // rounds of one volley

    static ChekuLayer* create();
    ~ChekuLayer() override;

    void updateWidget();
    void changeSkill();
    void updateSkill(float dt);
    void onHeroAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                              const std::string& id);
    void doUpgrade();
    void doUpgrade10();
    void doJinbiUpgrade10();
    void RunAwayCB();
    void heroStartShoot();
    void heroStopShoot();
    void addHeroBullet(float dt);
    void heroBulletFinished(qv::Node* bullet);

    void setFirstFocusView() override;
    void setLastFocusView() override;
    void hidePreview() override;
    void onExit() override;

    int getShown() const { return shown_; }  // 1-3
    Hero* getPreview() const { return preview_; }
    bool isShooting() const { return shooting_; }
    int getVolleys() const { return volley_; }
    size_t getBulletCount() const { return bullets_.size(); }
    std::string getDescription() const override { return "ChekuLayer"; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    void onSlideInDone() override { RunAwayCB(); }

private:
    bool init();
    void refreshButtons();
    void fire(const char* frame, const qv::Vec2& from, const qv::Vec2& to, float rotation);

    int shown_ = 1;
    int animationMode_ = 0;  // 0 none, 1 gold changed, 2 level changed
    int volley_ = 0;         // rounds of the running volley
    bool shooting_ = false;
    qv::ui::Widget* title_ = nullptr;      // "Image_Biaoti"
    qv::ui::Button* prev_ = nullptr;       // "Button_Jiantou1"
    qv::ui::Button* next_ = nullptr;       // "Button_Jiantou2"
    qv::ui::Button* upgrade_ = nullptr;    // "Button_Jinbishnegji"
    qv::ui::Button* upgrade10_ = nullptr;  // "Button_UP10"
    qv::ui::Widget* goldLabel_ = nullptr;
    qv::ui::Widget* levelLabel_ = nullptr;  // "Label_lv"
    Hero* preview_ = nullptr;               // retained until the layer goes
    qv::SpriteBatchNode* batch_ = nullptr;  // the preview's bullets
    std::vector<qv::Sprite*> bullets_;      // in flight, children of the batch
};
