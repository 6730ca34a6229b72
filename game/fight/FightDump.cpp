/*
 * Turns the running fight into a JSON object for the state dump and hooks the fight module into
 * the program. registerFightModule() hands StateDump a lambda that calls fightToJson(), which
 * reads the fight globals and the members of the running FightScene and writes to none of them.
 * The same call sets the factories that build a fight scene and a rider preview, so it has to run
 * before either is used.
 */
#include "fight/FightDump.h"

#include "screenkit/SceneRoutes.h"
#include "screenkit/StateDump.h"
#include "fight/BonusLayer.h"
#include "fight/Bullet.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/Enemy.h"
#include "fight/FightFailureLayer.h"
#include "fight/FightScene.h"
#include "fight/Hero.h"
#include "fight/HeroPreview.h"
#include "fight/SimpleBullet.h"

namespace {
// Guards addSection() alone: the section goes in once, while the factories are set again on each
// call.
bool g_registered = false;

// The first test that holds wins, so a dump names one panel even when two are open: a pause panel
// over a talk gives "ChangeWeaponLayer". An empty string means none of these is open.
const char* openPanel(const FightScene& f) {
    if (pFightFailureLayer) return "FightFailureLayer";
    if (pBonusLayer) return "BonusLayer";
    if (pMsgboxLayer) return "ChangeWeaponLayer";
    if (f.hud.storeLayer) return "StoreLayer";
    if (f.isBottlePanelVisible()) return "xueping";
    if (f.isTalkPanelVisible()) return "talk";
    return "";
}
}  // namespace

nlohmann::ordered_json fightToJson() {
    const FightScene* f = pFightScene;
    if (!f) return nullptr;
    nlohmann::ordered_json j;
    j["sceneid"] = sceneid;
    j["taskid"] = taskid;
    j["frameCount"] = f->frameCount;
    j["outcome"] = f->outcome;
    j["weapon"] = weapon;
    j["motoType"] = motoType;
    j["waveIndex"] = f->waveIndex;
    j["aliveCount"] = f->aliveCount;
    j["killCount"] = f->killCount;
    j["roadSpeed"] = f->roadSpeed;
    j["heroShots"] = f->heroShots.size();
    j["enemyBullets"] = f->enemyBullets.size();
    j["enemySimpleBullets"] = f->enemySimpleBullets.size();
    if (hero) {
        j["hero"] = {{"x", hero->getPositionX()},
                     {"y", hero->getPositionY()},
                     {"hp", hero->hp},
                     {"hpMax", hero->hpMax},
                     {"state", (int)hero->state},
                     {"locked", hero->locked},
                     {"dead", hero->dead},
                     {"invincible", hero->invincible},
                     {"transformed", hero->transformed},
                     {"comboCount", hero->comboCount}};
    } else {
        j["hero"] = nullptr;
    }
    // Made an array from the start: a fight without enemies then gives [] where a default JSON
    // value would give null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Enemy* e : f->enemies) {
        list.push_back({{"enemyType", (int)e->enemyType},
                        {"x", e->getPositionX()},
                        {"y", e->getPositionY()},
                        {"hp", e->hp},
                        {"hpMax", e->hpMax},
                        {"state", (int)e->state},
                        {"dead", e->dead},
                        {"entering", e->entering}});
    }
    j["enemies"] = list;
    j["guankaKillCount"] = guankaKillCount;
    j["guankaMaxHitCount"] = guankaMaxHitCount;
    j["guankaPassTime"] = guankaPassTime;
    j["guankaExp"] = guankaExp;
    j["bottlesUsed"] = f->bottlesUsed;
    j["talking"] = f->talking;
    j["panel"] = openPanel(*f);
    return j;
}

void registerFightModule() {
    fightSceneFactory = [](int s, int t) { return FightScene::scene(s, t); };
    riderPreviewFactory = []() -> RiderPreview* { return new HeroPreview(); };
    if (g_registered) return;
    g_registered = true;
    StateDump::addSection("fight", [] { return fightToJson(); });
}
