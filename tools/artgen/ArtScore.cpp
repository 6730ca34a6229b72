/*
 * Turns an ABC file into mono samples: abc2midi writes a MIDI file, parseMidi merges its tracks
 * into one list of events sorted by tick plus a tempo map, and renderScore plays that list into
 * FluidSynth. Time is counted in ticks until sampleAt converts it to sample positions. The synth
 * renders up to an event's position before the event is sent, so the order of rendering and
 * sending carries the timing. Each step reports failure as false, and renderScore stops at the
 * first one.
 */
#include "artgen/ArtScore.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace artgen {
namespace {
// Used both to set up the synth and to turn ticks into samples; the two must agree or events land
// at the wrong time.
constexpr int kRate = 44100;

// A file that cannot be opened reads as an empty string, which parseMidi then refuses as too
// short.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs abc2midi on the score; its messages go to `log`. False with the reason when it cannot
// start, fails or reports an error in the score.
bool runAbc2midi(const std::string& abc, const std::string& mid, const std::string& log, std::string& error) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Added after the log is opened as descriptor 1, because file actions run in the order they
    // were added.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    std::string prog = "abc2midi", out = "-o";
    std::vector<char*> argv = {prog.data(), const_cast<char*>(abc.c_str()), out.data(),
                               const_cast<char*>(mid.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "abc2midi", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // A failed exec may instead show up as exit status 127, which the status test further down
    // catches.
    if (rc != 0) {
        error = "abc2midi cannot be started (install Debian's abcmidi)";
        return false;
    }
    int status = 0;
    // The log is complete only once the child has ended, so it is read after the wait.
    waitpid(pid, &status, 0);
    std::string said = readText(log);
    std::remove(log.c_str());
    // abc2midi writes a file even past mistakes; its "Error" lines name them.
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
        if (line.find("Error") != std::string::npos) {
            error = "abc2midi: " + line;
            return false;
        }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "abc2midi failed: " + said.substr(0, 200);
        return false;
    }
    return true;
}

// One channel message: the high half of status is the kind, the low half the channel; b stays 0
// when the message has one data byte.
struct MidiEvent {
    uint32_t tick;
    int order;  // file order, so events at the same tick keep theirs
    uint8_t status, a, b;
};

struct MidiSong {
    int division = 480;
    std::vector<MidiEvent> events;
    std::vector<std::pair<uint32_t, uint32_t>> tempos;  // tick, microseconds per quarter
    uint32_t endTick = 0;
    int barTicks = 0;
};

// Walks the track chunks and gathers channel messages, tempos, bar length and end. A truncated
// track keeps what was read before the cut; a bad header or time division, or data with no status
// byte before it, is an error.
bool parseMidi(const std::string& b, MidiSong& song, std::string& error) {
    size_t pos = 0;
    auto u8 = [&](size_t i) { return uint32_t(static_cast<unsigned char>(b[i])); };
    // Reads n bytes, high byte first, without a range check: callers make sure the bytes exist.
    auto be = [&](size_t i, int n) {
        uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = v << 8 | u8(i + size_t(k));
        return v;
    };
    if (b.size() < 14 || b.compare(0, 4, "MThd") != 0) {
        error = "abc2midi wrote no MIDI file";
        return false;
    }
    int tracks = int(be(10, 2));
    song.division = int(be(12, 2));
    // A set top bit means time-code frames instead of ticks per quarter, and zero would be a
    // divisor in sampleAt.
    if (song.division <= 0 || song.division >= 0x8000) {
        error = "unsupported MIDI time division";
        return false;
    }
    song.barTicks = song.division * 4;
    pos = 8 + be(4, 4);
    int order = 0;
    for (int t = 0; t < tracks && pos + 8 <= b.size(); ++t) {
        if (b.compare(pos, 4, "MTrk") != 0) break;
        size_t end = std::min(b.size(), pos + 8 + be(pos + 4, 4));
        pos += 8;
        uint32_t tick = 0;
        uint8_t running = 0;
        while (pos < end) {
            uint32_t delta = 0;
            // Seven bits per byte, high bit set while more follow: 0x83 0x60 gives 3 * 128 + 96 =
            // 480 ticks.
            while (pos < end) {
                uint32_t c = u8(pos++);
                delta = delta << 7 | (c & 0x7f);
                if (!(c & 0x80)) break;
            }
            tick += delta;
            if (pos >= end) break;
            uint8_t st = uint8_t(u8(pos));
            // Without the high bit this byte is already data, so it is not consumed and the
            // previous channel status applies again.
            if (st & 0x80)
                ++pos;
            else
                st = running;
            if (st == 0xff || st == 0xf0 || st == 0xf7) {
                uint8_t type = st == 0xff && pos < end ? uint8_t(u8(pos++)) : 0;
                uint32_t len = 0;
                while (pos < end) {
                    uint32_t c = u8(pos++);
                    len = len << 7 | (c & 0x7f);
                    if (!(c & 0x80)) break;
                }
                if (pos + len > end) break;
                if (st == 0xff && type == 0x51 && len == 3) song.tempos.push_back({tick, be(pos, 3)});
                // Stored as numerator and power of two: 6/8 arrives as 6 and 3, so with 480 ticks
                // per quarter a bar is 6 * 480 * 4 / 8 = 1440 ticks.
                if (st == 0xff && type == 0x58 && len >= 2 && u8(pos + 1) < 8)
                    song.barTicks = int(u8(pos)) * song.division * 4 / (1 << u8(pos + 1));
                if (st == 0xff && type == 0x2f) song.endTick = std::max(song.endTick, tick);
                pos += len;
                continue;
            }
            if (!(st & 0x80)) {
                error = "broken MIDI track";
                return false;
            }
            running = st;
            int kind = st >> 4;
            int size = (kind == 0xc || kind == 0xd) ? 1 : 2;
            if (pos + size_t(size) > end) break;
            MidiEvent e{tick, order++, st, uint8_t(u8(pos)), uint8_t(size == 2 ? u8(pos + 1) : 0)};
            pos += size_t(size);
            song.events.push_back(e);
        }
        pos = end;
    }
    // Tracks were read one after another; a stable sort interleaves them and leaves a program
    // change ahead of the note it precedes at the same tick.
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const MidiEvent& x, const MidiEvent& y) { return x.tick < y.tick; });
    std::stable_sort(song.tempos.begin(), song.tempos.end());
    if (song.barTicks <= 0) song.barTicks = song.division * 4;
    return true;
}

