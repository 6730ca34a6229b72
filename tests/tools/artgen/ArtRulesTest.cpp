// The rules the art tool draws each picture of the real manifests by: a picture of the menus or
// the head-up display is drawn by its kind (or as the portrait or the joystick), never by a rule
// for the animations' parts that happens to match its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artgen/ArtManifest.h"
#include "artgen/ArtTemplates.h"

namespace {

using artgen::DrawRule;

const char* ruleName(DrawRule r) {
    switch (r) {
        case DrawRule::Kind:
            return "its kind";
        case DrawRule::Portrait:
            return "the portrait";
        case DrawRule::Joystick:
            return "the joystick";
        case DrawRule::RiderPart:
            return "the rider's parts";
        case DrawRule::EnemyWeapon:
            return "the enemies' weapons";
    }
    return "?";
}

bool isUiRule(DrawRule r) {
    return r == DrawRule::Kind || r == DrawRule::Portrait || r == DrawRule::Joystick;
}

std::string baseName(const std::string& p) {
    return p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
}

// A picture of the menus or the head-up display: a file or a sheet under publish/, the HUD's
// sheet, or a name of the UI family.
bool isUiEntry(const std::string& path, const std::string& sheet) {
    return path.rfind("publish/", 0) == 0 || sheet.rfind("publish/", 0) == 0 ||
           sheet == "armature/ui_zhandou_hud.plist" || baseName(path).rfind("ui_", 0) == 0;
}

artgen::ImageSpec spec(const std::string& path, const std::string& kind) {
    artgen::ImageSpec s;
    s.path = path;
    s.kind = kind;
    return s;
}

TEST(ArtRulesTest, EveryUiPictureOfTheManifestsIsDrawnByTheUiRules) {
    artgen::Manifest m = artgen::loadManifests(std::string(QUORVEX_SOURCE_DIR) + "/assets/art");
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    int ui = 0;
    auto check = [&](const artgen::ImageSpec& s, const std::string& sheet) {
        if (!isUiEntry(s.path, sheet)) return;
        ++ui;
        DrawRule r = artgen::drawRuleOf(s);
        EXPECT_TRUE(isUiRule(r)) << (sheet.empty() ? "" : sheet + ": ") << s.path << " (kind " << s.kind
                                 << ") is drawn by the rule for " << ruleName(r);
    };
    for (const auto& s : m.images) check(s, "");
    for (const auto& sh : m.sheets)
        for (const auto& f : sh.frames) check(f, sh.plist);
    EXPECT_GT(ui, 100);  // the check ran over the menus' pictures, not over an empty list
}

TEST(ArtRulesTest, NameRulesTakeOnlyTheAnimationsParts) {
    struct Case {
        const char* path;
        const char* kind;
        DrawRule rule;
    } cases[] = {
        {"publish/ui/ui_focus_weapon.png", "frame", DrawRule::Kind},
        {"ui_zhandou_weapon.png", "icon", DrawRule::Kind},
        {"ui_moto_weapon.png", "button", DrawRule::Kind},
        {"vantor_moto_frame_weapon.png", "frame", DrawRule::Kind},
        {"xiaoguai1_weapon.png", "icon", DrawRule::EnemyWeapon},
        {"two_face_weapon.png", "icon", DrawRule::EnemyWeapon},
        {"vantor_moto_3r.png", "rider", DrawRule::RiderPart},
        {"vantor_moto_20y.png", "icon", DrawRule::RiderPart},
        {"ui_zhandou_touxiang.png", "rider", DrawRule::Portrait},
        {"ui_zhandou_yaogan1.png", "icon", DrawRule::Joystick},
        {"ui_zhucaidan_che1.png", "rider", DrawRule::Kind},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(artgen::drawRuleOf(spec(c.path, c.kind))), int(c.rule))
            << c.path << " (kind " << c.kind << ") should be drawn by the rule for " << ruleName(c.rule);
}

}  // namespace
