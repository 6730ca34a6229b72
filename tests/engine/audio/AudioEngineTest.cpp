// The audio engine over the recording silent backend: identifiers, per-effect control, the
// background track's state, and that a backend swap keeps what the game set.
#include <gtest/gtest.h>

#include <set>

#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"

namespace {

// Each test talks to the one engine that getInstance hands out, with a fresh SilentAudio behind
// it. Requests go in through the engine, and the test reads from the backend what arrived and what
// is still sounding.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer has to be taken before the move, since the unique_ptr is empty once the
        // engine owns the backend.
        auto s = std::make_unique<qv::SilentAudio>();
        silent = s.get();
        engine()->setBackend(std::move(s));
    }
    // The engine outlives the test and carries its volumes to the next backend, so both go back to
    // 1 here. Otherwise a test that left 0.25 behind would hand it to the next one.
    void TearDown() override {
        engine()->setBackgroundMusicVolume(1);
        engine()->setEffectsVolume(1);
        engine()->setBackend(nullptr);
    }
    static qv::AudioEngine* engine() { return qv::AudioEngine::getInstance(); }
    // Not owned. It describes the engine's backend only until a test calls setBackend again.
    qv::SilentAudio* silent = nullptr;
};

TEST_F(AudioEngineTest, EffectIdsArePositiveUniqueAndRecordedWithTheirLoopFlag) {
    std::set<unsigned> ids;
    for (int i = 0; i < 50; ++i) {
        // Odd rounds loop and even rounds do not, so 50 plays give 25 of each kind.
        unsigned id = engine()->playEffect("sound/hit.mp3", i % 2 == 1);
        EXPECT_GT(id, 0u);
        ids.insert(id);
    }
    // A set drops duplicates, so a size of 50 means that no id was handed out twice.
    EXPECT_EQ(ids.size(), 50u);
    auto plays = silent->requestsOf("playEffect");
    ASSERT_EQ(plays.size(), 50u);
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].path, "sound/hit.mp3");
        EXPECT_EQ(plays[i].loop, i % 2 == 1) << "request " << i;
    }
    // Only the looped half is still sounding; one-shots end at once without a device.
    EXPECT_EQ(silent->effects.size(), 25u);
}

TEST_F(AudioEngineTest, IdsStayUniqueAcrossBackendSwaps) {
    // Both effects are the first on their backend. Ids counted separately by each backend could
    // start over and come out equal here.
    unsigned before = engine()->playEffect("sound/a.mp3", true);
    engine()->setBackend(std::make_unique<qv::SilentAudio>());
    unsigned after = engine()->playEffect("sound/a.mp3", true);
    EXPECT_NE(before, after);
}

TEST_F(AudioEngineTest, StopByIdEndsOnlyThatEffect) {
    unsigned gun = engine()->playEffect("sound/bullet_small.mp3", true);
    unsigned alert = engine()->playEffect("sound/alert_ big.mp3", true);
    engine()->stopEffect(gun);
    EXPECT_EQ(silent->effects.count(gun), 0u);
    // The count is asserted first because at() throws when the id is absent.
    ASSERT_EQ(silent->effects.count(alert), 1u);
    EXPECT_EQ(silent->effects.at(alert).path, "sound/alert_ big.mp3");
    // Stopping again, or an id never handed out, changes nothing.
    engine()->stopEffect(gun);
    engine()->stopEffect(999999);
    EXPECT_EQ(silent->effects.size(), 1u);
    // Only the first recorded stop is pinned down. Whether the two stops without effect are
    // recorded as well is left open.
    auto stops = silent->requestsOf("stopEffect");
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.front().id, gun);
}

TEST_F(AudioEngineTest, PauseAndResumeAllAndOne) {
    unsigned a = engine()->playEffect("sound/a.mp3", true);
    unsigned b = engine()->playEffect("sound/b.mp3", true);
    engine()->pauseAllEffects();
    EXPECT_TRUE(silent->effects.at(a).paused);
    EXPECT_TRUE(silent->effects.at(b).paused);
    // Pausing is kept per effect: after a pause of all, resuming one leaves the other paused.
    engine()->resumeEffect(a);
    EXPECT_FALSE(silent->effects.at(a).paused);
    EXPECT_TRUE(silent->effects.at(b).paused);
    engine()->resumeAllEffects();
    EXPECT_FALSE(silent->effects.at(b).paused);
    engine()->pauseEffect(b);
    EXPECT_TRUE(silent->effects.at(b).paused);
    EXPECT_FALSE(silent->effects.at(a).paused);
    // At this point b is paused and a is running, so the stop has to remove effects in either
    // state.
    engine()->stopAllEffects();
    EXPECT_TRUE(silent->effects.empty());
}

TEST_F(AudioEngineTest, UnloadStopsTheEffectsOfThatFile) {
    unsigned a = engine()->playEffect("sound/a.mp3", true);
    unsigned b = engine()->playEffect("sound/b.mp3", true);
    // Unloading goes by path, while stopping goes by id. The looped effect of the other file must
    // survive it.
    engine()->unloadEffect("sound/a.mp3");
    EXPECT_EQ(silent->effects.count(a), 0u);
    EXPECT_EQ(silent->effects.count(b), 1u);
}

