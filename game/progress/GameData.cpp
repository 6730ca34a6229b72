/*
 * Moves the progress record between three forms: the members of GameData, the keys of the
 * preference store and JSON text. Apart from the card flips, no member is named here: the loops
 * walk the stored-key rows that have a snapshot name, and a row is either a family of numbered
 * keys (kept in fanpai), a text or an integer reached through a pointer to member. An upload reads
 * the store in the constructor and passes through toJson into getUploadBody. A download goes
 * through fromJson, which checks it, and then setServerData, which writes it to the store.
 */
#include "progress/GameData.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "progress/ProgressKeys.h"
#include "storage/UserDefault.h"

namespace {

// std::map-backed objects: members come out in ascending key order.
using json = nlohmann::json;

using progress::StoredKey;

// The snapshot's rows of the stored-key table, in its order.
std::vector<const StoredKey*> snapshotRows() {
    std::vector<const StoredKey*> out;
    int n = 0;
    const StoredKey* rows = progress::storedKeys(n);
    for (int i = 0; i < n; ++i)
        if (rows[i].snapshotName) out.push_back(&rows[i]);
    return out;
}

// The list is built on the first call and kept. It holds addresses of table rows, so the table
// must stay in place for as long as the process runs.
const std::vector<const StoredKey*>& snapshot() {
    static const std::vector<const StoredKey*> rows = snapshotRows();
    return rows;
}

qv::UserDefault* store() { return qv::UserDefault::getInstance(); }

// A JSON integer that fits 32 bits.
bool readInt(const json& v, int& out) {
    // Unsigned is tested first because the library's is_number_integer is also true for unsigned
    // values. Read as signed, 18446744073709551615 would turn into -1 and pass the range check
    // below. A number written as 1.0 is a float and is refused.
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
    // A row that points to no member is skipped by both tests, so fanpai starts empty.
    for (const StoredKey* row : snapshot()) {
        if (row->snapshotText) this->*row->snapshotText = row->defaultText;
        if (row->snapshotInt) this->*row->snapshotInt = row->defaultValue;
    }
    if (source == Source::Store) initWithLocalData();
}

void GameData::initWithLocalData() {
    // Without this a second call on the same object would append every flip again. Counting n
    // upwards keeps the list ascending.
    fanpai.clear();
    for (const StoredKey* row : snapshot()) {
        if (progress::isFamily(*row)) {
            for (int n = 0; n < progress::familySize(*row); ++n)
                if (store()->getIntegerForKey(progress::familyKey(*row, n), 0) != 0) fanpai.push_back(n);
        } else if (row->snapshotText) {
            this->*row->snapshotText = store()->getStringForKey(row->key, row->defaultText);
        } else {
            this->*row->snapshotInt = store()->getIntegerForKey(row->key, row->defaultValue);
        }
    }
}

bool GameData::fromJson(const std::string& text, GameData& out, std::string& error) {
    // The length is tested before parsing, so an oversized text costs no parse. Each refusal uses
    // the comma operator: it sets the reason, then returns false.
    if (text.size() > kMaxJsonBytes) return error = "the snapshot is too long", false;
    const json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return error = "the snapshot is not JSON", false;
    if (!j.is_object()) return error = "the snapshot is not a JSON object", false;

    // Values collect in g and reach the caller's object only after the last check. Members of the
    // JSON object that no row names are ignored.
    GameData g(Source::Defaults);
    for (const StoredKey* row : snapshot()) {
        const std::string name = row->snapshotName;
        const auto it = j.find(name);
        if (it == j.end()) return error = "the snapshot lacks \"" + name + "\"", false;
        if (progress::isFamily(*row)) {
            if (!it->is_array()) return error = "\"" + name + "\" is not an array", false;
            for (const json& v : *it) {
                int n = 0;
                if (!readInt(v, n))
                    return error = "\"" + name + "\" holds something other than an integer", false;
                // A number out of range loses only itself, while an entry that is not an integer
                // refuses the whole snapshot.
                if (n < 0 || n >= progress::familySize(*row)) {
                    qv::log("cloud snapshot: card-flip number %d names no task, dropped", n);
                    continue;
                }
                g.fanpai.push_back(n);
            }
        } else if (row->snapshotText) {
            if (!it->is_string()) return error = "\"" + name + "\" is not text", false;
            g.*row->snapshotText = it->get<std::string>();
        } else if (!readInt(*it, g.*row->snapshotInt)) {
            return error = "\"" + name + "\" is not a 32-bit integer", false;
        }
    }
    // unique removes only neighbouring duplicates, so the sort must come first. With 36 tasks, [5,
    // 40, 5, 2] loses 40 above and ends as [2, 5].
    std::sort(g.fanpai.begin(), g.fanpai.end());
    g.fanpai.erase(std::unique(g.fanpai.begin(), g.fanpai.end()), g.fanpai.end());

    out = std::move(g);
    return true;
}

std::string GameData::toJson() const {
    json j = json::object();
    for (const StoredKey* row : snapshot()) {
        if (progress::isFamily(*row))
            j[row->snapshotName] = fanpai;
        else if (row->snapshotText)
            j[row->snapshotName] = this->*row->snapshotText;
        else
            j[row->snapshotName] = this->*row->snapshotInt;
    }
    return dump(j);
}

std::string GameData::getUploadBody(const GameData& data, int uid) {
    json j = json::object();
    j["gameId"] = "quorvex";
    j["uid"] = uid;
    j["key"] = "user_info";
    // The snapshot goes in as a string, so its quotes are escaped inside the body. The query
    // answer is read the same way: its "value" must be text, which fromJson then parses.
    j["value"] = data.toJson();
    return dump(j);
}

// Only the store changes here; the progress variables follow when the caller runs
// loadingLocalData.
void GameData::setServerData(const GameData& data) {
    qv::UserDefaultBatch batch;  // the whole record lands at once or not at all
    for (const StoredKey* row : snapshot()) {
        if (progress::isFamily(*row)) {
            // Flips are only ever set, so the result is a union: with 3 stored and 5 in the
            // record, both are set afterwards. The range is checked again because a record need
            // not come from fromJson.
            for (int n : data.fanpai)
                if (n >= 0 && n < progress::familySize(*row))
                    store()->setIntegerForKey(progress::familyKey(*row, n), 1);
        } else if (row->snapshotText) {
            store()->setStringForKey(row->key, data.*row->snapshotText);
        } else {
            store()->setIntegerForKey(row->key, data.*row->snapshotInt);
        }
    }
}

bool GameData::isSnapshotKey(const std::string& key) {
    const StoredKey* row = progress::findStoredKey(key);
    return row && row->snapshotName;
}

void GameData::clearUserInfo() {
    qv::UserDefaultBatch batch;  // an account is forgotten whole, never half
    // The account number is not a member of the snapshot, so it is deleted separately from the
    // loop.
    store()->deleteValueForKey(progress::kUidKey);
    for (const StoredKey* row : snapshot()) {
        if (!progress::isFamily(*row)) {
            store()->deleteValueForKey(row->key);
            continue;
        }
        for (int n = 0; n < progress::familySize(*row); ++n) {
            const std::string key = progress::familyKey(*row, n);
            qv::log("delete pai:%s", key.c_str());
            store()->deleteValueForKey(key);
        }
    }
}
