/*
 * Turns manifest entries, and on request the files a content pack refers to, into pictures, sprite
 * sheets, bitmap fonts and sounds inside the pack. Entries become jobs first, and each job claims
 * its output paths before it is queued, so earlier sources win over later ones. The jobs then run
 * one after another, and each is skipped, kept or made by comparing the files on disk with two
 * records from the last run: a hash per output and a hash per recipe. Own outputs that nobody
 * claims any more are deleted at the end, and both records are rewritten.
 */
#include "artgen/ArtGenerator.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "artgen/ArtEffects.h"
#include "artgen/ArtFont.h"
#include "artgen/ArtHash.h"
#include "artgen/ArtManifest.h"
#include "artgen/ArtScore.h"
#include "artgen/ArtSheet.h"
#include "artgen/ArtSound.h"
#include "artgen/ArtStamp.h"
#include "artgen/ArtSvg.h"
#include "artgen/ArtTemplates.h"
#include "artgen/ArtText.h"
#include "armature/ArmatureData.h"
#include "render/Image.h"

namespace artgen {
namespace fs = std::filesystem;

namespace {

using Bytes = std::map<std::string, std::string>;  // output path -> contents

// A job makes its outputs as a whole. Its recipe (the SVG documents, sizes and settings it
// would use) is remembered after a clean run, so an unchanged recipe whose outputs are still the
// generator's own is not rendered again.
struct Job {
    // Paths relative to the asset folder. The first one is also the key under which the job's
    // recipe is remembered, so its place in the list matters.
    std::vector<std::string> outputs;
    // Must fill the map under exactly the paths in `outputs`. Returning false drops the whole
    // result. A job that returns true but has added to the error list is written, yet its recipe
    // is not remembered.
    std::function<bool(Bytes&, std::string& error)> make;
    // Has to mention everything `make` depends on. An input left out here could change without the
    // job being run again.
    std::function<std::string()> recipe;
};

// Bump when the templates or the encoders change, so every picture is made again.
constexpr const char* kRecipeVersion = "svg-1";
constexpr const char* kRecipeName = ".artgen-recipes";
// Bump when a sound design, the levelling or the score player changes, so every sound is made again.
constexpr const char* kSoundVersion = "sound-5";

// Binary mode keeps the bytes as they are on disk, which the hash comparisons rely on. When the
// file cannot be opened, `out` is left as it was.
bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// "ui/a.png" gives "ui", and "a.png" gives "", which callers take as the top of the pack.
std::string dirOf(const std::string& p) {
    size_t s = p.rfind('/');
    return s == std::string::npos ? "" : p.substr(0, s);
}
std::string baseOf(const std::string& p) {
    size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}
// Drops the folder and the last extension only, so "map/a.b.png" becomes "a.b".
std::string stemOf(const std::string& p) {
    std::string b = baseOf(p);
    size_t d = b.rfind('.');
    return d == std::string::npos ? b : b.substr(0, d);
}
// The size test comes first because the subtraction after it would wrap around for a tail longer
// than the string.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// "map" + "../tiles/a.png" -> "tiles/a.png"; "" when it leaves the pack.
std::string joinAsset(const std::string& dir, const std::string& rel) {
    // The normalisation works on the text alone and folds ".." without touching the disk, so the
    // check that follows sees the final path.
    std::string joined =
        (dir.empty() ? fs::path(rel) : fs::path(dir) / rel).lexically_normal().generic_string();
    return isSafeAssetPath(joined) ? joined : "";
}

// Encodes a canvas as PNG through the engine's writer (a scratch file beside the stamp).
bool pngBytes(const ArtCanvas& c, const fs::path& scratch, std::string& out) {
    // All encodings share the one scratch path, so two of them must not run at the same time. The
    // file is removed again whether or not it could be read back.
    if (!qv::writePng(scratch.string(), c.width(), c.height(), c.pixels().data())) return false;
    bool ok = readFile(scratch, out);
    std::error_code ec;
    fs::remove(scratch, ec);
    return ok;
}

// Serves a single run. The queued jobs capture `this`, so the object must stay in place until the
// last of them has been applied.
class Generator {
public:
    explicit Generator(const ArtgenOptions& o) : opt_(o), root_(o.assets), text_(o.font) {
        scratch_ = root_ / ".artgen-scratch.png";
    }

