// ArtAndroid: the Android package's launcher art, rendered from the SVG sources in android/art:
// icon.svg as the launcher icon at every screen density, banner.svg as the TV launcher's banner.
// Text in the sources is set in the project's font (ArtText), so the art does not change with
// the fonts installed.
#pragma once
#include <string>
#include <vector>

namespace artgen {

struct AndroidArt {
    const char* source;  // file in the SVG folder
    const char* target;  // file under the package's res/ folder
    int width, height;
};

// Every picture Android asks for: 48 dp launcher icons from mdpi (1x) to xxxhdpi (4x), and the
// 320 x 180 banner of the TV launcher.
const std::vector<AndroidArt>& androidArtTable();

// Renders the table from `svgDir` into `resDir`; false with the reasons in `errors`.
bool renderAndroidArt(const std::string& svgDir, const std::string& resDir, const std::string& fontFile,
                      std::vector<std::string>& errors);

}  // namespace artgen
