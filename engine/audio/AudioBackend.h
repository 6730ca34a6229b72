// AudioBackend: the device side of the audio engine. The engine hands it asset-relative paths
// and effect identifiers it has already chosen; a backend never fails loudly (a sound that cannot
// play is logged and skipped).
#pragma once
#include <string>

namespace qv {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& path) = 0;
    // Replaces the current track.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Started, not stopped, not paused, not finished.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // `gain` 0..1 scales the effects volume for this effect alone.
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace qv
