/*
 * Forwards audio requests to one replaceable backend and holds what must outlast it: both volumes
 * and the effect counter. Volumes are clamped here before they are stored or passed on, and effect
 * identifiers are handed out here, so a backend acts on values already settled. A backend is in
 * place from construction on, which is why the forwarding methods call it without a null check.
 */
#include "audio/AudioEngine.h"

#include <algorithm>

#include "audio/SilentAudio.h"

namespace qv {

namespace {
// NaN is the only value unequal to itself; std::clamp would let it through, so it becomes 0.
// Otherwise 1.5 gives 1 and -0.2 gives 0.
float clamp01(float v) { return v != v ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine engine;
    return &engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudio>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Close the old device before a new one opens.
    backend_.reset();
    // Tracks and effects running on the old backend are not restarted on the new one.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudio>();
    // A new backend starts at full volume; carry over only what the game changed.
    if (musicVolume_ != 1.0f) backend_->setMusicVolume(musicVolume_);
    if (effectsVolume_ != 1.0f) backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) { backend_->preloadMusic(path); }
void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) { backend_->playMusic(path, loop); }
void AudioEngine::stopBackgroundMusic() { backend_->stopMusic(); }
void AudioEngine::pauseBackgroundMusic() { backend_->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& path) { backend_->preloadEffect(path); }
void AudioEngine::unloadEffect(const std::string& path) { backend_->unloadEffect(path); }

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    (void)pan;
    // Taken before the increment, so the first effect gets 1; after the largest unsigned value the
    // counter wraps to 0 and is moved on to 1.
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 means "nothing started" to callers
    backend_->playEffect(id, path, loop, clamp01(gain));
    return id;
}

void AudioEngine::stopEffect(unsigned id) { backend_->stopEffect(id); }
void AudioEngine::pauseEffect(unsigned id) { backend_->pauseEffect(id); }
void AudioEngine::resumeEffect(unsigned id) { backend_->resumeEffect(id); }
void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace qv
