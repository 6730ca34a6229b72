// GuideScene: the scripted first fight a new player rides before the hub. It reuses the fight's
// layout, rider, enemies and talk panel, but runs a fixed list of stages instead of waves: each
// stage shows a hint and the pointer over one control, darkens the rest of the screen and waits
// for that control (by touch or by the remote's keys). Enemies are scripted and fall to the
// rider's moves, not to damage. The last talk stores the tutorial as done and opens the hub.
// Its methods are split over GuideScene.cpp (creation, frame, stages) and GuideSceneInput.cpp
// (keys, touches, talks, animation events, enemies and shots).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "armature/Armature.h"
#include "screenkit/InputHint.h"
#include "armature/ArmatureAnimation.h"
#include "base/Types.h"
#include "fight/HeadState.h"
#include "scene/Scene.h"
#include "ui/UITypes.h"

namespace qv {
class Event;
class Label;
class Ref;
class Sprite;
class SpriteBatchNode;
class TMXTiledMap;
class Touch;
namespace ui {
class Widget;
}
}  // namespace qv

class ChangeWeaponLayer;
class Enemy;
class Hero;
class MsgboxLayer;

// The stage number; the weapon-switch panel is told it, so the values are fixed.
enum GuideType : int32_t {
    ATTACK_GUIDE_TALK = 0,
    ATTACK_GUIDE_1 = 1,
    ATTACK_GUIDE_WALK = 2,
    ATTACK_GUIDE_2 = 3,
    ATTACK_FIGHT = 4,
    CHANGEWEAPON_GUIDE_TALK = 5,
    CHANGEWEAPON_GUIDE1 = 6,
    CHANGEWEAPON_GUIDE_PANEL = 7,
    CHANGEWEAPON_GUIDE2 = 8,
    CHANGEWEAPON_GUIDE3 = 9,
    CHANGEWEAPON_FIGHT = 10,
    SHOULIJIAN_GUIDE_TALK = 15,
    SHOULIJIAN_GUIDE = 16,
    SHOULIJIAN_CAST = 17,
    SHOULIJIAN_FIGHT = 18,
    FINAL_GUIDE_TALK = 25,
    FINAL_FIGHT = 27,
    GUIDE_END_TALK = 28,
};

// Hint sprites, by index into GuideScene::hints.
enum GuideHint : int {
    HINT_ARROW = 0,  // "guide_jiantou.png"
    HINT_BUBBLE,     // "guide_bg.png"
    HINT_MOVE,       // "ui_guide_yidong.png"
    HINT_ATTACK,     // "ui_guide_zidonggongji.png"
    HINT_WEAPON,     // "ui_guide_wuqi.png"
    HINT_LEFTRIGHT,  // "ui_guide_zuoyouqiehuan.png"
    HINT_SWITCH,     // "ui_guide_qiehuan.png"
    HINT_OK,         // "ui_guide_ok.png"
    HINT_BAT,        // "guide_bianfubiao.png"
    HINT_SKILL,      // "ui_guide_diancibo.png"
    HINT_THUNDER,    // "guide_leitingzhinu.png"
    HINT_GUN,        // "guide_jipaozidan.png"
    HINT_COUNT
};

class GuideScene : public qv::Layer, public HeadState {
public:
    static qv::Scene* parentScene;  // the scene holding the running tutorial, or null
    static constexpr int kDimmerOrder = 30;
    // The motorbike the tutorial lends the rider for its last fight (its gun fires a fan).
    static constexpr int kLentMoto = 2;

    static qv::Scene* scene();
    static GuideScene* create();
    // The running tutorial layer, or null.
    static GuideScene* current();

    GuideScene() = default;
    ~GuideScene() override;
    bool init();
    void update(float dt) override;
    std::string getDescription() const override { return "GuideScene"; }

    // --- stages (GuideScene.cpp) ---------------------------------------------------------------
    void setStage(GuideType s);
    void enterStage();
    void highlight(qv::Node* control);
    void release(qv::Node* control);
    void showHint(GuideHint h, float x, float y);
    void hideHints();
    // The bubble and hint `h` below the weapon panel.
    void showPanelHint(GuideHint h);
    // The hints that name an input show the form for the input used last (a key or a touch).
    void applyHintForm();
    // The frames of the hints on screen, in hint order (the state dump).
    std::vector<std::string> shownHintFrames() const;
    void showPointer(float x, float y);
    void hidePointer();
    void insertGuideEnemy();
    qv::Vec2 getPositionEnemy(int index) const;
    void changeWeapon(int w);
    void backWeaponNormal();
    void gamePause(qv::Node* sender = nullptr);
    void gameResume(qv::Node* sender = nullptr);
    void finishGuide();
    // What ends the current stage, for the state dump and its readers: "talk", "right", "time",
    // "ok", "kill", "back", "weapon", "skill", "gun", or "" for a stage that passes by itself.
    const char* waitingFor() const;
    int enemyCount() const { return (int)enemies.size(); }

