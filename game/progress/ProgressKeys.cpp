/*
 * Holds the table that ties each preference key to its default, variable, range and snapshot
 * member, and the functions that read and write the store through it. A caller reaches a row in
 * one of two ways: by the address of a progress variable (save, storedAsIs) or by the key text
 * (storedInt, storedText, findStoredKey). Only loadStored applies a row's range; the other readers
 * return what the store holds, or the row's default. Reading never writes a corrected value back.
 */
#include "progress/ProgressKeys.h"

#include <climits>

#include "base/Log.h"
#include "config/ConfigData.h"
#include "progress/DataManager.h"
#include "progress/GameData.h"
#include "progress/ProgressData.h"
#include "progress/Saturate.h"
#include "storage/UserDefault.h"

namespace progress {
namespace {

// Adapters for the table's hiOf column, which takes a plain function of one int. They are called
// when a value is loaded, not when the table is built, so a level limit follows the content in
// force at that moment. The rider has a single limit, so the argument is ignored here.
int heroLvMax(int) { return DataManager::getHeroLvMax(); }
int skillLvMax(int t) { return DataManager::getSkillLvMax(t); }
int weaponLvMax(int w) { return DataManager::getWeaponLvMax(w); }
int motoLvMax(int m) { return DataManager::getMotoLvMax(m); }
// The count itself is a valid upper bound for PASSED_LEVEL, since a player who has cleared every
// task holds exactly that number. With 30 tasks the range is 0..30.
int tasksOfCampaign(int) { return campaignTasks(); }
// Task numbers start at 0, so the last one is one below the count: 29 with 30 tasks.
// FANPAI_PENDING uses it together with -1 as its lower end, but its row has Clamp::None, so
// loadStored does not enforce that range.
int lastTask(int) { return campaignTasks() - 1; }

constexpr Clamp R = Clamp::Range;
constexpr Clamp N = Clamp::None;

// key, family count, default, text default, variable, loaded, dump name, clamp, lo, hi, hiOf, hiArg,
// snapshot name, snapshot field (integer), snapshot field (text)
const StoredKey kKeys[] = {
    {"HEROLV", 0, 1, nullptr, &heroLv, true, "heroLv", R, 1, INT_MAX, heroLvMax, 0, "heroLv",
     &GameData::heroLv, nullptr},
    {"HEROEXP", 0, 0, nullptr, &heroExp, true, "heroExp", R, 0, INT_MAX, nullptr, 0, "heroExp",
     &GameData::heroExp, nullptr},
    {"HEROXUEPING", 0, 3, nullptr, &heroXueping, true, "heroXueping", R, 0, INT_MAX, nullptr, 0,
     "bloodBottle", &GameData::bloodBottle, nullptr},
    {"HEROJINBI", 0, 0, nullptr, &heroJinbi, true, "heroJinbi", R, 0, INT_MAX, nullptr, 0, "gold",
     &GameData::gold, nullptr},
    {"SKILL2_JIHUO", 0, 1, nullptr, &skill2_jihuo, true, "skill2_jihuo", R, 0, 1, nullptr, 0, nullptr,
     nullptr, nullptr},
    {"SKILL3_JIHUO", 0, 1, nullptr, &skill3_jihuo, true, "skill3_jihuo", R, 0, 1, nullptr, 0, nullptr,
     nullptr, nullptr},
    {"SKILL1_LV", 0, 1, nullptr, &skill1_lv, true, "skill1_lv", R, 1, INT_MAX, skillLvMax, 0, nullptr,
     nullptr, nullptr},
    {"SKILL2_LV", 0, 1, nullptr, &skill2_lv, true, "skill2_lv", R, 1, INT_MAX, skillLvMax, 1, "skill2Lv",
     &GameData::skill2Lv, nullptr},
    {"SKILL3_LV", 0, 1, nullptr, &skill3_lv, true, "skill3_lv", R, 1, INT_MAX, skillLvMax, 2, nullptr,
     nullptr, nullptr},
    {"WEAPON1_LV", 0, 1, nullptr, &WeaponData[0].LV, true, nullptr, R, 1, INT_MAX, weaponLvMax, 0,
     "weapon1Lv", &GameData::weapon1Lv, nullptr},
    {"WEAPON2_LV", 0, 1, nullptr, &WeaponData[1].LV, true, nullptr, R, 1, INT_MAX, weaponLvMax, 1,
     "weapon2Lv", &GameData::weapon2Lv, nullptr},
    {"WEAPON3_LV", 0, 1, nullptr, &WeaponData[2].LV, true, nullptr, R, 1, INT_MAX, weaponLvMax, 2,
     "weapon3Lv", &GameData::weapon3Lv, nullptr},
    {"WEAPON2_JIHUO", 0, 0, nullptr, &weapon2_jihuo, true, "weapon2_jihuo", R, 0, 1, nullptr, 0, "hasWeapon2",
     &GameData::hasWeapon2, nullptr},
    {"WEAPON3_JIHUO", 0, 0, nullptr, &weapon3_jihuo, true, "weapon3_jihuo", R, 0, 1, nullptr, 0, "hasWeapon3",
     &GameData::hasWeapon3, nullptr},
    {"PASSED_LEVEL", 0, 0, nullptr, &passedLevel, true, "passedLevel", R, 0, 0, tasksOfCampaign, 0,
     "passedLevel", &GameData::passedLevel, nullptr},
    {"BFYEAR", 0, 0, nullptr, &bf_year, true, "bf_year", R, 0, 9999, nullptr, 0, nullptr, nullptr, nullptr},
    {"BFMONTH", 0, 0, nullptr, &bf_month, true, "bf_month", R, 0, 12, nullptr, 0, nullptr, nullptr, nullptr},
    {"BFDAY", 0, 0, nullptr, &bf_day, true, "bf_day", R, 0, 31, nullptr, 0, nullptr, nullptr, nullptr},
    // Only 1 means the tutorial is still due; any other value counts as done, as the loading gate
    // and the title screen read it.
    {"GUIDE_OR_NOT", 0, 1, nullptr, &guide_or_not, true, "guide_or_not", Clamp::OneElseZero, 0, 1, nullptr, 0,
     "guide", &GameData::guide, nullptr},
    {"MOTO1_LV", 0, 1, nullptr, &MotoData[0].LV, true, nullptr, R, 1, INT_MAX, motoLvMax, 0, "moto1Lv",
     &GameData::moto1Lv, nullptr},
    {"MOTO2_LV", 0, 1, nullptr, &MotoData[1].LV, true, nullptr, R, 1, INT_MAX, motoLvMax, 1, "moto2Lv",
     &GameData::moto2Lv, nullptr},
    {"MOTO3_LV", 0, 1, nullptr, &MotoData[2].LV, true, nullptr, R, 1, INT_MAX, motoLvMax, 2, "moto3Lv",
     &GameData::moto3Lv, nullptr},
    {"MOTO2_JIHUO", 0, 0, nullptr, &moto2_jihuo, true, "moto2_jihuo", R, 0, 1, nullptr, 0, "hasMoto2",
     &GameData::hasMoto2, nullptr},
    {"MOTO3_JIHUO", 0, 0, nullptr, &moto3_jihuo, true, "moto3_jihuo", R, 0, 1, nullptr, 0, "hasMoto3",
     &GameData::hasMoto3, nullptr},
    // Read where they are used: the motorbike when a fight starts, the sound switch while loading.
    {"MOTO_TYPE", 0, 0, nullptr, &motoType, false, "motoType", N, 0, 2, nullptr, 0, nullptr, nullptr,
     nullptr},
    {kCanPlaySoundKey, 0, 1, nullptr, &canPlaySound, false, "canPlaySound", R, 0, 1, nullptr, 0, nullptr,
     nullptr, nullptr},
    {kLoginDaysKey, 0, 0, nullptr, nullptr, false, nullptr, N, 0, INT_MAX, nullptr, 0, "loginDays",
     &GameData::loginDays, nullptr},
    {kLoginDateKey, 0, 0, "19000101", nullptr, false, nullptr, N, 0, 0, nullptr, 0, "loginDate", nullptr,
     &GameData::loginDate},
    // 1 once the card flip of task n has been granted; the snapshot lists the n that hold 1.
    {kFanPaiKey, kPerTask, 0, nullptr, nullptr, false, nullptr, N, 0, 1, nullptr, 0, "fanpai", nullptr,
     nullptr},
    // Keys of this device only.
    {kUidKey, 0, 0, nullptr, &loginUid, false, "loginUid", N, 0, INT_MAX, nullptr, 0, nullptr, nullptr,
     nullptr},
    {kUiGuideStageKey, 0, 3, nullptr, nullptr, false, nullptr, N, 0, 3, nullptr, 0, nullptr, nullptr,
     nullptr},
    {kFanPaiPendingKey, 0, -1, nullptr, nullptr, false, nullptr, N, -1, 0, lastTask, 0, nullptr, nullptr,
     nullptr},
    {kCloudUnsentKey, 0, 0, nullptr, nullptr, false, nullptr, N, 0, 1, nullptr, 0, nullptr, nullptr, nullptr},
    {kCloudAgreedKey, 0, 0, "", nullptr, false, nullptr, N, 0, 0, nullptr, 0, nullptr, nullptr, nullptr},
    {kCloudLastUidKey, 0, 0, nullptr, nullptr, false, nullptr, N, 0, INT_MAX, nullptr, 0, nullptr, nullptr,
     nullptr},
    // The language the player chose on this device ("zh", "en"; "" before any choice: the
    // system's language is used).
    {kLanguageKey, 0, 0, "", nullptr, false, nullptr, N, 0, 0, nullptr, 0, nullptr, nullptr, nullptr},
};

}  // namespace

const StoredKey* storedKeys(int& count) {
    // The count is derived from the array, so adding a row needs no second edit. The returned rows
    // are static and stay valid for the whole run.
    count = (int)(sizeof kKeys / sizeof kKeys[0]);
    return kKeys;
}

int loadStored(const StoredKey& row) {
    const int v = qv::UserDefault::getInstance()->getIntegerForKey(row.key, row.defaultValue);
    // This case can't use clampTo: a stored 2 would become 1 and make the tutorial due again,
    // whereas here it becomes 0. A plain 0 or 1 passes without a log line.
    if (row.clamp == Clamp::OneElseZero) {
        if (v != 0 && v != 1)
            qv::log("progress: %s holds %d, outside 0..1; playing with 0 (tutorial done)", row.key, v);
        return v == 1 ? 1 : 0;
    }
    if (row.clamp != Clamp::Range) return v;
    // When hiOf is set, the row's own hi is ignored, which is why the level rows can carry INT_MAX
    // there. With a limit of 50, a stored level of 80 plays as 50 and a stored 0 as 1.
    const int hi = row.hiOf ? row.hiOf(row.hiArg) : row.hi;
    const int c = clampTo(v, row.lo, hi);
    if (c != v) qv::log("progress: %s holds %d, outside %d..%d; playing with %d", row.key, v, row.lo, hi, c);
    return c;
}

namespace {
// Finds the row by comparing addresses, not values. The argument must therefore be the progress
// variable itself: a copy or a temporary with the same number matches no row.
const StoredKey& rowOf(const int& field) {
    for (const StoredKey& row : kKeys)
        if (row.field == &field) return row;
    // Every variable passed here has a row; a missing one is a fault of this table.
    qv::log("progress: a variable without a stored key");
    // Gives callers a row to refer to when nothing matches; it is static, so the returned
    // reference outlives the call.
    static const StoredKey none{"", 0, 0,       nullptr, nullptr, false,   nullptr, Clamp::None,
                                0,  0, nullptr, 0,       nullptr, nullptr, nullptr};
    return none;
}
}  // namespace

// Writes the variable's current value, so callers change the variable first and save afterwards.
// The value is stored as it is, without the row's range being applied.
void save(const int& field) {
    const StoredKey& row = rowOf(field);
    if (*row.key) qv::UserDefault::getInstance()->setIntegerForKey(row.key, field);
}

// Uses the variable only to find its row; its current value plays no part. The result may differ
// from the variable and may lie outside the range.
int storedAsIs(const int& field) {
    const StoredKey& row = rowOf(field);
    return qv::UserDefault::getInstance()->getIntegerForKey(row.key, row.defaultValue);
}

// Also takes one entry of a family: "FANPAI7" finds the FANPAI row and so its default 0. A key
// that no row covers is read with 0.
int storedInt(const char* key) {
    const StoredKey* row = findStoredKey(key);
    return qv::UserDefault::getInstance()->getIntegerForKey(key, row ? row->defaultValue : 0);
}

// The row's text default is used when it has one, so LOGINDATE without a stored value gives
// "19000101".
std::string storedText(const char* key) {
    const StoredKey* row = findStoredKey(key);
    return qv::UserDefault::getInstance()->getStringForKey(key,
                                                           row && row->defaultText ? row->defaultText : "");
}

// kPerTask is only a marker and must not be used as a number of keys; loops over a family take
// their bound from here.
int familySize(const StoredKey& row) { return row.count == kPerTask ? campaignTasks() : row.count; }

std::string familyKey(const StoredKey& row, int n) { return row.key + std::to_string(n); }

// Single keys are compared first and in full, so FANPAI_PENDING finds its own row although it
// begins with the family key FANPAI. The bare family key returns null, because a family has only
// numbered entries.
const StoredKey* findStoredKey(const std::string& key) {
    for (const StoredKey& row : kKeys)
        if (!isFamily(row) && key == row.key) return &row;
    for (const StoredKey& row : kKeys) {
        if (!isFamily(row)) continue;
        // The key followed by an entry number as the store names it (decimal, no leading zero).
        const std::string prefix = row.key;
        if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
        // At most nine digits are accepted, so n reaches 999999999 at most and the sum below
        // cannot overflow an int.
        if (key.size() > prefix.size() + 9) continue;
        int n = 0;
        bool digits = true;
        for (size_t i = prefix.size(); i < key.size() && digits; ++i) {
            digits = key[i] >= '0' && key[i] <= '9';
            n = n * 10 + (key[i] - '0');
        }
        // Rebuilding the key from n rejects other spellings of the same number: "FANPAI07" gives n
        // = 7, but familyKey makes "FANPAI7", which differs. The bound also rejects entries past
        // the family's size; with 30 tasks the last accepted key is FANPAI29.
        if (digits && n < familySize(row) && key == familyKey(row, n)) return &row;
    }
    return nullptr;
}

}  // namespace progress
