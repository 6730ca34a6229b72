// The sound table over the recording silent backend: what is preloaded, how music and effects
// start and stop, and that the sound switch (also flipped by the host) silences new sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "screenkit/MusicPlay.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "director/TaskQueue.h"
#include "progress/ProgressData.h"

namespace {

// Each test calls MusicPlay or a host callback, then reads what reached a SilentAudio: its request
// log, the current music path and loop flag, and the effects still sounding. The fixture puts a
// new backend into the shared AudioEngine before each test and resets the game's globals and task
// queue on both sides, so no test sees another's sounds or flags. Host callbacks only queue their
// work, so those tests must call TaskQueue::runPending() before the result shows. The
// parameterised rows run both forms of play(), with and without a loop flag.
class MusicPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProgressData();
        resetHostCallbacks();
        qv::TaskQueue::clear();
        auto s = std::make_unique<qv::SilentAudio>();
        // The raw pointer has to be taken before the move, which leaves `s` empty. From then on
        // the engine holds the backend and `silent` only observes it, so it must not be used once
        // TearDown has replaced the backend.
        silent = s.get();
        audio()->setBackend(std::move(s));
        // With the switch at 0 play() sends no request at all, so nearly every expectation here
        // needs it at 1.
        canPlaySound = 1;
    }
    void TearDown() override {
        // A host callback queued but not run by a test would otherwise fire in the next one.
        qv::TaskQueue::clear();
        // init() leaves the music volume at one half; it goes back to 1 while a backend is still
        // installed.
        audio()->setBackgroundMusicVolume(1);
        audio()->setBackend(nullptr);
        resetProgressData();
        resetHostCallbacks();
    }
    static qv::AudioEngine* audio() { return qv::AudioEngine::getInstance(); }
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        // A request without a path keeps the joining space, which is why the expected lists hold
        // "stopMusic " and "setMusicVolume ".
        for (const auto& r : silent->requests) out.push_back(r.op + " " + r.path);
        return out;
    }
    qv::SilentAudio* silent = nullptr;
};

TEST_F(MusicPlayTest, InitSetsHalfMusicVolumeAndPreloadsEveryFileInTableOrder) {
    MusicPlay::init();
    // The whole list is compared in order, so a dropped or swapped entry fails. man_hurt.mp3 is
    // expected twice running, and the space in "alert_ big.mp3" belongs to the path.
    const std::vector<std::string> expected = {
        "setMusicVolume ",
        "preloadMusic sound/zhandou_bg.mp3",
        "preloadMusic sound/ui_bg.mp3",
        "preloadEffect sound/win.mp3",
        "preloadEffect sound/hero_skill_bianfubiao.mp3",
        "preloadEffect sound/hero_skill_kuangbaodiancibo.mp3",
        "preloadEffect sound/hero_skill_leitingzhinu.mp3",
        "preloadEffect sound/woman_dead.mp3",
        "preloadEffect sound/man_dead.mp3",
        "preloadEffect sound/man_hurt.mp3",
        "preloadEffect sound/man_hurt.mp3",
        "preloadEffect sound/woman_hurt.mp3",
        "preloadEffect sound/liubingguai_hit.mp3",
        "preloadEffect sound/boss_skill_penwu.mp3",
        "preloadEffect sound/bullet_small.mp3",
        "preloadEffect sound/bullet_big.mp3",
        "preloadEffect sound/star_fly.mp3",
        "preloadEffect sound/hit.mp3",
        "preloadEffect sound/ui_btn.mp3",
        "preloadEffect sound/motor_run.mp3",
        "preloadEffect sound/Boom_1.mp3",
        "preloadEffect sound/alert_ big.mp3",
        "preloadEffect sound/start_skill.mp3",
    };
    EXPECT_EQ(ops(), expected);
    EXPECT_FLOAT_EQ(silent->musicVolume, 0.5f);
    EXPECT_TRUE(silent->musicPath.empty()) << "init must not start anything";
}

