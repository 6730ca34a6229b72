// FightScene: the director of one fight (one task of one scene). A layer in a scene of its own:
// it builds the scrolling road, the rider and the enemy waves, owns every projectile, runs the
// fixed per-frame loop, resolves hits and collisions, pauses for panels and hands over to the hub
// or to another fight. Its methods are split by concern over FightScene.cpp (core),
// FightSceneHits.cpp (hits, gunfire, collisions), FightSceneWaves.cpp (waves, outcome) and
// FightSceneHud.cpp (head-up display, skills, bottle and talk panels). The display's widgets and
// panel states are one plain struct (FightHud), `hud`.
#pragma once
#include <string>
#include <vector>

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "base/Types.h"
#include "config/ConfigData.h"
#include "fight/FightGlobals.h"
#include "fight/FightHud.h"
#include "fight/FightTypes.h"
#include "fight/HeadState.h"
#include "fight/Joystick.h"
#include "fight/ParallaxRoad.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"
#include "screenkit/HandOver.h"
#include "screenkit/PanelResults.h"
#include "ui/UITypes.h"

namespace qv {
class Event;
class Label;
class ProgressTimer;
class Ref;
class Scene;
class Sprite;
class SpriteBatchNode;
class TMXTiledMap;
namespace ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class Text;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace qv

class BaseButton;
class BonusLayer;
class Bullet;
class ChangeWeaponLayer;
class FightFailureLayer;
class ControlLayer;
class Enemy;
class SimpleBullet;
struct TalkSpeaker;

// Tag of every enemy node in the fight layer.
constexpr int kEnemyTag = 80004;

// The rider state in the corner (HeadState) is the display part the tutorial shares.
class FightScene : public qv::Layer, public HeadState {
public:
    // The scene that holds the running fight layer; panels and the controls layer go there.
    static qv::Scene* parentScene;

    static qv::Scene* scene(int sceneId, int taskId);
    static FightScene* create();
    // Back to the hub, handing it how the fight ended.
    static void toMapScene(const HubEntry& entry = HubEntry());
    static void playMusicMotoRun();
    static void playEnemyBeatenSound();
    static std::string IntToStr(int value);

    FightScene();
    ~FightScene() override;
    bool init();
    void update(float dt) override;
    std::string getDescription() const override { return "FightScene"; }

    // --- core (FightScene.cpp) ----------------------------------------------------------------
    void changeToTask(int sceneId, int taskId);
    void gamePause(qv::Node* sender = nullptr);
    void gameResume(qv::Node* sender = nullptr);
    void touchLock();
    void touchUnLock();
    qv::Vec2 getJoyStickDirection() const;
    void continueWalk();
    void initMap();
    void updateRoadMap();
    void initHero();
    void initEnemy();
    void autoBaseAttach(float dt);
    void onAttackDown();
    void onAttackUp();
    void onKeyPressed(int keyCode, qv::Event* event);
    void onKeyReleased(int keyCode, qv::Event* event);
    void updateEnemy(float dt);
    // The task record of the running fight (an empty record for indices outside the campaign).
    const TaskRecord& currentTask() const;
    const TalkRecord& currentTalk() const;

    // --- hits and collisions (FightSceneHits.cpp) ----------------------------------------------
    bool heroCanHitEnemy(Enemy* e, int mode);
    void heroHitEnemy(Enemy* e, HitType kind);
    void checkWhatEnemyBeaten(Enemy* e);
    bool enemyCanHitHero(Enemy* e, int mode);
    bool enemyHitHero(Enemy* e, HitType kind);
    // Whether projectile `b` (kind 0: animated, 1: gun shot) meets `rider`, the rider's box.
    bool bulletCanHitHero(qv::Node* b, int kind, const qv::Rect& rider) const;
    void bulletHitHero(qv::Node* b, int kind);
    bool bulletCanHitEnemy(qv::Node* b, Enemy* e, int mode);
    void checkEnemyBullet();
    void checkHeroBullet();
    void checkPengZhuang();
    bool isHeroEnemyPengZhuang(Hero* h, Enemy* e);
    void doHeroEnemyPengZhuang(Enemy* e);
    bool isEnemyEnemyPengZhuang(Enemy* e1, Enemy* e2);
    void doEnemyEnemyPengZhuang(Enemy* e1, Enemy* e2);
    void HeroPengZhuangCB(qv::Node* sender);
    void EnemyPengZhuangCB(qv::Node* sender, Enemy* e);
    void heroStartShoot();
    void heroStopShoot();
    void motoGunStopShoot(float dt);
    void addHeroBullet(float dt);
    void heroBulletFinished(qv::Node* shot);
    void enemyStartShoot();
    void enemyStopShoot();
    void addEnemyBullet(float dt);
    void enemyBulletFinished(qv::Node* shot);
    void EnemyBulletCB(qv::Node* sender, Bullet* b);
    void onHeroFrameEvent(qv::armature::Bone* bone, const std::string& evt, int originFrame,
                          int currentFrame);
    void onHeroAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                              const std::string& movementId);
    void onEnemyFrameEvent(Enemy* e, qv::armature::Bone* bone, const std::string& evt, int originFrame,
                           int currentFrame);
    void onEnemyAnimationEvent(Enemy* e, qv::armature::Armature* armature,
                               qv::armature::MovementEventType type, const std::string& movementId);
    void enemyDeathFinish(qv::Node* sender, Enemy* e);
    void baoFinish(qv::Node* sender, qv::Node* node);
    // Rider damage results shared by melee and projectile hits; true when the rider died.
    bool handleHeroHitResult(int rc);
    void openFailureLayer();
    void openBottlePanel();
    // Adds a new enemy projectile to the fight.
    void addBullet(Bullet* b, const qv::Vec2& pos, float scaleX, int z);
    // True while e is still in the enemy list (a hit on a removed enemy does nothing).
    bool hasEnemy(const Enemy* e) const;

