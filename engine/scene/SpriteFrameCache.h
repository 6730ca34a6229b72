// SpriteFrameCache: sprite frames by name, filled from sprite-sheet property lists.
//
// Sheet format (XML property list, root dictionary):
//   frames    dictionary: frame name ("hero_run_01.png") -> dictionary with
//     frame       string "{{x,y},{w,h}}"  trimmed image in the sheet, pixels, origin top-left;
//                 w and h are the unrotated size
//     offset      string "{x,y}"          centre of the trimmed image minus centre of the
//                 untrimmed one, pixels, y up (default {0,0})
//     rotated     bool                    true: stored turned 90 degrees clockwise, taking
//                 h x w pixels of the sheet (default false)
//     sourceSize  string "{w,h}"          untrimmed size (default: the frame's w, h)
//   metadata  dictionary with
//     textureFileName  string  sheet image, relative to the property list's folder
//                              (default: the property list's name with ".png")
// Frames whose rectangle cannot be read are skipped with a log line; a missing or malformed
// file is logged once and adds nothing.
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/Ref.h"
#include "scene/SpriteFrame.h"

namespace qv {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds the frames of a sheet (asset-relative property list); a sheet already loaded is kept.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the sheet image given explicitly (asset-relative).
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureAsset);
    bool isFrameLoaded(const std::string& plist) const { return loadedFiles_.count(plist) != 0; }
    // Reads the sheet unless it is already loaded (screens that need a sheet call this on entry).
    void ensureSpriteFrames(const std::string& plist) {
        if (!isFrameLoaded(plist)) addSpriteFramesWithFile(plist);
    }
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no such frame (logged once per name).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Removes every frame.
    void removeSpriteFrames();

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::unordered_set<std::string>> framesOfFile_;
    std::unordered_set<std::string> loadedFiles_;
    std::unordered_set<std::string> missingLogged_;
};

// Parses "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; false when the text is not of that shape.
bool parseVec2Text(const std::string& text, Vec2& out);
bool parseRectText(const std::string& text, Rect& out);

}  // namespace qv
