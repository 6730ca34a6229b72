// The three blades keep one name each wherever a player reads it: the settings texts, the
// layouts' texts, the texts the code shows and the labels of the pictures; every picture of a
// blade carries its own blade's name, the tutorial's fire blade is the fire one, and each blade's
// icons and titles are drawn in the colour its name says (steel grey, ice blue, fire orange).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "artgen/ArtManifest.h"
#include "base/FileUtils.h"
#include "render/Image.h"
#include "scene/SpriteFrameCache.h"
#include "storage/PlistReader.h"

namespace {

namespace fs = std::filesystem;

// Weapon n + 1 (WeaponType n); the order of "setting/weapon.xml".
const char* const kBlades[3] = {"精钢战刀", "寒冰战刀", "烈焰战刀"};
enum class Hue { Grey, Blue, Orange };
const Hue kBladeHue[3] = {Hue::Grey, Hue::Blue, Hue::Orange};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const fs::path kSource = QUORVEX_SOURCE_DIR;

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

// The places in one text where a blade is named otherwise than by one of the three names: a
// "战刀" or "战刃" not preceded by the two characters of a name ("光之战刃", "战刀礼包"), any
// "刃" ("火刃", "钢刃"), and a blade called by its metal or element alone ("火刀", "冰刀").
std::vector<std::string> strayNames(const std::string& text) {
    static std::vector<std::u32string> names;
    if (names.empty())
        for (const char* b : kBlades) names.push_back(decode(b));
    const std::u32string t = decode(text), element = U"火焰冰寒钢光雷金";
    std::vector<std::string> out;
    auto excerpt = [&](size_t at) {
        size_t from = at >= 4 ? at - 4 : 0;
        std::u32string part = t.substr(from, 8);
        std::string s;
        for (char32_t c : part) {  // back to UTF-8 for the message
            if (c < 0x80) {
                s += char(c);
            } else if (c < 0x800) {
                s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
            } else {
                s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)),
                    s += char(0x80 | (c & 0x3F));
            }
        }
        return "\"…" + s + "…\"";
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == U'刃') {
            out.push_back(excerpt(i));
        } else if (t[i] == U'战' && i + 1 < t.size() && t[i + 1] == U'刀') {
            bool named = i >= 2 && std::any_of(names.begin(), names.end(), [&](const std::u32string& n) {
                             return t.substr(i - 2, 4) == n;
                         });
            if (!named) out.push_back(excerpt(i));
        } else if (t[i] == U'刀' && i > 0 && element.find(t[i - 1]) != std::u32string::npos) {
            out.push_back(excerpt(i));
        }
    }
    return out;
}

// Every text value of a property list (the settings files).
void plistTexts(const qv::Value& v, std::vector<std::string>& out) {
    if (v.getType() == qv::Value::Type::String) out.push_back(v.asString());
    if (v.getType() == qv::Value::Type::Map)
        for (const auto& [k, e] : v.asValueMap()) plistTexts(e, out);
    if (v.getType() == qv::Value::Type::Vector)
        for (const auto& e : v.asValueVector()) plistTexts(e, out);
}

// Every "text" of a layout's widgets.
void layoutTexts(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (j.contains("text") && j["text"].is_string()) out.push_back(j["text"]);
        for (const auto& [k, v] : j.items()) layoutTexts(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) layoutTexts(v, out);
    }
}

// The string literals of a C++ source (comments left out).
std::vector<std::string> literals(const std::string& src) {
    std::vector<std::string> out;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (src[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1])))) {
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
        } else if (src[i] == '"') {
            std::string lit;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\') lit += src[i++];
                lit += src[i];
            }
            out.push_back(lit);
        }
    }
    return out;
}

const artgen::ImageSpec* findFrame(const artgen::Manifest& m, const std::string& name) {
    for (const auto& s : m.images)
        if (s.path == name) return &s;
    for (const auto& sh : m.sheets)
        for (const auto& f : sh.frames)
            if (f.path == name) return &f;
    return nullptr;
}

bool hasHue(int r, int g, int b, Hue h) {
    switch (h) {
        case Hue::Grey:
            return std::max({r, g, b}) - std::min({r, g, b}) < 60 && b >= r;  // steel: cool grey
        case Hue::Blue:
            return b > r + 60 && b >= g;
        case Hue::Orange:
            return r > b + 80 && r > g;
    }
    return false;
}

