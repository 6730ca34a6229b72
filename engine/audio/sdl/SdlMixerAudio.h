// SdlMixerAudio: the audio backend on SDL2_mixer (44.1 kHz stereo). The background track is a
// Mix_Music; effects are decoded once into a chunk cache and each playing effect holds one mixer
// channel (more channels are allocated when all are busy). A file that is missing or cannot be
// decoded is logged once and then skipped. Files are read through the asset source (FileUtils),
// so sounds inside a package play as those in a folder do. When no audio device opens, every call does
// nothing.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace qv {

class SdlMixerAudio : public AudioBackend {
public:
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // False when the device did not open (the backend is then silent).
    bool isOpen() const { return open_; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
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

private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    // The channel still playing effect `id`, or -1.
    int channelOf(unsigned id) const;
    bool failedOnce(const std::string& path, const char* what, const char* reason);

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    std::map<std::string, Mix_Music*> musics_;
    // A track is decoded while it plays, from its file's bytes read through the asset source.
    std::map<std::string, std::string> musicBytes_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
    Mix_Music* current_ = nullptr;
    bool musicPaused_ = false;
    std::map<unsigned, int> channels_;  // effect id -> channel it was started on
    std::vector<unsigned> owner_;       // channel -> effect id that last started on it
    std::vector<float> gain_;           // channel -> gain of that effect
    float effectsVolume_ = 1.0f;
};

}  // namespace qv
