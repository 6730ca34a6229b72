// AudioEngine: one background track and any number of effects, each effect named by the
// identifier playEffect returns (> 0, never reused in a run). Paths are asset-relative. The
// backend is the host's choice; until it sets one, nothing is heard (SilentAudio).
#pragma once
#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace qv {

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Null installs a fresh SilentAudio. The old backend is destroyed (closing its device).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }

    void preloadBackgroundMusic(const std::string& path);
    // Stops the current track and starts this one (repeating with `loop`).
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while a track plays (false when stopped, paused or finished).
    bool isBackgroundMusicPlaying() const;
    // 0..1 (clamped).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // Returns the effect's identifier, also when the file cannot be played (then nothing sounds).
    // pitch and pan are accepted for the callers' sake; only gain (0..1) changes the sound.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Unknown or finished identifiers are ignored.
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine();

    std::unique_ptr<AudioBackend> backend_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace qv
