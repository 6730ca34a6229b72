/*
 * Stands in for a sound device by logging each call through record and then applying it to plain
 * public fields. A call is logged even when it changes nothing, such as a pause without a track.
 * Preloads leave no trace beyond the log, and an empty musicPath is what marks the music as
 * stopped.
 */
#include "audio/SilentAudio.h"

namespace qv {

void SilentAudio::record(const char* op, const std::string& path, unsigned id, bool loop, float value) {
    // Dropping the oldest request before adding keeps the log at kKeptRequests entries at most.
    if (requests.size() >= kKeptRequests) requests.pop_front();
    requests.push_back(Request{op, path, id, loop, value});
}

void SilentAudio::preloadMusic(const std::string& path) { record("preloadMusic", path); }

void SilentAudio::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, 0, loop);
    musicPath = path;
    musicLoop = loop;
    musicPaused = false;
}

void SilentAudio::stopMusic() {
    record("stopMusic");
    musicPath.clear();
    musicPaused = false;
}

void SilentAudio::pauseMusic() {
    record("pauseMusic");
    // A pause without a track must not set the flag; it applies only to a track that has been
    // started.
    if (!musicPath.empty()) musicPaused = true;
}

void SilentAudio::resumeMusic() {
    record("resumeMusic");
    musicPaused = false;
}

void SilentAudio::setMusicVolume(float volume) {
    record("setMusicVolume", "", 0, false, volume);
    musicVolume = volume;
}

void SilentAudio::preloadEffect(const std::string& path) { record("preloadEffect", path); }

void SilentAudio::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    // One path may sound under several identifiers, so the whole map is searched. erase returns
    // the next iterator, which keeps the loop valid after a removal.
    for (auto it = effects.begin(); it != effects.end();)
        it = it->second.path == path ? effects.erase(it) : ++it;
}

void SilentAudio::playEffect(unsigned id, const std::string& path, bool loop, float gain) {
    record("playEffect", path, id, loop, gain);
    // A one-shot effect is found only in the log, so a later pause or stop of its identifier
    // changes no state.
    if (loop) effects[id] = Effect{path, loop, false};
}

void SilentAudio::stopEffect(unsigned id) {
    record("stopEffect", "", id);
    effects.erase(id);
}

void SilentAudio::pauseEffect(unsigned id) {
    record("pauseEffect", "", id);
    auto it = effects.find(id);
    if (it != effects.end()) it->second.paused = true;
}

void SilentAudio::resumeEffect(unsigned id) {
    record("resumeEffect", "", id);
    auto it = effects.find(id);
    if (it != effects.end()) it->second.paused = false;
}

void SilentAudio::stopAllEffects() {
    record("stopAllEffects");
    effects.clear();
}

void SilentAudio::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& e : effects) e.second.paused = true;
}

void SilentAudio::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& e : effects) e.second.paused = false;
}

void SilentAudio::setEffectsVolume(float volume) {
    record("setEffectsVolume", "", 0, false, volume);
    effectsVolume = volume;
}

std::vector<SilentAudio::Request> SilentAudio::requestsOf(const std::string& op) const {
    std::vector<Request> out;
    for (const auto& r : requests)
        if (r.op == op) out.push_back(r);
    return out;
}

}  // namespace qv
