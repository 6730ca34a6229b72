/*
 * Plays music and effects through SDL_mixer, loading each file on first use and keeping it by
 * path. The loaders music and chunk return null when the device is closed or the path has failed
 * before, and the play methods then start nothing. A playing effect is tracked both ways:
 * channels_ leads from its identifier to a channel, while owner_ and gain_ are indexed by channel.
 * Those two vectors must stay as long as the mixer's channel list, because loops over the channels
 * take their count from owner_.
 */
#include "audio/sdl/SdlMixerAudio.h"

#include <algorithm>
#include <optional>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace qv {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
// Adding 0.5 rounds to the nearest step instead of down: with MIX_MAX_VOLUME at 128, 0.7 gives
// 89.6 and so 90, not 89.
int toMixVolume(float v) { return (int)(v * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlMixerAudio::SdlMixerAudio() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no audio subsystem (%s); sound is off", SDL_GetError());
            return;
        }
        // Set only when this object started the subsystem, so the destructor does not shut down
        // audio that the host had already started.
        ownsAudioSubsystem_ = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device (%s); sound is off", Mix_GetError());
        // Undone here because the destructor calls Mix_Quit only when open_ is set.
        Mix_Quit();
        return;
    }
    open_ = true;
    int n = Mix_AllocateChannels(kInitialChannels);
    // Owner 0 means that no effect has used the channel yet; the engine's identifiers start at 1.
    owner_.assign(n, 0);
    gain_.assign(n, 1.0f);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        // Playback stops before the music and chunks are freed, and both are freed before the
        // device closes. musicBytes_ is a member, so it outlives the tracks that read from it.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& m : musics_) Mix_FreeMusic(m.second);
        for (auto& c : chunks_) Mix_FreeChunk(c.second);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudio::failedOnce(const std::string& path, const char* what, const char* reason) {
    // insert reports true only for a new path, which limits the log to one line per path. The set
    // is shared by music and effects, so a path that failed as one is also refused as the other.
    if (failed_.insert(path).second) log("audio: cannot load %s \"%s\": %s", what, path.c_str(), reason);
    return false;
}

// The file's bytes, or nothing with the reason, so the log says what went wrong.
static std::optional<std::string> soundBytes(const std::string& path, std::string& why) {
    if (FileUtils::fullPath(path).empty()) {
        why = "not a safe asset path";
        return std::nullopt;
    }
    std::optional<std::string> bytes = FileUtils::readAsset(path, why);
    if (!bytes && why.find("No such file") != std::string::npos) why = "file not found";
    return bytes;
}

Mix_Music* SdlMixerAudio::music(const std::string& path) {
    if (!open_ || failed_.count(path)) return nullptr;
    auto it = musics_.find(path);
    if (it != musics_.end()) return it->second;
    std::string why;
    std::optional<std::string> bytes = soundBytes(path, why);
    if (!bytes) {
        failedOnce(path, "music", why.c_str());
        return nullptr;
    }
    // The bytes go into the map before loading because the track keeps reading from them while it
    // plays. Map entries do not move when others are added, so the pointer given to SDL stays
    // valid.
    std::string& kept = musicBytes_[path];
    kept = std::move(*bytes);
    Mix_Music* m = Mix_LoadMUS_RW(SDL_RWFromConstMem(kept.data(), (int)kept.size()), 1);
    if (!m) {
        musicBytes_.erase(path);
        failedOnce(path, "music", Mix_GetError());
        return nullptr;
    }
    musics_[path] = m;
    return m;
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& path) {
    if (!open_ || failed_.count(path)) return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    std::string why;
    std::optional<std::string> bytes = soundBytes(path, why);
    if (!bytes) {
        failedOnce(path, "effect", why.c_str());
        return nullptr;
    }
    // An effect is decoded whole here, so its bytes are not needed afterwards.
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), (int)bytes->size()), 1);
    if (!c) {
        failedOnce(path, "effect", Mix_GetError());
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

void SdlMixerAudio::preloadMusic(const std::string& path) { music(path); }

void SdlMixerAudio::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // The old track stops even if the new one turns out not to load; current_ then stays null and
    // pause and resume do nothing.
    Mix_HaltMusic();
    current_ = nullptr;
    musicPaused_ = false;
    Mix_Music* m = music(path);
    if (!m) return;
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log("audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    current_ = m;
}

void SdlMixerAudio::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    current_ = nullptr;
    musicPaused_ = false;
}

void SdlMixerAudio::pauseMusic() {
    if (!open_ || !current_) return;
    Mix_PauseMusic();
    musicPaused_ = true;
}

void SdlMixerAudio::resumeMusic() {
    if (!open_ || !current_) return;
    Mix_ResumeMusic();
    musicPaused_ = false;
}

bool SdlMixerAudio::isMusicPlaying() const {
    // The mixer counts paused music as playing, hence the separate flag. It must still be asked,
    // because current_ stays set after an unlooped track ends.
    return open_ && current_ && !musicPaused_ && Mix_PlayingMusic();
}

void SdlMixerAudio::setMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(toMixVolume(volume));
}

void SdlMixerAudio::preloadEffect(const std::string& path) { chunk(path); }

void SdlMixerAudio::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // Freeing a chunk halts the channels that play it.
    for (int ch = 0; ch < (int)owner_.size(); ++ch)
        if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

int SdlMixerAudio::channelOf(unsigned id) const {
    auto it = channels_.find(id);
    if (it == channels_.end()) return -1;
    int ch = it->second;
    // The owner check rejects an identifier whose channel has been reused. If effect 5 ran on
    // channel 3 and effect 9 started there later, owner_[3] is 9 and looking up 5 gives -1, so
    // stopping 5 leaves 9 sounding.
    if (ch < 0 || ch >= (int)owner_.size() || owner_[ch] != id) return -1;
    return ch;
}

void SdlMixerAudio::playEffect(unsigned id, const std::string& path, bool loop, float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // Channels double only when a start fails: 16, 32, 64, 128, then 256, after which new effects
    // are dropped with a log line. Both vectors grow to the count the mixer returns.
    if (ch < 0 && (int)owner_.size() < kMaxChannels) {
        int n = Mix_AllocateChannels(std::min(kMaxChannels, (int)owner_.size() * 2));
        owner_.resize(n, 0);
        gain_.resize(n, 1.0f);
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (ch < 0) {
        log("audio: no free channel for \"%s\"", path.c_str());
        return;
    }
    // Forget finished effects so the map stays as small as what can sound.
    for (auto it = channels_.begin(); it != channels_.end();)
        it = (owner_[it->second] != it->first || !Mix_Playing(it->second)) ? channels_.erase(it) : ++it;
    owner_[ch] = id;
    gain_[ch] = gain;
    channels_[id] = ch;
    // A mixer channel keeps its volume from one sound to the next, so it is set at each start.
    // Effects volume 0.5 with gain 0.5 gives 0.25, which is 32 of 128.
    Mix_Volume(ch, toMixVolume(effectsVolume_ * gain));
}

void SdlMixerAudio::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
    channels_.erase(id);
}

// A paused channel still counts as playing to the mixer, so playEffect neither forgets this effect
// nor gives its channel to a new one.
void SdlMixerAudio::pauseEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlMixerAudio::resumeEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

void SdlMixerAudio::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    channels_.clear();
}

void SdlMixerAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (!open_) return;
    // Scaling by the stored gain keeps the effects' relative loudness; idle channels are set too,
    // and playEffect sets them again when they are used.
    for (int ch = 0; ch < (int)owner_.size(); ++ch) Mix_Volume(ch, toMixVolume(volume * gain_[ch]));
}

}  // namespace qv
