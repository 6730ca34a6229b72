// quorvex-artgen: fills an asset pack with the art (rendered from SVG), fonts and sounds its manifests
// and content ask for. Usage: quorvex-artgen --assets DIR [--manifests DIR] [--font FILE]
//                                            [--soundfont FILE] [--no-content-scan]
//        quorvex-artgen --contact-sheet OUT.png [--columns N] [--font FILE] SHOT.png...
//        quorvex-artgen --levels SOUND.mp3...
//        quorvex-artgen --waveform OUT.png SOUND.mp3 [WIDTH HEIGHT]
//        quorvex-artgen --android-res RES_DIR SVG_DIR [--font FILE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "artgen/ArtAndroid.h"
#include "artgen/ArtContact.h"
#include "artgen/ArtGenerator.h"
#include "artgen/ArtLevels.h"
#include "artgen/ArtSound.h"
#include "artgen/ArtWaveform.h"

// quorvex-artgen --contact-sheet OUT.png [--columns N] [--font FILE] SHOT.png...
int contactSheet(int argc, char** argv) {
    // Relies on main having checked that argv[2] exists. Without --font, the font is the default
    // of the pack options.
    std::string out = argv[2], font = artgen::ArtgenOptions().font;
    int columns = 4;
    std::vector<std::string> files;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        // An option standing last, with no value after it, does not match here and is taken as a
        // picture file.
        if (a == "--columns" && i + 1 < argc)
            columns = std::atoi(argv[++i]);
        else if (a == "--font" && i + 1 < argc)
            font = argv[++i];
        else
            files.push_back(a);
    }
    std::string error;
    bool ok = artgen::writeContactSheet(out, files, columns, font, error);
    // The message is printed whenever there is one, even if the sheet was written; only ok decides
    // the exit code.
    if (!error.empty()) std::fprintf(stderr, "quorvex-artgen: %s", error.c_str());
    return ok ? 0 : 1;
}

// quorvex-artgen --levels FILE.mp3...: one line per sound with its loudness and peaks.
int levels(int argc, char** argv) {
    // A sound that cannot be decoded is reported and counted, and the loop goes on, so one bad
    // file does not hide the levels of the rest. A single failure still makes the exit code 1.
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<float> pcm = artgen::decodeMp3(ss.str());
        if (pcm.empty()) {
            std::fprintf(stderr, "quorvex-artgen: %s: cannot be decoded\n", argv[i]);
            ++failed;
            continue;
        }
        artgen::SoundLevels l = artgen::measureLevels(pcm, artgen::kSampleRate);
        std::printf("%s: %.2f s, integrated %.1f LUFS, loudest 400 ms %.1f LUFS, true peak %.1f dBTP\n",
                    argv[i], l.seconds, l.integrated, l.momentaryMax, l.truePeak);
    }
    return failed ? 1 : 0;
}

// quorvex-artgen --waveform OUT.png SOUND.mp3 [WIDTH HEIGHT]
int waveform(int argc, char** argv) {
    // Binary mode hands the MP3 bytes to the decoder unchanged.
    std::ifstream in(argv[3], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<float> pcm = artgen::decodeMp3(ss.str());
    // The size counts only when both numbers are given: with WIDTH alone, argc is 5 and the
    // picture stays 800 by 200. Text that is not a number becomes 0, which writeWaveform refuses,
    // as it does an empty decode.
    int w = argc > 5 ? std::atoi(argv[4]) : 800, h = argc > 5 ? std::atoi(argv[5]) : 200;
    std::string error;
    if (!artgen::writeWaveform(argv[2], pcm, w, h, error)) {
        std::fprintf(stderr, "quorvex-artgen: %s: %s\n", argv[3], error.c_str());
        return 1;
    }
    return 0;
}

// quorvex-artgen --android-res RES_DIR SVG_DIR [--font FILE]: the package's launcher icons and
// TV banner.
int androidRes(int argc, char** argv) {
    std::string font = artgen::ArtgenOptions().font;
    // The font is looked for only directly after the two directories, so argv[4] must be the
    // option and argv[5] its value.
    if (argc >= 6 && std::strcmp(argv[4], "--font") == 0) font = argv[5];
    std::vector<std::string> errors;
    // The order is swapped on purpose: the command line names the target directory first, the call
    // takes the SVG directory first.
    const bool ok = artgen::renderAndroidArt(argv[3], argv[2], font, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "quorvex-artgen: error: %s\n", e.c_str());
    // The count is the size of the picture table, which is why it is printed only when the whole
    // run succeeded.
    if (ok) std::printf("quorvex-artgen: %zu Android pictures written\n", artgen::androidArtTable().size());
    return ok ? 0 : 1;
}

// The first argument alone picks a special mode, and only if enough arguments follow for the mode
// to index argv. Everything else is read as a pack run, so "--levels" without a file reaches the
// option loop, matches nothing there and ends with the usage text. The exit code is 0 for success,
// 1 when the work had errors and 2 for a wrong command line in a pack run.
int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--android-res") == 0) return androidRes(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--contact-sheet") == 0) return contactSheet(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--levels") == 0) return levels(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "--waveform") == 0) return waveform(argc, argv);
    artgen::ArtgenOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but stands last fails its test and ends in the usage text,
        // so argv is not read past its end.
        bool hasValue = i + 1 < argc;
        if (a == "--assets" && hasValue)
            o.assets = argv[++i];
        else if (a == "--manifests" && hasValue)
            o.manifests = argv[++i];
        else if (a == "--font" && hasValue)
            o.font = argv[++i];
        else if (a == "--soundfont" && hasValue)
            o.soundFont = argv[++i];
        else if (a == "--no-content-scan")
            o.fromContent = false;
        else {
            std::fprintf(
                stderr,
                "usage: quorvex-artgen --assets DIR [--manifests DIR] [--font FILE] [--soundfont FILE] "
                "[--no-content-scan]\n");
            return 2;
        }
    }
    if (o.assets.empty()) {
        std::fprintf(stderr, "quorvex-artgen: --assets DIR is required\n");
        return 2;
    }
    // The steady clock keeps the duration right even if the system time is changed during the run.
    auto start = std::chrono::steady_clock::now();
    artgen::ArtgenResult r = artgen::runArtgen(o);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& w : r.warnings) std::fprintf(stderr, "quorvex-artgen: warning: %s\n", w.c_str());
    for (const auto& e : r.errors) std::fprintf(stderr, "quorvex-artgen: error: %s\n", e.c_str());
    std::printf("quorvex-artgen: %d pictures rendered from SVG in %.1f s\n", r.rendered, seconds);
    if (r.scores) std::printf("quorvex-artgen: %d scores played in %.1f s\n", r.scores, r.scoreSeconds);
    std::printf("quorvex-artgen: %d written, %d unchanged, %d kept (hand-made), %d removed, %zu errors\n",
                r.written, r.unchanged, r.kept, r.removed, r.errors.size());
    // Warnings are printed but leave the exit code at 0; only errors turn it into 1.
    return r.errors.empty() ? 0 : 1;
}