    // --- input, talks and events (GuideSceneInput.cpp) -----------------------------------------
    void onKeyReleased(int keyCode, qv::Event* event);
    void onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type);
    void onTalkPanelTouch(qv::Ref* sender, qv::ui::TouchEventType type);
    bool onJoystickBegan(qv::Touch* touch);
    void onJoystickMoved(qv::Touch* touch);
    void onJoystickEnded(qv::Touch* touch);
    void intoTalk();
    void advanceTalk();
    void outGuideTalk();
    void updateTalkTyping(float dt);
    bool isTalkPanelVisible() const;
    void openExitBox();
    void checkExitBox();
    void checkWeaponPanel();
    void onHeroAnimationEvent(qv::armature::Armature* a, qv::armature::MovementEventType type,
                              const std::string& id);
    void onHeroFrameEvent(qv::armature::Bone* bone, const std::string& evt, int originFrame,
                          int currentFrame);
    void onEnemyAnimationEvent(Enemy* e, qv::armature::Armature* a, qv::armature::MovementEventType type,
                               const std::string& id);
    void onSkillUIAnimationEvent(qv::armature::Armature* a, qv::armature::MovementEventType type,
                                 const std::string& id);
    void enemyDeathFinish(Enemy* e);
    // The group of a fight stage is gone: the next stage (or the ride-off of the last fight).
    void groupDefeated();
    void heroStartShoot();
    void heroStopShoot();
    void addHeroBullet(float dt);
    void heroBulletFinished(qv::Node* shot);
    void checkHeroBullet();
    void rideOff();
    void rideOffArrived();

    // --- state ---------------------------------------------------------------------------------
    GuideType stage = ATTACK_GUIDE_TALK;
    bool stageEntered = false;
    int walkTimer = 0;  // frame counter of the walk stage, 0 when idle
    bool leaving = false;
    bool castPaused = false;  // gamePause of the skill cast is in force
    bool frozen = false;      // the exit box is shown: nothing moves
    int groupSpawned = 0;     // enemies of the current group (the last one's death advances)

    // Talk.
    bool talking = false;
    bool typing = false;
    int talkIndex = 0;  // GuideData talk (0-based)
    int talkLine = 0;
    std::string talkWrapped;  // the line as the label wraps it whole, typed into
    int typedChars = 0;
    qv::ui::Widget* talkPanel = nullptr;
    qv::ui::Widget* talkNext = nullptr;
    qv::Label* talkLabel = nullptr;

    // Scene pieces.
    qv::Size visibleSize;
    qv::Node* uiRoot = nullptr;
    qv::ui::Widget* uiWidgetRoot = nullptr;
    Hero* rider = nullptr;
    std::vector<Enemy*> enemies;         // retained, in spawn order
    std::vector<qv::Sprite*> heroShots;  // retained
    qv::SpriteBatchNode* heroShotBatch = nullptr;
    bool heroShooting = false;
    qv::armature::Armature* pointer = nullptr;
    qv::armature::Armature* skillCaster = nullptr;
    qv::Sprite* hints[HINT_COUNT] = {};
    std::string hintFrames[HINT_COUNT];  // the frame each hint sprite shows
    HintForm hintForm = HintForm::Remote;
    ChangeWeaponLayer* weaponPanel = nullptr;
    MsgboxLayer* exitBox = nullptr;

    // Road.
    qv::TMXTiledMap* road[2] = {nullptr, nullptr};
    qv::TMXTiledMap* farMap[2] = {nullptr, nullptr};
    qv::TMXTiledMap* remoteMap[2] = {nullptr, nullptr};
    float roadSpeed = 0;
    float roadTop = 0;

    // Controls.
    qv::ui::Widget* dimmer = nullptr;
    qv::ui::Widget* joystickPanel = nullptr;
    qv::ui::Widget* joystickKnob = nullptr;
    qv::ui::Widget* joystickBase = nullptr;
    qv::Vec2 joystickCentre;
    float joystickRadius = 0;
    bool joystickHeld = false;
    bool joystickTouchable = false;
    qv::ui::Widget* attackButton = nullptr;
    qv::ui::Widget* weaponButton = nullptr;
    qv::ui::Widget* weapon2Button = nullptr;
    qv::ui::Widget* weapon3Button = nullptr;
    qv::ui::Widget* skill1Button = nullptr;
    qv::ui::Widget* skill2Button = nullptr;
    qv::ui::Widget* skill3Button = nullptr;
    qv::ui::Widget* gunButton = nullptr;

private:
    void initRoad();
    void updateRoad();
    void initControls();
    void initHints();
    void openWeaponPanel();
    void setFrozen(bool on);
    std::vector<qv::Node*> movingNodes() const;
};
