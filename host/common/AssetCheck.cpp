#include "common/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "armature/ArmatureDataManager.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Value.h"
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

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs a load with a log sink installed; returns the lines the loaders logged.
std::vector<std::string> captured(const std::function<void()>& load) {
    std::vector<std::string> lines;
    int id = qv::addLogSink([&](const std::string& l) { lines.push_back(l); });
    load();
    qv::removeLogSink(id);
    return lines;
}

class Checker {
public:
    explicit Checker(std::ostream& out) : out_(out) {}

    int run(const std::string& root) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            out_ << "check-assets: \"" << root << "\" is not a folder\n";
            return 1;
        }
        std::string oldRoot = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(root);
        // Loaders report a file once per process; start afresh so every problem shows.
        qv::ui::SceneReader::clearReported();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::BMFont::purgeCache();
        qv::TMXTiledMap::purgeCache();
        qv::ParticleSystemQuad::purgeCache();
        qv::setLogToStderr(false);

        collect(root);
        // Sheets first (animations and layouts name their frames), then everything else.
        for (const auto& f : plists_) checkPlist(f);
        for (const auto& f : animations_) checkAnimation(f);
        for (const auto& f : fonts_) checkFont(f);
        for (const auto& f : maps_) checkMap(f);
        for (const auto& f : layouts_) checkLayout(f);
        for (const auto& f : settings_) checkSettings(f);

        qv::setLogToStderr(true);
        qv::FileUtils::setAssetRoot(oldRoot);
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
            std::string rel = fs::relative(it->path(), root).generic_string();
            if (rel.rfind("art/", 0) == 0 || rel[0] == '.') continue;  // generator manifests and records
            all.push_back(rel);
        }
        std::sort(all.begin(), all.end());
        for (const auto& f : all) {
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
        }
    }

    void fail(const std::string& file, const std::string& reason) {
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
        if (asset.empty()) return;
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
        lines = captured([&] { f = qv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name); });
        if (!f)
            fail(file, std::string(what) + " names the sprite frame \"" + name + "\", which no sheet holds");
    }

    void checkPlist(const std::string& f) {
        ++checked_;
        qv::ValueMap root;
        if (logged(f, captured([&] { root = qv::PlistReader::readDictionary(f); }))) return;
        qv::Value v(root);
        bool isSheet = !v["frames"].isNull();
        bool isEmitter = !v["maxParticles"].isNull() || !v["emitterType"].isNull();
        if (isSheet) {
            if (logged(f, captured([&] { qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(f); })))
                return;
            std::string tex = v["metadata"]["textureFileName"].asString();
            tex = tex.empty() ? f.substr(0, f.size() - 6) + ".png"
                              : qv::FileUtils::join(qv::FileUtils::directoryOf(f), tex);
            image(f, tex, "sheet image");
            checkFrameBounds(f, v["frames"].asValueMap(), tex);
        }
        if (isEmitter) {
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
        qv::Image img;
        if (!img.loadAsset(tex)) return;  // already reported
        for (const auto& [name, entry] : frames) {
            qv::Rect r;
            if (!qv::parseRectText(entry["frame"].asString(), r)) continue;
            bool rotated = entry["rotated"].asBool();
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
    }

    void checkMap(const std::string& f) {
        ++checked_;
        bool loaded = false;
        std::vector<std::string> lines = captured([&] { loaded = qv::TMXTiledMap::create(f)->isLoaded(); });
        if (logged(f, lines)) return;
        if (!loaded) return fail(f, "not usable as a tiled map");
        auto text = qv::FileUtils::readAsset(f);
        qv::TMXMapInfo info;
        std::string error;
        if (text && qv::TMXMapInfo::parse(*text, f, info, error))
            for (const auto& ts : info.tilesets) image(f, ts.image, "tileset image");
    }

    void checkLayout(const std::string& f) {
        ++checked_;
        if (logged(f, captured([&] { qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(f); })))
            return;
        auto text = qv::FileUtils::readAsset(f);
        if (!text) return;
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_discarded()) layoutRefs(f, j, 0);
    }

    // Images, sprite frames and bitmap fonts the widgets name.
    void layoutRefs(const std::string& f, const nlohmann::json& j, int depth) {
        if (depth > 128) return;
        if (j.is_array()) {
            for (const auto& e : j) layoutRefs(f, e, depth + 1);
            return;
        }
        if (!j.is_object()) return;
        auto str = [&](const char* k) {
            auto it = j.find(k);
            return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        std::string widget = str("name").empty() ? "a widget" : "widget \"" + str("name") + "\"";
        bool plist = str("res") == "plist";
        for (const char* key : {"image", "normal", "pressed", "disabled", "backgroundImage"}) {
            std::string ref = str(key);
            if (ref.empty()) continue;
            if (plist)
                frame(f, ref, widget.c_str());
            else
                image(f, ref, (widget + " image").c_str());
        }
        if (str("type") == "TextBMFont" && !str("font").empty()) {
            std::string fnt = str("font");
            std::shared_ptr<const qv::BMFont> font;
            captured([&] { font = qv::BMFont::load(fnt); });
            if (!font) fail(f, widget + " names the bitmap font \"" + fnt + "\", which does not load");
        }
        for (const auto& [k, v] : j.items())
            if (v.is_object() || v.is_array()) layoutRefs(f, v, depth + 1);
    }

    void checkSettings(const std::string& f) {
        ++checked_;
        logged(f, captured([&] { qv::PlistReader::readDictionary(f); }));
    }

    std::ostream& out_;
    std::vector<std::string> plists_, animations_, fonts_, maps_, layouts_, settings_;
    std::map<std::string, std::string> images_;  // asset -> "" when it decodes, else the reason
    std::set<std::string> failed_;
    int checked_ = 0;
};
}  // namespace

int checkAllAssets(const std::string& root, std::ostream& out) { return Checker(out).run(root); }

int checkAllAssets(const std::string& root) { return checkAllAssets(root, std::cout); }