TEST(BladeNamesTest, EveryTextAndPictureLabelNamesABladeByItsOneName) {
    struct Source {
        std::string where, text;
    };
    std::vector<Source> texts;
    for (const auto& e : fs::directory_iterator(kSource / "assets/setting")) {
        if (e.path().extension() != ".xml") continue;
        std::vector<std::string> out;
        plistTexts(qv::PlistReader::parse(readFile(e.path()), e.path().string()), out);
        for (auto& t : out) texts.push_back({e.path().filename().string(), t});
    }
    for (const auto& e : fs::directory_iterator(kSource / "assets/publish")) {
        if (e.path().extension() != ".json") continue;
        std::vector<std::string> out;
        layoutTexts(nlohmann::json::parse(readFile(e.path()), nullptr, false), out);
        for (auto& t : out) texts.push_back({"publish/" + e.path().filename().string(), t});
    }
    for (const auto& e : fs::recursive_directory_iterator(kSource / "game")) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        for (auto& t : literals(readFile(e.path())))
            texts.push_back({fs::relative(e.path(), kSource).string(), t});
    }
    artgen::Manifest m = artgen::loadManifests((kSource / "assets/art").string());
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    for (const auto& s : m.images) texts.push_back({"art: " + s.path, s.label});
    for (const auto& sh : m.sheets)
        for (const auto& f : sh.frames) texts.push_back({"art: " + sh.plist + ": " + f.path, f.label});

    int named = 0;
    for (const auto& s : texts) {
        for (const auto& stray : strayNames(s.text))
            ADD_FAILURE() << s.where << ": " << stray << " names a blade otherwise than "
                          << "精钢战刀, 寒冰战刀 or 烈焰战刀 (in \"" << s.text << "\")";
        for (const char* b : kBlades)
            if (s.text.find(b) != std::string::npos) ++named;
    }
    // the check ran over the texts that do name the blades, not over an empty list
    EXPECT_GE(named, 12);
}

TEST(BladeNamesTest, EachBladesOwnTextsAndPicturesCarryItsName) {
    qv::ValueMap weapons =
        qv::PlistReader::parseDictionary(readFile(kSource / "assets/setting/weapon.xml"), "weapon.xml");
    artgen::Manifest m = artgen::loadManifests((kSource / "assets/art").string());
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    // The pictures of weapon n: its pause-panel and HUD button, its title on the weapon screen.
    const char* const titles[3] = {"ui_zhucaidan_wuqi_huozhiwushi.png", "ui_zhucaidan_wuqi_bazhenuzhan.png",
                                   "ui_zhucaidan_wuqi_guangzhiwushi.png"};
    for (int n = 0; n < 3; ++n) {
        const std::string key = "WEAPON" + std::to_string(n + 1);
        EXPECT_EQ(weapons[key].asValueMap()["NAME"].asString(), kBlades[n]) << "setting/weapon.xml " << key;
        for (const std::string& pic :
             {"ui_zhandou_dao" + std::to_string(n + 1) + ".png", std::string(titles[n])}) {
            const artgen::ImageSpec* f = findFrame(m, pic);
            ASSERT_NE(f, nullptr) << pic;
            EXPECT_EQ(f->label, kBlades[n]) << pic << " is a picture of weapon " << n + 1;
            ASSERT_TRUE(f->color.has_value()) << pic;
            EXPECT_TRUE(
                hasHue(int(f->color->r * 255), int(f->color->g * 255), int(f->color->b * 255), kBladeHue[n]))
                << pic << " is not drawn in the colour of " << kBlades[n];
        }
    }
    // The tutorial's weapon stages point at the third blade, the one they equip (changeWeapon(2)),
    // and so do the talk that asks for it and the store's texts for the two it activates.
    for (const char* hint : {"ui_guide_zuoyouqiehuan.png", "ui_guide_zuoyouqiehuan_touch.png",
                             "ui_guide_qiehuan.png", "ui_guide_qiehuan_touch.png"}) {
        const artgen::ImageSpec* f = findFrame(m, hint);
        ASSERT_NE(f, nullptr) << hint;
        EXPECT_NE(f->label.find(kBlades[2]), std::string::npos) << hint << ": \"" << f->label << "\"";
    }
    qv::ValueMap guide =
        qv::PlistReader::parseDictionary(readFile(kSource / "assets/setting/guide.xml"), "guide.xml");
    EXPECT_NE(guide["TALK02"].asValueMap()["TEXT1"].asString().find(kBlades[2]), std::string::npos);
    qv::ValueMap misc =
        qv::PlistReader::parseDictionary(readFile(kSource / "assets/setting/misc.xml"), "misc.xml");
    for (const char* goods : {"GOODS6", "GOODS6_1"}) {
        const std::string t = misc["STRING"].asValueMap()[goods].asString();
        EXPECT_NE(t.find(kBlades[1]), std::string::npos) << goods << ": " << t;
        EXPECT_NE(t.find(kBlades[2]), std::string::npos) << goods << ": " << t;
    }
}

