// The SDL2_mixer backend on SDL's dummy audio driver (no sound card needed): loading, playing by
// identifier, stopping, and a missing file that is logged once and otherwise ignored.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "audio/AudioEngine.h"
#include "audio/sdl/SdlMixerAudio.h"
#include "base/FileUtils.h"
#include "base/Log.h"

namespace {

// A 0.5 s mono 16-bit sine tone.
void writeWav(const std::string& path) {
    // Half a second at 22050 samples per second is 11025 samples, or 22050 bytes of data.
    const int rate = 22050, n = rate / 2;
    std::ofstream f(path, std::ios::binary);
    // Writes the value's bytes in the machine's own order; WAV fields are little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 bytes of headers plus the samples, here 36 + 22050
    // = 22086.
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    // The format block is 16 bytes: PCM, one channel, the sample rate, 44100 bytes per second, 2
    // bytes per sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(n * 2);
    // The sign flips every 25 samples, so a full period is 50 samples and the pitch is 22050 / 50
    // = 441 Hz. The level switches between -8000 and 8000 with nothing in between.
    for (int i = 0; i < n; ++i) u16((uint16_t)(int16_t)(8000 * ((i / 25) % 2 ? 1 : -1)));
}

// Runs the engine over the real mixer backend, with a generated tone in a temporary asset root.
// Tests check the result through Mix_Playing and the captured log lines.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the backend is constructed, because SDL reads the variable when it
        // opens audio. The last argument overrides a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("qv_audio_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "sound");
        writeWav((dir / "sound" / "tone.wav").string());
        oldRoot = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(dir.string());
        sink = qv::addLogSink([this](const std::string& l) { lines.push_back(l); });
        auto b = std::make_unique<qv::SdlMixerAudio>();
        mixer = b.get();
        // Skipping leaves SetUp before the engine gets the backend, which is then freed with b.
        // TearDown still runs after a skip, so the sink, root and directory are cleaned up either
        // way.
        if (!mixer->isOpen()) GTEST_SKIP() << "no SDL audio driver, not even the dummy one";
        qv::AudioEngine::getInstance()->setBackend(std::move(b));
    }
    void TearDown() override {
        // The backend goes first, while the log sink, asset root and files it may use are still in
        // place.
        qv::AudioEngine::getInstance()->setBackend(nullptr);
        qv::removeLogSink(sink);
        qv::FileUtils::setAssetRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    int linesMentioning(const std::string& what) const {
        int n = 0;
        // The comparison adds 0 or 1, so each line counts once however often it holds the text.
        for (const auto& l : lines) n += l.find(what) != std::string::npos;
        return n;
    }

    std::filesystem::path dir;
    std::string oldRoot;
    int sink = 0;
    std::vector<std::string> lines;
    qv::SdlMixerAudio* mixer = nullptr;
};

// Mix_Playing(-1) counts the playing channels. The effects loop, so the half-second tone cannot
// run out between the checks.
TEST_F(SdlMixerAudioTest, LoopedEffectPlaysUntilStoppedById) {
    auto* audio = qv::AudioEngine::getInstance();
    unsigned a = audio->playEffect("sound/tone.wav", true);
    unsigned b = audio->playEffect("sound/tone.wav", true);
    ASSERT_GT(a, 0u);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio->stopEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the stopped one ends";
    audio->stopEffect(a);  // again: nothing else may stop
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio->stopEffect(b);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// SDL_mixer starts with 8 mixing channels, so 40 effects sound together only if more are
// allocated.
TEST_F(SdlMixerAudioTest, ManyEffectsAtOnceGetChannels) {
    auto* audio = qv::AudioEngine::getInstance();
    for (int i = 0; i < 40; ++i) audio->playEffect("sound/tone.wav", true);
    EXPECT_EQ(Mix_Playing(-1), 40);
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// A file that cannot be loaded still gives each call its own identifier, so callers can store and
// stop it without a special case. Two plays of one path add one log line, and the music path
// follows the same rule.
TEST_F(SdlMixerAudioTest, MissingFilesAreLoggedOnceAndIgnored) {
    auto* audio = qv::AudioEngine::getInstance();
    unsigned id1 = audio->playEffect("sound/missing.mp3");
    unsigned id2 = audio->playEffect("sound/missing.mp3", true);
    EXPECT_GT(id1, 0u);
    EXPECT_NE(id1, id2);
    audio->stopEffect(id2);
    audio->playBackgroundMusic("sound/missing_bg.mp3", true);
    audio->playBackgroundMusic("sound/missing_bg.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(linesMentioning("sound/missing.mp3"), 1);
    EXPECT_EQ(linesMentioning("sound/missing_bg.mp3"), 1);
    // An unsafe path is refused the same way.
    audio->playEffect("../outside.wav");
    EXPECT_EQ(linesMentioning("../outside.wav"), 1);
}

TEST_F(SdlMixerAudioTest, BackgroundTrackPauseResumeStop) {
    auto* audio = qv::AudioEngine::getInstance();
    audio->playBackgroundMusic("sound/tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace

namespace {

TEST_F(SdlMixerAudioTest, UndecodableFileIsLoggedOnceAndStillGetsAnId) {
    {
        // The inner block closes the stream, so the text is on disk before the backend opens the
        // file.
        std::ofstream f(dir / "sound" / "broken.mp3", std::ios::binary);
        f << "this is not audio";
    }
    auto* audio = qv::AudioEngine::getInstance();
    // The file exists but cannot be decoded, and the outcome matches a missing one: a valid
    // identifier, no channel in use and a single log line for two plays.
    EXPECT_GT(audio->playEffect("sound/broken.mp3", true), 0u);
    audio->playEffect("sound/broken.mp3");
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(linesMentioning("sound/broken.mp3"), 1);
}

}  // namespace
