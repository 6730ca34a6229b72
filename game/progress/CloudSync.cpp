/*
 * Settles which progress survives when a cloud record and the local progress meet. decide()
 * compares fingerprints of the arriving record, the local progress and the last agreed record, and
 * merge() combines two sides that have both moved on. Most of the remaining methods update the
 * stored sync keys after a fetch, an upload or a logout. No state is kept in memory here, so a
 * restart does not change the answer.
 */
#include "progress/CloudSync.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/Log.h"
#include "storage/UserDefault.h"

namespace {

qv::UserDefault* store() { return qv::UserDefault::getInstance(); }

// A stored date that is not eight digits counts as the earliest one.
std::string dateOf(const GameData& d) {
    const bool digits = d.loginDate.size() == 8 && std::all_of(d.loginDate.begin(), d.loginDate.end(),
                                                               [](char c) { return c >= '0' && c <= '9'; });
    return digits ? d.loginDate : "19000101";
}

// The fields count in strict order: 5 passed with level 1 beats 4 passed with level 30. Equal
// progress is not further, whichever way round it is asked.
bool furtherThan(const GameData& a, const GameData& b) {
    if (a.passedLevel != b.passedLevel) return a.passedLevel > b.passedLevel;
    if (a.heroLv != b.heroLv) return a.heroLv > b.heroLv;
    return a.heroExp > b.heroExp;
}

}  // namespace

void CloudSync::install() { qv::UserDefault::setChangeFlag(&GameData::isSnapshotKey, kUnsentKey); }

std::string CloudSync::fingerprint(const GameData& data) {
    // FNV-1a over the snapshot as it is uploaded: equal records, equal fingerprints.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : data.toJson()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)h);
    return text;
}

bool CloudSync::hasUnsentChanges(int uid) {
    return uid > 0 && store()->getIntegerForKey(kLastUidKey, 0) == uid &&
           store()->getIntegerForKey(kUnsentKey, 0) == 1;
}

// If A was agreed and the local progress is now B, an arriving A means the cloud has not moved and
// gives KeepLocal, while C means another device wrote and gives Merge.
CloudSync::Arrival CloudSync::decide(int uid, const GameData& record, const GameData& local) {
    const std::string arrived = fingerprint(record);
    if (arrived == fingerprint(local)) return Arrival::Same;
    if (!hasUnsentChanges(uid)) return Arrival::Apply;
    return arrived == store()->getStringForKey(kAgreedKey, "") ? Arrival::KeepLocal : Arrival::Merge;
}

GameData CloudSync::merge(const GameData& local, const GameData& remote, bool& localWins) {
    localWins = !furtherThan(remote, local);
    GameData out = localWins ? local : remote;
    out.fanpai = local.fanpai;
    out.fanpai.insert(out.fanpai.end(), remote.fanpai.begin(), remote.fanpai.end());
    // unique() drops only neighbouring duplicates, hence the sort: 1, 4 and 4, 2 become 1, 2, 4.
    std::sort(out.fanpai.begin(), out.fanpai.end());
    out.fanpai.erase(std::unique(out.fanpai.begin(), out.fanpai.end()), out.fanpai.end());
    // The later grant's cycle, so a day granted on either device is not granted again.
    const std::string localDate = dateOf(local), remoteDate = dateOf(remote);
    if (localDate != remoteDate) {
        const GameData& later = localDate > remoteDate ? local : remote;
        out.loginDays = later.loginDays;
        out.loginDate = later.loginDate;
    }
    return out;
}

// Has to follow the writing of an applied record, since those writes set the unsent flag that is
// cleared here.
void CloudSync::agreed(int uid, const GameData& record) {
    if (uid <= 0) return;
    qv::UserDefaultBatch batch;
    store()->setIntegerForKey(kLastUidKey, uid);
    store()->setStringForKey(kAgreedKey, fingerprint(record));
    store()->setIntegerForKey(kUnsentKey, 0);
}

void CloudSync::acknowledged(int uid, const GameData& sent) {
    if (uid <= 0) return;
    qv::UserDefaultBatch batch;
    store()->setIntegerForKey(kLastUidKey, uid);
    // The sent record becomes the agreed one even when local progress has moved on, because it is
    // what the cloud now holds.
    const std::string print = fingerprint(sent);
    store()->setStringForKey(kAgreedKey, print);
    // Progress made while the upload was on its way is still to be sent.
    if (fingerprint(GameData()) == print) store()->setIntegerForKey(kUnsentKey, 0);
}

void CloudSync::noRecord(int uid) {
    if (uid <= 0) return;
    qv::UserDefaultBatch batch;
    store()->setIntegerForKey(kLastUidKey, uid);
    store()->setIntegerForKey(kUnsentKey, 1);
}

void CloudSync::accountForgotten(int uid) {
    if (uid <= 0 || store()->getIntegerForKey(kLastUidKey, 0) > 0) return;
    store()->setIntegerForKey(kLastUidKey, uid);
}

void CloudSync::forget() {
    // With the account key gone hasUnsentChanges() is false for every uid, so the next record to
    // arrive is applied unless it equals the local progress.
    qv::UserDefaultBatch batch;
    store()->deleteValueForKey(kUnsentKey);
    store()->deleteValueForKey(kAgreedKey);
    store()->deleteValueForKey(kLastUidKey);
}