// Mean colour of the clearly visible pixels of a sheet frame, without the near-white and
// dark ones (highlights, outlines and rims).
bool meanColour(const std::string& sheet, const std::string& frame, int& r, int& g, int& b) {
    auto* cache = qv::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    cache->addSpriteFramesWithFile(sheet + ".plist");
    qv::SpriteFrame* f = cache->getSpriteFrameByName(frame);
    qv::Image img;
    if (!f || !img.loadAsset(sheet + ".png")) return false;
    const qv::Rect& rc = f->getRect();
    long sum[3] = {0, 0, 0}, count = 0;
    for (int y = int(rc.getMinY()); y < int(rc.getMaxY()); ++y)
        for (int x = int(rc.getMinX()); x < int(rc.getMaxX()); ++x) {
            const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 4];
            int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            if (p[3] < 200 || hi < 90 || lo > 225) continue;
            for (int k = 0; k < 3; ++k) sum[k] += p[k];
            ++count;
        }
    cache->removeSpriteFrames();
    if (count == 0) return false;
    r = int(sum[0] / count), g = int(sum[1] / count), b = int(sum[2] / count);
    return true;
}

TEST(BladeNamesTest, BuiltIconsAndTitlesShowEachBladeInItsNamesColour) {
    qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
    if (!qv::FileUtils::exists("armature/ui_zhandou_hud.png")) {
        qv::FileUtils::setAssetRoot("");
        GTEST_SKIP() << "the pack has no generated art";
    }
    const char* const titles[3] = {"ui_zhucaidan_wuqi_huozhiwushi.png", "ui_zhucaidan_wuqi_bazhenuzhan.png",
                                   "ui_zhucaidan_wuqi_guangzhiwushi.png"};
    for (int n = 0; n < 3; ++n) {
        const struct {
            std::string sheet, frame;
        } pictures[] = {{"armature/ui_zhandou_hud", "ui_zhandou_dao" + std::to_string(n + 1) + ".png"},
                        {"publish/ui/ui_upgrades", titles[n]}};
        for (const auto& p : pictures) {
            int r = 0, g = 0, b = 0;
            ASSERT_TRUE(meanColour(p.sheet, p.frame, r, g, b)) << p.sheet << ": " << p.frame;
            EXPECT_TRUE(hasHue(r, g, b, kBladeHue[n])) << p.frame << " (mean " << r << ", " << g << ", " << b
                                                       << ") does not look like " << kBlades[n];
        }
    }
    qv::FileUtils::setAssetRoot("");
}

// The rule itself, on texts of the kinds that were once wrong.
TEST(BladeNamesTest, StrayNamesAreFound) {
    const struct {
        const char* text;
        size_t stray;
    } cases[] = {
        {"按确定键换上烈焰战刀", 0},
        {"立即激活寒冰战刀和烈焰战刀，攻击力远超精钢战刀。", 0},
        {"飞车刀手：出刀又快又狠", 0},
        {"按确定键换上火刃", 1},
        {"光之战刃", 1},
        {"战刀礼包已激活：战斗中暂停即可切换战刀。", 2},
        {"燃着烈焰的金色战刀", 1},
        {"换上火刀", 1},
        {"钢刃", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(strayNames(c.text).size(), c.stray) << c.text;
}

}  // namespace
