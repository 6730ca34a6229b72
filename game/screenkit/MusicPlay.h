// The game's only way to make sound: MusicType to file, music versus effects, and the player's
// sound switch (canPlaySound) silencing every new sound while it is 0.
#pragma once

#include "screenkit/MusicType.h"

class MusicPlay {
public:
    // Music volume 0.5; preloads both tracks and every effect.
    static void init();
    // Music repeats; an effect plays once.
    static void play(MusicType t);
    // Same, with the repeat flag given for music and effects alike. Returns the started effect's
    // identifier for stopEffectById, 0 for music or when nothing started.
    static unsigned int play(MusicType t, bool loop);
    static void stopEffectById(int id);
    static void stopAllEffects();
    // The track stops; its data stays loaded.
    static void stopBackgroundMusic();

    // The asset path of a sound, or nullptr for a value that names none.
    static const char* fileOf(MusicType t);
};
