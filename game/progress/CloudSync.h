// Keeps the local progress and the account's cloud record in step across restarts and devices.
// The store remembers whether the local progress has changes the cloud has not acknowledged
// ("CLOUD_UNSENT", 0/1, set by the store itself whenever a snapshot key changes), the fingerprint
// of the last record this device and account agreed on with the cloud ("CLOUD_AGREED") and the
// account both belong to ("CLOUD_LASTUID"). All three are local: never part of the snapshot.
#pragma once
#include <string>

#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

class CloudSync {
public:
    // What becomes of a record that arrives for an account.
    enum class Arrival {
        Apply,      // no unsent changes: the record replaces the local progress
        Same,       // the record is the local progress already
        KeepLocal,  // unsent changes and nobody else wrote: the local progress stays, uploaded
        Merge,      // unsent changes and another device wrote: the further progress stays, uploaded
    };

    // Has the store mark every change of a snapshot key as unsent.
    static void install();

    static bool hasUnsentChanges(int uid);
    // `record` is the record that arrived for `uid`, `local` the progress in the store.
    static Arrival decide(int uid, const GameData& record, const GameData& local);
    // The one with further progress (passed tasks, then level, then experience; the local one on
    // a tie), with the card flips of both and the login cycle of the one with the later date.
    static GameData merge(const GameData& local, const GameData& remote, bool& localWins);

    // The device and the account agree on `record` (applied, or found equal): nothing unsent.
    static void agreed(int uid, const GameData& record);
    // The cloud stored `sent` for `uid`; the changes made since, if any, stay unsent.
    static void acknowledged(int uid, const GameData& sent);
    // The account has no record in the cloud: the local progress is its progress, still to be sent.
    static void noRecord(int uid);
    // A fetch for `uid` failed and the account is forgotten: what is played from now on still
    // counts as that account's unsent progress, unless the progress already belongs to another.
    static void accountForgotten(int uid);
    // Logging out: the account's sync state goes with its keys.
    static void forget();

    static std::string fingerprint(const GameData& data);

    static constexpr const char* kUnsentKey = progress::kCloudUnsentKey;
    static constexpr const char* kAgreedKey = progress::kCloudAgreedKey;
    static constexpr const char* kLastUidKey = progress::kCloudLastUidKey;
};
