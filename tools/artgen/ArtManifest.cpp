/*
 * Reads JSON manifests into one Manifest of image, sheet, font and sound specs, and collects what
 * is wrong as error texts instead of throwing. loadManifests feeds the files in sorted order to
 * parseManifest, which hands each entry to a Reader. The Reader picks the kind of entry from its
 * keys or file ending, fills a local spec and appends it to the Manifest once its checks have
 * passed. A rejected entry leaves an error behind, and reading goes on with the next one.
 */
#include "artgen/ArtManifest.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace artgen {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Limits single sides as well as the full width and height of a tile strip. The error messages
// spell the number out, so they have to change along with it.
constexpr int kMaxSide = 4096;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A value that is not a string is treated like a missing key and gives the default, without an
// error.
std::string text(const json& j, const char* key, const std::string& def = "") {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

// A positive side length; `ok` turns false on a value of the wrong kind or out of range.
int side(const json& j, const char* key, int def, bool& ok) {
    // `ok` is only ever set to false here, so a caller can read several sides in a row and check
    // once at the end. A missing key is not an error.
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > kMaxSide) {
        ok = false;
        return def;
    }
    return int(it->get<long long>());
}

// Appends to a Manifest shared by all files. It keeps only references to the origin name and the
// Manifest, so both must outlive it.
class Reader {
public:
    Reader(const std::string& origin, Manifest& m) : origin_(origin), m_(m) {}

    void error(const std::string& where, const std::string& what) {
        m_.errors.push_back(origin_ + ": " + where + ": " + what);
    }

    // Returns false only for a bad value, which it has already reported. A missing key returns
    // true and leaves `out` unset, so later code can tell "no colour given" from any real colour.
    bool color(const json& j, const std::string& where, std::optional<RGBA>& out, const char* key = "color") {
        auto it = j.find(key);
        if (it == j.end()) return true;
        RGBA c;
        if (!it->is_string() || !parseColor(it->get<std::string>(), c)) {
            error(where, std::string("\"") + key + "\" must be \"#rrggbb\"");
            return false;
        }
        out = c;
        return true;
    }

    // An image or frame; `pathKey` is "path" for files and "name" for frames.
    bool image(const json& j, const char* pathKey, const std::string& where, ImageSpec& out) {
        out.path = text(j, pathKey);
        if (out.path.empty()) {
            error(where, std::string("missing \"") + pathKey + "\"");
            return false;
        }
        bool ok = true;
        out.kind = text(j, "kind", "icon");
        out.label = text(j, "label");
        out.labelEn = text(j, "label_en");
        // 0 marks a plain image. A given "tiles" makes a strip whatever the kind, and kind "tile"
        // without it means a strip of one.
        out.tiles = j.contains("tiles") ? side(j, "tiles", 1, ok) : 0;
        if (out.kind == "tile" || out.tiles > 0) {
            if (out.tiles == 0) out.tiles = 1;
            out.tw = side(j, "tw", 32, ok);
            out.th = side(j, "th", 32, ok);
            out.columns = j.contains("columns") ? side(j, "columns", out.tiles, ok) : out.tiles;
            // More columns than tiles would only add empty cells to the width.
            out.columns = std::min(out.columns, out.tiles);
            out.w = out.tw * out.columns;
            // The division rounds up to whole rows: 10 tiles in 4 columns of 32 by 32 give 3 rows,
            // so the image is 128 by 96.
            out.h = out.th * ((out.tiles + out.columns - 1) / out.columns);
            // Each side may be within range while their product is not: 200 tiles of 32 in one row
            // would be 6400 wide.
            if (out.w > kMaxSide || out.h > kMaxSide) ok = false;
        } else {
            out.w = side(j, "w", 64, ok);
            out.h = side(j, "h", 64, ok);
        }
        if (!ok) {
            error(where, "sizes must be whole numbers from 1 to 4096");
            return false;
        }
        out.source = text(j, "source");
        if (!out.source.empty() && !isSafeAssetPath(out.source)) {
            error(where, "\"source\" must be a relative picture name, not \"" + out.source + "\"");
            return false;
        }
        // Both helpers report their own errors, so nothing is added here. A bad "color" stops
        // before "tint" is looked at.
        return color(j, where, out.color) && color(j, where, out.tint, "tint");
    }

    void entry(const json& j, const std::string& where) {
        if (!j.is_object()) {
            error(where, "an entry must be an object");
            return;
        }
        // The order decides: "sheet" wins over "fnt", and both win over "path". Sheets and fonts
        // therefore need no "path" and check their own file names.
        if (j.contains("sheet")) return sheet(j, where);
        if (j.contains("fnt")) return font(j, where);
        std::string path = text(j, "path");
        if (!isSafeAssetPath(path)) {
            error(where, "\"path\" must be a relative asset path, not \"" + path + "\"");
            return;
        }
        if (endsWith(path, ".mp3")) return sound(j, where);
        ImageSpec s;
        if (!endsWith(path, ".png")) {
            error(where, "\"" + path + "\": only .png images and .mp3 sounds are made");
            return;
        }
        if (image(j, "path", where, s)) m_.images.push_back(s);
    }

