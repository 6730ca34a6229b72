// Two devices (two data folders) playing one account against the development server, which is
// stopped and started again between the steps: whatever the order, newer local progress is never
// replaced by an older record, and both devices and the cloud end with the furthest progress.
#include <nlohmann/json.hpp>

#include "app/HostCallbacks.h"
#include "base/Log.h"
#include "game/progress/cloud/CloudFixture.h"
#include "game/progress/cloud/CloudTestSupport.h"
#include "progress/CloudSync.h"
#include "progress/DataManager.h"
#include "progress/GameData.h"
#include "progress/ProgressStore.h"

namespace {

using cloudtest::CloudServerProcess;
using cloudtest::pumpUntil;
using cloudtest::settle;

constexpr int kUid = 42;

// What a device has played: the values the sync rules look at.
struct Progress {
    int passed = 0, level = 1, exp = 0;
    std::vector<int> fanpai;
    std::string loginDate = "19000101";
    int loginDays = 0;
};

Progress progressOf(const GameData& g) {
    return {g.passedLevel, g.heroLv, g.heroExp, g.fanpai, g.loginDate, g.loginDays};
}

bool operator==(const Progress& a, const Progress& b) {
    return a.passed == b.passed && a.level == b.level && a.exp == b.exp && a.fanpai == b.fanpai &&
           a.loginDate == b.loginDate && a.loginDays == b.loginDays;
}

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    out << "passed " << p.passed << ", level " << p.level << ", exp " << p.exp << ", fanpai [";
    for (int n : p.fanpai) out << n << " ";
    return out << "], " << p.loginDate << " day " << p.loginDays;
}

// Where every device starts: the record both have agreed on.
const Progress kBase = {3, 4, 10, {0, 1}, "20270101", 1};

class CloudSyncTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        std::string error;
        ASSERT_TRUE(server.start(serverDir.path() + "/cloud.db", error)) << error;
        useCloud(server.baseUrl());
        logId = qv::addLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        qv::removeLogSink(logId);
        CloudFixture::TearDown();
    }

    // The device's data folder becomes the store; loading step 29 as the game runs it.
    void use(const testsupport::TempDir& device) {
        qv::HttpClient::getInstance()->drain();
        qv::TaskQueue::runPending();
        qv::UserDefault::setDataDirectory(device.path());
        resetProgressData();
        ProgressStore::loadingSaveData();
    }

    // A start of the game on the device: the fetch of the stored account, or, without one, the
    // host's login of the account with the record it reads (the desktop host's way; a failed read
    // logs in as a guest). Uploads it makes are answered before this returns.
    void boot(const testsupport::TempDir& device) {
        use(device);
        loginResult = 0;
        const int failures = DataManager::loginFailures();
        if (DataManager::isLogin()) {
            DataManager::fetchGameData();
            ASSERT_TRUE(
                pumpUntil([&] { return loginResult == 1 || DataManager::loginFailures() != failures; }));
        }
        if (loginResult != 1) {
            const nlohmann::json record = testsupport::fetchCloudRecord(kUid);
            if (serverUp)
                loginSuccess(kUid, record.is_null() ? "" : record.dump());
            else
                loginSuccess(0, "");
            qv::TaskQueue::runPending();
        }
        ASSERT_EQ(loginResult, 1);
        settle();
    }

    // Play on the device: further tasks, card flips, a day's login reward; the hub then uploads.
    void play(const Progress& p) {
        qv::UserDefaultBatch batch;
        store()->setIntegerForKey("PASSED_LEVEL", p.passed);
        store()->setIntegerForKey("HEROLV", p.level);
        store()->setIntegerForKey("HEROEXP", p.exp);
        for (int n : p.fanpai) store()->setIntegerForKey("FANPAI" + std::to_string(n), 1);
        store()->setStringForKey("LOGINDATE", p.loginDate);
        store()->setIntegerForKey("LOGINDAYS", p.loginDays);
    }
    void playAndUpload(const Progress& p) {
        play(p);
        NetworkHelper::postGameData();
        settle();
    }

    void stopServer() {
        server.stop();
        serverUp = false;
    }
    void startServer() {
        std::string error;
        ASSERT_TRUE(server.restart(error)) << error;
        serverUp = true;
    }

    static Progress local() { return progressOf(GameData()); }
    static Progress cloud() {
        GameData g(GameData::Source::Defaults);
        std::string error;
        const nlohmann::json record = testsupport::fetchCloudRecord(kUid);
        if (record.is_null() || !GameData::fromJson(record.dump(), g, error)) return {};
        return progressOf(g);
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::TempDir serverDir, deviceA, deviceB;
    CloudServerProcess server;
    bool serverUp = true;
    std::vector<std::string> lines;
    int logId = 0;
};

