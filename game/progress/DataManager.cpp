/*
 * Holds the rules for the player's progress: reading and raising levels, working out the
 * statistics and prices that follow from them, and storing the changes. Most numbers live in
 * global variables and records; loadingLocalData() fills them from the store, so it has to run
 * before the getters reflect saved progress, and a setter changes the variable and then saves it.
 * The level limits solve the same formulas for the level, so a formula and its bound must be
 * changed together. Card flips bypass the variables and go straight to the store.
 */
#include "progress/DataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <locale>
#include <sstream>

#include "base/Log.h"
#include "config/ConfigData.h"
#include "progress/ProgressData.h"
#include "progress/ProgressKeys.h"
#include "progress/Saturate.h"
#include "storage/UserDefault.h"

namespace {

// Levels have no maximum and values are not range-checked, so arithmetic is done in 64 bits and
// saturated to 32 instead of overflowing.
int sat(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v; }

// Casting a NaN or a double outside the int range to int is undefined, so those cases are settled
// before the cast. The fraction is dropped towards zero: 816.4 becomes 816.
int truncToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT_MAX;
    if (d <= -2147483648.0) return INT_MIN;
    return (int)d;
}

bool validIndex(int i) { return i >= 0 && i <= 2; }

void store(const char* key, int value) { qv::UserDefault::getInstance()->setIntegerForKey(key, value); }
int stored(const char* key, int def) { return qv::UserDefault::getInstance()->getIntegerForKey(key, def); }

using progress::kFanPaiPendingKey;
constexpr int kNoFanPai = -1;

// The highest level L with a * L + b <= INT_MAX (no bound when the value does not grow with L).
long long maxLevelFor(long long a, long long b) {
    if (a <= 0) return b <= INT_MAX ? INT_MAX : LLONG_MIN;
    // With a = 10000 and b = 135000 the room is 2147348647, which gives level 214734.
    const long long room = INT_MAX - b;
    // Integer division cuts towards zero, which for a negative room would give one level too many:
    // room -25 with a = 10 must give -3, not -2.
    if (room < 0) return -((-room + a - 1) / a);  // floor for a negative room
    return room / a;
}

// The tightest of the bounds, never below level 1 (content so large that no level fits still
// has to be playable at level 1).
int levelLimit(std::initializer_list<long long> bounds) {
    long long cap = INT_MAX;
    for (long long b : bounds) cap = std::min(cap, b);
    return (int)std::max<long long>(cap, 1);
}

int* skillLvVar(int t) {
    int* vars[3] = {&skill1_lv, &skill2_lv, &skill3_lv};
    return validIndex(t) ? vars[t] : nullptr;
}

}  // namespace

// ---- rider ----

int DataManager::getHeroLv() { return heroLv; }
int DataManager::getHeroExp() { return heroExp; }
int DataManager::getHeroJinbi() { return heroJinbi; }
int DataManager::getHeroXueping() { return heroXueping; }

// Here n is added to the level, as in setSkillLv(), setWeaponLv() and setMotoLv(), whereas
// setHeroJinbi() and setHeroXueping() store the value given. The experience is set to 0 as well,
// so a surplus to be carried over must be read beforehand.
void DataManager::setHeroLvUp(int n) {
    heroLv = sat((long long)heroLv + n);
    progress::save(heroLv);
    heroExp = 0;
    progress::save(heroExp);
}

void DataManager::setHeroJinbi(int v) {
    heroJinbi = v;
    progress::save(heroJinbi);
}

void DataManager::setHeroXueping(int v) {
    heroXueping = v;
    progress::save(heroXueping);
}

int DataManager::getNextHeroLvExp() {
    // Worked out in double because the cube soon exceeds an int. Level 1 needs 60 + 60 / 5 * 60 =
    // 780, and level 2 needs 60 + 61 / 5 * 62 = 816.4, cut to 816.
    double L = heroLv;
    double cube = (L - 1) * (L - 1) * (L - 1);
    return truncToInt(60 + (cube + 60) / 5 * (2 * L + 58));
}

// The argument k is added to the level, here and in the other statistics: 0 gives the present
// value, 1 the value one level on. At level 1 with k = 0 the result is exactly HeroData.HP.
int DataManager::getHeroHpMax(int k) { return sat(((long long)k + heroLv) * 100 + HeroData.HP - 100); }
int DataManager::getHeroAttack(int k) { return sat(((long long)k + heroLv) * 5 + HeroData.ATTACK - 5); }
int DataManager::getHeroDefence(int k) { return sat(HeroData.DEFENCE + ((long long)k + heroLv) * 2 - 2); }