    ArtgenResult run() {
        std::error_code ec;
        if (!fs::is_directory(root_, ec)) {
            res_.errors.push_back("asset folder \"" + opt_.assets + "\" does not exist");
            return res_;
        }
        if (!text_.usable())
            res_.warnings.push_back("font \"" + opt_.font +
                                    "\" cannot be opened: text in art uses a fallback font, no bitmap fonts");
        // Has to be set before any entry is added: the English twins look up hand-drawn sources in
        // this folder while the queue is still being built.
        artDir_ = opt_.manifests.empty() ? root_ / "art" : fs::path(opt_.manifests);
        Manifest m = loadManifests(artDir_.string());
        // This assignment replaces the error list, so errors must not be collected before it. Only
        // warnings have been added up to here.
        res_.errors = m.errors;
        for (const auto& s : m.images) addImage(s, true);
        for (const auto& s : m.sheets) addSheet(s);
        // The English pictures with text, after every base name is claimed.
        for (const auto& s : m.images)
            if (std::optional<ImageSpec> en = englishPicture(s)) addImage(*en, true);
        for (const auto& s : m.sheets)
            if (std::optional<SheetSpec> en = englishSheet(s)) addSheet(*en);
        for (const auto& s : m.fonts) addFont(s);
        for (const auto& s : m.sounds) addSound(s);
        // The scans come after the manifests, so a path that a manifest entry claimed is left to
        // that entry.
        if (opt_.fromContent) {
            scanArmatures();
            scanMaps();
            scanLayouts();
        }
        // Both records describe the previous run and are read before a job can overwrite any file.
        StampMap old = readStamp((root_ / kStampName).string());
        oldRecipes_ = readStamp((root_ / kRecipeName).string());
        StampMap now;
        for (Job& j : jobs_) apply(j, old, now);
        if (!writeStamp((root_ / kRecipeName).string(), recipes_))
            res_.errors.push_back("cannot write " + (root_ / kRecipeName).string());
        // An output that was recorded last time but not this time is stale. It is deleted only
        // while its bytes still match the recorded hash; a file changed by hand since then stays
        // and merely drops out of the record.
        for (const auto& [path, hash] : old) {
            if (now.count(path)) continue;
            fs::path p = root_ / path;
            std::string bytes;
            if (readFile(p, bytes) && hashHex(bytes) == hash) {
                fs::remove(p, ec);
                ++res_.removed;
            }
        }
        if (!writeStamp((root_ / kStampName).string(), now))
            res_.errors.push_back("cannot write " + (root_ / kStampName).string());
        return res_;
    }

private:
    // Claims output names in order; a name claimed twice by the manifests is an error, by the
    // content scan it is simply already taken.
    bool claim(const std::vector<std::string>& outs, bool reportClash, const std::string& what) {
        // All names are checked before the first one is inserted, so a refused entry reserves
        // nothing. A reserved name is reported even for the content scan, unlike a clash.
        for (const auto& o : outs) {
            if (o == kStampName || o.rfind("art/", 0) == 0) {
                res_.errors.push_back(what + ": \"" + o + "\" is reserved for the generator's own files");
                return false;
            }
            if (claimed_.count(o)) {
                if (reportClash)
                    res_.errors.push_back(what + ": \"" + o + "\" is already made by another entry");
                return false;
            }
        }
        for (const auto& o : outs) claimed_.insert(o);
        return true;
    }

    // The English twin of a picture whose label is drawn: the same entry under "en/" with the
    // English label; nothing when it has none or when the label does not show (a pictogram
    // button draws the same either way).
    std::optional<ImageSpec> englishPicture(const ImageSpec& s, bool frame = false) {
        // With `frame` set the path is kept, because a frame's path is its name in the property
        // list and the game looks it up by the base name.
        if (s.labelEn.empty()) return std::nullopt;
        ImageSpec en = s;
        if (!frame) en.path = "en/" + s.path;
        en.label = s.labelEn;
        en.pictogramLabel = s.label;
        // Points the twin at the base picture's hand source: "ui/a.png" gets the source "ui/a" and
        // so reads ui/a.svg instead of looking under en/.
        if (en.source.empty()) en.source = stemPath(s.path);
        std::string a, b;
        // Compares the finished SVG texts. A hand source without a label mark therefore yields no
        // twin, since both texts come out the same.
        if (sourceFor(en, a) == sourceFor(s, b)) return std::nullopt;
        return en;
    }

    // The English sheet of a sheet with pictures with text: "en/<plist>" and "en/<image>", every
    // frame in the same order and size, so it packs to the same rectangles and its image stands
    // in for the base image (the game loads the base property list and the English picture).
    std::optional<SheetSpec> englishSheet(const SheetSpec& s) {
        // Starts as a full copy, so frames without an English text are drawn into the English
        // sheet as well. They are replaced in place below, which keeps the order.
        SheetSpec en = s;
        en.plist = "en/" + s.plist;
        en.image = "en/" + s.image;
        bool differs = false;
        for (auto& f : en.frames)
            if (std::optional<ImageSpec> e = englishPicture(f, true)) {
                f = *e;
                differs = true;
            }
        if (!differs) return std::nullopt;
        return en;
    }

