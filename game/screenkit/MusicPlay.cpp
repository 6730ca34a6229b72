/*
 * Maps sound identifiers to files and passes them to the audio engine, as a background track or as
 * an effect. Both play overloads end in the one that checks canPlaySound; preloading and the stop
 * calls ignore that switch, so sound can be stopped while it is off.
 */
#include "screenkit/MusicPlay.h"

#include "audio/AudioEngine.h"
#include "progress/ProgressData.h"

namespace {

// Indexed by MusicType. The space in "alert_ big" is part of the shipped file name.
const char* const kFiles[MUSIC_TYPE_COUNT] = {
    "sound/zhandou_bg.mp3",
    "sound/ui_bg.mp3",
    "sound/win.mp3",
    "sound/hero_skill_bianfubiao.mp3",
    "sound/hero_skill_kuangbaodiancibo.mp3",
    "sound/hero_skill_leitingzhinu.mp3",
    "sound/woman_dead.mp3",
    "sound/man_dead.mp3",
    "sound/man_hurt.mp3",
    "sound/woman_hurt.mp3",
    "sound/liubingguai_hit.mp3",
    "sound/boss_skill_penwu.mp3",
    "sound/bullet_small.mp3",
    "sound/bullet_big.mp3",
    "sound/star_fly.mp3",
    "sound/hit.mp3",
    "sound/ui_btn.mp3",
    "sound/motor_run.mp3",
    "sound/Boom_1.mp3",
    "sound/alert_ big.mp3",
    "sound/start_skill.mp3",
};

bool isMusic(int t) { return t == MUSIC_ZHANDOU_BG || t == MUSIC_UI_BG; }
bool isEffect(int t) { return t >= MUSIC_WIN && t < MUSIC_TYPE_COUNT; }

qv::AudioEngine* audio() { return qv::AudioEngine::getInstance(); }

}  // namespace

const char* MusicPlay::fileOf(MusicType t) {
    const int i = static_cast<int>(t);
    // The enum can carry any int, so the index is checked at both ends: 20 is the last valid one,
    // and 21 or -1 gives nullptr.
    return i >= 0 && i < MUSIC_TYPE_COUNT ? kFiles[i] : nullptr;
}

void MusicPlay::init() {
    audio()->setBackgroundMusicVolume(0.5f);
    audio()->preloadBackgroundMusic(kFiles[MUSIC_ZHANDOU_BG]);
    audio()->preloadBackgroundMusic(kFiles[MUSIC_UI_BG]);
    // Starts at 2 because the two tracks below it were preloaded as music above.
    for (int t = MUSIC_WIN; t < MUSIC_TYPE_COUNT; ++t) {
        audio()->preloadEffect(kFiles[t]);
        // The hurt sound is asked for twice, as the shipped game always did; a second preload is free.
        if (t == MUSIC_MAN_HURT) audio()->preloadEffect(kFiles[t]);
    }
}

void MusicPlay::play(MusicType t) { play(t, isMusic(t)); }

unsigned int MusicPlay::play(MusicType t, bool loop) {
    // Tested only when a sound starts; turning the switch off does not by itself end one already
    // playing.
    if (canPlaySound == 0) return 0;
    const int i = static_cast<int>(t);
    if (isMusic(i)) {
        // A request for the track already playing also goes through this stop and a new start.
        audio()->stopBackgroundMusic();
        audio()->playBackgroundMusic(kFiles[i], loop);
        return 0;
    }
    if (isEffect(i)) return audio()->playEffect(kFiles[i], loop, 1.0f, 0.0f, 1.0f);
    return 0;
}

void MusicPlay::stopEffectById(int id) {
    // Zero is what play returns when no effect started, so its result can be passed here
    // unchecked.
    if (id > 0) audio()->stopEffect(static_cast<unsigned int>(id));
}

void MusicPlay::stopAllEffects() { audio()->stopAllEffects(); }

void MusicPlay::stopBackgroundMusic() { audio()->stopBackgroundMusic(); }