TEST_F(MusicPlayTest, MusicReplacesTheRunningTrackAndRepeats) {
    MusicPlay::play(MUSIC_UI_BG);
    // Drops the first track's requests, so the log below holds only the change of track: the stop,
    // then the new start.
    silent->requests.clear();
    MusicPlay::play(MUSIC_ZHANDOU_BG);
    const std::vector<std::string> expected = {"stopMusic ", "playMusic sound/zhandou_bg.mp3"};
    EXPECT_EQ(ops(), expected);
    EXPECT_EQ(silent->musicPath, "sound/zhandou_bg.mp3");
    EXPECT_TRUE(silent->musicLoop);
}

// Each row: what is asked, what the recorder must hold afterwards.
struct PlayCase {
    const char* name;
    // An int and not a MusicType, so rows can ask for values outside the table, such as 21 and -1.
    int type;
    int loop;  // -1: play(t) without a flag
    const char* musicPath;
    bool musicLoop;
    const char* effectPath;  // the one effect started, "" for none
    bool effectLoop;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of the
// struct's raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class MusicPlayCases : public MusicPlayTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MusicPlayCases, StartsWhatTheTableSays) {
    const PlayCase& c = GetParam();
    unsigned id = 0;
    // A loop of -1 takes the form without a flag and leaves id at 0; 0 and 1 become false and
    // true. EffectLooped, with 1, calls play(MUSIC_ALERT_BIG, true) and must get back the
    // identifier the backend recorded.
    if (c.loop < 0)
        MusicPlay::play(static_cast<MusicType>(c.type));
    else
        id = MusicPlay::play(static_cast<MusicType>(c.type), c.loop == 1);
    // Checked for effect rows too, where the empty path proves that no music was started.
    EXPECT_EQ(silent->musicPath, c.musicPath);
    if (*c.musicPath) {
        EXPECT_EQ(silent->musicLoop, c.musicLoop);
    }
    const auto plays = silent->requestsOf("playEffect");
    if (*c.effectPath) {
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].path, c.effectPath);
        EXPECT_EQ(plays[0].loop, c.effectLoop);
        EXPECT_FLOAT_EQ(plays[0].value, 1.0f) << "full gain";
        if (c.loop >= 0) {
            EXPECT_EQ(id, plays[0].id);
        }
    } else {
        EXPECT_TRUE(plays.empty());
        EXPECT_EQ(id, 0u) << "music and unknown values return no identifier";
    }
    // For values outside the table even a stop request would be wrong, since it would cut off
    // music already playing.
    if (!*c.musicPath && !*c.effectPath) {
        EXPECT_TRUE(silent->requests.empty());
    }
}

