// Pictures of the built pack that must read cleanly: every dialog and pop-up panel is opaque, so
// nothing behind it (the title logo, the sprites of the fight) shows through; the decorations on
// buttons, titles, gold icons and the upgrade screens' stats are light that fades out at its
// edges (a sweep, a glint), never an outline that looks like a focus mark nor a solid capsule.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "base/FileUtils.h"
#include "render/Image.h"
#include "scene/SpriteFrameCache.h"

namespace {

nlohmann::json readJson(const std::string& asset) {
    std::ifstream in(std::string(QUORVEX_ASSET_DIR) + "/" + asset);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

// The widget of that name anywhere in a layout file.
const nlohmann::json* findWidget(const nlohmann::json& j, const std::string& name) {
    if (j.is_object()) {
        if (j.value("name", "") == name && j.contains("type")) return &j;
        for (const auto& [k, v] : j.items())
            if (const nlohmann::json* w = findWidget(v, name)) return w;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (const nlohmann::json* w = findWidget(v, name)) return w;
    }
    return nullptr;
}

const uint8_t* px(const qv::Image& img, int x, int y) { return &img.pixels[(size_t(y) * img.width + x) * 4]; }

class PopupArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        if (!qv::FileUtils::exists("armature/ani_guangxiao0.png"))
            GTEST_SKIP() << "the pack has no generated art";
    }
    void TearDown() override { qv::FileUtils::setAssetRoot(""); }
};

TEST_F(PopupArtTest, DialogAndPopupPanelsAreOpaque) {
    const struct {
        const char* layout;
        const char* widget;  // the panel picture behind the dialog's content
    } dialogs[] = {
        {"publish/MessageboxLayerScene.json", "Image_MessageboxBg"},  // the exit box
        {"publish/PromptLayerScene.json", "Image_Bg"},
        {"publish/HelpScene.json", "Image_Bg"},
        {"publish/KapaiScene.json", "Image_Bg"},
        {"publish/layer_denglu.json", "Image_Bg"},
        {"publish/layer_gonggao.json", "Image_Bg"},
        {"publish/BonusLayerScene.json", "Image_Bg"},
        {"publish/FightFailureScene.json", "Image_Bg"},
        {"publish/ChangeWeaponLayerScene.json", "Image_Bg"},
        {"publish/ZhandoujiemianScene.json", "Image_XuepingBG"},  // the bottle panel
    };
    auto* cache = qv::SpriteFrameCache::getInstance();
    for (const auto& d : dialogs) {
        nlohmann::json layout = readJson(d.layout);
        const nlohmann::json* w = findWidget(layout, d.widget);
        ASSERT_NE(w, nullptr) << d.layout << ": no " << d.widget;
        const std::string image = w->value("image", "");
        qv::Image img;
        int x0 = 0, y0 = 0, wd = 0, ht = 0;
        if (w->value("res", "local") == "plist") {
            // a frame of the fight's HUD sheet
            cache->removeSpriteFrames();
            cache->addSpriteFramesWithFile("armature/ui_zhandou_hud.plist");
            qv::SpriteFrame* f = cache->getSpriteFrameByName(image);
            ASSERT_NE(f, nullptr) << d.layout << ": " << image;
            ASSERT_TRUE(img.loadAsset("armature/ui_zhandou_hud.png"));
            const qv::Rect& rc = f->getRect();
            x0 = int(rc.getMinX()), y0 = int(rc.getMinY()), wd = int(rc.size.width), ht = int(rc.size.height);
        } else {
            ASSERT_TRUE(img.loadAsset(image)) << d.layout << ": " << image;
            wd = img.width, ht = img.height;
        }
        // inside the rounded rim every pixel covers what is behind it completely
        const int inset = 20;
        int see = 0;
        for (int y = y0 + inset; y < y0 + ht - inset; ++y)
            for (int x = x0 + inset; x < x0 + wd - inset; ++x)
                if (px(img, x, y)[3] < 255) ++see;
        EXPECT_EQ(see, 0) << d.layout << ": " << image << " lets the screen behind it show through";
    }
    cache->removeSpriteFrames();
}

TEST_F(PopupArtTest, DecorationsAreLightThatFadesOutAtItsEdges) {
    nlohmann::json anim = readJson("armature/ani_guangxiao.ExportJson");
    ASSERT_TRUE(anim.is_object());
    std::map<std::string, std::vector<std::string>> displays;
    std::map<std::string, int> setUp;  // the display a bone shows until a key frame changes it
    for (const auto& b : anim["bones"]) {
        for (const auto& d : b["displays"])
            displays[b["name"]].push_back(d.is_string() ? d.get<std::string>() : "");
        setUp[b["name"]] = b.value("display", 0);
    }
    // the movements of the highlights on buttons, titles, gold icons and the scan bar
    const char* movements[] = {"ani_btn_up", "ani_btn_up10", "ani_btn_gamestart",
                               "ani_biaoti", "ani_jinbi",    "ani_saomiaotiao"};
    std::set<std::string> shown;
    for (const char* name : movements) {
        bool found = false;
        for (const auto& m : anim["movements"]) {
            if (m["name"] != name) continue;
            found = true;
            for (const auto& [bone, keys] : m["frames"].items()) {
                int display = setUp[bone];
                int opacity = 0;
                for (const auto& k : keys) {
                    if (k.contains("display")) display = k["display"].get<int>();
                    opacity = std::max(opacity, k.value("opacity", 255));
                }
                if (display >= 0 && display < int(displays[bone].size()) &&
                    !displays[bone][display].empty() && opacity > 0)
                    shown.insert(displays[bone][display]);
            }
        }
        EXPECT_TRUE(found) << name;
    }
    ASSERT_FALSE(shown.empty());
    auto* cache = qv::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    cache->addSpriteFramesWithFile("armature/ani_guangxiao0.plist");
    qv::Image sheet;
    ASSERT_TRUE(sheet.loadAsset("armature/ani_guangxiao0.png"));
    for (const auto& frame : shown) {
        qv::SpriteFrame* f = cache->getSpriteFrameByName(frame);
        ASSERT_NE(f, nullptr) << frame;
        const qv::Rect& rc = f->getRect();
        const int x0 = int(rc.getMinX()), y0 = int(rc.getMinY()), w = int(rc.size.width),
                  h = int(rc.size.height);
        int hardEdge = 0, dark = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const uint8_t* p = px(sheet, x, y);
                const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                if (edge && p[3] > 8) ++hardEdge;
                if (p[3] >= 32 && std::min({p[0], p[1], p[2]}) < 150) ++dark;
            }
        EXPECT_EQ(hardEdge, 0) << frame << " does not fade out at its edges (a frame, a capsule)";
        EXPECT_EQ(dark, 0) << frame << " has dark parts (an outline or a solid shape), not only light";
        EXPECT_GE(px(sheet, x0 + w / 2, y0 + h / 2)[3], 48)
            << frame << " is empty in its middle (an outline)";
    }
    cache->removeSpriteFrames();
}

}  // namespace