struct SyncCase {
    const char* name;
    bool aPlaysOffline;   // device A plays while the server is down (its uploads fail)
    bool aBecomesGuest;   // A starts while the server is down: the fetch fails, A plays as a guest
    bool bPlays;          // device B plays online meanwhile (its upload is acknowledged)
    Progress a, b;        // what each plays
    Progress expected;    // on A, in the cloud and on B in the end
    const char* logLine;  // the choice A logs ("" for none)
};

const std::vector<SyncCase>& syncCases() {
    const Progress aFar = {7, 5, 40, {0, 1, 4}, "20270102", 2};
    const Progress bNear = {5, 4, 90, {0, 1, 2}, "20270103", 3};
    const Progress bFar = {9, 6, 0, {0, 1, 3}, "20270101", 1};
    static const std::vector<SyncCase> cases = {
        {"nobody played: the record stays as it is", false, false, false, {}, {}, kBase, ""},
        {"only the other device played: its record is applied", false, false, true, {}, bNear, bNear, ""},
        {"this device played offline, nobody else: the local progress stays and is uploaded",
         true,
         false,
         false,
         aFar,
         {},
         aFar,
         "its record is the one last agreed"},
        {"both played, this one further: its progress, both devices' card flips, the later login day",
         true,
         false,
         true,
         aFar,
         bNear,
         {7, 5, 40, {0, 1, 2, 4}, "20270103", 3},
         "the local progress stays"},
        {"both played, the other further: its progress, both devices' card flips, the later login day",
         true,
         false,
         true,
         aFar,
         bFar,
         {9, 6, 0, {0, 1, 3, 4}, "20270102", 2},
         "the cloud progress stays"},
        {"a guest after a failed fetch played on: kept as the account's progress at the next login",
         true,
         true,
         false,
         aFar,
         {},
         aFar,
         "its record is the one last agreed"},
        {"a guest after a failed fetch, and the other device played: merged at the next login",
         true,
         true,
         true,
         aFar,
         bNear,
         {7, 5, 40, {0, 1, 2, 4}, "20270103", 3},
         "another device played"},
    };
    return cases;
}

TEST_F(CloudSyncTest, TwoDevicesOneAccountEndWithTheFurthestProgressEverywhere) {
    for (const SyncCase& c : syncCases()) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir a, b, db;
        std::string error;
        server.stop();
        ASSERT_TRUE(server.start(db.path() + "/cloud.db", error)) << error;
        serverUp = true;
        useCloud(server.baseUrl());
        lines.clear();

        // Both devices start on the same record.
        use(a);
        DataManager::setUid(kUid);
        playAndUpload(kBase);
        ASSERT_EQ(cloud(), kBase);
        boot(a);
        use(b);
        DataManager::setUid(kUid);
        boot(b);
        ASSERT_EQ(local(), kBase);

        stopServer();
        if (c.aBecomesGuest) {
            boot(a);  // the fetch fails: the account is forgotten, play goes on as a guest
            EXPECT_FALSE(DataManager::isLogin());
        } else {
            use(a);
        }
        if (c.aPlaysOffline) playAndUpload(c.a);
        startServer();
        if (c.bPlays) {
            boot(b);
            playAndUpload(c.b);
            ASSERT_EQ(cloud(), c.b);
        }

        stopServer();
        startServer();
        boot(a);
        EXPECT_EQ(local(), c.expected) << "device A";
        EXPECT_EQ(cloud(), c.expected) << "the cloud";
        EXPECT_EQ(DataManager::isLogin(), true);
        if (*c.logLine) {
            EXPECT_TRUE(logged(c.logLine)) << c.logLine;
        }
        EXPECT_EQ(store()->getIntegerForKey("CLOUD_UNSENT", -1), 0) << "the upload was acknowledged";

        boot(b);
        EXPECT_EQ(local(), c.expected) << "device B";
        // The sync state is the device's own: never in what the cloud holds.
        const nlohmann::json record = testsupport::fetchCloudRecord(kUid);
        for (const char* key : {"CLOUD_UNSENT", "CLOUD_AGREED", "CLOUD_LASTUID", "cloudUnsent"})
            EXPECT_FALSE(record.contains(key)) << key;
    }
}