    // Unlike stemOf this keeps the folder, and it cuts nothing but ".png".
    static std::string stemPath(const std::string& path) {
        return endsWith(path, ".png") ? path.substr(0, path.size() - 4) : path;
    }

    // The entry is captured by value because callers such as the layout scan pass a local that is
    // gone before the job runs.
    void addImage(const ImageSpec& s, bool fromManifest) {
        if (!claim({s.path}, fromManifest, "image")) return;
        jobs_.push_back({{s.path},
                         [this, s](Bytes& out, std::string& err) {
                             ArtCanvas c;
                             if (!picture(s, c, err)) return false;
                             if (!pngBytes(c, scratch_, out[s.path])) {
                                 err = "cannot encode " + s.path;
                                 return false;
                             }
                             return true;
                         },
                         [this, s] { return pictureRecipe(s); }});
    }

    void addSheet(const SheetSpec& s) {
        // The property list names its image relative to its own folder: "ui/a.plist" with
        // "ui/tex/a.png" gives "tex/a.png". An image outside that folder leaves the name empty and
        // the sheet is refused.
        std::string dir = dirOf(s.plist);
        std::string texName;
        if (dirOf(s.image) == dir)
            texName = baseOf(s.image);
        else if (!dir.empty() && s.image.rfind(dir + "/", 0) == 0)
            texName = s.image.substr(dir.size() + 1);
        else if (dir.empty())
            texName = s.image;
        if (texName.empty()) {
            res_.errors.push_back("sheet " + s.plist +
                                  ": the image must sit in the property list's folder or below it");
            return;
        }
        std::vector<ImageSpec> frames;
        std::set<std::string> names;
        // A name repeated in the sheet's own list is an error and the first entry stays. Names
        // drawn from animations further down are skipped silently when already present, so a
        // listed frame overrides one found in an animation.
        for (const auto& f : s.frames) {
            if (!names.insert(f.path).second) {
                res_.errors.push_back("sheet " + s.plist + ": frame \"" + f.path + "\" is listed twice");
                continue;
            }
            frames.push_back(f);
        }
        for (const auto& anim : s.framesFrom)
            for (const auto& name : armatureFrames(anim).frames)
                if (names.insert(name).second)
                    frames.push_back(frameSpec(name, s.frameKind, s.frameW, s.frameH));
        // A sheet that ends up without frames still gets one, named after the property list, so
        // there is something to pack and draw.
        if (frames.empty())
            frames.push_back(frameSpec(stemOf(s.plist) + ".png", s.frameKind, s.frameW, s.frameH));
        if (!claim({s.plist, s.image}, true, "sheet " + s.plist)) return;
        jobs_.push_back({{s.plist, s.image},
                         [this, s, frames, texName](Bytes& out, std::string& err) {
                             // Sizes go in the order of `frames`, and the code below relies on
                             // rectangle i belonging to frame i.
                             std::vector<std::pair<int, int>> sizes;
                             for (const auto& f : frames) sizes.push_back({f.w, f.h});
                             int sw = 0, sh = 0;
                             std::vector<PackedRect> at = packShelves(sizes, 2, sw, sh);
                             // Checked before the canvas is created, so an oversized sheet costs
                             // no memory or drawing.
                             if (sw > 4096 || sh > 4096) {
                                 err = "sheet " + s.plist + ": frames do not fit into 4096 x 4096";
                                 return false;
                             }
                             ArtCanvas sheet(sw, sh);
                             std::vector<SheetFrameOut> placed;
                             bool clean = true;
                             for (size_t i = 0; i < frames.size(); ++i) {
                                 ArtCanvas c;
                                 // On failure the canvas comes back blank but at the frame's size,
                                 // so the copy below works either way.
                                 if (!picture(frames[i], c, err)) {
                                     // a frame that cannot be drawn stays empty; the sheet still
                                     // holds every frame its list names
                                     res_.errors.push_back(err);
                                     clean = false;
                                 }
                                 sheet.copy(c, at[i].x, at[i].y);
                                 placed.push_back({frames[i].path, at[i]});
                             }
                             out[s.plist] = sheetPlist(placed, texName, sw, sh, s.rootExtra);
                             if (!pngBytes(sheet, scratch_, out[s.image])) {
                                 err = "cannot encode " + s.image;
                                 return false;
                             }
                             // The message is already in the error list. Its presence there is
                             // what makes apply() leave this sheet's recipe unrecorded, so the
                             // sheet is tried again next time.
                             if (!clean) err.clear();
                             return true;
                         },
                         [this, s, frames, texName] {
                             std::string r = "sheet " + texName + "\n" + s.rootExtra + "\n";
                             for (const auto& f : frames) r += pictureRecipe(f) + "\n";
                             return r;
                         }});
    }

