// Waves of the fight: spawning from the task's wave list, spawn positions, the entering fade,
// the boss warning, the victory run, the victory panel's opening and closing with what it grants
// and stores, and experience from the scene bonus.
#include <algorithm>
#include <optional>

#include "action/Actions.h"
#include "hostcall/DeviceSpeed.h"
#include "hostcall/JavaCall.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "base/Random.h"
#include "fight/BonusLayer.h"
#include "fight/Enemy.h"
#include "fight/FightScene.h"
#include "fight/Hero.h"
#include "progress/DataManager.h"
#include "progress/ProgressStore.h"
#include "progress/Saturate.h"

namespace {
// The two ranges are closed at both ends, so 6 and 51 pass while 0, 7 and 50 do not.
// insertEnemyWave casts the number to EnemyType only after this test.
bool isKnownKind(int k) { return (k >= 1 && k <= 6) || (k >= 51 && k <= 56); }
}  // namespace

// Returns everyone now counted alive, including survivors of earlier waves, not just the enemies
// added by this call. The early exits return 0 and leave waveIndex and waveTrigger as they were.
int FightScene::insertEnemyWave(int mode) {
    const TaskRecord& task = currentTask();
    const int w = waveIndex;
    if (w >= task.WAVE) return 0;
    if (w < 0 || w >= (int)task.waveGroupCount.size() || w >= (int)task.waveEnemyType.size() ||
        w >= (int)task.waveEnemyCount.size()) {
        // The task claims more waves than it describes: no such wave.
        qv::log("FightScene: wave %d of task %d is not described, no enemies", w, sceneid * 6 + taskid);
        return 0;
    }
    // The shortest of the three sizes wins, so neither inner list is read past its end: 3 declared
    // groups with 2 kinds and 4 counts give 2 groups. A negative group count runs no loop at all.
    const int groups = std::min<int>(
        task.waveGroupCount[w], (int)std::min(task.waveEnemyType[w].size(), task.waveEnemyCount[w].size()));
    for (int g = 0; g < groups; ++g) {
        const int kind = task.waveEnemyType[w][g];
        if (!isKnownKind(kind)) {
            qv::log("FightScene: wave %d names no enemy kind %d, skipped", w, kind);
            continue;
        }
        for (int j = 1; j <= task.waveEnemyCount[w][g]; ++j) {
            // The enemy at its level.
            auto* e = new Enemy((EnemyType)kind, Enemy::getEnemyLv((EnemyType)kind));
            e->setVisibleSize(visibleSize);
            // Its animation events come to the fight.
            auto movement = [this, e](qv::armature::Armature* a, qv::armature::MovementEventType t,
                                      const std::string& id) { onEnemyAnimationEvent(e, a, t, id); };
            if (e->bodyAnimation) {
                e->bodyAnimation->setMovementEventCallFunc(movement);
                e->bodyAnimation->setFrameEventCallFunc(
                    [this, e](qv::armature::Bone* b, const std::string& evt, int o, int c) {
                        onEnemyFrameEvent(e, b, evt, o, c);
                    });
            }
            for (qv::armature::ArmatureAnimation* a :
                 {e->blastAnimation, e->skill1HitAnimation, e->skill3HitAnimation, e->sprayAnimation,
                  e->poisonAnimation})
                if (a) a->setMovementEventCallFunc(movement);
            // Its place on the road.
            const qv::Vec2 p = getPositionEnemy(mode, e);
            e->setPosition(p);
            e->nextPosition = p;
            e->roadWidth = roadWidth;
            e->roadTop = roadTop;
            e->heroNode = hero;
            e->setState(ES_IDLE);
            addChild(e, (int)p.y, kEnemyTag);
            enemies.push_back(e);  // the list keeps the creation reference
            // Later waves fade in.
            if (w >= 1 && e->bodyArmature) {
                // Opacity, the flag and the action belong together: entering is raised only where
                // a body exists to run the fade whose callback lowers it again. Without a body the
                // flag would stay up.
                e->bodyArmature->setOpacity(0);
                e->entering = true;
                e->bodyArmature->runAction(qv::Sequence::create(
                    {qv::FadeIn::create(0.01f),
                     qv::CallFuncN::create([this, e](qv::Node* n) { enemyInsertFinish(n, e); })}));
            }
            // Counted alive.
            aliveCount += 1;
            // Gunners and bosses sound the warning.
            if (kind == 4 || (kind >= 51 && kind <= 56)) playBossWarning();
        }
    }
    waveIndex = w + 1;
    // One frame is added to the converted interval, so even an interval of 0 ms gives a trigger of
    // 1. The adding saturates, so a huge interval cannot wrap to a negative one.
    waveTrigger = progress::addSat(progress::msToFrames(task.WAVEINTERVAL), 1);
    return aliveCount;
}

