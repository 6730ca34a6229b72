// ArtScore: music and stings from text scores. A score is an ABC file (art/music/*.abc), turned
// into a standard MIDI file by abc2midi (Debian's abcmidi) and played, event by event, into
// FluidSynth with a General MIDI sound font. The synth runs with one thread and no audio driver,
// so the same score, sound font and library give the same samples every time.
#pragma once
#include <string>
#include <vector>

namespace artgen {

struct ScoreRender {
    std::vector<float> samples;  // mono, 44.1 kHz, unscaled
};

// A loop is the score played twice with only the second pass kept: the notes and the reverb
// still ringing at the end come in over the start, as they do when the file repeats. A score that
// does not loop is played once and kept until its last note has died away. `scratch` is a file
// name the MIDI file may be written to (removed afterwards). False with `error` set when abc2midi
// or the sound font fails or the score holds no notes.
bool renderScore(const std::string& abcFile, const std::string& soundFont, bool loop,
                 const std::string& scratch, ScoreRender& out, std::string& error);

}  // namespace artgen
