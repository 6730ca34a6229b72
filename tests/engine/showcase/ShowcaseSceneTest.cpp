// One scene built from the real asset pack and drawn by the SDL renderer under a real display: the
// road maps, the rider and an enemy animating, the exhaust smoke emitter, the weapon-change layout
// (buttons and Chinese labels) and both kinds of label. The frame is written as a PNG for a person
// to look at (QUORVEX_SHOTS names the folder), and checked: each part changes the pixels of its
// own region when it is shown, and the armatures' pixels change while they animate.
// Needs DISPLAY (CI runs it under xvfb-run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "particle/ParticleSystemQuad.h"
#include "render/Image.h"
#include "render/sdl/SdlRenderer.h"
#include "scene/Label.h"
#include "scene/LabelBMFont.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "tiled/TMXTiledMap.h"
#include "ui/Helper.h"
#include "ui/Layout.h"
#include "ui/SceneReader.h"
#include "ui/Widget.h"

// The X, D-Bus and Mesa libraries keep allocations until exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb\nleak:libGLX_mesa.so\nleak:swrast_dri.so\n"
           "leak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libglapi.so\nleak:libSDL2\n"
           "leak:libfontconfig\nleak:libfreetype\n";
}

namespace {

constexpr int kW = 800, kH = 480;
constexpr int kLayoutTag = 10004;  // the weapon-change layout's root node

// A frame read back from the renderer: RGBA8, top row first.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// A rectangle in screen pixels (y down), clamped to the frame.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    int area() const { return (x1 - x0) * (y1 - y0); }
};

// Design rectangle (y up) to screen pixels; the window is the design size.
PixelBox toPixels(const qv::Rect& r, int pad = 0) {
    PixelBox b;
    b.x0 = std::max(0, (int)r.getMinX() - pad);
    b.x1 = std::min(kW, (int)r.getMaxX() + pad);
    b.y0 = std::max(0, kH - (int)r.getMaxY() - pad);
    b.y1 = std::min(kH, kH - (int)r.getMinY() + pad);
    if (b.x1 < b.x0) b.x1 = b.x0;
    if (b.y1 < b.y0) b.y1 = b.y0;
    return b;
}