// Picks x first, because the choice of y depends on whether the enemy starts on the hero's half of
// the screen. Mode 0 allows a vertical offset of up to one rider height, other modes up to two.
qv::Vec2 FightScene::getPositionEnemy(int mode, Enemy* e) {
    const float W = visibleSize.width;
    // Drawn even for MOVE_TRACK, which does not use it, so a call takes two numbers from the
    // generator on either path. Moving it into the else branch would shift the later draws.
    const double r = qv::Random::next01();
    float x;
    if (e->moveKind == MOVE_TRACK) {
        x = 0.8f * W;
    } else {
        const float rw = e->getRealRect().size.width;
        // The whole numbers 0 to 50 choose the right edge, about 51 times in 100. The centre lies
        // half a body outside the view: with W 800 and rw 100, x is 850 or -50.
        x = (int)(r * 100) < 51 ? W + rw * 0.5f : -rw * 0.5f;
    }
    const float hx = hero ? hero->getPositionX() : 0.282f * W;
    const float hy = hero ? hero->getPositionY() : roadTop;
    const float h = hero && hero->riderArmature ? hero->riderArmature->getContentSize().height : 0;
    const float k = mode == 0 ? 1.0f : 2.0f;
    // Both comparisons are strict, so an enemy or hero exactly on the middle line counts as being
    // on different sides.
    const bool sameSide = (x < 0.5f * W && hx < 0.5f * W) || (x > 0.5f * W && hx > 0.5f * W);
    float y;
    if (!sameSide) {
        // Across the screen from the hero the offset may go either way, since s runs from -1 up to
        // 1.
        const float s = (float)(qv::Random::next01() * 2 - 1);
        y = hy + k * s * h;
    } else {
        const float t = (float)qv::Random::next01();
        // On the hero's own side the enemy is pushed towards the roomier part of the road. With
        // roadTop 300, h 120, k 1 and t 0.5, a hero at 100 gives 160 and a hero at 200 gives 140.
        y = hy < 0.5f * roadTop ? hy + k * t * h : hy - k * t * h;
    }
    const float minY = hero ? hero->minY : 10;
    y = std::max(y, 2 * minY);
    // The upper limit is applied last, so roadTop wins should 2 * minY ever exceed it.
    y = std::min(y, roadTop);
    return qv::Vec2(x, y);
}

// The node passed in is the body armature that ran the fade, so the enemy itself has to come
// through the lambda's capture.
void FightScene::enemyInsertFinish(qv::Node*, Enemy* e) {
    if (e) e->entering = false;
}

// --- boss warning --------------------------------------------------------------------------------

void FightScene::initBossWarning() {
    bossWarning = qv::armature::Armature::create("ui_Jinggao");
    bossWarning->setPosition(400, 320);
    bossWarning->setScale(1.0f);
    bossWarning->getAnimation()->setSpeedScale(1.0f);
    bossWarning->getAnimation()->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
            onBossWarningAnimationEvent(a, t, id);
        });
    bossWarning->setVisible(false);
    addChild(bossWarning, 9998);
}

void FightScene::playBossWarning() {
    if (!bossWarning) return;
    bossWarning->setVisible(true);
    bossWarning->getAnimation()->playWithIndex(0);
    // The old loop must end before a new one starts, because bossWarningSound holds one id and the
    // first loop could no longer be stopped once that is overwritten.
    if (bossWarningSoundPlaying) {
        MusicPlay::stopEffectById(bossWarningSound);
        bossWarningSoundPlaying = false;
    }
    // The looped alarm stops when the warning completes; a warning without a movement never
    // completes, so it sounds no alarm.
    if (bossWarning->getAnimation()->getMovementCount() < 1) return;
    bossWarningSound = (int)MusicPlay::play(MUSIC_ALERT_BIG, true);
    bossWarningSoundPlaying = true;
}

void FightScene::onBossWarningAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                             const std::string&) {
    if (type != qv::armature::COMPLETE) return;
    if (bossWarningSoundPlaying) MusicPlay::stopEffectById(bossWarningSound);
    bossWarningSoundPlaying = false;
    if (bossWarning) bossWarning->setVisible(false);
}

void FightScene::removeBossWarning() {
    // The sound goes first: once the armature is removed, no completion event is left to end the
    // looped alarm.
    if (bossWarningSoundPlaying) MusicPlay::stopEffectById(bossWarningSound);
    bossWarningSoundPlaying = false;
    if (bossWarning) {
        bossWarning->removeFromParent();
        bossWarning = nullptr;
    }
}

// --- victory -------------------------------------------------------------------------------------

