/*
 * Loads the files of an asset folder through the game's own loaders and reports what those log,
 * what they cannot use and which references between files lead nowhere. Checker::run points the
 * file utilities at the folder, empties the loaders' caches, sorts the files by kind and checks
 * one kind after another. With the game scope it then also checks what the code itself names:
 * files, task tables, enemy kinds and sounds. Problems are gathered by Checker::fail, whose set of
 * failed files decides the result. The loaders' caches, the asset root and the log settings belong
 * to the whole process, so a run disturbs any other use of them.
 */
#include "common/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <nlohmann/json.hpp>

#include "screenkit/MusicPlay.h"
#include "app/SplashScene.h"
#include "armature/ArmatureDataManager.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Value.h"
#include "config/ConfigData.h"
#include "config/ConfigLoader.h"
#include "particle/ParticleSystemQuad.h"
#include "render/Image.h"
#include "scene/BMFont.h"
#include "scene/SpriteFrameCache.h"
#include "storage/PlistReader.h"
#include "tiled/TMXMapInfo.h"
#include "tiled/TMXTiledMap.h"
#include "ui/SceneReader.h"

namespace fs = std::filesystem;

namespace {

// Files the game names in its code, beyond the loading scene's lists: the settings it reads at
// start-up, the layouts of its screens and panels, the maps of the tutorial, and the bitmap fonts
// it draws numbers with (with the characters it draws).
const char* const kSettingsFiles[] = {"setting/guide.xml", "setting/hero.xml",   "setting/task.xml",
                                      "setting/enemy.xml", "setting/weapon.xml", "setting/skill.xml",
                                      "setting/talk.xml",  "setting/misc.xml",   "setting/texts.xml"};
// A bitmap font together with the characters the code draws in it; no layout names these, so they
// are listed by hand.
struct CodeFont {
    const char* file;
    const char* chars;
};
const CodeFont kCodeFonts[] = {{"fonts/jianxuezi.fnt", "-0123456789"}};
// The number in the map's file names: its four layers are map/scene11_1.tmx to map/scene11_4.tmx.
constexpr int kTutorialMap = 11;

// UTF-8 text as code points (a broken sequence reads as U+FFFD).
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        // The high bits of the first byte give the length: 110 starts two bytes, 1110 three, 11110
        // four. Any other byte from 0x80 up cannot start a character and gives 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Also catches a sequence that the end of the text cuts off. Only one byte is skipped, so
        // reading resumes at the very next one.
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte, 0x1F for two bytes, 0x0F for three
        // and 0x07 for four; each following byte adds six more. E4 B8 AD gives 4, then 0x138, then
        // 0x4E2D.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The reverse of codePoints for one character, used to show it in a report. 0xE9 needs two bytes:
// 0xC0 | 3 and 0x80 | 0x29, which is C3 A9.
std::string utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += (char)cp;
    } else if (cp < 0x800) {
        s += (char)(0xC0 | (cp >> 6));
        s += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += (char)(0xE0 | (cp >> 12));
        s += (char)(0x80 | ((cp >> 6) & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    } else {
        s += (char)(0xF0 | (cp >> 18));
        s += (char)(0x80 | ((cp >> 12) & 0x3F));
        s += (char)(0x80 | ((cp >> 6) & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    }
    return s;
}

// Decodes sounds through the mixer on its silent driver, so no sound device is needed.
class SoundDecoder {
public:
    SoundDecoder() {
        // Has to come before the subsystem starts, because SDL picks its audio driver there.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        // The mixer converts a sound to the format of the open device while loading it, so a
        // device must be open although nothing is played.
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error_ = Mix_GetError();
            // The destructor does nothing for a decoder that never opened, so the subsystem is
            // given back here.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        open_ = true;
    }
    ~SoundDecoder() {
        if (!open_) return;
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // "" when the file decodes, else the reason.
    std::string decode(const std::string& path) {
        if (!open_) return "no decoder: " + error_;
        // Read by us first: the mixer would wait for ever on a FIFO and read a device without end.
        std::string why;
        const std::optional<std::string> bytes =
            qv::FileUtils::readRegularFile(path, qv::FileUtils::kMaxContentBytes, why);
        if (!bytes) return why;
        // The stream only points into bytes, which must therefore live until the load is done. The
        // final 1 makes the mixer free the stream, also when decoding fails.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), (int)bytes->size()), 1);
        if (!chunk) return std::string("does not decode: ") + Mix_GetError();
        // A file can load without error and still hold no samples; that counts as a failure too.
        const bool empty = chunk->alen == 0;
        Mix_FreeChunk(chunk);
        return empty ? "decodes to no sound at all" : "";
    }

private:
    bool open_ = false;
    std::string error_;
};

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap round for a text
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs a load with a log sink installed; returns the lines the loaders logged.
std::vector<std::string> captured(const std::function<void()>& load) {
    std::vector<std::string> lines;
    // The sink writes into the local vector, so it has to be removed before this function returns.
    int id = qv::addLogSink([&](const std::string& l) { lines.push_back(l); });
    load();
    qv::removeLogSink(id);
    return lines;
}

// One pass over one folder. Verdicts, counts and file lists build up in the members and are not
// reset, so checkAllAssets makes a new object for each run.
class Checker {
public:
    Checker(std::ostream& out, bool named) : out_(out), named_(named) {}

    // Returns 0 when no file failed and 1 otherwise. A path that is no folder also gives 1, before
    // any process-wide state is changed.
    int run(const std::string& root) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            out_ << "check-assets: \"" << root << "\" is not a folder\n";
            return 1;
        }
        // Kept so that the caller's root can be put back at the end; during the run asset names
        // are resolved against the folder being checked.
        std::string oldRoot = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(root);
        // Loaders report a file once per process; start afresh so every problem shows.
        qv::ui::SceneReader::clearReported();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::BMFont::purgeCache();
        qv::TMXTiledMap::purgeCache();
        qv::ParticleSystemQuad::purgeCache();
        // The loaders' complaints are collected through captured and reported by file, so printing
        // them here as well would only double them.
        qv::setLogToStderr(false);

        collect(root);
        // Pictures first, each decoded once; then sheets (animations and layouts name their
        // frames), then everything else.
        for (const auto& f : pictures_) checkPicture(f);
        for (const auto& f : plists_) checkPlist(f);
        for (const auto& f : animations_) checkAnimation(f);
        for (const auto& f : fonts_) checkFont(f);
        for (const auto& f : maps_) checkMap(f);
        for (const auto& f : layouts_) checkLayout(f);
        for (const auto& f : settings_) checkSettings(f);
        // Last, because the enemy kinds are looked up among the animations that were loaded above.
        if (named_) checkNamed(root);

        qv::setLogToStderr(true);
        qv::FileUtils::setAssetRoot(oldRoot);
        // The second number counts distinct names, among them files that are not there at all, so
        // it can be larger than the first.
        out_ << "check-assets: " << checked_ << " files checked, " << failed_.size() << " failed\n";
        return failed_.empty() ? 0 : 1;
    }

private:
    void collect(const std::string& root) {
        std::error_code ec;
        std::vector<std::string> all;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            // The generic form uses forward slashes on every platform, which the prefix tests for
            // "art/" and "publish/" rely on.
            std::string rel = fs::relative(it->path(), root).generic_string();
            if (rel.rfind("art/", 0) == 0 || rel[0] == '.') continue;  // generator manifests and records
            all.push_back(rel);
        }
        // A directory walk has no fixed order; sorting makes two runs over the same folder report
        // alike.
        std::sort(all.begin(), all.end());
        for (const auto& f : all) {
            // The extension alone picks the check, and a file with any other ending is passed
            // over. A .json counts as a layout only under publish/; the English texts under en/
            // are read by checkLayout together with their layout.
            if (endsWith(f, ".plist"))
                plists_.push_back(f);
            else if (endsWith(f, ".ExportJson"))
                animations_.push_back(f);
            else if (endsWith(f, ".fnt"))
                fonts_.push_back(f);
            else if (endsWith(f, ".tmx"))
                maps_.push_back(f);
            else if (endsWith(f, ".json") && f.rfind("publish/", 0) == 0)
                layouts_.push_back(f);
            else if (endsWith(f, ".xml"))
                settings_.push_back(f);
            else if (endsWith(f, ".png"))
                pictures_.push_back(f);
        }
    }

    void fail(const std::string& file, const std::string& reason) {
        // The first reason for a file prints as a FAIL line, later ones as indented lines below.
        // Three reasons for one file therefore print three lines but count as one failure.
        if (failed_.insert(file).second)
            out_ << "FAIL " << file << ": " << reason << "\n";
        else
            out_ << "     " << file << ": " << reason << "\n";
    }

    // A failure for each logged line (the first one is the reason; more are listed below it).
    bool logged(const std::string& file, const std::vector<std::string>& lines) {
        for (const auto& l : lines) fail(file, l);
        return !lines.empty();
    }

    // An image the file names must exist and decode.
    void image(const std::string& file, const std::string& asset, const char* what) {
        // An empty name means that the file refers to no image, which is no problem in itself.
        if (asset.empty()) return;
        // The verdict on each image is kept, so one named by ten files is decoded once, yet all
        // ten are reported when it is broken.
        auto it = images_.find(asset);
        if (it == images_.end()) {
            qv::Image img;
            bool ok = img.loadAsset(asset);
            it = images_
                     .emplace(asset,
                              ok ? std::string() : (img.lastError().empty() ? "missing" : img.lastError()))
                     .first;
        }
        if (!it->second.empty()) fail(file, std::string(what) + " \"" + asset + "\": " + it->second);
    }

    void frame(const std::string& file, const std::string& name, const char* what) {
        if (name.empty()) return;
        std::vector<std::string> lines;
        qv::SpriteFrame* f = nullptr;
        // The lookup finds only frames of sheets already added to the cache, hence the order in
        // run. What the cache logs is dropped, since the null result is enough.
        lines = captured([&] { f = qv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name); });
        if (!f)
            fail(file, std::string(what) + " names the sprite frame \"" + name + "\", which no sheet holds");
    }

    // Every picture of the pack decodes, whether or not anything checked here names it.
    void checkPicture(const std::string& f) {
        ++checked_;
        image(f, f, "picture");
    }

    void checkPlist(const std::string& f) {
        ++checked_;
        qv::ValueMap root;
        if (logged(f, captured([&] { root = qv::PlistReader::readDictionary(f); }))) return;
        // The keys decide what a plist is. It may be a sheet, an emitter or both, and one that is
        // neither only has to be readable.
        qv::Value v(root);
        bool isSheet = !v["frames"].isNull();
        bool isEmitter = !v["maxParticles"].isNull() || !v["emitterType"].isNull();
        if (isSheet) {
            if (logged(f, captured([&] { qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(f); })))
                return;
            std::string tex = v["metadata"]["textureFileName"].asString();
            // A named texture is relative to the plist's own folder. Without a name the six
            // characters of ".plist" give way to ".png", so "a/b.plist" leads to "a/b.png".
            tex = tex.empty() ? f.substr(0, f.size() - 6) + ".png"
                              : qv::FileUtils::join(qv::FileUtils::directoryOf(f), tex);
            image(f, tex, "sheet image");
            checkFrameBounds(f, v["frames"].asValueMap(), tex);
        }
        if (isEmitter) {
            // Stays empty when the emitter names no texture, and image then has nothing to check.
            std::string tex;
            if (logged(f, captured([&] {
                           qv::ParticleSystemQuad* p = qv::ParticleSystemQuad::create(f);
                           if (p) tex = p->getTextureName();
                       })))
                return;
            image(f, tex, "particle image");
        }
    }

    // Frames must lie inside their sheet image, or sprites would read past its pixels.
    void checkFrameBounds(const std::string& f, const qv::ValueMap& frames, const std::string& tex) {
        // Loaded once more because images_ keeps only the verdict, not the size.
        qv::Image img;
        if (!img.loadAsset(tex)) return;  // already reported
        for (const auto& [name, entry] : frames) {
            qv::Rect r;
            if (!qv::parseRectText(entry["frame"].asString(), r)) continue;
            bool rotated = entry["rotated"].asBool();
            // A rotated frame lies on its side in the sheet, so its sides change places: one of 30
            // x 50 covers 50 across and 30 down. Ending exactly on the image's edge is allowed.
            float w = rotated ? r.size.height : r.size.width, h = rotated ? r.size.width : r.size.height;
            if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > img.width || r.origin.y + h > img.height)
                fail(f, "frame \"" + name + "\" lies outside the " + std::to_string(img.width) + " x " +
                            std::to_string(img.height) + " sheet image");
        }
    }

    void checkAnimation(const std::string& f) {
        ++checked_;
        bool ok = false;
        std::vector<std::string> lines =
            captured([&] { ok = qv::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(f); });
        // When the loader logged something, its lines are the reasons; the general one is used
        // only for a refusal without a word.
        if (logged(f, lines) || !ok) {
            if (!ok && lines.empty()) fail(f, "not usable as an animation");
            return;
        }
        // The store registers the data under its own name; read the file again for its frames.
        auto text = qv::FileUtils::readAsset(f);
        qv::armature::ArmatureData data;
        std::string error, stem = fs::path(f).stem().string();
        if (!text ||
            !qv::armature::parseArmatureData(*text, stem, qv::FileUtils::directoryOf(f), data, error))
            return;
        // Each frame is looked up once per animation, so a missing one is reported for the first
        // bone that shows it and not again for the others.
        std::set<std::string> seen;
        for (const auto& b : data.bones)
            for (const auto& d : b.displays)
                if (seen.insert(d.frame).second) frame(f, d.frame, ("bone \"" + b.name + "\"").c_str());
    }

    void checkFont(const std::string& f) {
        ++checked_;
        std::shared_ptr<const qv::BMFont> font;
        std::vector<std::string> lines = captured([&] { font = qv::BMFont::load(f); });
        if (logged(f, lines)) return;
        if (!font) return fail(f, "not usable as a bitmap font");
        for (const auto& page : font->pages) image(f, page, "font page");
        if (font->glyphs.empty()) fail(f, "holds no characters");
        // The pages are decoded again for their sizes. One that does not load was reported just
        // above, and its characters then skip the bounds test.
        std::vector<qv::Image> pages(font->pages.size());
        std::vector<bool> loaded(font->pages.size());
        for (size_t i = 0; i < pages.size(); ++i) loaded[i] = pages[i].loadAsset(font->pages[i]);
        for (const auto& [cp, g] : font->glyphs) {
            // The page number is tested before it is used as an index, since it comes from the
            // font file.
            if (g.page < 0 || (size_t)g.page >= pages.size()) {
                fail(f, "character \"" + utf8(cp) + "\" is on page " + std::to_string(g.page) +
                            ", which the font lacks");
            } else if (loaded[g.page] && (g.x < 0 || g.y < 0 || g.x + g.width > pages[g.page].width ||
                                          g.y + g.height > pages[g.page].height)) {
                fail(f, "character \"" + utf8(cp) + "\" lies outside its page image");
            }
        }
    }

    void checkMap(const std::string& f) {
        ++checked_;
        bool loaded = false;
        std::vector<std::string> lines = captured([&] { loaded = qv::TMXTiledMap::create(f)->isLoaded(); });
        if (logged(f, lines)) return;
        if (!loaded) return fail(f, "not usable as a tiled map");
        auto text = qv::FileUtils::readAsset(f);
        // The map is parsed a second time to get at its list of tilesets, whose images are then
        // checked like any other.
        qv::TMXMapInfo info;
        std::string error;
        if (text && qv::TMXMapInfo::parse(*text, f, info, error))
            for (const auto& ts : info.tilesets) image(f, ts.image, "tileset image");
    }

    void checkLayout(const std::string& f) {
        ++checked_;
        // Builds the whole screen with the game's own reader and throws it away; only what the
        // reader logs on the way counts.
        if (logged(f, captured([&] { qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(f); })))
            return;
        auto text = qv::FileUtils::readAsset(f);
        if (!text) return;
        // With exceptions turned off, broken JSON gives a discarded value, which is tested before
        // the widgets are walked.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        // Emptied for each layout, so that a layout without an English file does not inherit the
        // texts of the one before.
        englishTexts_ = nlohmann::json::object();
        // The English texts of the layout's widgets: a bitmap font must hold both languages'.
        if (auto en = qv::FileUtils::readAsset("en/" + f)) {
            // Text that is not JSON is no object either, so both cases are reported, under the
            // name of the English file.
            nlohmann::json e = nlohmann::json::parse(*en, nullptr, false);
            if (e.is_object())
                englishTexts_ = std::move(e);
            else
                fail("en/" + f, "should be one object, widget name -> text");
        }
        if (!j.is_discarded()) layoutRefs(f, j, 0);
    }

    // Images, sprite frames and bitmap fonts the widgets name.
    void layoutRefs(const std::string& f, const nlohmann::json& j, int depth) {
        // Bounds the recursion, so that a very deeply nested file cannot exhaust the stack. The
        // top of the layout is depth 0.
        if (depth > 128) return;
        if (j.is_array()) {
            for (const auto& e : j) layoutRefs(f, e, depth + 1);
            return;
        }
        if (!j.is_object()) return;
        // A missing key and a value that is not text both read as "", so the code below only has
        // to test for empty.
        auto str = [&](const char* k) {
            auto it = j.find(k);
            return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        std::string widget = str("name").empty() ? "a widget" : "widget \"" + str("name") + "\"";
        // With "plist" the names below are sprite frames inside a sheet; otherwise they are image
        // files.
        bool plist = str("res") == "plist";
        for (const char* key : {"image", "normal", "pressed", "disabled", "backgroundImage"}) {
            std::string ref = str(key);
            if (ref.empty()) continue;
            if (plist)
                frame(f, ref, widget.c_str());
            else
                image(f, ref, (widget + " image").c_str());
        }
        // The layout's own text and the English one are simply joined, as fontHolds only asks
        // which characters occur. "12" and "23" together ask for 1, 2 and 3.
        if (str("type") == "TextBMFont" && !str("font").empty()) {
            std::string fnt = str("font");
            std::shared_ptr<const qv::BMFont> font;
            captured([&] { font = qv::BMFont::load(fnt); });
            if (!font)
                fail(f, widget + " names the bitmap font \"" + fnt + "\", which does not load");
            else
                fontHolds(f, fnt, str("text") + englishText(str("name")));
        }
        // Goes into every object and array whatever its key, so nested widgets are found without
        // knowing where a layout keeps them.
        for (const auto& [k, v] : j.items())
            if (v.is_object() || v.is_array()) layoutRefs(f, v, depth + 1);
    }

    std::string englishText(const std::string& widget) const {
        auto it = englishTexts_.find(widget);
        return it != englishTexts_.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    void checkSettings(const std::string& f) {
        ++checked_;
        // Only asks whether the file reads as a dictionary; what the task and enemy tables say is
        // examined in checkTasks.
        logged(f, captured([&] { qv::PlistReader::readDictionary(f); }));
    }

    // What the game names must be there: a file that is present has been loaded above, so here
    // only presence is left to check, plus what the settings tables name.
    void named(const std::string& file, const std::string& why) {
        if (!qv::FileUtils::exists(file)) fail(file, "missing; " + why);
    }

    void checkNamed(const std::string& root) {
        for (const char* f : kSettingsFiles) named(f, "the game reads it at start-up");
        for (const std::string& f : SplashScene::preloadFiles()) named(f, "the loading scene preloads it");
        for (const std::string& f : namedLayouts()) named(f, "a screen of the game loads it");
        for (const std::string& f : namedPictures()) named(f, "the game loads it by name");
        // A tiled map consists of four files, one for each layer, and all of them have to be
        // present.
        for (int layer = 1; layer <= 4; ++layer)
            named("map/scene" + std::to_string(kTutorialMap) + "_" + std::to_string(layer) + ".tmx",
                  "the tutorial rides on it");
        for (const CodeFont& cf : kCodeFonts) {
            named(cf.file, "the fight draws numbers with it");
            // Says nothing when the font does not load; the line above reports a missing file, and
            // checkFont a broken one.
            fontHolds(cf.file, cf.file, cf.chars);
        }
        checkTasks();
        checkSounds(root);
    }

    // The tables as the loading scene fills them; then every road map and enemy kind of every task.
    void checkTasks() {
        // The log lines are dropped here, because unreadable settings files were reported by
        // checkSettings and absent ones by checkNamed.
        captured([] {
            resetConfigData();
            ConfigLoader::loadingAll();
        });
        const char* const taskFile = "setting/task.xml";
        // Shared by both loops below, so that a kind is checked once, with the first wave that
        // names it given as the reason.
        std::set<int> reportedKinds;
        for (int i = 0; i < campaignTasks(); ++i) {
            const TaskRecord& t = TaskData[i];
            // Turns the running index into scene and task, both counted from 1. If a scene had 5
            // tasks, index 7 would read "task 2-3".
            const std::string task = "task " + std::to_string(i / kTasksPerScene + 1) + "-" +
                                     std::to_string(i % kTasksPerScene + 1);
            if (t.WAVE <= 0) fail(taskFile, task + " has no wave: its fight could never be won");
            if (t.roadMapCount <= 0) fail(taskFile, task + " names no road map");
            // A task may list the same road map several times; the set checks each number once.
            std::set<int> maps(t.roadMapNumber.begin(), t.roadMapNumber.end());
            for (int m : maps)
                for (int layer = 1; layer <= 4; ++layer)
                    named("map/scene" + std::to_string(m) + "_" + std::to_string(layer) + ".tmx",
                          "the road map of " + task);
            for (size_t w = 0; w < t.waveEnemyType.size(); ++w) {
                for (int kind : t.waveEnemyType[w]) {
                    const std::string where = task + " wave " + std::to_string(w + 1);
                    const EnemyKind* row = enemyKind(kind);
                    // An unknown kind is reported for each place that names it, since every one of
                    // those has to be corrected in the table.
                    if (!row) {
                        fail(taskFile,
                             where + " names enemy kind " + std::to_string(kind) + ", which does not exist");
                        continue;
                    }
                    if (reportedKinds.insert(kind).second) checkKind(*row, "named by " + where);
                }
            }
        }
        // Every kind of the table, also one no task names yet.
        for (const EnemyKind& row : kEnemyKinds)
            if (reportedKinds.insert(row.code).second) checkKind(row, "a kind of the game");
    }

    // The kind's settings entry and its animation.
    void checkKind(const EnemyKind& row, const std::string& why) {
        const std::string kind = std::to_string(row.code);
        // The boss flag selects the table and record the row in it. The name found there is also
        // the one under which the animation is looked up.
        const std::string& name = row.boss ? BossData[row.record].NAME : NpcData[row.record].NAME;
        if (name.empty()) {
            // An empty name means the settings gave this record no entry. It is tested first,
            // because without a name there is no animation to look for.
            fail("setting/enemy.xml", "enemy kind " + kind + " (" + why + ") has no entry ENEMY" + kind);
        } else if (!qv::armature::ArmatureDataManager::getInstance()->getArmatureData(name)) {
            fail("armature/" + name + ".ExportJson",
                 "the animation of enemy kind " + kind + " (" + why + ") is missing or does not load");
        }
    }

    // Goes by the game's sound table and not by the files in the folder, so a sound that the table
    // does not list is never decoded. The files are counted here because collect does not gather
    // them.
    void checkSounds(const std::string& root) {
        SoundDecoder decoder;
        for (int t = 0; t < MUSIC_TYPE_COUNT; ++t) {
            const char* f = MusicPlay::fileOf(static_cast<MusicType>(t));
            // A type without a file has nothing to decode.
            if (!f) continue;
            ++checked_;
            if (!qv::FileUtils::exists(f)) {
                fail(f, "missing; the sound table plays it");
                continue;
            }
            // The decoder opens the path directly instead of through the asset root, so the folder
            // is put in front here.
            const std::string reason = decoder.decode(root + "/" + f);
            if (!reason.empty()) fail(f, reason);
        }
    }

    // Every character `chars` must be in the font, with its pixels inside its page image.
    void fontHolds(const std::string& file, const std::string& fnt, const std::string& chars) {
        std::shared_ptr<const qv::BMFont> font;
        captured([&] { font = qv::BMFont::load(fnt); });
        if (!font) return;  // reported where it is loaded or named
        std::string lacking;
        // Each missing character is listed once: if a font lacks both digits of "1001", the report
        // says "10". Searching the UTF-8 text is exact, because the bytes of one character never
        // occur inside those of another.
        for (uint32_t cp : codePoints(chars))
            if (!font->glyph(cp) && lacking.find(utf8(cp)) == std::string::npos) lacking += utf8(cp);
        if (!lacking.empty())
            fail(file, "the bitmap font \"" + fnt + "\" lacks the characters \"" + lacking + "\"");
    }

    std::ostream& out_;
    const bool named_;  // also what the game names
    std::vector<std::string> plists_, animations_, fonts_, maps_, layouts_, settings_, pictures_;
    std::map<std::string, std::string> images_;  // asset -> "" when it decodes, else the reason
    // Names with at least one failure; run returns 0 only while this is empty.
    std::set<std::string> failed_;
    nlohmann::json englishTexts_;  // of the layout being checked
    int checked_ = 0;
};
}  // namespace