    // "fonts/main.fnt" gets the page "fonts/main_0.png", while the .fnt text receives only
    // "main_0.png". Without a usable font no job is queued; run() has already warned about it.
    void addFont(const FontSpec& f) {
        if (!text_.usable()) return;
        std::string page = stemOf(f.fnt) + "_0.png";
        std::string pagePath = dirOf(f.fnt).empty() ? page : dirOf(f.fnt) + "/" + page;
        if (!claim({f.fnt, pagePath}, true, "font " + f.fnt)) return;
        jobs_.push_back({{f.fnt, pagePath},
                         [this, f, page, pagePath](Bytes& out, std::string& err) {
                             // The content characters are computed once and cached, so the recipe
                             // and the baking see the same list.
                             std::vector<uint32_t> cps =
                                 f.chars == "@content" ? contentChars() : uniqueCodepoints(f.chars);
                             BakedFont b = bakeFont(f, cps, page, text_);
                             if (b.page.width() > 4096 || b.page.height() > 4096) {
                                 err = "font " + f.fnt + ": the glyphs do not fit into one 4096 x 4096 page";
                                 return false;
                             }
                             out[f.fnt] = b.fntText;
                             if (!pngBytes(b.page, scratch_, out[pagePath])) {
                                 err = "cannot encode " + pagePath;
                                 return false;
                             }
                             return true;
                         },
                         [this, f, page] {
                             std::vector<uint32_t> cps =
                                 f.chars == "@content" ? contentChars() : uniqueCodepoints(f.chars);
                             // Holds the font's path, not its contents, together with size,
                             // colour, alpha, outline and the characters themselves. A new
                             // character in the content thus changes the recipe and has the font
                             // baked again.
                             std::string r = "font " + opt_.font + " " + page + " " + std::to_string(f.size) +
                                             " " + hexColor(f.color) + std::to_string(int(f.color.a * 255)) +
                                             (f.outline ? " outline " : " plain ");
                             for (uint32_t cp : cps) r += encodeUtf8(cp);
                             return r;
                         }});
    }

    void addSound(const SoundSpec& s) {
        if (!claim({s.path}, true, "sound")) return;
        if (std::find(knownSoundKinds().begin(), knownSoundKinds().end(), s.kind) == knownSoundKinds().end())
            res_.warnings.push_back("sound " + s.path + ": unknown kind \"" + s.kind + "\", made as a beep");
        jobs_.push_back({{s.path},
                         [this, s](Bytes& out, std::string& err) { return makeSound(s, out, err); },
                         [this, s] { return soundRecipe(s); }});
    }

    // Scores are rendered from a file beside the manifests, other kinds are synthesized. Both then
    // pass through the same levelling and encoding, where an empty result counts as failure.
    bool makeSound(const SoundSpec& s, Bytes& out, std::string& err) {
        std::vector<float> samples;
        if (s.kind == "score") {
            auto start = std::chrono::steady_clock::now();
            ScoreRender r;
            std::string why;
            bool ok = renderScore((artDir_ / s.score).string(), opt_.soundFont, s.loop,
                                  (root_ / ".artgen-scratch-score").string(), r, why);
            // Count and time are taken before the result is checked, so failed renders are
            // included. Scores skipped as unchanged never get here and add nothing.
            ++res_.scores;
            res_.scoreSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!ok) {
                err = (fs::path("art") / s.score).generic_string() + ": " + why;
                return false;
            }
            samples = std::move(r.samples);
        } else {
            samples = synthesizeEffect(s);
        }
        out[s.path] = levelAndEncode(samples, s, err);
        return !out[s.path].empty();
    }

    // A score's recipe is its text and the sound font it is played with (by name and size: the
    // font is large, and a different font is a different file).
    std::string soundRecipe(const SoundSpec& s) {
        std::string r = std::string(kSoundVersion) + " " + s.path + " " + s.kind + " " +
                        std::to_string(s.seconds) + " " + std::to_string(s.loudness) + " " +
                        std::to_string(s.pitch) + (s.loop ? " loop" : "");
        if (s.kind == "score") {
            std::string text;
            // The result is ignored on purpose of the recipe alone: a score that cannot be read
            // just leaves the text empty here.
            readFile(artDir_ / s.score, text);
            std::error_code ec;
            // On an error file_size returns a huge value, so the recipe uses 0 instead.
            auto size = fs::file_size(opt_.soundFont, ec);
            r += "\n" + opt_.soundFont + " " + std::to_string(ec ? 0 : size) + "\n" + text;
        }
        return r;
    }

