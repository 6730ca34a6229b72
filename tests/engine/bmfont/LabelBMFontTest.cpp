/*
 * Checks bitmap font labels from the font text to the draw calls, and what happens when the font
 * is unusable. The fixture writes a small font and its two page images into a temporary asset
 * root, and the tests compare glyph rectangles with numbers worked out from that font text.
 * Drawing tests put a RecordingRenderer on the director, run a scene and read back the recorded
 * calls. The director, the asset root and the font and texture caches are shared by the process,
 * so the fixture resets the director and purges the caches around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "engine/scene/RecordingRenderer.h"
#include "render/Image.h"
#include "scene/BMFont.h"
#include "scene/LabelBMFont.h"
#include "scene/Scene.h"
#include "scene/TextureCache.h"
#include "support/TestSupport.h"
#include "ui/TextBMFont.h"

using namespace qv;

namespace {
// Line height 30, two pages. '1' and '2' are plain digits; 'A' 'V' kern by -3; "血" (U+8840)
// sits on page 1; the space has no image but advances.
const char* kFont =
    "info face=\"jianxuezi\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=30 base=24 scaleW=64 scaleH=64 pages=2 packed=0\n"
    "page id=0 file=\"jian_0.png\"\n"
    "page id=1 file=\"pages/jian_1.png\"\n"
    "chars count=6\n"
    "char id=49   x=0  y=0  width=10 height=20 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15\n"
    "char id=50   x=10 y=0  width=11 height=20 xoffset=0 yoffset=5 xadvance=13 page=0 chnl=15\n"
    "char id=65   x=0  y=20 width=14 height=22 xoffset=0 yoffset=2 xadvance=15 page=0 chnl=15\n"
    "char id=86   x=14 y=20 width=14 height=22 xoffset=-1 yoffset=2 xadvance=14 page=0 chnl=15\n"
    "char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
    "char id=34880 x=32 y=32 width=28 height=28 xoffset=2 yoffset=1 xadvance=30 page=1 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-3\n";

// Writes an opaque white image, four bytes of 255 for each pixel. A failed assertion returns from
// this helper only, so the calling test goes on.
void writeImage(const std::string& path, int w, int h) {
    std::vector<uint8_t> px((size_t)w * h * 4, 255);
    ASSERT_TRUE(writePng(path, w, h, px.data()));
}

// One expected glyph: its code point and its rectangle in the label's own space, with the origin
// at the bottom left and y pointing up.
struct Expected {
    uint32_t cp;
    float x, y, w, h;
};
}  // namespace

class BMFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance()->setRenderer(nullptr);
        TextureCache::purge();
        // Fonts are remembered by file name. Without the purge, a test could be given a font of
        // the same name that was parsed under another asset root.
        BMFont::purgeCache();
        FileUtils::setAssetRoot(assets.path());
        assets.write("fonts/jianxuezi.fnt", kFont);
        // This placeholder brings the pages directory into being, which the second image below is
        // written into.
        assets.write("fonts/pages/.keep", "");
        writeImage(assets.path() + "/fonts/jian_0.png", 64, 64);
        writeImage(assets.path() + "/fonts/pages/jian_1.png", 64, 64);
        // The sink holds a pointer to the fixture, so it must be removed before the fixture goes
        // away.
        sink = addLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        removeLogSink(sink);
        // A test's own renderer is a local and already gone when this runs, so the director has to
        // drop its pointer before anything else is done with it.
        Director::getInstance()->setRenderer(nullptr);
        Director::reset();
        TextureCache::purge();
        BMFont::purgeCache();
    }
    // Counts matching log lines, not matches, so a line that holds the text twice adds one.
    int countLog(const std::string& part) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    void expectGlyphs(LabelBMFont* l, const std::vector<Expected>& want) {
        auto quads = l->getGlyphQuads();
        // The sizes must agree before the loop indexes quads by the length of want. Characters
        // without an image have no quad and so no entry in want.
        ASSERT_EQ(quads.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(quads[i].codePoint, want[i].cp);
            EXPECT_FLOAT_EQ(quads[i].rect.origin.x, want[i].x);
            EXPECT_FLOAT_EQ(quads[i].rect.origin.y, want[i].y);
            EXPECT_FLOAT_EQ(quads[i].rect.size.width, want[i].w);
            EXPECT_FLOAT_EQ(quads[i].rect.size.height, want[i].h);
        }
    }

    testsupport::TempDir assets;
    std::vector<std::string> logLines;
    int sink = 0;
};

TEST_F(BMFontTest, ParsesTheTextFormat) {
    auto f = BMFont::load("fonts/jianxuezi.fnt");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->face, "jianxuezi");
    EXPECT_EQ(f->lineHeight, 30);
    EXPECT_EQ(f->base, 24);
    EXPECT_EQ(f->scaleW, 64);
    ASSERT_EQ(f->pages.size(), 2u);
    EXPECT_EQ(f->pages[0], "fonts/jian_0.png");
    // Page names are resolved against the directory of the font file: "pages/jian_1.png" in
    // fonts/jianxuezi.fnt becomes "fonts/pages/jian_1.png".
    EXPECT_EQ(f->pages[1], "fonts/pages/jian_1.png");
    EXPECT_EQ(f->glyphs.size(), 6u);
    // 0x8840 is the 34880 of the font text.
    const BMFontGlyph* g = f->glyph(0x8840);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->page, 1);
    EXPECT_EQ(g->xadvance, 30);
    EXPECT_EQ(f->kerning('A', 'V'), -3);
    // Kerning belongs to an ordered pair, and a pair that is not listed gives 0.
    EXPECT_EQ(f->kerning('V', 'A'), 0);
    // Parsed once: the same object comes back.
    EXPECT_EQ(BMFont::load("fonts/jianxuezi.fnt"), f);
}

TEST_F(BMFontTest, GlyphLayoutUsesOffsetsAdvancesKerningAndLines) {
    // "12" / "AV" + a glyph the font lacks ("x") / "血" on the third line.
    LabelBMFont* l = LabelBMFont::create("-12\nAxV\n\xE8\xA1\x80", "fonts/jianxuezi.fnt");
    ASSERT_TRUE(l->hasFont());
    // Widths: line 1 = 12 + 13 = 25; line 2 = 15 - 3 + 14 = 26; line 3 = 30. Three lines of 30.
    EXPECT_EQ(l->getContentSize(), Size(30, 90));
    // Characters the font lacks are left out of the layout only; the string keeps them.
    EXPECT_EQ(l->getString(), "-12\nAxV\n\xE8\xA1\x80");
    // x is the pen position plus xoffset, and y is the line top minus yoffset minus the glyph
    // height. The skipped 'x' does not separate A from V, so V stands at 15 - 3 - 1 = 11 with the
    // kerning applied.
    expectGlyphs(l, {
                        // '-' is not in the font: skipped without advancing. Line 1 top at y = 90.
                        {'1', 1, 90 - 4 - 20, 10, 20},
                        {'2', 12, 90 - 5 - 20, 11, 20},
                        // Line 2 top at 60; V after A moves back by the kerning.
                        {'A', 0, 60 - 2 - 22, 14, 22},
                        {'V', 15 - 3 - 1, 60 - 2 - 22, 14, 22},
                        {0x8840, 2, 30 - 1 - 28, 28, 28},
                    });
    // The last quad is the only one from the second page, so the page number has to travel with
    // each quad.
    EXPECT_EQ(l->getGlyphQuads()[4].page, 1);
}

TEST_F(BMFontTest, AlignmentAndSpaces) {
    // A width of 0 sets no wrap limit, so only the newline breaks the text.
    LabelBMFont* l = LabelBMFont::create("1 1\n2", "fonts/jianxuezi.fnt", 0, TextHAlignment::RIGHT);
    // Line 1: 12 + 8 + 12 = 32 (space advances, draws nothing); line 2: 13.
    EXPECT_EQ(l->getContentSize(), Size(32, 60));
    // Right alignment moves the second line by 32 - 13 = 19. The second '1' is at 12 + 8 + 1 = 21,
    // and '2' has its bottom at 30 - 5 - 20 = 5.
    expectGlyphs(l, {{'1', 1, 36, 10, 20}, {'1', 21, 36, 10, 20}, {'2', 19, 5, 11, 20}});
    l->setHorizontalAlignment(TextHAlignment::CENTER);
    // Changing the alignment lays the text out again: the shorter line now starts at (32 - 13) / 2
    // = 9.5.
    EXPECT_FLOAT_EQ(l->getGlyphQuads()[2].rect.origin.x, 9.5f);
    // A wrap width: content width is the box, lines break before the glyph that overflows.
    LabelBMFont* w = LabelBMFont::create("1212", "fonts/jianxuezi.fnt", 30);
    EXPECT_EQ(w->getContentSize(), Size(30, 60));
    auto q = w->getGlyphQuads();
    ASSERT_EQ(q.size(), 4u);
    // The third glyph starts its line afresh: x is just its xoffset of 1, and y is 30 - 4 - 20 =
    // 6.
    EXPECT_FLOAT_EQ(q[2].rect.origin.x, 1);
    EXPECT_FLOAT_EQ(q[2].rect.origin.y, 6);
}

TEST_F(BMFontTest, SetStringRelaysOutAndEmptyTextHasNoSize) {
    LabelBMFont* l = LabelBMFont::create("1", "fonts/jianxuezi.fnt");
    EXPECT_EQ(l->getContentSize(), Size(12, 30));
    l->setString("-122");
    // '-' adds nothing, so the width is 12 + 13 + 13 = 38 and three quads remain.
    EXPECT_EQ(l->getContentSize(), Size(38, 30));
    EXPECT_EQ(l->getGlyphQuads().size(), 3u);
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_TRUE(l->getGlyphQuads().empty());
    // Broken UTF-8 (a cut character, a stray continuation byte) is dropped, never read past.
    l->setString(
        "1\xE8\xA1"
        "2\x80\xE8");
    // The two digits survive. The cut character stands right before '2', so dropping it must not
    // take the '2' along, and the last byte promises more bytes than the string has.
    EXPECT_EQ(l->getGlyphQuads().size(), 2u);
}

TEST_F(BMFontTest, DrawsOneCallPerPageTintedByColourAndOpacity) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    LabelBMFont* l = LabelBMFont::create("12\xE8\xA1\x80", "fonts/jianxuezi.fnt");
    // With the anchor at the corner, the position is the bottom left of the label, and a vertex is
    // simply position plus glyph rectangle.
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(100, 200);
    l->setColor(Color3B(255, 0, 0));
    l->setOpacity(128);
    scene->addChild(l);
    Director::getInstance()->render();
    // The text uses glyphs of both pages, hence two calls. The first has two glyphs of two
    // triangles each, which makes 12 vertices.
    ASSERT_EQ(rec.draws.size(), 2u);
    EXPECT_EQ(rec.draws[0].textureName, "fonts/jian_0.png");
    EXPECT_EQ(rec.draws[0].vertices.size(), 12u);
    EXPECT_EQ(rec.draws[1].textureName, "fonts/pages/jian_1.png");
    // The first vertex is the bottom left corner of '1': x is 100 + 1 and y is 200 + 30 - 4 - 20 =
    // 206. Since v runs down from the top of the page image, the lower edge of a glyph 20 high at
    // y=0 lies at 20/64.
    const Vertex& bl = rec.draws[0].vertices[0];
    EXPECT_FLOAT_EQ(bl.x, 101);
    EXPECT_FLOAT_EQ(bl.y, 200 + 30 - 4 - 20);
    EXPECT_FLOAT_EQ(bl.u, 0);
    EXPECT_FLOAT_EQ(bl.v, 20.0f / 64);
    // The opacity goes into alpha alone; red stays at 255 and is not scaled by it.
    EXPECT_EQ(bl.color, Color4B(255, 0, 0, 128));
}

// Fonts serve every scene: a scene change that lets the old scene's own pictures go keeps the
// pages of a font drawn once, so the next scene's labels do not load them again.
TEST_F(BMFontTest, APageDrawnOnceOutlivesTheSceneThatDrewIt) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Scene* first = Scene::create();
    first->addChild(LabelBMFont::create("12", "fonts/jianxuezi.fnt"));
    Director::getInstance()->runWithScene(first);
    Director::getInstance()->render();
    // Kept as a plain pointer for comparison only, so that the test itself does not hold on to the
    // texture.
    const Texture* page = TextureCache::getTextureForKey("fonts/jian_0.png").get();
    ASSERT_NE(page, nullptr);

    Director::getInstance()->replaceScene(Scene::create());  // no label at all
    Director::getInstance()->tick();
    Director::getInstance()->render();
    // The same address means the page was kept, not loaded a second time. The other page is still
    // absent because "12" needs only page 0 and pages are loaded when drawn, not when the font is
    // parsed.
    EXPECT_EQ(TextureCache::getTextureForKey("fonts/jian_0.png").get(), page);
    EXPECT_EQ(TextureCache::getTextureForKey("fonts/pages/jian_1.png"), nullptr)
        << "never drawn, never loaded";
}

TEST_F(BMFontTest, BadFontsAreLoggedOnceAndDrawNothing) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    std::string good = kFont;
    // Returns the good font with one part cut out. The part must match the font text exactly,
    // because the result of find is used unchecked.
    auto without = [&](const std::string& part) {
        std::string s = good;
        s.erase(s.find(part), part.size());
        return s;
    };
    const std::vector<Case> cases = {
        {"missing", "", "missing"},
        {"binary", std::string("BMF\x03\x01", 5), "binary"},
        {"random text", "hello world\n", "not a BMFont"},
        {"no common", without("common lineHeight=30 base=24 scaleW=64 scaleH=64 pages=2 packed=0\n"),
         "common"},
        {"zero line height",
         [&] {
             // Swaps the 13 characters of "lineHeight=30" for a zero height and leaves the rest of
             // the font valid, so only this rule can reject it.
             std::string s = good;
             s.replace(s.find("lineHeight=30"), 13, "lineHeight=0");
             return s;
         }(),
         "line height"},
        {"no pages", without("page id=0 file=\"jian_0.png\"\npage id=1 file=\"pages/jian_1.png\"\n"),
         "no page"},
        {"negative size",
         [&] {
             std::string s = good;
             // The first "width=10" belongs to the glyph of '1', so one bad glyph is enough to
             // reject the whole font.
             s.replace(s.find("width=10"), 8, "width=-5");
             return s;
         }(),
         "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name comes from the case's index, fonts/bad0.fnt and on. Separate names keep a
        // remembered failure of one case from answering for the next.
        std::string file = std::string("fonts/bad") + std::to_string(&c - &cases[0]) + ".fnt";
        // The "missing" case has no text, so its file is never written.
        if (!c.text.empty()) assets.write(file, c.text);
        logLines.clear();
        RecordingRenderer rec;
        Director::getInstance()->setRenderer(&rec);
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Two labels ask for the same bad file, and the counts below still expect one log line:
        // the failure is remembered and not reported again.
        for (int i = 0; i < 2; ++i) {
            LabelBMFont* l = LabelBMFont::create("12", file);
            EXPECT_FALSE(l->hasFont());
            // A label without a font still keeps its text, though it has no quads to draw.
            EXPECT_EQ(l->getString(), "12");
            EXPECT_TRUE(l->getGlyphQuads().empty());
            scene->addChild(l);
        }
        Director::getInstance()->tick();
        Director::getInstance()->render();
        EXPECT_TRUE(rec.draws.empty());
        EXPECT_EQ(countLog(file), 1);
        EXPECT_EQ(countLog(c.reason), 1) << c.reason;
        // rec ends with this round of the loop, so the director must let go of it first.
        Director::getInstance()->setRenderer(nullptr);
    }
}

TEST_F(BMFontTest, LayoutWidgetsDrawThroughTheLabel) {
    // The factory has to be in place before the widget is created, so that the widget measures
    // through a label: 12 + 13 + 13 = 38.
    LabelBMFont::installWidgetFactory();
    ASSERT_TRUE(ui::TextBMFont::hasLabelFactory());
    ui::TextBMFont* t = ui::TextBMFont::create("122", "fonts/jianxuezi.fnt");
    EXPECT_EQ(t->getContentSize(), Size(38, 30));
    // Without a usable font the widget keeps its own estimate.
    ui::TextBMFont* none = ui::TextBMFont::create("12", "fonts/none.fnt");
    // The estimate itself is not pinned down, only that the widget does not collapse to zero
    // width.
    EXPECT_GT(none->getContentSize().width, 0);
}

TEST_F(BMFontTest, TheBuiltDamageFontLoads) {
    // The pack may hold a font under the same name as the fixture's. This works because nothing
    // has loaded that name since the purge in SetUp.
    FileUtils::setAssetRoot(testsupport::assetPack());
    if (!FileUtils::exists("fonts/jianxuezi.fnt")) GTEST_SKIP() << "asset pack has no fonts/jianxuezi.fnt";
    LabelBMFont* l = LabelBMFont::create("-123", "fonts/jianxuezi.fnt");
    ASSERT_TRUE(l->hasFont());
    // Four quads means the pack's font draws the minus sign too, unlike the small font above,
    // which skips it.
    EXPECT_EQ(l->getGlyphQuads().size(), 4u);
    EXPECT_GT(l->getContentSize().width, 0);
    // The page names are already relative to the asset root, so they can be looked up as they are.
    for (const std::string& page : l->getFont()->pages) EXPECT_TRUE(FileUtils::exists(page)) << page;
}