float DataManager::getHeroMiss(int k) { return (float)(HeroData.MISSX + ((double)k + heroLv - 1) * 0.3); }

float DataManager::getHeroBighit(int k) { return (float)(HeroData.BIGHITX + ((double)k + heroLv - 1) * 0.2); }

int DataManager::getHeroJinbiShengji() { return sat((long long)heroLv * 1000 + 9000); }
// The sum of ten single steps: from level 1 they cost 10000 up to 19000, together 145000, which is
// 1 * 10000 + 135000.
int DataManager::getHeroJinbiShiji() { return sat((long long)heroLv * 10000 + 135000); }

// ---- skills ----

int DataManager::getSkillLv(int t) {
    int* v = skillLvVar(t);
    return v ? *v : 0;
}

void DataManager::setSkillLv(int t, int n) {
    int* v = skillLvVar(t);
    if (!v) return;
    *v = sat((long long)*v + n);
    progress::save(*v);
}

// The first skill has no stored flag and counts as active from the start; accordingly
// setSkillJihuo() does nothing for index 0. Weapons and motorbikes follow the same pattern.
int DataManager::getSkillJihuo(int t) {
    switch (t) {
        case 0:
            return 1;
        case 1:
            return skill2_jihuo;
        case 2:
            return skill3_jihuo;
        default:
            return 0;
    }
}

void DataManager::setSkillJihuo(int t) {
    if (t == 1) {
        skill2_jihuo = 1;
        progress::save(skill2_jihuo);
    } else if (t == 2) {
        skill3_jihuo = 1;
        progress::save(skill3_jihuo);
    }
}

int DataManager::getSkillAttack(int t, int k) {
    if (!validIndex(t)) return 0;
    long long A = SkillData[t].ATTACK;
    // Level 1 has 0 steps and gives the base attack. The step is divided first, in whole numbers:
    // a base of 55 gives skill 1 a step of 5, so 65 at level 3.
    long long steps = (long long)k + getSkillLv(t) - 1;
    return sat(A + (t == 0 ? A / 5 : A / 10) * steps);
}

int DataManager::getSkillCD(int t) { return validIndex(t) ? SkillData[t].CD : 0; }

int DataManager::getSkillJinbiShengji(int t) {
    if (!validIndex(t)) return 0;
    const SkillRecord& s = SkillData[t];
    return sat(s.JINBISHENGJI + (long long)s.JINBISHENGJI_DIZENG * (getSkillLv(t) - 1LL));
}

int DataManager::getSkillJinbiShiji(int t) {
    if (!validIndex(t)) return 0;
    const SkillRecord& s = SkillData[t];
    // Ten single prices added up: the base counts ten times and the increment 10 * level + 35
    // times. From level 1 that is 0 + 1 + ... + 9 = 45 increments.
    return sat(10LL * s.JINBISHENGJI + (long long)s.JINBISHENGJI_DIZENG * (10LL * getSkillLv(t) + 35));
}

// ---- weapons ----

int DataManager::getWeaponLv(int w) { return validIndex(w) ? WeaponData[w].LV : 0; }

void DataManager::setWeaponLv(int w, int n) {
    if (!validIndex(w)) return;
    WeaponData[w].LV = sat((long long)WeaponData[w].LV + n);
    progress::save(WeaponData[w].LV);
}

int DataManager::getWeaponJihuo(int w) {
    switch (w) {
        case 0:
            return 1;
        case 1:
            return weapon2_jihuo;
        case 2:
            return weapon3_jihuo;
        default:
            return 0;
    }
}

void DataManager::setWeaponJihuo(int w) {
    if (w == 1) {
        weapon2_jihuo = 1;
        progress::save(weapon2_jihuo);
    } else if (w == 2) {
        weapon3_jihuo = 1;
        progress::save(weapon3_jihuo);
    }
}

int DataManager::getWeaponAttack(int w, int k) {
    if (!validIndex(w)) return 0;
    long long A = WeaponData[w].ATTACK;
    long long lv = (long long)k + WeaponData[w].LV;
    switch (w) {
        case 0:
            return sat(lv * 5 + A - 5);
        case 1:
            return sat(A + lv * 10 - 10);
        default:
            return sat(A + lv * 20 - 20);
    }
}

float DataManager::getWeaponMiss(int w, int k) {
    if (!validIndex(w)) return 0;
    // The record holds tenths per level, and level 1 already counts one share: MISS 3 at level 4
    // gives 12 / 10 = 1.2.
    return (float)((long long)WeaponData[w].MISS * ((long long)k + WeaponData[w].LV)) / 10.0f;
}

