// quorvex-artgen: fills an asset pack with the art (rendered from SVG), fonts and sounds its manifests
// and content ask for. Usage: quorvex-artgen --assets DIR [--manifests DIR] [--font FILE]
//                                            [--no-content-scan]
//        quorvex-artgen --contact-sheet OUT.png [--columns N] [--font FILE] SHOT.png...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "artgen/ArtContact.h"
#include "artgen/ArtGenerator.h"

// quorvex-artgen --contact-sheet OUT.png [--columns N] [--font FILE] SHOT.png...
int contactSheet(int argc, char** argv) {
    // Reading argv[2] relies on main having checked that argc is at least 3. The font starts from
    // the same default as the normal run.
    std::string out = argv[2], font = artgen::ArtgenOptions().font;
    int columns = 4;
    std::vector<std::string> files;
    // Options and pictures may be mixed; the pictures keep their command-line order.
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--columns" && i + 1 < argc)
            columns = std::atoi(argv[++i]);
        else if (a == "--font" && i + 1 < argc)
            font = argv[++i];
        else
            files.push_back(a);
    }
    std::string error;
    bool ok = artgen::writeContactSheet(out, files, columns, font, error);
    if (!error.empty()) std::fprintf(stderr, "quorvex-artgen: %s", error.c_str());
    // The exit code follows the returned flag alone, not whether a message was printed.
    return ok ? 0 : 1;
}

// Exit codes: 2 for a bad command line, 1 when the run reports errors, 0 otherwise. Warnings do
// not change the code.
int main(int argc, char** argv) {
    // This mode is recognised only as the first argument and is split off before the loop below,
    // which would reject its picture names.
    if (argc >= 3 && std::strcmp(argv[1], "--contact-sheet") == 0) return contactSheet(argc, argv);
    artgen::ArtgenOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A flag that needs a value but comes last matches no branch and ends in the usage
        // message, so argv[++i] stays within the arguments.
        bool hasValue = i + 1 < argc;
        if (a == "--assets" && hasValue)
            o.assets = argv[++i];
        else if (a == "--manifests" && hasValue)
            o.manifests = argv[++i];
        else if (a == "--font" && hasValue)
            o.font = argv[++i];
        else if (a == "--no-content-scan")
            o.fromContent = false;
        else {
            std::fprintf(
                stderr,
                "usage: quorvex-artgen --assets DIR [--manifests DIR] [--font FILE] [--no-content-scan]\n");
            return 2;
        }
    }
    // Checked after the loop because the options may come in any order. The others keep their
    // ArtgenOptions defaults when not given.
    if (o.assets.empty()) {
        std::fprintf(stderr, "quorvex-artgen: --assets DIR is required\n");
        return 2;
    }
    // A steady clock keeps the duration right even if the system time is changed during the run.
    auto start = std::chrono::steady_clock::now();
    artgen::ArtgenResult r = artgen::runArtgen(o);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Warnings and errors go to stderr, the summary to stdout, so the two can be redirected
    // separately.
    for (const auto& w : r.warnings) std::fprintf(stderr, "quorvex-artgen: warning: %s\n", w.c_str());
    for (const auto& e : r.errors) std::fprintf(stderr, "quorvex-artgen: error: %s\n", e.c_str());
    std::printf("quorvex-artgen: %d pictures rendered from SVG in %.1f s\n", r.rendered, seconds);
    std::printf("quorvex-artgen: %d written, %d unchanged, %d kept (hand-made), %d removed, %zu errors\n",
                r.written, r.unchanged, r.kept, r.removed, r.errors.size());
    return r.errors.empty() ? 0 : 1;
}