    // Files under the pack with one of the extensions, sorted, the generator's folder left out.
    std::vector<std::string> contentFiles(const std::vector<std::string>& exts,
                                          const std::string& under = "") {
        std::vector<std::string> out;
        std::error_code ec;
        // `under` narrows the search only; the returned paths are still relative to the asset
        // folder.
        fs::path start = under.empty() ? root_ : root_ / under;
        if (!fs::is_directory(start, ec)) return out;
        for (auto it = fs::recursive_directory_iterator(start, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::string rel = fs::relative(it->path(), root_).generic_string();
            // Skipping names that begin with a dot keeps the stamp, the recipe record and the
            // scratch picture out of the results.
            if (rel.rfind("art/", 0) == 0 || baseOf(rel)[0] == '.') continue;
            for (const auto& e : exts)
                if (endsWith(rel, e)) out.push_back(rel);
        }
        // Directory order is unspecified. Sorting makes the scans claim paths in the same order on
        // each run.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Every character of the hand-written settings and layouts, plus printable ASCII.
    std::vector<uint32_t> contentChars() {
        // The finished list holds at least the ASCII characters, so an empty one means it has not
        // been built yet.
        if (contentChars_.empty()) {
            std::string all;
            for (int c = 0x20; c < 0x7f; ++c) all += char(c);
            for (const auto& f : contentFiles({".xml", ".json", ".plist"})) {
                std::string bytes;
                if (!readFile(root_ / f, bytes)) continue;
                // Each byte of a multi-byte UTF-8 character is 0x80 or above, so dropping the
                // ASCII bytes in between never splits one. ASCII is already covered by the loop
                // above.
                for (size_t i = 0; i < bytes.size(); ++i)
                    if (static_cast<unsigned char>(bytes[i]) >= 0x80) all += bytes[i];
            }
            contentChars_ = uniqueCodepoints(all);
        }
        return contentChars_;
    }

    struct ArmatureRefs {
        std::vector<std::string> frames;  // display frames in file order, without repeats
        std::vector<qv::armature::SheetRef> sheets;
        std::string name;
    };

    // A file that cannot be read or parsed gives empty lists and no message; callers simply find
    // no frames in it.
    ArmatureRefs armatureFrames(const std::string& file) {
        ArmatureRefs out;
        std::string text, error;
        if (!readFile(root_ / file, text)) return out;
        qv::armature::ArmatureData data;
        if (!qv::armature::parseArmatureData(text, stemOf(file), dirOf(file), data, error)) return out;
        std::set<std::string> seen;
        for (const auto& b : data.bones)
            for (const auto& d : b.displays)
                if (!d.frame.empty() && seen.insert(d.frame).second) out.frames.push_back(d.frame);
        out.sheets = data.sheets;
        out.name = data.name;
        return out;
    }

    // `path` is the name of the frame inside a sheet here, not a file in the pack.
    static ImageSpec frameSpec(const std::string& name, const std::string& kind, int w, int h) {
        ImageSpec f;
        f.path = name;
        f.kind = kind;
        f.w = w;
        f.h = h;
        return f;
    }

    // Sheets the animation files name that nobody made: every display frame of the animation,
    // drawn as a rider, an enemy, a boss or an effect after the animation's name.
    void scanArmatures() {
        for (const auto& file : contentFiles({".ExportJson"})) {
            ArmatureRefs a = armatureFrames(file);
            if (a.sheets.empty() || a.frames.empty()) continue;
            // The name decides kind and frame size: effects are 48 x 48, enemies 48 x 64, bosses
            // 64 x 80 and riders 64 x 48.
            std::string n = a.name;
            std::string kind = "effect";
            int w = 48, h = 48;
            if (n.rfind("xiaoguai", 0) == 0) {
                kind = "enemy";
                h = 64;
            } else if (n == "Scarecrow" || n == "two_face" || n == "clown" || n == "poison_lvy") {
                kind = "boss";
                w = 64;
                h = 80;
            } else if (n == "baoli" || n == "beginner") {
                kind = "rider";
                w = 64;
            }
            // Only the first sheet an animation names is made, and it receives all of the
            // animation's frames. Without an image name, "a/b.plist" implies "a/b.png".
            const auto& sh = a.sheets.front();
            std::string image = sh.image.empty() && endsWith(sh.plist, ".plist")
                                    ? sh.plist.substr(0, sh.plist.size() - 6) + ".png"
                                    : sh.image;
            // addSheet() reports a clash as an error, so sheets that are already claimed must be
            // passed over here. That is normal when several animations share a sheet.
            if (!isSafeAssetPath(sh.plist) || !isSafeAssetPath(image) || claimed_.count(sh.plist) ||
                claimed_.count(image))
                continue;
            // One foreign file of the pair is enough to leave both alone, since an image and a
            // property list from different makers would not match.
            if ((fs::exists(root_ / sh.plist) && !isOwn(sh.plist)) ||
                (fs::exists(root_ / image) && !isOwn(image)))
                continue;
            SheetSpec s;
            s.plist = sh.plist;
            s.image = image;
            for (const auto& f : a.frames) s.frames.push_back(frameSpec(f, kind, w, h));
            addSheet(s);
        }
    }

    // Tileset images of the tiled maps that nobody made: a strip of road, pavement and buildings.
    void scanMaps() {
        for (const auto& tmx : contentFiles({".tmx"})) {
            pugi::xml_document doc;
            if (!doc.load_file((root_ / tmx).c_str())) continue;
            for (pugi::xml_node ts : doc.child("map").children("tileset")) {
                std::string base = dirOf(tmx);
                // Declared outside the branch below because `node` may point into this document
                // and is used after the branch ends.
                pugi::xml_document ext;
                pugi::xml_node node = ts;
                if (ts.attribute("source")) {
                    std::string tsx = joinAsset(base, ts.attribute("source").value());
                    if (tsx.empty() || !ext.load_file((root_ / tsx).c_str())) continue;
                    node = ext.child("tileset");
                    // An image path in an external tileset is relative to the tileset's file, not
                    // to the map.
                    base = dirOf(tsx);
                }
                pugi::xml_node img = node.child("image");
                std::string path = joinAsset(base, img.attribute("source").value());
                int tw = node.attribute("tilewidth").as_int(), th = node.attribute("tileheight").as_int();
                int w = img.attribute("width").as_int(), h = img.attribute("height").as_int();
                if (path.empty() || !endsWith(path, ".png") || tw <= 0 || th <= 0 || tw > 1024 || th > 1024)
                    continue;
                // Whole tiles only, at most 64 each way and at least one. A 250 x 128 image with
                // 64 x 64 tiles gives 3 columns and 2 rows, so the picture is made 192 x 128 with
                // 6 tiles.
                int cols = w >= tw ? std::min(w / tw, 64) : 1, rows = h >= th ? std::min(h / th, 64) : 1;
                ImageSpec s;
                s.path = path;
                s.kind = "tile";
                s.tw = tw;
                s.th = th;
                s.columns = cols;
                s.tiles = cols * rows;
                s.w = tw * cols;
                s.h = th * rows;
                // Several maps may use the same image. The first one claims it and later ones are
                // dropped without an error.
                if (!fs::exists(root_ / path) || isOwn(path)) addImage(s, false);
            }
        }
    }

    // Local images the layouts name that nobody made, at the widget's size.
    void scanLayouts() {
        for (const auto& file : contentFiles({".json"}, "publish")) {
            std::string text;
            if (!readFile(root_ / file, text)) continue;
            // With exceptions switched off, malformed JSON yields a discarded value, and that
            // layout is passed over.
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (!j.is_discarded()) visitLayout(j, 0);
        }
    }

    void visitLayout(const nlohmann::json& j, int depth) {
        // Bounds the recursion, so a very deeply nested layout cannot exhaust the stack.
        if (depth > 64) return;
        if (j.is_array()) {
            for (const auto& e : j) visitLayout(e, depth + 1);
            return;
        }
        if (!j.is_object()) return;
        // A missing key and a value that is not a string both read as "", which the checks below
        // treat as nothing named.
        auto str = [&](const char* k) {
            auto it = j.find(k);
            return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // A widget whose "res" is "plist" gets no picture files of its own, but its nested objects
        // are still visited at the end.
        if (str("res") != "plist") {
            std::string type = str("type");
            std::string kind = type == "Button"                        ? "button"
                               : type == "LoadingBar"                  ? "bar"
                               : (type == "Layout" || type == "Panel") ? "panel"
                                                                       : "icon";
            // Used when the widget has no well-formed size. A given size is cut to whole pixels
            // and clamped: [300.7, 0] becomes 300 x 1.
            int w = 64, h = 64;
            auto sz = j.find("size");
            if (sz != j.end() && sz->is_array() && sz->size() == 2 && (*sz)[0].is_number() &&
                (*sz)[1].is_number()) {
                w = std::clamp(int((*sz)[0].get<double>()), 1, 2048);
                h = std::clamp(int((*sz)[1].get<double>()), 1, 2048);
            }
            for (const char* key : {"image", "normal", "pressed", "disabled", "backgroundImage"}) {
                std::string path = str(key);
                if (path.empty() || !endsWith(path, ".png") || !isSafeAssetPath(path)) continue;
                if (fs::exists(root_ / path) && !isOwn(path)) continue;
                ImageSpec s;
                s.path = path;
                s.kind = kind;
                s.w = w;
                s.h = h;
                // The two button states get their own colours, since they otherwise share kind and
                // size with the normal picture.
                if (std::string(key) == "pressed") s.color = rgb(150, 90, 20);
                if (std::string(key) == "disabled") s.color = rgb(110, 110, 110);
                addImage(s, false);
            }
        }
        for (const auto& [k, v] : j.items())
            if (v.is_object() || v.is_array()) visitLayout(v, depth + 1);
    }

    // True only for a file whose bytes still match the hash recorded last time, so an edited
    // output counts as somebody else's. The record is loaded here on first use because the scans
    // run before run() reads its own copy.
    bool isOwn(const std::string& path) {
        if (!oldLoaded_) {
            old_ = readStamp((root_ / kStampName).string());
            oldLoaded_ = true;
        }
        auto it = old_.find(path);
        std::string bytes;
        return it != old_.end() && readFile(root_ / path, bytes) && hashHex(bytes) == it->second;
    }

    // The SVG document of a picture: the hand-drawn source art/svg/<name>.svg when there is
    // one, else the kind's template. `origin` names the hand source (empty for a template).
    std::string sourceFor(const ImageSpec& s, std::string& origin) {
        origin.clear();
        // A twin carries the base picture's name in `source`. The extension is cut from either
        // form, so "ui/a.png" and "ui/a" both lead to "ui/a.svg".
        std::string rel = s.source.empty() ? s.path : s.source;
        if (endsWith(rel, ".png")) rel = rel.substr(0, rel.size() - 4);
        rel += ".svg";
        if (isSafeAssetPath(rel)) {
            fs::path file = artDir_ / "svg" / rel;
            std::string text;
            std::error_code ec;
            if (fs::is_regular_file(file, ec) && readFile(file, text)) {
                origin = (fs::path("art") / "svg" / rel).generic_string();
                // A source that shows the entry's text says "{{label}}" where it goes, so each
                // language's picture comes from this one file.
                const std::string mark = "{{label}}";
                // The search resumes behind the inserted text, so a label that itself contains the
                // mark is not expanded again and the loop ends. Escaping keeps characters such as
                // "&" and "<" from breaking the XML.
                for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
                    text.replace(at, mark.size(), xmlEscape(s.label)), at += xmlEscape(s.label).size();
                return text;
            }
        }
        return templateSvg(s, text_);
    }

    // Contains the whole SVG text, so an edit to a hand source, a label or a template's output
    // changes the recipe without a version bump.
    std::string pictureRecipe(const ImageSpec& s) {
        std::string origin;
        std::string svg = sourceFor(s, origin);
        std::string tint = s.tint ? " tint " + hexColor(*s.tint) : "";
        return s.path + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " " + origin + tint + "\n" +
               svg;
    }

    // Multiplies the colours by the entry's tint; the alpha stays.
    static void applyTint(const ImageSpec& s, ArtCanvas& c) {
        if (!s.tint) return;
        const float f[3] = {s.tint->r, s.tint->g, s.tint->b};
        std::vector<uint8_t>& px = c.pixels();
        // Adding 0.5 rounds to the nearest value: 101 times 0.5 is 50.5 and becomes 51. The inner
        // loop stops at three channels, which leaves the alpha byte alone.
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            for (int k = 0; k < 3; ++k) px[i + k] = uint8_t(px[i + k] * f[k] + 0.5f);
    }

    // Renders a picture at its size. A broken hand source is named with its reason and the
    // template stands in, so the pack stays complete.
    bool picture(const ImageSpec& s, ArtCanvas& out, std::string& err) {
        std::string origin;
        std::string svg = sourceFor(s, origin);
        std::string why;
        // Counts pictures asked for, sheet frames included. A retry with the template is not
        // counted again.
        ++res_.rendered;
        if (renderSvg(svg, s.w, s.h, out, why)) {
            applyTint(s, out);
            return true;
        }
        if (!origin.empty()) {
            res_.errors.push_back(origin + ": cannot be drawn: " + why);
            if (renderSvg(templateSvg(s, text_), s.w, s.h, out, why)) {
                applyTint(s, out);
                return true;
            }
        }
        err = s.path + ": cannot be drawn: " + why;
        // A blank canvas of the requested size, so a sheet can still copy it into place.
        out = ArtCanvas(s.w, s.h);
        return false;
    }

    // Sorts the job's existing files into own and foreign, then takes one of three ways: leave
    // everything, skip as unchanged, or make and write. Outputs that do not exist count as
    // neither, which leads to the third way.
    void apply(Job& j, const StampMap& old, StampMap& now) {
        std::vector<std::string> own;
        bool handMade = false;
        for (const auto& o : j.outputs) {
            fs::path p = root_ / o;
            std::error_code ec;
            if (!fs::exists(p, ec)) continue;
            std::string bytes;
            auto it = old.find(o);
            if (it != old.end() && readFile(p, bytes) && hashHex(bytes) == it->second)
                own.push_back(o);
            else
                handMade = true;
        }
        // One foreign output holds back the whole job, because a fresh property list beside a
        // hand-edited image could describe the wrong rectangles. `kept` counts jobs, not files.
        if (handMade) {
            // Keep the record of any own part, so it is neither lost nor removed as stale.
            for (const auto& o : own) now[o] = old.at(o);
            ++res_.kept;
            return;
        }
        const std::string& key = j.outputs.front();
        // The version stands in front of the recipes of all jobs, so bumping it remakes fonts and
        // sounds too, not just pictures.
        std::string recipe = hashHex(std::string(kRecipeVersion) + "\n" + (j.recipe ? j.recipe() : ""));
        auto was = oldRecipes_.find(key);
        // Needs all outputs present and own as well as the same recipe. If one file of a sheet was
        // deleted, the sheet is made again even with an unchanged recipe.
        if (own.size() == j.outputs.size() && was != oldRecipes_.end() && was->second == recipe) {
            for (const auto& o : own) now[o] = old.at(o);
            recipes_[key] = recipe;
            res_.unchanged += int(own.size());
            return;
        }
        Bytes bytes;
        std::string err;
        // Jobs can succeed with errors, so comparing the count before and after is how such a run
        // is noticed.
        size_t errorsBefore = res_.errors.size();
        // Nothing has been written yet at this point. Carrying the old hashes over keeps the
        // previous files from being deleted as stale, and without a recipe entry the job is tried
        // again next time.
        if (!j.make(bytes, err)) {
            res_.errors.push_back(err);
            for (const auto& o : own) now[o] = old.at(o);
            return;
        }
        bool clean = res_.errors.size() == errorsBefore;
        for (const auto& o : j.outputs) {
            const std::string& b = bytes[o];
            fs::path p = root_ / o;
            std::string existing;
            // Identical bytes are not written again, so the file keeps its modification time.
            if (readFile(p, existing) && existing == b) {
                ++res_.unchanged;
            } else if (!writeAtomically(p, b)) {
                res_.errors.push_back("cannot write " + p.string());
                clean = false;
                continue;
            } else {
                ++res_.written;
            }
            now[o] = hashHex(b);
        }
        // Only a clean run is remembered, so a broken source is reported again next time.
        if (clean) recipes_[key] = recipe;
    }

    // Writes a temporary file in the target's own folder and then renames it over the target, so a
    // reader does not see a half-written output.
    bool writeAtomically(const fs::path& p, const std::string& bytes) {
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
        fs::path tmp = p;
        tmp += ".artgen-tmp";
        {
            // The enclosing block closes the stream before the rename, which some platforms refuse
            // for an open file.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            out.write(bytes.data(), std::streamsize(bytes.size()));
            if (!out.flush()) return false;
        }
        fs::rename(tmp, p, ec);
        if (ec) fs::remove(tmp, ec);
        return !ec;
    }

    // Held by reference, so the options must outlive the generator.
    const ArtgenOptions& opt_;
    fs::path root_;
    fs::path scratch_;
    ArtText text_;
    ArtgenResult res_;
    // Applied in the order queued: base images and sheets, English twins, fonts, sounds, then the
    // scanned content.
    std::vector<Job> jobs_;
    // Output paths taken so far, by manifest entries and scans alike.
    std::set<std::string> claimed_;
    std::vector<uint32_t> contentChars_;
    StampMap old_;
    bool oldLoaded_ = false;
    fs::path artDir_;
    StampMap oldRecipes_, recipes_;  // first output -> hash of the recipe that made it
};
}  // namespace

ArtgenResult runArtgen(const ArtgenOptions& options) { return Generator(options).run(); }

}  // namespace artgen