float DataManager::getWeaponBighit(int w, int k) {
    if (!validIndex(w)) return 0;
    return (float)((long long)WeaponData[w].BIGHIT * ((long long)k + WeaponData[w].LV)) / 10.0f;
}

int DataManager::getWeaponJinbiShengji(int w) {
    return validIndex(w) ? sat((long long)WeaponData[w].LV * 1000 + 9000) : 0;
}

int DataManager::getWeaponJinbiShiji(int w) {
    return validIndex(w) ? sat((long long)WeaponData[w].LV * 10000 + 135000) : 0;
}

// ---- motorbikes ----

int DataManager::getMotoType() {
    int m = progress::storedAsIs(motoType);
    if (!validIndex(m)) {
        // A value outside the three motorbikes would index past MotoData everywhere it is used.
        qv::log("MOTO_TYPE %d is not a motorbike; riding motorbike 0", m);
        m = 0;
    }
    motoType = m;
    return motoType;
}

void DataManager::setMotoType(int m) {
    if (!validIndex(m)) {
        qv::log("setMotoType(%d) ignored: not a motorbike", m);
        return;
    }
    motoType = m;
    progress::save(motoType);
}

int DataManager::getMotoLv(int m) { return validIndex(m) ? MotoData[m].LV : 0; }

void DataManager::setMotoLv(int m, int n) {
    if (!validIndex(m)) return;
    MotoData[m].LV = sat((long long)MotoData[m].LV + n);
    progress::save(MotoData[m].LV);
}

int DataManager::getMotoJihuo(int m) {
    switch (m) {
        case 0:
            return 1;
        case 1:
            return moto2_jihuo;
        case 2:
            return moto3_jihuo;
        default:
            return 0;
    }
}

void DataManager::setMotoJihuo(int m) {
    if (m == 1) {
        moto2_jihuo = 1;
        progress::save(moto2_jihuo);
    } else if (m == 2) {
        moto3_jihuo = 1;
        progress::save(moto3_jihuo);
    }
}

int DataManager::getMotoDefence(int m, int k) {
    if (!validIndex(m)) return 0;
    long long D = MotoData[m].DEFENCE;
    // D / 5 is cut to a whole number before multiplying, so a defence of 12 grows by 2 a level and
    // is 16 at level 3. getMotoLvMax() has to use the same cut step.
    return sat(D + D / 5 * ((long long)k + MotoData[m].LV - 1));
}

int DataManager::getMotoAttack(int m, int k) {
    if (!validIndex(m)) return 0;
    long long A = MotoData[m].ATTACK;
    return sat(A + A / 5 * ((long long)k + MotoData[m].LV - 1));
}

int DataManager::getMotoJinbi(int m, int k) {
    if (!validIndex(m)) return 0;
    long long J = MotoData[m].JINBI;
    return sat(J + J / 10 * ((long long)k + MotoData[m].LV - 1));
}

int DataManager::getMotoJinbiShengji(int m) {
    if (!validIndex(m)) return 0;
    const MotoRecord& r = MotoData[m];
    return sat(r.JINBISHENGJI + (long long)r.JINBISHENGJI_DIZENG * (r.LV - 1LL));
}

int DataManager::getMotoJinbiShiji(int m) {
    if (!validIndex(m)) return 0;
    const MotoRecord& r = MotoData[m];
    return sat((long long)r.JINBISHENGJI_DIZENG * (10LL * r.LV + 35) + 10LL * r.JINBISHENGJI);
}

// ---- level limits ----
// Each bound is one formula above written as a * level + b.

int DataManager::getHeroLvMax() {
    const HeroRecord& h = HeroData;
    return levelLimit({maxLevelFor(1000, 9000), maxLevelFor(10000, 135000), maxLevelFor(100, h.HP - 100LL),
                       maxLevelFor(5, h.ATTACK - 5LL), maxLevelFor(2, h.DEFENCE - 2LL)});
}

int DataManager::getSkillLvMax(int t) {
    if (!validIndex(t)) return 1;
    const SkillRecord& s = SkillData[t];
    const long long J = s.JINBISHENGJI, D = s.JINBISHENGJI_DIZENG, A = s.ATTACK;
    const long long step = t == 0 ? A / 5 : A / 10;
    // The single price J + D * (level - 1) is rewritten as D * level + (J - D); the other two are
    // rearranged in the same way.
    return levelLimit(
        {maxLevelFor(D, J - D), maxLevelFor(10 * D, 10 * J + 35 * D), maxLevelFor(step, A - step)});
}