// Sample position of a tick under the song's tempo map (120 bpm until the first tempo).
double sampleAt(const MidiSong& s, uint32_t tick) {
    // With 480 ticks per quarter and no tempo, tick 960 gives 960 * 500000 / 480 = 1000000 us, or
    // 44100 samples.
    double samples = 0, us = 500000;
    uint32_t at = 0;
    for (const auto& [t, tempo] : s.tempos) {
        if (t >= tick) break;
        samples += double(t - at) * us / s.division * kRate / 1e6;
        at = t;
        us = tempo;
    }
    return samples + double(tick - at) * us / s.division * kRate / 1e6;
}

void send(fluid_synth_t* synth, const MidiEvent& e) {
    int ch = e.status & 0x0f;
    switch (e.status >> 4) {
        case 0x8:
            fluid_synth_noteoff(synth, ch, e.a);
            break;
        case 0x9:
            // In MIDI a note-on with velocity 0 ends the note.
            if (e.b)
                fluid_synth_noteon(synth, ch, e.a, e.b);
            else
                fluid_synth_noteoff(synth, ch, e.a);
            break;
        case 0xa:
            fluid_synth_key_pressure(synth, ch, e.a, e.b);
            break;
        case 0xb:
            fluid_synth_cc(synth, ch, e.a, e.b);
            break;
        case 0xc:
            fluid_synth_program_change(synth, ch, e.a);
            break;
        case 0xd:
            fluid_synth_channel_pressure(synth, ch, e.a);
            break;
        case 0xe:
            // Fourteen bits, low seven first: a 0 and b 64 give 8192, the centre.
            fluid_synth_pitch_bend(synth, ch, e.a | e.b << 7);
            break;
        default:
            break;
    }
}

std::string lastFluidError;
void fluidLog(int level, const char* message, void*) {
    // Lower levels are graver, so only panics and errors are kept; the rest is dropped silently.
    if (level <= FLUID_ERR && message) lastFluidError = message;
}

// The synth with the sound font loaded, released on every way out.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    ~Synth() {
        // The synth was built from the settings, so it is deleted first.
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
    bool open(const std::string& soundFont, std::string& error) {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, fluidLog, nullptr);
        settings = new_fluid_settings();
        if (!settings) return false;
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        fluid_settings_setint(settings, "synth.polyphony", 256);
        fluid_settings_setnum(settings, "synth.gain", 0.4);
        synth = new_fluid_synth(settings);
        if (!synth) {
            error = "FluidSynth cannot start: " + lastFluidError;
            return false;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(soundFont, ec) ||
            fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
            error =
                "the sound font \"" + soundFont + "\" cannot be loaded (install Debian's fluid-soundfont-gm)";
            return false;
        }
        return true;
    }
};
}  // namespace

