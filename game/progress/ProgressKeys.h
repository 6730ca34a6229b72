// Every game key of the preference store, in one table: its default, the progress variable that
// loading fills, the range play accepts, its name in the progress dump, and whether it is a member
// of the cloud snapshot and under which name. Loading, the setters' writes, the snapshot both ways,
// clearing an account and the dump all go through this table, so a new stored value is one row.
#pragma once
#include <string>

class GameData;

namespace progress {

// How loading brings a stored value into what play accepts.
enum class Clamp {
    None,        // read where it is used, or any value is fine
    Range,       // into [lo, hi] (hi from hiOf when set); an outside value is logged
    OneElseZero  // 1 stays 1, anything else is 0 (logged unless it was 0)
};

struct StoredKey {
    const char* key;                      // the preference key (a family: the key followed by 0 .. count-1)
    int count;                            // 0 for one key; the number of keys of a family (kPerTask)
    int defaultValue;                     // integer keys
    const char* defaultText;              // non-null for a text key: its default
    int* field;                           // the progress variable it mirrors; null when none
    bool loads;                           // loadingLocalData reads it into `field`
    const char* dumpName;                 // its member of the progress dump; null when not there
    Clamp clamp;                          // how loading brings it into range
    int lo, hi;                           // the range for Clamp::Range
    int (*hiOf)(int);                     // when set, hi is hiOf(hiArg): a level limit of the content
    int hiArg;                            //
    const char* snapshotName;             // its member of the cloud snapshot; null for a key of this device
    int GameData::*snapshotInt;           // the snapshot's field for an integer member
    std::string GameData::*snapshotText;  // ... for a text member
};

// A family with one key per task of the campaign (its count follows the content).
inline constexpr int kPerTask = -1;
// Whether the row is a family, and how many keys it has.
inline bool isFamily(const StoredKey& row) { return row.count != 0; }
int familySize(const StoredKey& row);

// The rows, in the order loadingLocalData reads them; the keys of this device only come last.
const StoredKey* storedKeys(int& count);
// The row of `key` (a family's row for any of its keys), or null.
const StoredKey* findStoredKey(const std::string& key);
// The stored value of a single key brought into range as its row says (the out-of-range value
// logged); the store keeps what it holds.
int loadStored(const StoredKey& row);
// Writing and reading by the progress variable: its row's key, and for reading its default.
void save(const int& field);
int storedAsIs(const int& field);
// A key without a variable read with its row's default.
int storedInt(const char* key);
std::string storedText(const char* key);
// The key of entry n of a family ("FANPAI" and 7: "FANPAI7").
std::string familyKey(const StoredKey& row, int n);

// The keys the rest of progress/ spells by name.
inline constexpr const char* kUidKey = "uid";
inline constexpr const char* kFanPaiKey = "FANPAI";
inline constexpr const char* kFanPaiPendingKey = "FANPAI_PENDING";
inline constexpr const char* kUiGuideStageKey = "UI_GUIDESTAGE";
inline constexpr const char* kCanPlaySoundKey = "CAN_PLAYSOUND";
inline constexpr const char* kLoginDaysKey = "LOGINDAYS";
inline constexpr const char* kLoginDateKey = "LOGINDATE";
inline constexpr const char* kCloudUnsentKey = "CLOUD_UNSENT";
inline constexpr const char* kCloudAgreedKey = "CLOUD_AGREED";
inline constexpr const char* kCloudLastUidKey = "CLOUD_LASTUID";
inline constexpr const char* kLanguageKey = "LANGUAGE";

}  // namespace progress