TEST_F(AudioEngineTest, BackgroundTrackState) {
    EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
    engine()->playBackgroundMusic("sound/ui_bg.mp3", true);
    EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
    EXPECT_EQ(silent->musicPath, "sound/ui_bg.mp3");
    EXPECT_TRUE(silent->musicLoop);

    // Background and back: paused, then playing the same track again.
    engine()->pauseBackgroundMusic();
    EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
    engine()->resumeBackgroundMusic();
    EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
    EXPECT_EQ(silent->musicPath, "sound/ui_bg.mp3");

    // A new track replaces the old one; a paused track that is replaced plays.
    engine()->pauseBackgroundMusic();
    // Both the path and the loop flag must come from the new call: the flag goes from true to
    // false here, and the pause does not carry over.
    engine()->playBackgroundMusic("sound/zhandou_bg.mp3", false);
    EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
    EXPECT_EQ(silent->musicPath, "sound/zhandou_bg.mp3");
    EXPECT_FALSE(silent->musicLoop);

    engine()->stopBackgroundMusic();
    EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
    // Resuming a stopped track does not bring it back.
    engine()->resumeBackgroundMusic();
    EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
    // Effects are independent of the track.
    EXPECT_TRUE(silent->effects.empty());
}

TEST_F(AudioEngineTest, VolumesAreClampedAndCarriedToANewBackend) {
    struct Case {
        float in, out;
    };
    // Volumes are held to the range 0 to 1: -1 becomes 0, 7 becomes 1, and 0.5 passes unchanged.
    // The backend and the getter must both show the clamped value.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{7.0f, 1.0f}}) {
        engine()->setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(silent->musicVolume, c.out) << c.in;
        EXPECT_FLOAT_EQ(engine()->getBackgroundMusicVolume(), c.out) << c.in;
    }
    // The two volumes differ so that a mix-up of music and effects would show on the new backend.
    engine()->setBackgroundMusicVolume(0.5f);
    engine()->setEffectsVolume(0.25f);
    auto next = std::make_unique<qv::SilentAudio>();
    qv::SilentAudio* fresh = next.get();
    // From here on the checks go through fresh, as silent belongs to the backend that was
    // replaced.
    engine()->setBackend(std::move(next));
    EXPECT_FLOAT_EQ(fresh->musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(fresh->effectsVolume, 0.25f);
}

TEST_F(AudioEngineTest, RequestsKeepTheirOrder) {
    engine()->preloadBackgroundMusic("sound/ui_bg.mp3");
    engine()->preloadEffect("sound/ui_btn.mp3");
    engine()->playBackgroundMusic("sound/ui_bg.mp3", true);
    unsigned id = engine()->playEffect("sound/ui_btn.mp3");
    engine()->stopBackgroundMusic();
    std::vector<std::string> ops;
    for (const auto& r : silent->requests) ops.push_back(r.op);
    // The record uses its own operation names, so preloadBackgroundMusic on the engine appears as
    // "preloadMusic".
    EXPECT_EQ(ops, (std::vector<std::string>{"preloadMusic", "preloadEffect", "playMusic", "playEffect",
                                             "stopMusic"}));
    EXPECT_EQ(silent->requests[3].id, id);
}

// A long headless run plays far more sounds than a test looks at: the record keeps the latest
// requests only, while the state it answers from (the track, the looped effects) stays whole.
TEST_F(AudioEngineTest, TheRecordKeepsTheLatestRequestsAndTheStateStaysWhole) {
    const size_t cap = qv::SilentAudio::kKeptRequests;
    engine()->playBackgroundMusic("sound/zhandou_bg.mp3", true);
    const unsigned looped = engine()->playEffect("sound/alert_ big.mp3", true);
    unsigned last = 0;
    // Three times the cap pushes the first two requests, the track and the looped effect, out of
    // the record.
    for (size_t i = 0; i < 3 * cap; ++i) last = engine()->playEffect("sound/hit.mp3");
    ASSERT_EQ(silent->requests.size(), cap);
    EXPECT_EQ(silent->requests.back().id, last);
    // Ids of successive plays rise by one, so the kept ones run from last - cap + 1 to last. With
    // a cap of 4 and a last id of 20, that would be 17 to 20.
    EXPECT_EQ(silent->requests.front().id, last - (unsigned)cap + 1)
        << "the oldest kept is cap requests back";
    EXPECT_EQ(silent->musicPath, "sound/zhandou_bg.mp3");
    ASSERT_EQ(silent->effects.count(looped), 1u) << "the looped effect still sounds";
    // The request that started this effect is no longer in the record, so the stop has to work
    // from the effects still held by id.
    engine()->stopEffect(looped);
    EXPECT_TRUE(silent->effects.empty());
    EXPECT_EQ(silent->requests.back().op, "stopEffect");
    // The stop was added at the back and the oldest play dropped at the front, so the size stays
    // at the cap.
    EXPECT_EQ(silent->requests.size(), cap);
}

}  // namespace
