/*
 * Builds a JSON picture of the progress from the live variables, not from the preference store.
 * progressToJson first walks the rows of the key table, then adds by hand the values the table
 * gives no dump name, and last calls the DataManager operations through three small templates that
 * fix the shape of each result. It assigns to no progress variable itself.
 */
#include "progress/ProgressDump.h"

#include "config/ConfigData.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "progress/ProgressKeys.h"

namespace {

using nlohmann::json;

// Rider operation for k = 0 and 1.
template <typename F>
json riderPair(F f) {
    return json::array({f(0), f(1)});
}

// Per-item operation taking k: one [k=0, k=1] pair per item.
template <typename F>
json itemPairs(F f) {
    // The outer index is the item and the inner one is k, so the result reads [[f(0,0), f(0,1)],
    // [f(1,0), f(1,1)], [f(2,0), f(2,1)]].
    json out = json::array();
    for (int i = 0; i < 3; ++i) out.push_back(json::array({f(i, 0), f(i, 1)}));
    return out;
}

// Per-item operation without k: one number per item.
template <typename F>
json items(F f) {
    json out = json::array();
    for (int i = 0; i < 3; ++i) out.push_back(f(i));
    return out;
}

}  // namespace

json progressToJson() {
    json p = json::object();
    int n = 0;
    const progress::StoredKey* rows = progress::storedKeys(n);
    // A row needs both a name and a variable to appear: LOGINDAYS has neither, and WEAPON1_LV has
    // a variable but no name because its level goes into the weaponLv array below.
    for (int i = 0; i < n; ++i)
        if (rows[i].dumpName && rows[i].field) p[rows[i].dumpName] = *rows[i].field;
    // No row of the key table mirrors loginResult, so the loop above cannot supply it.
    p["loginResult"] = loginResult;
    p["weaponLv"] = json::array({WeaponData[0].LV, WeaponData[1].LV, WeaponData[2].LV});
    p["motoLv"] = json::array({MotoData[0].LV, MotoData[1].LV, MotoData[2].LV});

    json f = json::object();
    f["getHeroHpMax"] = riderPair(DataManager::getHeroHpMax);
    f["getHeroAttack"] = riderPair(DataManager::getHeroAttack);
    f["getHeroDefence"] = riderPair(DataManager::getHeroDefence);
    f["getHeroMiss"] = riderPair(DataManager::getHeroMiss);
    f["getHeroBighit"] = riderPair(DataManager::getHeroBighit);
    f["getNextHeroLvExp"] = DataManager::getNextHeroLvExp();
    f["getHeroJinbiShengji"] = DataManager::getHeroJinbiShengji();
    f["getHeroJinbiShiji"] = DataManager::getHeroJinbiShiji();
    f["getSkillAttack"] = itemPairs(DataManager::getSkillAttack);
    f["getWeaponAttack"] = itemPairs(DataManager::getWeaponAttack);
    f["getWeaponMiss"] = itemPairs(DataManager::getWeaponMiss);
    f["getWeaponBighit"] = itemPairs(DataManager::getWeaponBighit);
    f["getMotoDefence"] = itemPairs(DataManager::getMotoDefence);
    f["getMotoAttack"] = itemPairs(DataManager::getMotoAttack);
    f["getMotoJinbi"] = itemPairs(DataManager::getMotoJinbi);
    f["getSkillJinbiShengji"] = items(DataManager::getSkillJinbiShengji);
    f["getSkillJinbiShiji"] = items(DataManager::getSkillJinbiShiji);
    f["getWeaponJinbiShengji"] = items(DataManager::getWeaponJinbiShengji);
    f["getWeaponJinbiShiji"] = items(DataManager::getWeaponJinbiShiji);
    f["getMotoJinbiShengji"] = items(DataManager::getMotoJinbiShengji);
    f["getMotoJinbiShiji"] = items(DataManager::getMotoJinbiShiji);
    p["formulas"] = f;
    return p;
}