void FightScene::startVictoryRun() {
    if (!hero) return;
    const float W = visibleSize.width;
    // stageEnd makes Hero::canHeroMove refuse joystick steps, which would otherwise pull against
    // the MoveTo below.
    hero->stageEnd = true;
    const float w = hero->riderArmature ? hero->riderArmature->getContentSize().width : 0;
    const qv::Vec2 target(W + w * 0.5f, hero->getPositionY());
    // A full screen width takes 2.5 s and a shorter way its share: from x 200 with W 800 that is
    // 600 * 2.5 / 800 = 1.875 s. A hero already past the edge gets 0, never a negative time.
    const float seconds = W > 0 ? std::max(0.0f, (W - hero->getPositionX()) * 2.5f / W) : 0;
    hero->runAction(qv::Sequence::create({qv::EaseSineIn::create(qv::MoveTo::create(seconds, target)),
                                          qv::CallFuncN::create([this](qv::Node* n) { RunAwayCB(n); })}));
}

void FightScene::RunAwayCB(qv::Node*) { outcome = 1; }

void FightScene::openBonusLayer() {
    if (pBonusLayer) return;
    // Tasks are numbered 0 to 5 within a scene, so 5 is the last. For other tasks bonusType keeps
    // its old value, which does no harm because guankaDaGuan 0 bars the grant.
    if (taskid == 5) {
        guankaDaGuan = 1;
        bonusType = sceneid;
    } else {
        guankaDaGuan = 0;
    }
    // checkBonusLayer pays the scene bonus only on 0, so starting at 1 means no bonus until the
    // result is changed while the panel is up.
    bonusResult = 1;
    BonusLayer* panel = BonusLayer::create();
    if (!panel) return;
    if (parentScene) parentScene->addChild(panel, 10);
    pBonusLayer = panel;
}

void FightScene::checkBonusLayer() {
    // An invisible panel is the sign that the player is done with it. Until then the call does
    // nothing, so it can be repeated freely.
    if (!pBonusLayer || pBonusLayer->isVisible()) return;
    // The victory's grants (bonus, next task, card flip) are stored together or not at all.
    std::optional<ProgressBatch> batch;
    batch.emplace();
    qv::log("checkBonusLayer");
    // The scene bonus after a scene's last task.
    if (bonusResult == 0 && guankaDaGuan) {
        qv::log("checkBonusLayer, BonusOK");
        if (bonusType >= 0 && bonusType <= 5) {
            // Experience is added before the save below, so what gets stored is the remainder
            // after any level-ups have been paid.
            heroExpUp(bonusData[bonusType].EXP);
            heroJinbi = progress::addSat(heroJinbi, bonusData[bonusType].JINBI);
        }
        refreshHeadLabels();
        ProgressStore::saveHeroExpAndJinbi();
    }
    // The panel goes.
    bonusResult = 1;
    guankaDaGuan = 0;
    BonusLayer* panel = pBonusLayer;
    pBonusLayer = nullptr;
    panel->removeFromParent();
    outcome = 2;
    const TaskRecord& task = currentTask();
    qv::log("checkBonusLayer8, %d,%d ", taskid, task.TASKMAX - 1);
    // The next task opens.
    if (sceneid * 6 + taskid == passedLevel && passedLevel + 1 <= 36) {
        passedLevel += 1;
        ProgressStore::savePassedLevel();
    }
    // The hub preselects the next task.
    currentLevel += 1;
    // The first clear earns the card flip.
    if (!DataManager::getFanPai(sceneid, taskid)) {
        DataManager::setFanPai(sceneid, taskid);
        DataManager::setFanPaiPending(sceneid * 6 + taskid);
        fromFightScene2 = 1;
    }
    // Closes the batch before the scene changes, so the grants are finished with by the time the
    // hub opens.
    batch.reset();
    // Back to the hub.
    fromFightScene = 1;
    toMapScene();
    // Analytics.
    JavaCall::uploadDataPointThree(21, currentLevel + flashScene * 6,
                                   (int)(androidVersionLow * guankaPassTime / 60));
    JavaCall::uploadDataPointThree(22, currentLevel + flashScene * 6, bottlesUsed);
}

void FightScene::heroExpUp(int amount) {
    heroExp = progress::addSat(heroExp, amount);
    int gained = 0;
    // Each round pays for one level and asks the price anew: 260 experience against prices of 100
    // and 150 gives two levels and leaves 10. At most 100 levels are granted per call; the rest of
    // the experience stays in heroExp.
    for (int i = 0; i < 100; ++i) {
        const int next = DataManager::getNextHeroLvExp();
        // A level that costs nothing would give levels for free.
        if (next <= 0 || heroExp < next) break;
        heroExp -= next;
        if (hero) {
            // levelUp raises heroLv itself, so the plain increment is only for the case without a
            // hero.
            hero->levelUp();
        } else {
            heroLv += 1;
        }
        gained += 1;
    }
    if (gained > 0) {
        // levelUp has refilled the hero's health, so the bar is set to full to match. Only the
        // level is saved here; storing the remaining experience is the caller's part.
        setHealthPercent(100);
        refreshHeadLabels();
        ProgressStore::saveHeroLv();
    }
}
