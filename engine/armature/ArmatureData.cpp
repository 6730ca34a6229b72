/*
 * Turns JSON text into ArmatureData, and maps tween kinds to easing curves for playback. Only text
 * that is not JSON, or whose top level is not an object, fails; below that, fields that are
 * missing or of the wrong type fall back to defaults and unusable entries are skipped. Bones are
 * read before movements, since key frames are matched to bones by name and take their defaults
 * from the bone's pose. Playback relies on what is set up here: sorted key frames and events, no
 * empty timelines, and durations of at least one frame.
 */
#include "armature/ArmatureData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "action/Tween.h"
#include "base/FileUtils.h"

namespace qv::armature {
namespace {
using json = nlohmann::json;

// Longest movement we accept: an hour of frames keeps every frame counter far from overflow.
constexpr int kMaxFrames = 60 * 60 * 60;

// Gives def for a missing key, a value that is not a number or one that is not finite, so callers
// never get NaN from the file itself.
float num(const json& o, const char* key, float def) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return def;
    double v = it->get<double>();
    if (!std::isfinite(v)) return def;
    return (float)v;
}

// Clamps while still a double, so a huge value such as 1e12 becomes hi before the cast to int.
// Fractions are cut off: 2.9 gives 2. def is returned as it is, without clamping.
int integer(const json& o, const char* key, int def, int lo, int hi) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return def;
    double v = it->get<double>();
    if (!std::isfinite(v)) return def;
    return (int)std::clamp(v, (double)lo, (double)hi);
}

// Numbers count too: 0 is false, anything else true.
bool boolean(const json& o, const char* key, bool def) {
    auto it = o.find(key);
    if (it == o.end()) return def;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return def;
}

std::string text(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The pointer refers into o, so it is valid only while that JSON value lives unchanged.
const json* array(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_array() ? &*it : nullptr;
}

// [a, b] or {"width": a, "height": b} / {"x": a, "y": b}.
bool pair(const json& o, const char* key, const char* k1, const char* k2, float& a, float& b) {
    // a and b come in holding the defaults. They stay untouched when false is returned, and an
    // object that names only one key changes only that one, so callers may ignore the result.
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        a = (*it)[0].get<float>();
        b = (*it)[1].get<float>();
    } else if (it->is_object()) {
        a = num(*it, k1, a);
        b = num(*it, k2, b);
    } else {
        return false;
    }
    // A number too large for float can turn infinite when read from the array form; it becomes 0
    // here.
    if (!std::isfinite(a)) a = 0;
    if (!std::isfinite(b)) b = 0;
    return true;
}

BonePose readPose(const json& o, const BonePose& def) {
    BonePose p;
    p.x = num(o, "x", def.x);
    p.y = num(o, "y", def.y);
    p.rotation = num(o, "rotation", def.rotation);
    // NAN marks "scale" as absent, which works because num() never passes on a NaN from the file.
    // The single-axis keys win over it: scale 2 with scaleX 3 gives 3 across and 2 up.
    float s = num(o, "scale", NAN);
    p.scaleX = num(o, "scaleX", std::isnan(s) ? def.scaleX : s);
    p.scaleY = num(o, "scaleY", std::isnan(s) ? def.scaleY : s);
    p.opacity = std::clamp(num(o, "opacity", def.opacity), 0.0f, 255.0f);
    return p;
}

TweenKind tweenOf(const std::string& name) {
    static const std::pair<const char*, TweenKind> names[] = {
        {"linear", TweenKind::Linear},   {"none", TweenKind::None},           {"sineIn", TweenKind::SineIn},
        {"sineOut", TweenKind::SineOut}, {"sineInOut", TweenKind::SineInOut}, {"quadIn", TweenKind::QuadIn},
        {"quadOut", TweenKind::QuadOut}, {"quadInOut", TweenKind::QuadInOut}, {"backIn", TweenKind::BackIn},
        {"backOut", TweenKind::BackOut}, {"backInOut", TweenKind::BackInOut},
    };
    for (auto& n : names)
        if (name == n.first) return n.second;
    // A missing or unknown name eases linearly.
    return TweenKind::Linear;
}