    // --- waves and outcome (FightSceneWaves.cpp) -----------------------------------------------
    int insertEnemyWave(int mode);
    qv::Vec2 getPositionEnemy(int mode, Enemy* e);
    void enemyInsertFinish(qv::Node* sender, Enemy* e);
    void initBossWarning();
    void playBossWarning();
    void removeBossWarning();
    void onBossWarningAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                                     const std::string& movementId);
    void RunAwayCB(qv::Node* sender);
    void heroExpUp(int amount);
    void openBonusLayer();
    void startVictoryRun();

    // --- head-up display, skills and panels (FightSceneHud.cpp) --------------------------------
    void initJoyStick(qv::Node* root);
    void initSkillUI();
    void initSkillScreen();
    void playSkillScreen();
    void removeSkillScreen();
    void onSkillUIAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                                 const std::string& movementId);
    void onSkillScreenAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                                     const std::string& movementId);
    void onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type);
    void skillCoolHandler(qv::ui::Widget* button);
    void btnBigAttackAllowClick(qv::Node* overlay, qv::ui::Widget* button);
    void updateWeaponIcon();
    void changeWeapon(int w);
    void requestXuepingPannelFocus(qv::ui::Widget* button);
    void intoTalk();
    void initTalkPanel(qv::Node* root);
    void updateTalkUI(int line);
    // The portrait and name of the line's speaker (the rider, an enemy or a boss).
    void showTalkSpeaker(const TalkSpeaker& who);
    void startTalkStringTyping();
    void updateTalkStringTyping(float dt);
    void onTalkPanelTouch(qv::Ref* sender, qv::ui::TouchEventType type);
    void outTalk();
    void bottleUse();
    void bottleCancel();
    void showCombo(int count);
    bool isTalkPanelVisible() const;
    bool isBottlePanelVisible() const;

    // --- road and view ---------------------------------------------------------------------
    qv::Size visibleSize;
    ParallaxRoad road;
    float roadWidth = 0;     // the road's width: the band the actors keep to
    float roadTop = 0;       // upper edge of the drivable band
    float roadSpeed = 0;     // scroll distance per frame of the road layer
    bool speedRamp = false;  // while set, roadSpeed grows by 0.3 a frame

    // --- actors, projectiles and effects ----------------------------------------------------
    std::vector<Enemy*> enemies;  // living enemies in spawn order (each retained)
    int killCount = 0;
    int aliveCount = 0;
    int waveIndex = 0;
    int waveTrigger = 0;
    std::vector<qv::Sprite*> heroShots;             // bike-gun shots in flight (retained)
    std::vector<Bullet*> enemyBullets;              // animated enemy projectiles (retained)
    std::vector<SimpleBullet*> enemySimpleBullets;  // enemy gun shots (retained)
    qv::SpriteBatchNode* heroShotBatch = nullptr;
    qv::SpriteBatchNode* enemyShotBatch = nullptr;
    qv::armature::Armature* hurtOverlay = nullptr;
    qv::armature::Armature* bossWarning = nullptr;
    int bossWarningSound = 0;
    bool bossWarningSoundPlaying = false;
    qv::armature::Armature* skillScreens[4] = {nullptr, nullptr, nullptr, nullptr};
    qv::armature::Armature* skillCaster = nullptr;

    // --- frame state and outcome --------------------------------------------------------------
    int frameCount = 0;
    int outcome = 0;  // 0 fighting, 1 won (victory panel due), 2 victory handled
    int comboTimer = 0;
    int comboDuration = 180;
    int bottlesUsed = 0;
    float autoAttackTimer = 0;
    float autoGunTimer = 5.0f;
    bool talking = false;
    bool autoAttackScheduled = false;
    bool heroShooting = false;   // addHeroBullet is scheduled
    bool enemyShooting = false;  // addEnemyBullet is scheduled
    bool fightPaused = false;    // gamePause is in force
    bool leaving = false;        // a scene change was requested: the fight no longer acts
    // This is the running fight and no scene change is under way (a replaced fight still gets
    // its last frame while the globals already belong to the next one).
    bool isCurrent() const { return !leaving && pFightScene == this; }

    // --- head-up display -----------------------------------------------------------------------
    // The steering stick: the controls layer moves it, the rider follows it.
    Joystick joystick;
    // Widgets and panel states of the display (FightSceneHud.cpp builds and updates them).
    FightHud hud;

private:
    // The steps of one frame, in the order update() takes them.
    void rampRoadSpeed();   // the road speeds back up after a boss's fall
    void regenerate();      // the rider's health regeneration
    void countDownCombo();  // the combo display lapses
    // Acts on what the closed panels answered; false when the fight is leaving.
    bool checkPanels();
    // What each panel's answer does: the pause panel's (a weapon, quit, go on), the defeat
    // panel's (replay or not), the victory panel's (0: its bonus taken).
    void pausePanelClosed(ChangeWeaponLayer* panel, int result);
    void failurePanelClosed(FightFailureLayer* panel, int replay);
    void bonusPanelClosed(BonusLayer* panel, int result);
    PanelResults panelResults_;
    // Back: the fight pauses under the pause panel (once; a second Back finds it open).
    void openPausePanel();
    void updateHero(float dt);
    void updateBullets(float dt);
    void triggerWave();    // the next wave once the last one is gone
    void updateOutcome();  // the fight's time, or the victory panel when won
    void releaseLists();
    // The projectile walks' copies of their lists, kept from frame to frame.
    std::vector<Bullet*> bulletSteps_, bulletWalk_, spentBullets_;
    std::vector<SimpleBullet*> shotWalk_, spentShots_;
};