int DataManager::getWeaponLvMax(int w) {
    if (!validIndex(w)) return 1;
    const long long A = WeaponData[w].ATTACK;
    const long long per = w == 0 ? 5 : w == 1 ? 10 : 20;
    return levelLimit({maxLevelFor(1000, 9000), maxLevelFor(10000, 135000), maxLevelFor(per, A - per)});
}

int DataManager::getMotoLvMax(int m) {
    if (!validIndex(m)) return 1;
    const MotoRecord& r = MotoData[m];
    const long long J = r.JINBISHENGJI, D = r.JINBISHENGJI_DIZENG;
    const long long de = r.DEFENCE / 5, at = r.ATTACK / 5, ji = r.JINBI / 10;
    // The attack bound is taken at 120 times the attack, so that product fits too and not just the
    // attack itself.
    return levelLimit({maxLevelFor(D, J - D), maxLevelFor(10 * D, 10 * J + 35 * D),
                       maxLevelFor(de, r.DEFENCE - de), maxLevelFor(120 * at, 120 * (r.ATTACK - at)),
                       maxLevelFor(ji, r.JINBI - ji)});
}

// ---- purchases ----

void DataManager::buyLevels(ItemKind kind, int index, int levels, int cost) {
    // The batch stays open until the function returns, so gold and level are stored together.
    // Price, gold and cap are not tested here; upgrade::buy() does that before calling. A hero
    // purchase also clears the experience, through setHeroLvUp().
    qv::UserDefaultBatch batch;
    setHeroJinbi(getHeroJinbi() - cost);
    switch (kind) {
        case ItemKind::Hero:
            setHeroLvUp(levels);
            break;
        case ItemKind::Skill:
            setSkillLv(index, levels);
            break;
        case ItemKind::Weapon:
            setWeaponLv(index, levels);
            break;
        case ItemKind::Moto:
            setMotoLv(index, levels);
            break;
    }
}

void DataManager::activatePair(ItemKind kind) {
    qv::UserDefaultBatch batch;
    // Index 0 is left out because it always counts as active. A flag already set is simply set
    // again, and ItemKind::Hero matches none of the tests, so nothing changes for it.
    for (int i : {1, 2}) {
        if (kind == ItemKind::Skill) setSkillJihuo(i);
        if (kind == ItemKind::Weapon) setWeaponJihuo(i);
        if (kind == ItemKind::Moto) setMotoJihuo(i);
    }
}

// ---- other ----

int DataManager::getFanPai(int scene, int task) {
    // Scene and task are folded into one number for the key, so task has to stay from 0 to
    // kTasksPerScene - 1; otherwise two different pairs could share a flag.
    return stored((progress::kFanPaiKey + IntToStr(sat((long long)scene * kTasksPerScene + task))).c_str(),
                  0);
}

void DataManager::setFanPai(int scene, int task) {
    store((progress::kFanPaiKey + IntToStr(sat((long long)scene * kTasksPerScene + task))).c_str(), 1);
}

// Gives a task number from 0 to campaignTasks() - 1, or -1 when no flip is due. A stored number
// outside that is logged and reported as -1 but not removed here.
int DataManager::getFanPaiPending() {
    const int n = progress::storedInt(kFanPaiPendingKey);
    if (n == kNoFanPai || (n >= 0 && n < campaignTasks())) return n;
    qv::log("progress: %s holds %d, not a task; no card flip is due", kFanPaiPendingKey, n);
    return kNoFanPai;
}

void DataManager::setFanPaiPending(int task) {
    if (task < 0 || task >= campaignTasks()) {
        qv::log("setFanPaiPending(%d) ignored: not a task", task);
        return;
    }
    store(kFanPaiPendingKey, task);
}

void DataManager::clearFanPaiPending() {
    qv::UserDefault* prefs = qv::UserDefault::getInstance();
    if (prefs->hasKey(kFanPaiPendingKey)) prefs->deleteValueForKey(kFanPaiPendingKey);
}

bool DataManager::getInFightScene() { return inFightScene; }

void DataManager::loadingLocalData() {
    int n = 0;
    const progress::StoredKey* rows = progress::storedKeys(n);
    for (int i = 0; i < n; ++i) {
        const progress::StoredKey& row = rows[i];
        if (!row.loads || !row.field) continue;
        *row.field = progress::loadStored(row);
    }
}

std::string DataManager::IntToStr(int v) { return std::to_string(v); }

std::string DataManager::FloatToStr(float v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());  // a decimal point whatever the user's locale
    // The stream's default of six significant digits applies, so 12 / 10.0f reads "1.2" and not
    // the longer digits of the nearest float.
    out << v;
    return out.str();
}
