// ArmatureData: the parsed content of one skeletal-animation file ("armature/*.ExportJson"),
// plain data shared by every armature built from it. The format is described in
// docs/content.md ("Skeletal animations"); parseArmatureData never throws and reads every
// field with a default, so bad content gives an empty or partial armature, never a crash.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/Types.h"

namespace qv::armature {

// Easing of the tween from a key frame to the next one.
enum class TweenKind {
    Linear,
    None,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    BackIn,
    BackOut,
    BackInOut
};

// A bone's local transform relative to its parent bone (rotation in degrees, clockwise).
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float opacity = 255;  // 0..255
};

// One image a bone can show: a sprite frame placed relative to the bone.
struct DisplayData {
    std::string frame;  // sprite-frame name ("" = an empty slot)
    BonePose offset;    // placement of the image in bone space (opacity unused)
};

struct BoneData {
    std::string name;
    std::string parent;  // "" = child of the armature
    BonePose pose;       // setup pose
    int z = 0;           // draw order among bones (ties: file order)
    int display = 0;     // display index shown at set-up (-1 hidden)
    std::vector<DisplayData> displays;
};

struct KeyFrame {
    int frame = 0;
    BonePose pose;
    TweenKind tween = TweenKind::Linear;
    bool hasDisplay = false;  // the key frame switches the display when reached
    int display = 0;
    bool hasZ = false;
    int z = 0;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    std::string bone;  // "" = the first bone
};

struct MovementData {
    std::string name;
    int duration = 1;  // length in frames (frames 0 .. duration - 1)
    bool loop = false;
    int blend = 0;    // frames of blending from the previous pose into frame 0
    float speed = 1;  // the movement's own speed factor
    std::map<std::string, std::vector<KeyFrame>> timelines;  // bone name -> key frames by frame
    std::vector<FrameEventData> events;                      // sorted by frame, then file order
};

struct SheetRef {
    std::string plist;  // asset-relative
    std::string image;  // asset-relative, "" = named by the sheet
};

struct ArmatureData {
    std::string name;
    Size contentSize;
    Vec2 anchor{0.5f, 0.0f};  // where the bones' origin sits in the content box (fractions)
    std::vector<SheetRef> sheets;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    int boneIndex(const std::string& name) const;
    int movementIndex(const std::string& name) const;
};

// Parses `text`. Names default to `defaultName`; sheet paths are resolved against `folder`
// (asset-relative). False with `error` set when the text is not a usable JSON object; fields
// that cannot be read take their defaults.
bool parseArmatureData(const std::string& text, const std::string& defaultName, const std::string& folder,
                       ArmatureData& out, std::string& error);

// Eased progress for a tween kind (t in [0, 1]).
float applyTween(TweenKind kind, float t);

}  // namespace qv::armature
