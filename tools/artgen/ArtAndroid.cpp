/*
 * Turns each row of a fixed table into one PNG: the SVG source is read, its font token filled in,
 * the picture rendered at the row's size and written under the resource folder. A row that fails
 * adds a reason to the shared error list and the next row still runs, so one call reports every
 * failing row.
 */
#include "artgen/ArtAndroid.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "artgen/ArtCanvas.h"
#include "artgen/ArtSvg.h"
#include "artgen/ArtText.h"
#include "render/Image.h"

namespace artgen {

const std::vector<AndroidArt>& androidArtTable() {
    // Built once on the first call, so the returned reference stays valid. Icon sizes are 48 times
    // the density scale, e.g. hdpi 48 * 1.5 = 72.
    static const std::vector<AndroidArt> table = {
        {"icon.svg", "mipmap-mdpi/ic_launcher.png", 48, 48},
        {"icon.svg", "mipmap-hdpi/ic_launcher.png", 72, 72},
        {"icon.svg", "mipmap-xhdpi/ic_launcher.png", 96, 96},
        {"icon.svg", "mipmap-xxhdpi/ic_launcher.png", 144, 144},
        {"icon.svg", "mipmap-xxxhdpi/ic_launcher.png", 192, 192},
        {"banner.svg", "drawable-xhdpi/banner.png", 320, 180},
    };
    return table;
}

bool renderAndroidArt(const std::string& svgDir, const std::string& resDir, const std::string& fontFile,
                      std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    // Registers the font with pango for the sources' text; "{font}" in a source names its family.
    ArtText text(fontFile);
    if (!text.usable()) errors.push_back("the font " + fontFile + " cannot be opened");
    for (const AndroidArt& a : androidArtTable()) {
        const fs::path src = fs::path(svgDir) / a.source;
        std::ifstream in(src, std::ios::binary);
        if (!in) {
            errors.push_back(src.string() + ": cannot be read");
            continue;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string svg = ss.str();
        // 6 is the length of "{font}"; the search restarts at the front until no token is left.
        for (size_t at; (at = svg.find("{font}")) != std::string::npos;) svg.replace(at, 6, text.family());
        ArtCanvas canvas;
        std::string why;
        if (!renderSvg(svg, a.width, a.height, canvas, why)) {
            errors.push_back(src.string() + ": " + why);
            continue;
        }
        const fs::path out = fs::path(resDir) / a.target;
        std::error_code ec;
        // A failure here is not reported through ec; it surfaces when writePng cannot create the
        // file.
        fs::create_directories(out.parent_path(), ec);
        if (!qv::writePng(out.string(), canvas.width(), canvas.height(), canvas.pixels().data()))
            errors.push_back(out.string() + ": cannot be written");
    }
    // Entries already in the list on entry also make this false.
    return errors.empty();
}

}  // namespace artgen
