// A snapshot of the progress that the cloud save keeps: the values below, each mirroring one
// preference key, plus the card-flip rewards already granted. As JSON it is one compact object
// with every key, members in ascending key order.
#pragma once
#include <string>
#include <vector>

class GameData {
public:
    enum class Source { Store, Defaults };

    int gold = 0;                        // "HEROJINBI"
    int guide = 1;                       // "GUIDE_OR_NOT"
    int bloodBottle = 3;                 // "HEROXUEPING"
    int loginDays = 0;                   // "LOGINDAYS"
    std::string loginDate = "19000101";  // "LOGINDATE" (text): yyyymmdd
    int passedLevel = 0;                 // "PASSED_LEVEL"
    int heroLv = 1;                      // "HEROLV"
    int heroExp = 0;                     // "HEROEXP"
    int skill2Lv = 1;                    // "SKILL2_LV"
    int weapon1Lv = 1;                   // "WEAPON1_LV"
    int weapon2Lv = 1;                   // "WEAPON2_LV"
    int weapon3Lv = 1;                   // "WEAPON3_LV"
    int hasWeapon2 = 0;                  // "WEAPON2_JIHUO"
    int hasWeapon3 = 0;                  // "WEAPON3_JIHUO"
    int moto1Lv = 1;                     // "MOTO1_LV"
    int hasMoto2 = 0;                    // "MOTO2_JIHUO"
    int moto2Lv = 1;                     // "MOTO2_LV"
    int hasMoto3 = 0;                    // "MOTO3_JIHUO"
    int moto3Lv = 1;                     // "MOTO3_LV"
    std::vector<int> fanpai;             // task numbers n (0..35) whose "FANPAI" + n is non-zero, ascending

    // Filled from the preference store (initWithLocalData), or the defaults alone.
    explicit GameData(Source source = Source::Store);
    void initWithLocalData();

    // The snapshot is a few hundred bytes; a host or server handing over more is not to be trusted.
    static constexpr size_t kMaxJsonBytes = 64 * 1024;

    // Reads a snapshot text of at most kMaxJsonBytes. Every key must be there with its type (integers within
    // 32 bits, the date a text, fanpai an array of integers); otherwise false with the reason, and `out` is
    // left as it was. Task numbers outside 0..35 in fanpai name no reward and are dropped.
    static bool fromJson(const std::string& text, GameData& out, std::string& error);
    // Compact JSON, keys ascending.
    std::string toJson() const;

    // The body of the cloud update call: {"gameId","key","uid","value"} with the snapshot as text.
    static std::string getUploadBody(const GameData& data, int uid);
    // Writes the snapshot into the preference store; "FANPAI" keys not listed stay as they are.
    static void setServerData(const GameData& data);
    // Deletes the account's keys ("uid", the snapshot's keys, "FANPAI0" .. "FANPAI35").
    static void clearUserInfo();

    // True for the preference keys a snapshot mirrors (the values above, "FANPAI0" .. "FANPAI35").
    static bool isSnapshotKey(const std::string& key);

    static constexpr int kFanpaiCount = 36;  // 6 scenes of 6 tasks
};