    void sheet(const json& j, const std::string& where) {
        SheetSpec s;
        s.plist = text(j, "sheet");
        s.image = text(j, "image");
        // "fx/a.plist" without an "image" gives "fx/a.png". The ending is tested first because 6
        // characters are cut off; a wrong ending leaves the image empty and fails the check below.
        if (s.image.empty() && endsWith(s.plist, ".plist"))
            s.image = s.plist.substr(0, s.plist.size() - 6) + ".png";
        if (!isSafeAssetPath(s.plist) || !endsWith(s.plist, ".plist") || !isSafeAssetPath(s.image) ||
            !endsWith(s.image, ".png")) {
            error(where, "a sheet needs a relative \"sheet\" (.plist) and \"image\" (.png)");
            return;
        }
        auto ff = j.find("frames_from");
        if (ff != j.end()) {
            if (!ff->is_array()) return error(where, "\"frames_from\" must be an array of animation files");
            for (const auto& f : *ff) {
                if (!f.is_string() || !isSafeAssetPath(f.get<std::string>()))
                    return error(where, "\"frames_from\" must hold relative asset paths");
                s.framesFrom.push_back(f.get<std::string>());
            }
        }
        bool ok = true;
        s.frameKind = text(j, "kind", s.frameKind);
        // These sizes and the kind belong to the sheet itself. Frames listed under "frames" do not
        // inherit them: image() reads each frame's own values, with "icon" and 64 by 64 as
        // defaults.
        s.frameW = side(j, "w", 64, ok);
        s.frameH = side(j, "h", 64, ok);
        if (!ok) return error(where, "sizes must be whole numbers from 1 to 4096");
        auto em = j.find("emitter");
        if (em != j.end()) {
            if (!em->is_object()) return error(where, "\"emitter\" must be an object");
            // Keys and values are pasted into plist XML as they are, so characters with a meaning
            // in XML are refused, not escaped. The JSON library keeps object keys sorted, so the
            // result does not depend on their order in the manifest.
            for (auto it = em->begin(); it != em->end(); ++it) {
                const std::string& k = it.key();
                if (k.empty() || k.find_first_of("<>&\"") != std::string::npos || k == "frames" ||
                    k == "metadata")
                    return error(where, "bad emitter key \"" + k + "\"");
                std::string v;
                if (it->is_boolean())
                    v = it->get<bool>() ? "<true/>" : "<false/>";
                else if (it->is_number())
                    v = "<real>" + it->dump() + "</real>";
                else if (it->is_string() && it->get<std::string>().find_first_of("<>&") == std::string::npos)
                    v = "<string>" + it->get<std::string>() + "</string>";
                else
                    return error(where,
                                 "emitter value of \"" + k + "\" must be a number, a boolean or plain text");
                // Each setting adds one key and value pair, for example <key>angle</key> followed
                // by <real>90</real>.
                s.rootExtra += "    <key>" + k + "</key>\n    " + v + "\n";
            }
        }
        // Stands in for a missing "frames", so that frameList can refer to an array in both cases
        // without a copy. It is static so that the reference stays valid.
        static const json kNoFrames = json::array();
        auto fr = j.find("frames");
        if (fr != j.end() && !fr->is_array()) return error(where, "\"frames\" must be an array");
        // An empty "frames" array is accepted only when "frames_from" names at least one file.
        if ((fr == j.end() || fr->empty()) && s.framesFrom.empty()) {
            error(where, "sheet \"" + s.plist + "\" needs a non-empty \"frames\" array or \"frames_from\"");
            return;
        }
        const json& frameList = fr != j.end() ? *fr : kNoFrames;
        for (size_t i = 0; i < frameList.size(); ++i) {
            const json& f = frameList[i];
            std::string fw = where + " frame " + std::to_string(i);
            ImageSpec spec;
            if (!f.is_object()) {
                error(fw, "a frame must be an object");
                // A bad frame is skipped and the loop goes on, so one run reports the faults of
                // all frames. The errors further up give up the whole sheet instead.
                continue;
            }
            if (!image(f, "name", fw, spec)) continue;
            if (spec.path.find('"') != std::string::npos || spec.path.find('<') != std::string::npos ||
                spec.path.find('&') != std::string::npos) {
                error(fw, "frame names may not contain '\"', '<' or '&'");
                continue;
            }
            s.frames.push_back(spec);
        }
        // The sheet is kept with its good frames even if others were rejected. It is dropped when
        // no frame is left and "frames_from" gave nothing.
        if (!s.frames.empty() || !s.framesFrom.empty()) m_.sheets.push_back(s);
    }

