// A snapshot of the progress that the cloud save keeps: the values below, each mirroring the
// preference key whose row in progress/ProgressKeys names it, plus the card-flip rewards granted. As JSON it
// is one compact object with every key, members in ascending key order.
#pragma once
#include <string>
#include <vector>

class GameData {
public:
    enum class Source { Store, Defaults };

    // Members named by their JSON keys; the key each mirrors and its default are the member's row
    // of progress/ProgressKeys (a snapshot made from Source::Defaults holds those defaults).
    int gold = 0;
    int guide = 0;
    int bloodBottle = 0;
    int loginDays = 0;
    std::string loginDate;  // text: yyyymmdd
    int passedLevel = 0;
    int heroLv = 0;
    int heroExp = 0;
    int skill2Lv = 0;
    int weapon1Lv = 0;
    int weapon2Lv = 0;
    int weapon3Lv = 0;
    int hasWeapon2 = 0;
    int hasWeapon3 = 0;
    int moto1Lv = 0;
    int hasMoto2 = 0;
    int moto2Lv = 0;
    int hasMoto3 = 0;
    int moto3Lv = 0;
    std::vector<int> fanpai;  // task numbers n whose "FANPAI" + n is non-zero, ascending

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
    // Deletes the account's keys ("uid", the snapshot's keys, "FANPAI" of every task).
    static void clearUserInfo();

    // True for the preference keys a snapshot mirrors (the values above, "FANPAI" of every task).
    static bool isSnapshotKey(const std::string& key);
};