// The node's content rectangle in world (design) space.
qv::Rect worldRect(const qv::Node* n) {
    qv::Size s = n->getContentSize();
    qv::Vec2 corners[4] = {n->convertToWorldSpace({0, 0}), n->convertToWorldSpace({s.width, 0}),
                           n->convertToWorldSpace({0, s.height}),
                           n->convertToWorldSpace({s.width, s.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const qv::Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return qv::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Pixels of the box whose colour differs clearly between two frames.
int changedPixels(const Frame& a, const Frame& b, const PixelBox& box) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const uint8_t* p = &a.px[((size_t)y * a.w + x) * 4];
            const uint8_t* q = &b.px[((size_t)y * b.w + x) * 4];
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++n;
        }
    return n;
}

class ShowcaseSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        // Video stays up for the whole program: unloading the GL driver would leave its
        // allocations without a module name for the leak checker's suppressions.
        static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
        window = SDL_CreateWindow("showcase", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* device = qv::SdlRenderer::createDeviceRenderer(window);
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<qv::SdlRenderer>(device, true);
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        qv::Director::reset();
        qv::Director::getInstance()->setRenderer(renderer.get());
        qv::LabelBMFont::installWidgetFactory();
    }
    void TearDown() override {
        // The scene and the texture cache go before the renderer whose textures they hold.
        qv::Director::reset();
        qv::Director::getInstance()->setRenderer(nullptr);
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::ParticleSystemQuad::purgeCache();
        qv::TMXTiledMap::purgeCache();
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }

    Frame draw() {
        qv::Director::getInstance()->render();
        Frame f;
        EXPECT_TRUE(renderer->readPixels(f.w, f.h, f.px));
        return f;
    }
    // Draws the frame once with `node` hidden: the pixels it alone contributes to `box`.
    int pixelsOf(qv::Node* node, const Frame& shown, const PixelBox& box) {
        node->setVisible(false);
        Frame hidden = draw();
        node->setVisible(true);
        return changedPixels(shown, hidden, box);
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<qv::SdlRenderer> renderer;
};

std::string shotsFolder() {
    const char* env = std::getenv("QUORVEX_SHOTS");
    std::string dir = env && *env ? env : ::testing::TempDir();
    std::filesystem::create_directories(dir);
    return dir;
}

TEST_F(ShowcaseSceneTest, EveryPartOfTheContentDrawsAndTheArmaturesAnimate) {
    using qv::armature::Armature;
    using qv::armature::ArmatureDataManager;
    qv::Director* director = qv::Director::getInstance();
    director->clearColor = qv::Color4B(96, 150, 210, 255);  // sky

    qv::Scene* scene = qv::Scene::create();
    director->runWithScene(scene);

    // Road: the far layer of buildings behind, the road layer in front, both from the left edge.
    qv::TMXTiledMap* far = qv::TMXTiledMap::create("map/scene1_3.tmx");
    qv::TMXTiledMap* road = qv::TMXTiledMap::create("map/scene1_4.tmx");
    EXPECT_EQ(far->getContentSize().width, 1280);
    EXPECT_EQ(road->getContentSize().height, 480);
    scene->addChild(far, 0);
    scene->addChild(road, 1);

    // The rider walking to the right, an enemy facing him and attacking.
    ArmatureDataManager* store = ArmatureDataManager::getInstance();
    ASSERT_TRUE(store->addArmatureFileInfo("armature/baoli.ExportJson"));
    ASSERT_TRUE(store->addArmatureFileInfo("armature/xiaoguai1.ExportJson"));
    Armature* rider = Armature::create("baoli");
    rider->setPosition(190, 40);
    rider->setScale(1.5f);
    rider->getAnimation()->play("walk");
    scene->addChild(rider, 3);
    Armature* enemy = Armature::create("xiaoguai1");
    enemy->setPosition(420, 40);
    enemy->setScale(1.5f);
    enemy->getAnimation()->play("attack_1");
    scene->addChild(enemy, 3);
    EXPECT_EQ(rider->getAnimation()->getCurrentMovementID(), "walk");
    EXPECT_EQ(enemy->getAnimation()->getCurrentMovementID(), "attack_1");

    // Exhaust smoke behind the rider's back wheel.
    qv::ParticleSystemQuad* smoke = qv::ParticleSystemQuad::create("armature/ani_yanwu.plist");
    smoke->setPosition(62, 72);
    smoke->setScale(2.0f);
    smoke->setRandomSeed(7);
    scene->addChild(smoke, 2);

    // The weapon-change layout, shrunk into the upper right, without its full-screen dimming.
    qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("armature/ui_zhandou_hud.plist");
    qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_tv.plist");
    qv::Node* layoutScene =
        qv::ui::SceneReader::getInstance()->createNodeWithSceneFile("publish/ChangeWeaponLayerScene.json");
    ASSERT_NE(layoutScene, nullptr);
    qv::ui::Widget* layoutRoot = qv::ui::SceneReader::getRootWidget(layoutScene, kLayoutTag);
    ASSERT_NE(layoutRoot, nullptr) << "layout root widget";
    if (auto* panel = dynamic_cast<qv::ui::Layout*>(layoutRoot)) panel->setBackGroundColorOpacity(0);
    layoutScene->setScale(0.68f);
    layoutScene->setPosition(330, 165);
    scene->addChild(layoutScene, 5);
    qv::ui::Widget* title = qv::ui::Helper::seekWidgetByName(layoutRoot, "Label_Title");
    qv::ui::Widget* okButton = qv::ui::Helper::seekWidgetByName(layoutRoot, "Button_OK");
    qv::ui::Widget* weaponButton = qv::ui::Helper::seekWidgetByName(layoutRoot, "Button_DAO2");
    qv::ui::Widget* background = qv::ui::Helper::seekWidgetByName(layoutRoot, "Image_Bg");
    ASSERT_TRUE(title && okButton && weaponButton && background);

    // Both kinds of label in the upper left.
    qv::Label* caption = qv::Label::createWithSystemFont("飙车对决 · 第一关", "Arial", 30);
    caption->setAnchorPoint({0, 1});
    caption->setPosition(24, 462);
    caption->setColor(qv::Color3B(255, 255, 255));
    scene->addChild(caption, 6);
    qv::LabelBMFont* score = qv::LabelBMFont::create("x3 +1250 98%", "fonts/jianxuezi.fnt");
    ASSERT_TRUE(score->hasFont()) << "fonts/jianxuezi.fnt";
    score->setAnchorPoint({0, 1});
    score->setPosition(24, 412);
    scene->addChild(score, 6);

    Frame at10, at50, last;
    for (int frame = 1; frame <= 60; ++frame) {
        ASSERT_TRUE(director->tick());
        if (frame == 10)
            at10 = draw();
        else if (frame == 50)
            at50 = draw();
        else if (frame == 60)
            last = draw();
        else
            director->render();
    }
    ASSERT_EQ(last.w, kW);
    ASSERT_EQ(last.h, kH);

    std::string path = (std::filesystem::path(shotsFolder()) / "showcase.png").string();
    ASSERT_TRUE(qv::writePng(path, last.w, last.h, last.px.data())) << path;
    std::printf("showcase screenshot: %s\n", path.c_str());

    // Not one flat colour: count the distinct colours of a coarse grid.
    std::vector<uint32_t> colours;
    for (int y = 0; y < kH; y += 16)
        for (int x = 0; x < kW; x += 16) {
            const uint8_t* p = &last.px[((size_t)y * kW + x) * 4];
            uint32_t c = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    EXPECT_GT(colours.size(), 20u) << "the frame is nearly uniform";

    // Each part alone changes a fair share of its own region (hidden, the region differs).
    struct Part {
        const char* what;
        qv::Node* node;
        PixelBox box;
        double minShare;  // of the box's area
    };
    const PixelBox smokeBox = toPixels(qv::Rect(62 - 100, 72 - 70, 170, 140));
    const Part parts[] = {
        {"far map layer", far, toPixels(worldRect(far)), 0.05},
        {"road map layer", road, toPixels(worldRect(road)), 0.3},  // tiles fill the lower half
        {"rider armature", rider, toPixels(worldRect(rider), 20), 0.1},
        {"enemy armature", enemy, toPixels(worldRect(enemy), 20), 0.1},
        {"smoke emitter", smoke, smokeBox, 0.02},
        {"layout background", background, toPixels(worldRect(background)), 0.3},
        {"layout title (Chinese)", title, toPixels(worldRect(title)), 0.1},
        {"layout weapon button", weaponButton, toPixels(worldRect(weaponButton)), 0.3},
        {"layout OK button (Chinese title)", okButton, toPixels(worldRect(okButton)), 0.3},
        {"system-font label (Chinese)", caption, toPixels(worldRect(caption)), 0.1},
        {"bitmap-font label", score, toPixels(worldRect(score)), 0.1},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        ASSERT_GT(p.box.area(), 0) << "region off screen";
        if (p.node == caption || p.node == title) {
            if (!qv::Label::hasUsableFont()) {
                std::printf("no CJK TrueType font: %s not checked\n", p.what);
                continue;
            }
        }
        int n = pixelsOf(p.node, last, p.box);
        EXPECT_GE(n, (int)(p.box.area() * p.minShare))
            << n << " of " << p.box.area() << " pixels in [" << p.box.x0 << "," << p.box.y0 << " - "
            << p.box.x1 << "," << p.box.y1 << ")";
    }

    // The animations move: the armatures' pixels differ between frame 10 and frame 50.
    for (Armature* a : {rider, enemy}) {
        SCOPED_TRACE(a->getArmatureName());
        PixelBox box = toPixels(worldRect(a), 20);
        EXPECT_GT(changedPixels(at10, at50, box), box.area() / 50);
    }
    // The map and the layout stand still meanwhile (only the animated parts change).
    PixelBox panelBox = toPixels(worldRect(background));
    EXPECT_LT(changedPixels(at10, at50, panelBox), panelBox.area() / 100);
}

}  // namespace
