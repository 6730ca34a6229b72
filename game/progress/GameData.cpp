#include "progress/GameData.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "storage/UserDefault.h"

namespace {

// std::map-backed objects: members come out in ascending key order.
using json = nlohmann::json;

struct IntField {
    const char* jsonKey;
    const char* prefKey;
    int defaultValue;
    int GameData::*member;
};

// In the order the snapshot is written into the store; "LOGINDATE" goes after "LOGINDAYS".
const IntField kIntFields[] = {
    {"gold", "HEROJINBI", 0, &GameData::gold},
    {"guide", "GUIDE_OR_NOT", 1, &GameData::guide},
    {"bloodBottle", "HEROXUEPING", 3, &GameData::bloodBottle},
    {"loginDays", "LOGINDAYS", 0, &GameData::loginDays},
    {"passedLevel", "PASSED_LEVEL", 0, &GameData::passedLevel},
    {"heroLv", "HEROLV", 1, &GameData::heroLv},
    {"heroExp", "HEROEXP", 0, &GameData::heroExp},
    {"skill2Lv", "SKILL2_LV", 1, &GameData::skill2Lv},
    {"weapon1Lv", "WEAPON1_LV", 1, &GameData::weapon1Lv},
    {"hasWeapon2", "WEAPON2_JIHUO", 0, &GameData::hasWeapon2},
    {"weapon2Lv", "WEAPON2_LV", 1, &GameData::weapon2Lv},
    {"hasWeapon3", "WEAPON3_JIHUO", 0, &GameData::hasWeapon3},
    {"weapon3Lv", "WEAPON3_LV", 1, &GameData::weapon3Lv},
    {"moto1Lv", "MOTO1_LV", 1, &GameData::moto1Lv},
    {"hasMoto2", "MOTO2_JIHUO", 0, &GameData::hasMoto2},
    {"moto2Lv", "MOTO2_LV", 1, &GameData::moto2Lv},
    {"hasMoto3", "MOTO3_JIHUO", 0, &GameData::hasMoto3},
    {"moto3Lv", "MOTO3_LV", 1, &GameData::moto3Lv},
};
constexpr int kLoginDateAfter = 3;  // index of "loginDays" in kIntFields

const char* const kDateKey = "loginDate";
const char* const kDatePref = "LOGINDATE";
const char* const kDateDefault = "19000101";
const char* const kFanpaiKey = "fanpai";

std::string fanpaiPref(int n) { return "FANPAI" + std::to_string(n); }

qv::UserDefault* store() { return qv::UserDefault::getInstance(); }

// A JSON integer that fits 32 bits.
bool readInt(const json& v, int& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<json::number_unsigned_t>();
        if (u > (json::number_unsigned_t)INT_MAX) return false;
        out = (int)u;
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<json::number_integer_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = (int)i;
        return true;
    }
    return false;
}

std::string dump(const json& j) {
    // Replace rather than throw on text that is not UTF-8 (a date written by something else).
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

GameData::GameData(Source source) {
    if (source == Source::Store) initWithLocalData();
}

void GameData::initWithLocalData() {
    for (const IntField& f : kIntFields)
        this->*f.member = store()->getIntegerForKey(f.prefKey, f.defaultValue);
    loginDate = store()->getStringForKey(kDatePref, kDateDefault);
    fanpai.clear();
    for (int n = 0; n < kFanpaiCount; ++n)
        if (store()->getIntegerForKey(fanpaiPref(n), 0) != 0) fanpai.push_back(n);
}

bool GameData::fromJson(const std::string& text, GameData& out, std::string& error) {
    if (text.size() > kMaxJsonBytes) return error = "the snapshot is too long", false;
    const json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return error = "the snapshot is not JSON", false;
    if (!j.is_object()) return error = "the snapshot is not a JSON object", false;

    GameData g(Source::Defaults);
    for (const IntField& f : kIntFields) {
        const auto it = j.find(f.jsonKey);
        if (it == j.end()) return error = std::string("the snapshot lacks \"") + f.jsonKey + "\"", false;
        if (!readInt(*it, g.*f.member))
            return error = std::string("\"") + f.jsonKey + "\" is not a 32-bit integer", false;
    }
    const auto date = j.find(kDateKey);
    if (date == j.end()) return error = "the snapshot lacks \"loginDate\"", false;
    if (!date->is_string()) return error = "\"loginDate\" is not text", false;
    g.loginDate = date->get<std::string>();

    const auto pai = j.find(kFanpaiKey);
    if (pai == j.end()) return error = "the snapshot lacks \"fanpai\"", false;
    if (!pai->is_array()) return error = "\"fanpai\" is not an array", false;
    for (const json& v : *pai) {
        int n = 0;
        if (!readInt(v, n)) return error = "\"fanpai\" holds something other than an integer", false;
        if (n < 0 || n >= kFanpaiCount) {
            qv::log("cloud snapshot: card-flip number %d names no task, dropped", n);
            continue;
        }
        g.fanpai.push_back(n);
    }
    std::sort(g.fanpai.begin(), g.fanpai.end());
    g.fanpai.erase(std::unique(g.fanpai.begin(), g.fanpai.end()), g.fanpai.end());

    out = std::move(g);
    return true;
}

std::string GameData::toJson() const {
    json j = json::object();
    for (const IntField& f : kIntFields) j[f.jsonKey] = this->*f.member;
    j[kDateKey] = loginDate;
    j[kFanpaiKey] = fanpai;
    return dump(j);
}

std::string GameData::getUploadBody(const GameData& data, int uid) {
    json j = json::object();
    j["gameId"] = "quorvex";
    j["uid"] = uid;
    j["key"] = "user_info";
    j["value"] = data.toJson();
    return dump(j);
}

void GameData::setServerData(const GameData& data) {
    qv::UserDefaultBatch batch;  // the whole record lands at once or not at all
    for (int i = 0; i < (int)(sizeof kIntFields / sizeof kIntFields[0]); ++i) {
        const IntField& f = kIntFields[i];
        store()->setIntegerForKey(f.prefKey, data.*f.member);
        if (i == kLoginDateAfter) store()->setStringForKey(kDatePref, data.loginDate);
    }
    for (int n : data.fanpai)
        if (n >= 0 && n < kFanpaiCount) store()->setIntegerForKey(fanpaiPref(n), 1);
}

bool GameData::isSnapshotKey(const std::string& key) {
    if (key == kDatePref) return true;
    for (const IntField& f : kIntFields)
        if (key == f.prefKey) return true;
    // "FANPAI" and a task number written as the store names it (decimal, no leading zero).
    if (key.size() < 7 || key.size() > 8 || key.compare(0, 6, "FANPAI") != 0) return false;
    int n = 0;
    for (size_t i = 6; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        n = n * 10 + (key[i] - '0');
    }
    return n < kFanpaiCount && key == fanpaiPref(n);
}

void GameData::clearUserInfo() {
    qv::UserDefaultBatch batch;  // an account is forgotten whole, never half
    store()->deleteValueForKey("uid");
    for (int i = 0; i < (int)(sizeof kIntFields / sizeof kIntFields[0]); ++i) {
        store()->deleteValueForKey(kIntFields[i].prefKey);
        if (i == kLoginDateAfter) store()->deleteValueForKey(kDatePref);
    }
    for (int n = 0; n < kFanpaiCount; ++n) {
        const std::string key = fanpaiPref(n);
        qv::log("delete pai:%s", key.c_str());
        store()->deleteValueForKey(key);
    }
}