// The progress of one account is never merged into another's record.
TEST_F(CloudSyncTest, UnsentChangesOfAnotherAccountDoNotKeepTheRecordOut) {
    use(deviceA);
    DataManager::setUid(41);
    playAndUpload(kBase);
    stopServer();
    play({8, 8, 0, {5}, "20270105", 4});  // account 41's progress, never sent
    startServer();
    // Account 43's record, written elsewhere.
    use(deviceB);
    DataManager::setUid(43);
    playAndUpload({2, 2, 0, {}, "20261201", 1});

    use(deviceA);
    loginResult = 0;
    loginSuccess(43, testsupport::fetchCloudRecord(43).dump());
    qv::TaskQueue::runPending();
    settle();
    ASSERT_EQ(loginResult, 1);
    const Progress p = local();
    EXPECT_EQ(p.passed, 2);
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(store()->getIntegerForKey("CLOUD_LASTUID", 0), 43);
}

// An account without a record takes the local progress; it is sent at once.
TEST_F(CloudSyncTest, AnAccountWithoutARecordGetsTheLocalProgressUploaded) {
    use(deviceA);
    play({4, 3, 0, {2}, "20270101", 1});
    DataManager::setUid(kUid);
    boot(deviceA);
    EXPECT_EQ(cloud(), (Progress{4, 3, 0, {2}, "20270101", 1}));
    EXPECT_EQ(store()->getIntegerForKey("CLOUD_UNSENT", -1), 0);
    EXPECT_EQ(store()->getIntegerForKey("CLOUD_LASTUID", 0), kUid);
}

// Logging out forgets the account's sync state with its keys.
TEST_F(CloudSyncTest, LoggingOutForgetsTheSyncState) {
    use(deviceA);
    DataManager::setUid(kUid);
    playAndUpload(kBase);
    boot(deviceA);
    ASSERT_TRUE(store()->hasKey("CLOUD_AGREED"));
    loginOut();
    qv::TaskQueue::runPending();
    for (const char* key : {"CLOUD_UNSENT", "CLOUD_AGREED", "CLOUD_LASTUID"})
        EXPECT_FALSE(store()->hasKey(key)) << key;
}

}  // namespace

namespace {

// Only what the snapshot carries counts as a change for the cloud: local keys (the sync state,
// the sound switch, the guided tour, the motorbike ridden, the first skill) never do.
TEST(CloudSyncKeys, OnlyTheSnapshotsKeysMarkTheProgressUnsent) {
    testsupport::TempDir dir;
    qv::UserDefault::setDataDirectory(dir.path());
    testsupport::useShippedCampaignShape();  // 36 card-flip keys
    CloudSync::install();
    qv::UserDefault* store = qv::UserDefault::getInstance();
    const struct {
        const char* key;
        bool marks;
    } cases[] = {
        {"HEROJINBI", true},       {"PASSED_LEVEL", true},   {"LOGINDATE", true},
        {"LOGINDAYS", true},       {"FANPAI0", true},        {"FANPAI35", true},
        {"MOTO3_LV", true},        {"FANPAI36", false},      {"FANPAI07", false},
        {"FANPAI_PENDING", false}, {"CLOUD_AGREED", false},  {"CLOUD_LASTUID", false},
        {"CAN_PLAYSOUND", false},  {"UI_GUIDESTAGE", false}, {"MOTO_TYPE", false},
        {"SKILL1_LV", false},      {"uid", false},           {"LANGUAGE", false},
    };
    int value = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        store->setIntegerForKey("CLOUD_UNSENT", 0);
        store->setIntegerForKey(c.key, ++value);
        EXPECT_EQ(store->getIntegerForKey("CLOUD_UNSENT", -1), c.marks ? 1 : 0);
    }
    qv::UserDefault::setChangeFlag(nullptr, "");
}

}  // namespace