// Layouts that must be present, each given by its path below the asset root. The list is kept by
// hand: a screen that loads a new layout needs an entry here, or its absence goes unnoticed. The
// list is built on the first call and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& namedLayouts() {
    static const std::vector<std::string> layouts = {
        "publish/LoadingScene.json",
        "publish/StartScene.json",
        "publish/MessageboxLayerScene.json",
        "publish/PromptLayerScene.json",
        "publish/HelpScene.json",
        "publish/ZhandoujiemianScene.json",
        "publish/BonusLayerScene.json",
        "publish/FightFailureScene.json",
        "publish/ChangeWeaponLayerScene.json",
        "publish/BaseScene.json",
        "publish/MapScene.json",
        "publish/KapaiScene.json",
        "publish/layer_denglu.json",
        "publish/layer_gonggao.json",
        "publish/HeroLayerScene.json",
        "publish/JiNengLayerScene.json",
        "publish/WuqiScene.json",
        "publish/ChekuScene.json",
        "publish/StoreScene.json",
    };
    return layouts;
}

// Sheets as well as single pictures the code loads by path. Only their presence is tested from
// this list; their contents were already checked by kind when the folder was walked.
const std::vector<std::string>& namedPictures() {
    static const std::vector<std::string> pictures = {
        // Sprite sheets the screens and the fight add to the frame cache themselves.
        "publish/ui/ui_hub.plist",
        "publish/ui/ui_stage.plist",
        "publish/ui/ui_upgrades.plist",
        "publish/ui/ui_panels.plist",
        "publish/ui/ui_guide2.plist",
        "publish/ui/ui_start_title.plist",
        "armature/ui_zhandou_hud.plist",
        // Pictures loaded as files.
        "publish/ui/ui_has_order.png",
        "publish/ui/ui_btn_lingqu.png",
        "publish/ui/ui_voice_on.png",
        "publish/ui/ui_voice_on_select.png",
        "publish/ui/ui_voice_off.png",
        "publish/ui/ui_voice_off_select.png",
        "publish/ui/ui_lang_en.png",
        "publish/ui/ui_lang_en_select.png",
        "publish/ui/ui_lang_zh.png",
        "publish/ui/ui_lang_zh_select.png",
        "publish/ui/ui_start_lang_en.png",
        "publish/ui/ui_start_lang_zh.png",
        "publish/ui/ui_setting_tuijian.png",
        "publish/ui/ui_setting_tuijian_select.png",
    };
    return pictures;
}

// Any scope other than Game checks just the files found in the folder and what they refer to, so a
// partial pack does not fail for lacking the rest.
int checkAllAssets(const std::string& root, std::ostream& out, AssetScope scope) {
    return Checker(out, scope == AssetScope::Game).run(root);
}

int checkAllAssets(const std::string& root) { return checkAllAssets(root, std::cout, AssetScope::Game); }