bool renderScore(const std::string& abcFile, const std::string& soundFont, bool loop,
                 const std::string& scratch, ScoreRender& out, std::string& error) {
    std::string mid = scratch + ".mid";
    bool made = runAbc2midi(abcFile, mid, scratch + ".log", error);
    std::string bytes = made ? readText(mid) : "";
    std::remove(mid.c_str());
    if (!made) return false;
    MidiSong song;
    if (!parseMidi(bytes, song, error)) return false;
    // Also makes sure that events is not empty, which events.back() below relies on.
    bool notes = std::any_of(song.events.begin(), song.events.end(),
                             [](const MidiEvent& e) { return (e.status >> 4) == 0x9 && e.b; });
    if (!notes) {
        error = "the score holds no notes";
        return false;
    }
    // abc2midi ends a track a few ticks after its last bar line: a loop is whole bars, a sting
    // ends with its last event.
    uint32_t bars =
        std::max<uint32_t>(1, (song.endTick + uint32_t(song.barTicks) / 2) / uint32_t(song.barTicks));
    // The bar count is rounded to the nearest: with 1920 ticks per bar an end at 7690 gives (7690
    // + 960) / 1920 = 4 bars, so the loop is 7680 ticks.
    uint32_t loopTick = loop ? bars * uint32_t(song.barTicks) : song.events.back().tick;
    size_t loopLen = size_t(std::llround(sampleAt(song, loopTick)));

    Synth s;
    if (!s.open(soundFont, error)) return false;
    // Points into song.events, which must not change while the timeline is in use.
    struct Timed {
        size_t at;
        const MidiEvent* e;
    };
    std::vector<Timed> timeline;
    int passes = loop ? 2 : 1;
    for (int p = 0; p < passes; ++p)
        for (const auto& e : song.events) {
            if (loop && e.tick >= loopTick) continue;
            timeline.push_back({size_t(p) * loopLen + size_t(std::llround(sampleAt(song, e.tick))), &e});
        }
    // the tail of a sting: up to four seconds after its last bar, until it falls silent
    size_t total = loop ? 2 * loopLen : loopLen + size_t(4 * kRate);
    std::vector<float> left(total, 0.0f), right(total, 0.0f);
    size_t done = 0, next = 0;
    // Only moves forward: a target at or before done renders nothing, so events at one position
    // are sent back to back.
    auto renderTo = [&](size_t to) {
        while (done < to) {
            int n = int(std::min<size_t>(to - done, 4096));
            fluid_synth_write_float(s.synth, n, left.data(), int(done), 1, right.data(), int(done), 1);
            done += size_t(n);
        }
    };
    for (; next < timeline.size(); ++next) {
        renderTo(std::min(total, timeline[next].at));
        send(s.synth, *timeline[next].e);
    }
    if (loop) {
        renderTo(total);
        out.samples.resize(loopLen);
        for (size_t i = 0; i < loopLen; ++i) out.samples[i] = 0.5f * (left[loopLen + i] + right[loopLen + i]);
        return true;
    }
    size_t end = std::max(done, loopLen);
    renderTo(end);
    double loudest = 0;
    for (size_t i = 0; i < end; ++i)
        loudest = std::max(loudest, double(std::fabs(left[i]) + std::fabs(right[i])));
    // rings out until 50 ms stay 50 dB under the loudest moment, then fades over 80 ms
    constexpr size_t kChunk = kRate / 20;
    while (end < total) {
        size_t to = std::min(total, end + kChunk);
        renderTo(to);
        double peak = 0;
        for (size_t i = end; i < to; ++i)
            peak = std::max(peak, double(std::fabs(left[i]) + std::fabs(right[i])));
        end = to;
        // A factor of 0.003 is about -50 dB. A sound still ringing at total ends there and relies
        // on the fade.
        if (peak < loudest * 0.003) break;
    }
    out.samples.resize(end);
    for (size_t i = 0; i < end; ++i) out.samples[i] = 0.5f * (left[i] + right[i]);
    size_t fade = std::min<size_t>(end, kRate * 8 / 100);
    // Runs backwards from the last sample, which becomes 0; the factor climbs towards 1 over 3528
    // samples.
    for (size_t i = 0; i < fade; ++i) out.samples[end - 1 - i] *= float(double(i) / double(fade));
    return true;
}

}  // namespace artgen
