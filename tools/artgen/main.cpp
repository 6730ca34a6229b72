// quorvex-artgen: fills an asset pack with the art (rendered from SVG), fonts and sounds its manifests
// and content ask for. Usage: quorvex-artgen --assets DIR [--manifests DIR] [--font FILE]
//                                            [--no-content-scan]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "artgen/ArtGenerator.h"

int main(int argc, char** argv) {
    artgen::ArtgenOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
    if (o.assets.empty()) {
        std::fprintf(stderr, "quorvex-artgen: --assets DIR is required\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    artgen::ArtgenResult r = artgen::runArtgen(o);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& w : r.warnings) std::fprintf(stderr, "quorvex-artgen: warning: %s\n", w.c_str());
    for (const auto& e : r.errors) std::fprintf(stderr, "quorvex-artgen: error: %s\n", e.c_str());
    std::printf("quorvex-artgen: %d pictures rendered from SVG in %.1f s\n", r.rendered, seconds);
    std::printf("quorvex-artgen: %d written, %d unchanged, %d kept (hand-made), %d removed, %zu errors\n",
                r.written, r.unchanged, r.kept, r.removed, r.errors.size());
    return r.errors.empty() ? 0 : 1;
}
