// SilentAudio: the audio backend without a device (headless runs, tests, a desktop without a
// sound card). It records the latest requests in order (the last kKeptRequests: it is the
// default backend of long runs, which must not grow) and keeps the state a listener would hear:
// the current track and the effects still sounding. A one-shot effect ends at once (it has no
// length here); looped effects sound until stopped.
#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

namespace qv {

class SilentAudio : public AudioBackend {
public:
    struct Request {
        std::string op;  // the AudioBackend method name: "playMusic", "playEffect", "stopEffect", ...
        std::string path;
        unsigned id = 0;
        bool loop = false;
        float value = 0;  // volume or gain where the request has one
    };
    struct Effect {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    // Enough for a test to see a whole fight's sounds; older requests are dropped first.
    static constexpr size_t kKeptRequests = 4096;
    std::deque<Request> requests;
    // The current track: empty when stopped.
    std::string musicPath;
    bool musicLoop = false;
    bool musicPaused = false;
    float musicVolume = 1, effectsVolume = 1;
    // Effects still sounding, by identifier.
    std::map<unsigned, Effect> effects;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !musicPath.empty() && !musicPaused; }
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void playEffect(unsigned id, const std::string& path, bool loop, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Requests with this op, in order (test helper).
    std::vector<Request> requestsOf(const std::string& op) const;

private:
    void record(const char* op, const std::string& path = "", unsigned id = 0, bool loop = false,
                float value = 0);
};

}  // namespace qv
