#include "artgen/ArtSound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

#include "artgen/ArtEffects.h"
#include "artgen/ArtLevels.h"

namespace artgen {

const std::vector<std::string>& knownSoundKinds() {
    static const std::vector<std::string> k = [] {
        std::vector<std::string> v = effectKinds();
        v.push_back("score");
        return v;
    }();
    return k;
}

double targetLoudness(const SoundSpec& spec) {
    if (spec.loudness != 0) return spec.loudness;
    return spec.kind == "score" && spec.loop ? -18.0 : -20.0;
}

std::string encodeMp3(const std::vector<float>& samples, double gain) {
    lame_global_flags* gf = lame_init();
    if (!gf) return {};
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 64);
    lame_set_quality(gf, 5);
    // The Info frame carries the encoder's delay and padding; decoders that honour it (the
    // mixer's) then play exactly the samples given, so loops have no gap at the seam.
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return {};
    }
    std::vector<int16_t> in(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        in[i] = int16_t(std::lround(std::clamp(double(samples[i]) * gain, -1.0, 1.0) * 32767.0));
    std::string out;
    std::vector<unsigned char> buf(in.size() * 5 / 4 + 7200);
    int n = lame_encode_buffer(gf, in.data(), in.data(), int(in.size()), buf.data(), int(buf.size()));
    if (n >= 0) {
        out.append(reinterpret_cast<char*>(buf.data()), size_t(n));
        int m = lame_encode_flush(gf, buf.data(), int(buf.size()));
        if (m >= 0)
            out.append(reinterpret_cast<char*>(buf.data()), size_t(m));
        else
            out.clear();
    }
    // The first frame of the stream was kept free for the Info frame; it is complete only now.
    size_t tag = lame_get_lametag_frame(gf, buf.data(), buf.size());
    if (!out.empty() && tag > 0 && tag <= out.size())
        std::copy(buf.begin(), buf.begin() + long(tag), out.begin());
    else
        out.clear();
    lame_close(gf);
    return out;
}

std::vector<float> decodeMp3(const std::string& bytes) {
    std::vector<float> out;
    hip_t hip = hip_decode_init();
    if (!hip) return out;
    // The decoder hands out a frame only once it has seen the next one's header: the stream is
    // given with one silent frame's worth of zeros after it, in pieces of one frame or less.
    std::vector<unsigned char> in(bytes.begin(), bytes.end());
    in.resize(in.size() + 2048, 0);
    std::vector<short> left(1152 * 4), right(1152 * 4);
    constexpr size_t kChunk = 192;
    for (size_t pos = 0; pos < in.size(); pos += kChunk) {
        size_t len = std::min(kChunk, in.size() - pos);
        int n = hip_decode(hip, in.data() + pos, len, left.data(), right.data());
        if (n < 0) break;
        for (int i = 0; i < n; ++i) out.push_back(float(left[size_t(i)]) / 32768.0f);
    }
    hip_decode_exit(hip);
    // The Info frame's LAME part holds the encoder's delay and padding (12 bits each, 21 bytes
    // after "LAME"); the decoder adds 529 samples of its own in front.
    size_t lame = bytes.find("LAME", 0);
    if (lame != std::string::npos && lame < 400 && lame + 24 <= bytes.size()) {
        auto u = [&](size_t i) { return size_t(static_cast<unsigned char>(bytes[lame + 21 + i])); };
        size_t delay = (u(0) << 4 | u(1) >> 4) + 529, padding = (u(1) & 0xf) << 8 | u(2);
        padding = padding > 529 ? padding - 529 : 0;
        if (delay + padding < out.size()) {
            out.erase(out.end() - long(padding), out.end());
            out.erase(out.begin(), out.begin() + long(delay));
        }
    }
    return out;
}

namespace {
// Holds every sample under `ceiling` (linear) with a gain that drops at once, looking 3 ms ahead,
// and recovers over about 60 ms. A loop's gain is worked out around its seam, so the end and the
// start get the same gain.
std::vector<float> limit(const std::vector<float>& x, double ceiling, bool loop) {
    size_t n = x.size();
    if (n == 0) return x;
    std::vector<double> need(n);
    for (size_t i = 0; i < n; ++i) need[i] = std::min(1.0, ceiling / std::max(1e-9, double(std::fabs(x[i]))));
    size_t ahead = size_t(kSampleRate * 0.003);
    // the smallest need within the look-ahead, spread back from the few samples over the ceiling
    std::vector<double> hold(n, 1.0);
    for (size_t j = 0; j < n; ++j) {
        if (need[j] >= 1.0) continue;
        for (size_t k = 0; k <= ahead; ++k) {
            if (j < k && !loop) break;
            size_t i = j >= k ? j - k : j + n - k;
            hold[i] = std::min(hold[i], need[j]);
        }
    }
    double release = 1 - std::exp(-1.0 / (kSampleRate * 0.06));
    std::vector<float> out(n);
    double g = 1.0;
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
        for (size_t i = 0; i < n; ++i) {
            g = hold[i] < g ? hold[i] : g + (hold[i] - g) * release;
            out[i] = float(x[i] * g);
        }
    return out;
}
}  // namespace

std::string levelAndEncode(const std::vector<float>& samples, const SoundSpec& spec, std::string& error) {
    bool integrated = spec.kind == "score" && spec.loop;
    auto loudness = [&](const SoundLevels& l) { return integrated ? l.integrated : l.momentaryMax; };
    SoundLevels l = measureLevels(samples, kSampleRate);
    if (loudness(l) <= -199 || l.truePeak <= -199) {
        error = spec.path + ": the sound is silent";
        return {};
    }
    // Scaled to the target; peaks that would pass the ceiling are limited, and the loss of
    // loudness that costs is made up once more.
    double target = targetLoudness(spec);
    double gain = std::pow(10.0, (target - loudness(l)) / 20);
    std::vector<float> level(samples);
    double ceiling = std::pow(10.0, (kTruePeakCeiling - 1.0) / 20);
    for (int round = 0; round < 3; ++round) {
        std::vector<float> scaled(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) scaled[i] = float(samples[i] * gain);
        level = limit(scaled, ceiling, spec.loop);
        double now = loudness(measureLevels(level, kSampleRate, false));
        if (std::fabs(now - target) < 0.2) break;
        gain *= std::pow(10.0, (target - now) / 20);
    }
    // The encoder takes away the highest frequencies and may overshoot between samples: what a
    // player decodes is measured, and encoded again when it misses the loudness (as far as the
    // ceiling allows) or passes the ceiling.
    double gainDb = 0;
    std::string best;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::string mp3 = encodeMp3(level, std::pow(10.0, gainDb / 20));
        if (mp3.empty()) break;
        SoundLevels got = measureLevels(decodeMp3(mp3), kSampleRate);
        bool underCeiling = got.truePeak <= kTruePeakCeiling - 0.2;
        if (underCeiling) best = mp3;
        double wanted = target - loudness(got);
        double room = kTruePeakCeiling - 0.3 - got.truePeak;
        double step = underCeiling ? std::min(wanted, room) : room;
        if (underCeiling && std::fabs(step) < 0.15) break;
        if (underCeiling && wanted > 0 && room < 0.15) break;  // as loud as the ceiling lets it be
        gainDb += step;
    }
    if (best.empty()) error = "cannot encode " + spec.path;
    return best;
}

}  // namespace artgen