    void font(const json& j, const std::string& where) {
        FontSpec f;
        f.fnt = text(j, "fnt");
        if (!isSafeAssetPath(f.fnt) || !endsWith(f.fnt, ".fnt")) {
            error(where, "\"fnt\" must be a relative path ending in .fnt");
            return;
        }
        bool ok = true;
        f.size = side(j, "size", 24, ok);
        // side() would let sizes up to 4096 through, so the tighter limit for fonts is tested
        // here.
        if (!ok || f.size > 256) {
            error(where, "\"size\" must be a whole number from 1 to 256");
            return;
        }
        f.chars = text(j, "chars", "0123456789");
        // Read into an optional first, so that a missing "color" leaves the default of FontSpec in
        // place.
        std::optional<RGBA> c;
        if (!color(j, where, c)) return;
        if (c) f.color = *c;
        auto o = j.find("outline");
        // Only a JSON true turns the outline on; 1 or "true" count as off and give no error.
        f.outline = o != j.end() && o->is_boolean() && o->get<bool>();
        m_.fonts.push_back(f);
    }

    void sound(const json& j, const std::string& where) {
        SoundSpec s;
        s.path = text(j, "path");
        s.kind = text(j, "kind", "click");
        // Each row ties a key to the field of `s` it fills, so one loop can check all three. The
        // lower bound is excluded and the upper one included: "seconds" of 0 is rejected and 60
        // accepted.
        struct Range {
            const char* key;
            double lo, hi;
            float& into;
        } ranges[] = {
            {"seconds", 0, 60, s.seconds}, {"loudness", -60, -3, s.loudness}, {"pitch", 0, 8000, s.pitch}};
        auto number = [](double v) {
            char b[32];
            // %g prints short numbers for the message, "60" where std::to_string would give
            // "60.000000".
            std::snprintf(b, sizeof b, "%g", v);
            return std::string(b);
        };
        for (const auto& r : ranges) {
            auto it = j.find(r.key);
            // A missing key keeps the default that SoundSpec starts with.
            if (it == j.end()) continue;
            if (!it->is_number() || it->get<double>() <= r.lo || it->get<double>() > r.hi) {
                error(where, "\"" + std::string(r.key) + "\" must be a number above " + number(r.lo) +
                                 " and at most " + number(r.hi));
                return;
            }
            r.into = float(it->get<double>());
        }
        auto loop = j.find("loop");
        s.loop = loop != j.end() && loop->is_boolean() && loop->get<bool>();
        if (s.kind == "score") {
            s.score = text(j, "score");
            // At least 5 characters means one before ".abc", and it also keeps size() - 4 from
            // wrapping around on a short name.
            if (!isSafeAssetPath(s.score) || s.score.size() < 5 ||
                s.score.compare(s.score.size() - 4, 4, ".abc") != 0) {
                error(where, "a score needs \"score\": an .abc file under the manifests' folder");
                return;
            }
        }
        m_.sounds.push_back(s);
    }

private:
    const std::string& origin_;
    Manifest& m_;
};
}  // namespace

bool isSafeAssetPath(const std::string& path) {
    // The trailing slash has to be caught here: getline yields no empty last segment, so "a/"
    // would look like "a" in the loop below.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    // The bytes are read as unsigned so that those of UTF-8 names, 0x80 and up, are not taken for
    // negative values below 0x20.
    for (unsigned char c : path)
        if (c < 0x20 || c == '\\' || c == 0x7f) return false;
    std::stringstream ss(path);
    std::string seg;
    // "a//b" gives an empty segment and is refused, as are "." and "..", while names such as
    // "a..b" pass.
    while (std::getline(ss, seg, '/'))
        if (seg.empty() || seg == "." || seg == "..") return false;
    return true;
}

void parseManifest(const std::string& textIn, const std::string& origin, Manifest& into) {
    Reader r(origin, into);
    // With exceptions turned off, broken or empty text gives a discarded value, which becomes an
    // ordinary error entry.
    json root = json::parse(textIn, nullptr, false);
    if (root.is_discarded()) {
        r.error("file", "not valid JSON");
        return;
    }
    // Either a list of entries or an object whose arrays ("images", "sheets", "fonts", "sounds",
    // or any other name) hold entries; each entry's keys say what it is.
    if (root.is_array()) {
        for (size_t i = 0; i < root.size(); ++i) r.entry(root[i], "entry " + std::to_string(i));
        return;
    }
    if (!root.is_object()) {
        r.error("file", "the root must be an object or an array");
        return;
    }
    // Sections are visited in sorted key order, "fonts" before "images", wherever they stand in
    // the file. "comment" is the one key that may hold something other than an array.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().is_array()) {
            if (it.key() != "comment") r.error(it.key(), "must be an array of entries");
            continue;
        }
        for (size_t i = 0; i < it.value().size(); ++i)
            r.entry(it.value()[i], it.key() + "[" + std::to_string(i) + "]");
    }
}

Manifest loadManifests(const std::string& dir) {
    Manifest m;
    std::error_code ec;
    std::vector<fs::path> files;
    // Only files directly in the folder are read. With `ec` passed, a folder that cannot be opened
    // gives an empty loop instead of an exception.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // The file system lists files in no fixed order; sorting keeps the order of specs and errors
    // the same in every run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        parseManifest(ss.str(), f.filename().string(), m);
    }
    return m;
}

}  // namespace artgen
