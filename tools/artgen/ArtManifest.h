// ArtManifest: what the generator is asked to make, read from the manifest files (art/*.json of
// the asset pack, merged in file-name order). Format: docs/content.md, "Placeholder art".
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "artgen/ArtCanvas.h"

namespace artgen {

// One picture: a whole image file or one frame of a sheet.
struct ImageSpec {
    std::string path;  // image file (asset-relative) or frame name
    int w = 64, h = 64;
    std::string kind = "icon";
    std::string label;
    // "label_en": the label of the English picture, drawn into "en/<path>" (or the English
    // sheet "en/<sheet>") from the same source.
    std::string labelEn;
    // The English picture's: the base label, which still picks the pictogram.
    std::string pictogramLabel;
    std::optional<RGBA> color;
    // kind "tile": a strip of `tiles` tiles of tw x th (w and h then follow from them)
    int tiles = 0, tw = 0, th = 0;
    int columns = 0;  // tiles per row (default: all in one row)
    // Drawn from another picture's source ("map/scene1_2": art/svg/map/scene1_2.svg) instead of
    // the one named after this picture, so a variant needs no copy of the drawing.
    std::string source;
    // Multiplies every pixel's colour (alpha untouched): a night or a shade of the same drawing.
    std::optional<RGBA> tint;
};

struct SheetSpec {
    std::string plist;  // asset-relative property list
    std::string image;  // asset-relative sheet image
    std::vector<ImageSpec> frames;
    // Also every display frame of these animation files (asset-relative ".ExportJson") that the
    // list above does not name, drawn as `frameKind` at frameW x frameH.
    std::vector<std::string> framesFrom;
    std::string frameKind = "effect";
    int frameW = 64, frameH = 64;
    // Extra root entries of the property list (plist XML, keys sorted), so one file can be a
    // sprite sheet and a particle emitter at once.
    std::string rootExtra;
};

struct FontSpec {
    std::string fnt;  // asset-relative ".fnt"
    int size = 24;
    std::string chars;  // UTF-8; "@content": every character of the content texts
    RGBA color = rgb(255, 255, 255);
    bool outline = false;
};

struct SoundSpec {
    std::string path;
    std::string kind = "click";
    float seconds = 0;   // 0: the kind's default length (a score's length is its own)
    std::string score;   // kind "score": the ABC file, relative to the manifests' folder
    bool loop = false;   // repeats in the game: its end must run into its start
    float loudness = 0;  // target in LUFS (0: the kind's default), see ArtSound.h
    float pitch = 0;     // Hz, for the kinds that have one (0: the kind's own)
};

struct Manifest {
    std::vector<ImageSpec> images;
    std::vector<SheetSpec> sheets;
    std::vector<FontSpec> fonts;
    std::vector<SoundSpec> sounds;
    std::vector<std::string> errors;  // "file: what", one per refused entry or file
};

// True for a safe asset-relative path: not empty, not absolute, no "." or ".." segment, no
// backslash, no control characters.
bool isSafeAssetPath(const std::string& path);

// Adds the entries of one manifest text; `origin` names it in errors.
void parseManifest(const std::string& text, const std::string& origin, Manifest& into);
// Reads every "*.json" of a folder in file-name order (a missing folder gives an empty manifest).
Manifest loadManifests(const std::string& dir);

}  // namespace artgen