void readBone(const json& b, BoneData& bone) {
    bone.name = text(b, "name");
    bone.parent = text(b, "parent");
    bone.pose = readPose(b, BonePose());
    bone.z = integer(b, "z", 0, -100000, 100000);
    if (const json* ds = array(b, "displays")) {
        for (const json& d : *ds) {
            DisplayData dd;
            if (d.is_string()) {
                dd.frame = d.get<std::string>();
            } else if (d.is_object()) {
                dd.frame = text(d, "frame");
                dd.offset = readPose(d, BonePose());
            }
            // Entries that are neither string nor object are added as blank displays, so later
            // ones keep their index.
            bone.displays.push_back(dd);
        }
    }
    // The upper limit is the last display, so 5 with two displays gives 1. Without displays both
    // limits are -1.
    bone.display = integer(b, "display", bone.displays.empty() ? -1 : 0, -1, (int)bone.displays.size() - 1);
}

// arm must already hold its bones. The caller checks the movement's name only after this returns.
void readMovement(const json& m, const ArmatureData& arm, MovementData& mv) {
    mv.name = text(m, "name");
    mv.loop = boolean(m, "loop", false);
    mv.blend = integer(m, "blend", 0, 0, kMaxFrames);
    mv.speed = num(m, "speed", 1);
    if (mv.speed < 0) mv.speed = 0;
    int lastFrame = 0;
    auto fr = m.find("frames");
    if (fr != m.end() && fr->is_object()) {
        for (auto it = fr->begin(); it != fr->end(); ++it) {
            if (!it->is_array()) continue;
            int bi = arm.boneIndex(it.key());
            if (bi < 0) continue;  // key frames of an unknown bone have nothing to move
            const BoneData& bone = arm.bones[(size_t)bi];
            std::vector<KeyFrame>& line = mv.timelines[it.key()];
            for (const json& k : *it) {
                if (!k.is_object()) continue;
                KeyFrame kf;
                kf.frame = integer(k, "frame", 0, 0, kMaxFrames);
                // Fields a key frame omits come from the bone's setup pose, not from the key frame
                // before it.
                kf.pose = readPose(k, bone.pose);
                kf.tween = tweenOf(text(k, "tween"));
                auto d = k.find("display");
                if (d != k.end() && d->is_number()) {
                    // The flag is needed because -1 is itself a value a key frame may set; hasZ
                    // does the same for a z of 0.
                    kf.hasDisplay = true;
                    kf.display = integer(k, "display", -1, -1, 100000);
                }
                auto z = k.find("z");
                if (z != k.end() && z->is_number()) {
                    kf.hasZ = true;
                    kf.z = integer(k, "z", 0, -100000, 100000);
                }
                lastFrame = std::max(lastFrame, kf.frame);
                line.push_back(kf);
            }
            // Playback searches forward and stops at the first later frame, so the order matters.
            // Being stable, the sort leaves key frames of equal frame in file order, and the
            // search then settles on the last of them.
            std::stable_sort(line.begin(), line.end(),
                             [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
            // Sampling takes the front of a timeline without checking for emptiness, so one
            // without key frames must not stay in the map.
            if (line.empty()) mv.timelines.erase(it.key());
        }
    }
    if (const json* evs = array(m, "events")) {
        for (const json& e : *evs) {
            if (!e.is_object()) continue;
            FrameEventData fe;
            fe.frame = integer(e, "frame", 0, 0, kMaxFrames);
            fe.name = text(e, "name");
            fe.bone = text(e, "bone");
            lastFrame = std::max(lastFrame, fe.frame);
            mv.events.push_back(fe);
        }
        // Event delivery stops at the first event beyond the frame reached, so an unsorted list
        // would lose events. Events on the same frame keep file order.
        std::stable_sort(mv.events.begin(), mv.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    mv.duration = integer(m, "duration", 0, 0, kMaxFrames);
    // Frames count from 0, so a last key frame or event at 30 gives 31 frames. The result is at
    // least 1, which looping needs: each wrap subtracts the duration and would never end with 0. A
    // positive duration from the file is kept even if key frames lie beyond it.
    if (mv.duration < 1) mv.duration = lastFrame + 1;
}
}  // namespace

// A linear search returning the first match, or -1. The parser admits each bone name once, so the
// match is unique in parsed data.
int ArmatureData::boneIndex(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return (int)i;
    return -1;
}

int ArmatureData::movementIndex(const std::string& n) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == n) return (int)i;
    return -1;
}

bool parseArmatureData(const std::string& src, const std::string& defaultName, const std::string& folder,
                       ArmatureData& out, std::string& error) {
    // Clearing first means a failed parse leaves nothing but the default name in out. error is
    // written only on failure.
    out = ArmatureData();
    out.name = defaultName;
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // next.
    json doc = json::parse(src, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "the top level is not a JSON object";
        return false;
    }
    std::string name = text(doc, "name");
    if (!name.empty()) out.name = name;
    float w = 0, h = 0;
    pair(doc, "contentSize", "width", "height", w, h);
    out.contentSize = Size(std::max(w, 0.0f), std::max(h, 0.0f));
    // Without an anchor in the file, the skeleton stands at the middle of the bottom edge.
    float ax = 0.5f, ay = 0;
    pair(doc, "anchor", "x", "y", ax, ay);
    out.anchor = Vec2(ax, ay);
    if (const json* ts = array(doc, "textures")) {
        for (const json& t : *ts) {
            SheetRef s;
            if (t.is_string()) {
                s.plist = t.get<std::string>();
            } else if (t.is_object()) {
                s.plist = text(t, "plist");
                s.image = text(t, "image");
            }
            // A sheet needs its plist; the image is optional and stays empty if not given. Sheets
            // are only listed here, not loaded.
            if (s.plist.empty()) continue;
            s.plist = FileUtils::join(folder, s.plist);
            if (!s.image.empty()) s.image = FileUtils::join(folder, s.image);
            out.sheets.push_back(s);
        }
    }
    if (const json* bs = array(doc, "bones")) {
        for (const json& b : *bs) {
            if (!b.is_object()) continue;
            BoneData bone;
            readBone(b, bone);
            if (bone.name.empty() || out.boneIndex(bone.name) >= 0) continue;  // bones are found by name
            out.bones.push_back(std::move(bone));
        }
    }
    if (const json* ms = array(doc, "movements")) {
        for (const json& m : *ms) {
            if (!m.is_object()) continue;
            MovementData mv;
            readMovement(m, out, mv);
            // Movements are looked up by name as well, so the first of two with the same name is
            // kept. Skipped ones take no index, which shifts the positions playWithIndex uses.
            if (mv.name.empty() || out.movementIndex(mv.name) >= 0) continue;
            out.movements.push_back(std::move(mv));
        }
    }
    return true;
}

float applyTween(TweenKind kind, float t) {
    // Keeps rounding at either end of a segment from reaching the curves, which assume t in [0,
    // 1]. The result may still leave that range for the back kinds.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case TweenKind::Linear:
            return t;
        case TweenKind::None:
            // Zero progress holds the earlier key frame's pose until the next one is reached,
            // giving a step instead of a glide.
            return 0;
        case TweenKind::SineIn:
            return tween::sineIn(t);
        case TweenKind::SineOut:
            return tween::sineOut(t);
        case TweenKind::SineInOut:
            return tween::sineInOut(t);
        case TweenKind::QuadIn:
            return tween::easeIn(t, 2);
        case TweenKind::QuadOut:
            // A rate of 2 makes this the square root of t, so 0.25 gives 0.5; QuadIn squares it,
            // so 0.5 gives 0.25.
            return tween::easeOut(t, 2);
        case TweenKind::QuadInOut:
            return tween::easeInOut(t, 2);
        case TweenKind::BackIn:
            return tween::backIn(t);
        case TweenKind::BackOut:
            return tween::backOut(t);
        case TweenKind::BackInOut:
            return tween::backInOut(t);
    }
    // Reached only by a value outside the cases above, which is treated as linear.
    return t;
}

}  // namespace qv::armature