// Without a flag the default depends on the kind of sound: MenuMusicRepeats expects a loop,
// EffectOnce a single play.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicPlayCases,
    ::testing::Values(PlayCase{"MenuMusicRepeats", MUSIC_UI_BG, -1, "sound/ui_bg.mp3", true, "", false},
                      PlayCase{"MusicOnceWhenAsked", MUSIC_ZHANDOU_BG, 0, "sound/zhandou_bg.mp3", false, "",
                               false},
                      PlayCase{"EffectOnce", MUSIC_UI_BTN, -1, "", false, "sound/ui_btn.mp3", false},
                      PlayCase{"EffectLooped", MUSIC_ALERT_BIG, 1, "", false, "sound/alert_ big.mp3", true},
                      PlayCase{"LastEffect", MUSIC_START_SKILL, 0, "", false, "sound/start_skill.mp3", false},
                      PlayCase{"PastTheTable", 21, -1, "", false, "", false},
                      PlayCase{"PastTheTableLooped", 21, 1, "", false, "", false},
                      PlayCase{"Negative", -1, 1, "", false, "", false}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST_F(MusicPlayTest, SoundOffLeavesEverythingAsItIs) {
    MusicPlay::play(MUSIC_UI_BG);
    const unsigned looped = MusicPlay::play(MUSIC_MOTOR_RUN, true);
    silent->requests.clear();
    canPlaySound = 0;

    MusicPlay::play(MUSIC_ZHANDOU_BG);
    // Asks for the track already running, which must not be stopped or restarted either.
    MusicPlay::play(MUSIC_UI_BG);
    EXPECT_EQ(MusicPlay::play(MUSIC_HIT, false), 0u);
    EXPECT_EQ(MusicPlay::play(MUSIC_UI_BG, true), 0u);
    MusicPlay::play(MUSIC_WIN);

    EXPECT_TRUE(silent->requests.empty()) << "nothing stopped, nothing started";
    EXPECT_EQ(silent->musicPath, "sound/ui_bg.mp3");
    // The effect started before the switch went off is still held under its identifier.
    EXPECT_EQ(silent->effects.count(looped), 1u);
}

TEST_F(MusicPlayTest, LoopedEffectEndsByItsIdentifierAlone) {
    const unsigned gun = MusicPlay::play(MUSIC_BULLET_SMALL, true);
    const unsigned alert = MusicPlay::play(MUSIC_ALERT_BIG, true);
    // 0 is what play() returns when it starts no effect, so a real identifier has to be above it.
    ASSERT_GT(gun, 0u);
    ASSERT_NE(gun, alert);
    ASSERT_EQ(silent->effects.count(gun), 1u);

    MusicPlay::stopEffectById(static_cast<int>(gun));
    EXPECT_EQ(silent->effects.count(gun), 0u);
    EXPECT_EQ(silent->effects.count(alert), 1u) << "another effect must keep sounding";

    // Clears the log of the valid stop above, so any stopEffect found below comes from 0 or -5.
    silent->requests.clear();
    MusicPlay::stopEffectById(0);
    MusicPlay::stopEffectById(-5);
    EXPECT_TRUE(silent->requestsOf("stopEffect").empty()) << "no identifier, nothing to stop";

    MusicPlay::stopAllEffects();
    EXPECT_TRUE(silent->effects.empty());
}

TEST_F(MusicPlayTest, StopBackgroundMusicStopsWithoutUnloading) {
    MusicPlay::play(MUSIC_UI_BG);
    MusicPlay::stopBackgroundMusic();
    EXPECT_TRUE(silent->musicPath.empty());
    EXPECT_TRUE(silent->requestsOf("unloadEffect").empty());
    // The stopped track can be started again by a plain play().
    MusicPlay::play(MUSIC_UI_BG);
    EXPECT_EQ(silent->musicPath, "sound/ui_bg.mp3");
}

// The host's sound switch reaches the game through the main-thread queue.
TEST_F(MusicPlayTest, HostSoundSwitchActsOnTheMainThreadQueue) {
    MusicPlay::play(MUSIC_UI_BG);
    const unsigned looped = MusicPlay::play(MUSIC_MOTOR_RUN, true);

    // Flag 1 turns new sounds off but lets running ones go on; flag 0, further down, also leaves
    // the switch off and ends the music and effects as well.
    ChangeVoice(1);
    EXPECT_EQ(canPlaySound, 1) << "nothing happens before the queue runs";
    qv::TaskQueue::runPending();
    EXPECT_EQ(canPlaySound, 0);
    EXPECT_EQ(silent->musicPath, "sound/ui_bg.mp3") << "flag 1 leaves what plays";
    EXPECT_EQ(silent->effects.count(looped), 1u);

    ChangeVoice(0);
    qv::TaskQueue::runPending();
    EXPECT_EQ(canPlaySound, 0);
    EXPECT_TRUE(silent->musicPath.empty());
    EXPECT_TRUE(silent->effects.empty());
}

TEST_F(MusicPlayTest, SlowDeviceNoticeSetsTheSpeedFactor) {
    EXPECT_FLOAT_EQ(androidVersionLow, 1.0f);
    setVersionLow();
    // Still 1.0 because the notice is only queued; the factor becomes 1.6 when the queue runs.
    EXPECT_FLOAT_EQ(androidVersionLow, 1.0f);
    qv::TaskQueue::runPending();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.6f);
}

}  // namespace
