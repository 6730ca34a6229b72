/*
 * Turns sprite-sheet property lists into named frames. addSpriteFramesWithFile reads the
 * dictionary, picks the sheet image, parses each entry into a SpriteFrame and stores it in one
 * name map shared by all sheets. It also notes which names came from which file, so a sheet can be
 * removed as a unit, and which files are loaded, so a repeated call does nothing. Lookups search
 * the map and load no sheet.
 */
#include "scene/SpriteFrameCache.h"

#include <cstdlib>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "storage/PlistReader.h"

namespace qv {
namespace {
// Reads a list of numbers separated by commas and braces; returns how many were read.
int readNumbers(const std::string& text, float* out, int maxCount) {
    // For "{{1,2},{30,40}}" and maxCount 4 the separators before each number are skipped and the
    // result is 4. Braces are not matched up, so "1,2" reads like "{1,2}".
    int n = 0;
    const char* p = text.c_str();
    while (*p && n < maxCount) {
        while (*p == ' ' || *p == '{' || *p == '}' || *p == ',' || *p == '\t') ++p;
        if (!*p) break;
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p) return -1;
        out[n++] = v;
        p = end;
    }
    while (*p == ' ' || *p == '}' || *p == '\t') ++p;
    // Text left over is an error: "{1,2,3}" read with maxCount 2 stops at the second comma and
    // gives -1.
    return *p ? -1 : n;
}
}  // namespace

bool parseVec2Text(const std::string& text, Vec2& out) {
    float v[2];
    // out is written only on success, so text that cannot be read leaves the caller's value alone.
    if (readNumbers(text, v, 2) != 2) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool parseRectText(const std::string& text, Rect& out) {
    float v[4];
    // A negative width or height is refused; a negative x or y passes.
    if (readNumbers(text, v, 4) != 4 || v[2] < 0 || v[3] < 0) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* c = new SpriteFrameCache();
    return c;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, "");
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureAsset) {
    // Ignored even when the call names a different image; the sheet has to be removed first to be
    // read again.
    if (loadedFiles_.count(plist)) return;
    ValueMap root = PlistReader::readDictionary(plist);
    const ValueMap& frames = Value(root)["frames"].asValueMap();
    if (frames.empty()) {
        // The reader already logged a missing or malformed file; a readable sheet without frames
        // deserves its own line.
        if (!root.empty()) log("SpriteFrameCache: no frames in \"%s\"", plist.c_str());
        // The file is not marked as loaded, so a later call reads it again.
        return;
    }
    std::string texture = textureAsset;
    if (texture.empty()) {
        std::string named = Value(root)["metadata"]["textureFileName"].asString();
        if (!named.empty()) {
            texture = FileUtils::join(FileUtils::directoryOf(plist), named);
        } else {
            // "ui/hero.plist" becomes "ui/hero.png".
            size_t dot = plist.rfind('.');
            texture = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
        }
    }
    auto& names = framesOfFile_[plist];
    for (const auto& [name, entry] : frames) {
        Rect rect;
        if (!parseRectText(entry["frame"].asString(), rect)) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" has no readable rectangle", name.c_str(),
                plist.c_str());
            continue;
        }
        Vec2 offset;
        if (!entry["offset"].isNull() && !parseVec2Text(entry["offset"].asString(), offset)) offset = Vec2();
        Vec2 source(rect.size.width, rect.size.height);
        if (!entry["sourceSize"].isNull() && !parseVec2Text(entry["sourceSize"].asString(), source))
            source = Vec2(rect.size.width, rect.size.height);
        bool rotated = entry["rotated"].asBool();
        // Only the image name is stored here; the texture loads at the frame's first getTexture. A
        // name already in the map is replaced, so the sheet added last wins.
        frames_[name] = SpriteFrame::create(texture, rect, rotated, offset, Size(source.x, source.y));
        names.insert(name);
    }
    loadedFiles_.insert(plist);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    // The cache keeps its own reference; a caller that needs the frame after its removal must
    // retain it.
    if (it != frames_.end()) return it->second.get();
    if (missingLogged_.insert(name).second) log("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(plist);
    if (it != framesOfFile_.end()) {
        for (const std::string& n : it->second) frames_.erase(n);
        framesOfFile_.erase(it);
    }
    loadedFiles_.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
    loadedFiles_.clear();
    // Names still missing after this are logged once more.
    missingLogged_.clear();
}

}  // namespace qv
