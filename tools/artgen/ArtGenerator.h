// ArtGenerator: makes every generated file the manifests and the content ask for inside an
// asset pack. Files are generated only where nothing exists or where the generator's own earlier
// output still sits unchanged; hand-made files under the same names always win. Output bytes
// depend only on the manifests, the content and the font, so every run gives the same pack.
#pragma once
#include <string>
#include <vector>

namespace artgen {

struct ArtgenOptions {
    std::string assets;     // the asset pack to fill
    std::string manifests;  // default: <assets>/art
    std::string font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    bool fromContent = true;  // also images that layouts and tiled maps name but nobody listed
    std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";  // General MIDI, for scores
};

struct ArtgenResult {
    int written = 0;          // files created or replaced (the generator's own)
    int unchanged = 0;        // own files already holding the right bytes
    int kept = 0;             // names skipped because a hand-made file sits there
    int removed = 0;          // own files no longer asked for
    int rendered = 0;         // pictures drawn from SVG in this run (the rest were unchanged)
    int scores = 0;           // scores played through the synth in this run
    double scoreSeconds = 0;  // the time that took
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

ArtgenResult runArtgen(const ArtgenOptions& options);

}  // namespace artgen
