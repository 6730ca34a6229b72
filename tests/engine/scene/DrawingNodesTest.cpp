/*
 * Checks nodes that produce their own triangles, and the clipping node, in two ways. Geometry is
 * asked of a node directly and judged by its area, bounds and texture coordinates. Drawing is
 * judged by putting nodes in the scene, rendering a frame through the Director and comparing what
 * a RecordingRenderer noted: draws, call order, clip settings and textures created. Those tests
 * hand their own recorder to setRenderer before the first render, and its lists grow from frame to
 * frame unless a test clears them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "RecordingRenderer.h"
#include "SceneFixture.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/Label.h"
#include "scene/ProgressFromTo.h"
#include "scene/ProgressTimer.h"
#include "scene/ProgressTo.h"
#include "scene/Sprite.h"

using namespace qv;

namespace {
// Half the absolute cross product of two edges, so the winding of the triangle does not matter.
// (0,0), (10,0), (0,10) gives |10 * 10 - 0 * 0| / 2 = 50.
float triangleArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}
// Takes the vertices three at a time as separate triangles. Areas that overlap are counted twice,
// and one or two vertices left over at the end are ignored. The bound is written i + 2 < size
// because size - 2 would wrap around for an empty list.
float totalArea(const std::vector<Vertex>& v) {
    float s = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) s += triangleArea(v[i], v[i + 1], v[i + 2]);
    return s;
}
}  // namespace

class DrawingNodesTest : public SceneTest {
protected:
    // An opaque white 32 x 32 sprite. Its texture key "square" is also the name the tests look for
    // in recorded draws, and the clipping test fetches the texture again by that key.
    Sprite* squareSprite() {
        std::vector<uint8_t> px(32 * 32 * 4, 255);
        return Sprite::createWithTexture(TextureCache::addPixels("square", 32, 32, px.data()));
    }
};

// --- progress timer -------------------------------------------------------------------------

TEST_F(DrawingNodesTest, RadialSweepCoversTheExpectedRegion) {
    // A 32 x 32 sprite with its centre at (16, 16); the region is given as a box every vertex
    // must lie in, and the covered area.
    struct Case {
        // The rows use multiples of 12.5%, where the swept angle and the covered area are the same
        // share of the square. So the area is that percentage of 32 * 32 = 1024: 12.5% is the
        // triangle (16,16), (16,32), (32,32) with 16 * 16 / 2 = 128.
        float percent;
        bool reverse;
        float minX, maxX, minY, maxY, area;
    } cases[] = {
        {0, false, 0, 0, 0, 0, 0},
        {12.5f, false, 16, 32, 16, 32, 128},  // 12 o'clock to the top-right corner
        {25, false, 16, 32, 16, 32, 256},     // the top-right quadrant only
        {25, true, 0, 16, 16, 32, 256},       // counter-clockwise: the top-left quadrant
        {50, false, 16, 32, 0, 32, 512},      // the right half
        {75, false, 0, 32, 0, 32, 768},
        {100, false, 0, 32, 0, 32, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% reverse " << c.reverse);
        ProgressTimer* p = ProgressTimer::create(squareSprite());
        p->setType(ProgressTimer::Type::RADIAL);
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.percent);
        std::vector<Vertex> t = p->buildTriangles();
        // Needed beside the area check, because totalArea would silently drop an incomplete last
        // triangle.
        EXPECT_EQ(t.size() % 3, 0u);
        EXPECT_NEAR(totalArea(t), c.area, 0.01f);
        // Both 25% rows have the area 256, so only the box tells a clockwise sweep from a reversed
        // one.
        for (const Vertex& v : t) {
            EXPECT_GE(v.x, c.minX - 1e-3f);
            EXPECT_LE(v.x, c.maxX + 1e-3f);
            EXPECT_GE(v.y, c.minY - 1e-3f);
            EXPECT_LE(v.y, c.maxY + 1e-3f);
            // Texture coordinates follow the position (v = 0 at the top row).
            EXPECT_NEAR(v.u, v.x / 32, 1e-5f);
            EXPECT_NEAR(v.v, 1 - v.y / 32, 1e-5f);
        }
    }
}

TEST_F(DrawingNodesTest, BarGrowsFromTheMidpointAlongTheChangingAxis) {
    struct Case {
        // The midpoint is the fixed point as a fraction of the sprite. A rate of 1 lets the
        // percentage scale that axis, and a rate of 0 keeps it at full length.
        Vec2 mid, rate;
        float percent;
        // At 25% from the right edge the bar is 32 * 0.25 = 8 wide and starts at 32 - 8 = 24. With
        // both axes changing at 50% it is 16 x 16 around (16, 16), thus from 8 to 24.
        Rect expect;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, 30, Rect(0, 0, 9.6f, 32)},   // left to right
        {{1, 0.5f}, {1, 0}, 25, Rect(24, 0, 8, 32)},     // right to left
        {{0.5f, 0}, {0, 1}, 50, Rect(0, 0, 32, 16)},     // bottom to top
        {{0.5f, 0.5f}, {1, 1}, 50, Rect(8, 8, 16, 16)},  // from the centre outwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mid " << c.mid.x << "," << c.mid.y << " " << c.percent << "%");
        ProgressTimer* p = ProgressTimer::create(squareSprite());
        p->setType(ProgressTimer::Type::BAR);
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        std::vector<Vertex> t = p->buildTriangles();
        // One quad made of two triangles. Stopping here on any other count also keeps the loop
        // below from running on an empty list and leaving the 1e9 start values in place.
        ASSERT_EQ(t.size(), 6u);
        float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const Vertex& v : t) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        EXPECT_NEAR(minX, c.expect.getMinX(), 1e-3f);
        EXPECT_NEAR(maxX, c.expect.getMaxX(), 1e-3f);
        EXPECT_NEAR(minY, c.expect.getMinY(), 1e-3f);
        EXPECT_NEAR(maxY, c.expect.getMaxY(), 1e-3f);
    }
}

TEST_F(DrawingNodesTest, ProgressActionsSweepTheTimerDownOverTheirDuration) {
    ProgressTimer* p = ProgressTimer::create(squareSprite());
    scene->addChild(p);
    p->setPercentage(100);
    p->runAction(ProgressFromTo::create(1.0f, 100, 0));
    for (int i = 0; i < 30; ++i) Director::getInstance()->tick();
    // The expected values take a tick as 1/60 s, so 30 ticks are half of the one-second action.
    // One tick moves 100 / 60 = 1.67 percent, so the tolerance of 0.5 does not hide a tick too
    // many or too few.
    EXPECT_NEAR(p->getPercentage(), 50, 0.5f);
    for (int i = 0; i < 30; ++i) Director::getInstance()->tick();
    // Compared exactly: a finished action must land on its end value, not merely near it.
    EXPECT_EQ(p->getPercentage(), 0);
    EXPECT_TRUE(p->buildTriangles().empty());

    // ProgressTo is given no start value; it sets out from the 0 the first action left behind.
    p->runAction(ProgressTo::create(0.5f, 40));
    for (int i = 0; i < 30; ++i) Director::getInstance()->tick();
    EXPECT_EQ(p->getPercentage(), 40);
}

TEST_F(DrawingNodesTest, ProgressTimerDrawsThroughTheTransformWithTheSpriteTexture) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    ProgressTimer* p = ProgressTimer::create(squareSprite());
    p->setPosition(400, 240);
    p->setPercentage(25);
    scene->addChild(p);
    Director::getInstance()->render();
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.draws[0].textureName, "square");
    // The bounds expect a clockwise radial quarter although no type is set here: its corner at the
    // sprite's centre, local (16, 16), lands on the node's position, and the rest lies right of
    // and above it.
    for (const Vertex& v : rec.draws[0].vertices) {
        EXPECT_GE(v.x, 400 - 1e-3f);
        EXPECT_GE(v.y, 240 - 1e-3f);
    }
}

// Between draws the timer keeps its triangles; every change of what they are made of must still
// show in the next frame, drawn as a freshly built timer would draw it.
TEST_F(DrawingNodesTest, ProgressTimerRedrawsEveryChangeBetweenFrames) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    std::vector<uint8_t> px(64 * 32 * 4, 255);
    TexturePtr wide = TextureCache::addPixels("wide", 64, 32, px.data());
    ProgressTimer* p = ProgressTimer::create(squareSprite());
    p->setPercentage(25);
    scene->addChild(p);
    // The steps build on each other, so their order matters. The first changes nothing and gives
    // the timer a drawn frame before anything is altered. The bar type comes before the midpoint
    // and change rate, and the zero percentage comes last because it would leave nothing to
    // compare in later steps.
    struct Step {
        const char* what;
        std::function<void(ProgressTimer*)> change;
    } steps[] = {
        {"nothing", [](ProgressTimer*) {}},
        {"percentage", [](ProgressTimer* t) { t->setPercentage(60); }},
        {"type", [](ProgressTimer* t) { t->setType(ProgressTimer::Type::BAR); }},
        {"midpoint",
         [](ProgressTimer* t) {
             t->setMidpoint({0, 0.5f});
         }},
        {"change rate",
         [](ProgressTimer* t) {
             t->setBarChangeRate({1, 0});
         }},
        {"reverse", [](ProgressTimer* t) { t->setReverseDirection(true); }},
        {"flip", [](ProgressTimer* t) { t->getSprite()->setFlippedX(true); }},
        {"texture rect", [](ProgressTimer* t) { t->getSprite()->setTextureRect(Rect(4, 4, 16, 8)); }},
        {"frame's rect",
         [](ProgressTimer* t) { t->getSprite()->getSpriteFrame()->setRect(Rect(8, 0, 24, 32)); }},
        {"frame",
         [wide](ProgressTimer* t) {
             t->getSprite()->setSpriteFrame(SpriteFrame::createWithTexture(wide, Rect(0, 0, 64, 32)));
         }},
        {"sprite", [this](ProgressTimer* t) { t->setSprite(squareSprite()); }},
        {"empty", [](ProgressTimer* t) { t->setPercentage(0); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(p);
        // The recorder keeps draws of earlier frames, and the checks below look at this step's
        // frame alone.
        rec.draws.clear();
        Director::getInstance()->render();
        // Asked for after the render, so that this call cannot refresh the timer before the frame
        // being tested.
        std::vector<Vertex> expect = p->buildTriangles();
        // No triangles must mean no draw call at all, not a draw with zero vertices.
        if (expect.empty()) {
            EXPECT_TRUE(rec.draws.empty());
            continue;
        }
        ASSERT_EQ(rec.draws.size(), 1u);
        const std::vector<Vertex>& got = rec.draws[0].vertices;
        ASSERT_EQ(got.size(), expect.size());
        // The recorder holds world positions while buildTriangles answers in the timer's own
        // space. Texture coordinates are compared as they are.
        const Affine t = p->getNodeToWorldTransform();
        for (size_t i = 0; i < got.size(); ++i) {
            const Vec2 at = t.apply({expect[i].x, expect[i].y});
            EXPECT_FLOAT_EQ(got[i].x, at.x);
            EXPECT_FLOAT_EQ(got[i].y, at.y);
            EXPECT_FLOAT_EQ(got[i].u, expect[i].u);
            EXPECT_FLOAT_EQ(got[i].v, expect[i].v);
        }
    }
}

// --- clipping node --------------------------------------------------------------------------

TEST_F(DrawingNodesTest, ClippingNodeDrawsStencilThenContentBetweenStencilCalls) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Sprite* stencil = Sprite::createWithTexture(
        TextureCache::addPixels("stencil", 4, 4, std::vector<uint8_t>(64, 255).data()));
    ClippingNode* clip = ClippingNode::create(stencil);
    // Both settings differ from the defaults checked in the next test, so finding them in the
    // recorded spec shows that they were passed on.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.4f);
    clip->addChild(squareSprite());
    scene->addChild(clip, 10);
    // Relies on squareSprite() having filled the cache just above. Order 20 puts this sibling
    // after the clip's 10, so its draw must follow endClip; the "draw square" before that is the
    // clip's child.
    scene->addChild(Sprite::createWithTexture(TextureCache::getTextureForKey("square")), 20);
    Director::getInstance()->render();
    std::vector<std::string> expected = {"beginStencil", "draw stencil", "endStencil",
                                         "draw square",  "endClip",      "draw square"};
    EXPECT_EQ(rec.calls, expected);
    EXPECT_FLOAT_EQ(rec.lastSpec.alphaThreshold, 0.4f);
    EXPECT_TRUE(rec.lastSpec.inverted);
    // The stencil lives with the clipping node: it runs while the node is in the scene.
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(DrawingNodesTest, ClippingNodeDefaultThresholdKeepsWholeStencilGeometry) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    // A stencil without shapes is enough, as only the recorded spec is examined.
    ClippingNode* clip = ClippingNode::create(DrawNode::create());
    scene->addChild(clip);
    Director::getInstance()->render();
    // Alpha is never below zero, so a negative threshold excludes no part of the stencil, however
    // transparent.
    EXPECT_LT(rec.lastSpec.alphaThreshold, 0);
    EXPECT_FALSE(rec.lastSpec.inverted);
}

// --- draw node ------------------------------------------------------------------------------

TEST_F(DrawingNodesTest, DrawNodeShapesCoverTheirArea) {
    DrawNode* d = DrawNode::create();
    d->drawSolidRect({10, 10}, {30, 20}, Color4F(1, 0, 0, 1));
    EXPECT_NEAR(totalArea(d->getTriangles()), 200, 1e-3f);
    // Shapes add up in one list, so each is measured after a clear.
    d->clear();
    d->drawDot({0, 0}, 10, Color4F(1, 1, 1, 1));
    // Triangles only approximate the circle. An inscribed regular polygon would stay within 3
    // percent of 314 from 15 sides on; with 14 it would miss by 3.3 percent.
    EXPECT_NEAR(totalArea(d->getTriangles()), kPi * 100, kPi * 100 * 0.03f);
    d->clear();
    Vec2 tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    // The border width is 0, so the fill alone counts: 10 * 10 / 2 = 50.
    d->drawPolygon(tri, 3, Color4F(0, 1, 0, 1), 0, Color4F());
    EXPECT_NEAR(totalArea(d->getTriangles()), 50, 1e-3f);
    d->clear();
    d->drawRect({0, 0}, {10, 10}, Color4F(1, 1, 1, 1));
    EXPECT_NEAR(totalArea(d->getTriangles()), 40, 1e-3f);  // four 10 x 1 lines

    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    d->setPosition(100, 0);
    // The outline drawn last is still in the node and is what gets rendered. Its colour has full
    // alpha, so opacity 51 must arrive as vertex alpha 51.
    d->setOpacity(51);
    scene->addChild(d);
    Director::getInstance()->render();
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.draws[0].texture, nullptr);
    EXPECT_EQ(rec.draws[0].vertices[0].color.a, 51);
    // Local x 0 moves to 100; the bound of 99 leaves room for the thickness of the left line.
    EXPECT_GE(rec.draws[0].vertices[0].x, 99);
}

// --- label ----------------------------------------------------------------------------------

TEST_F(DrawingNodesTest, LabelSizeGrowsWithTextAndHandlesChinese) {
    Label* l = Label::createWithSystemFont("", "Arial", 22);
    EXPECT_EQ(l->getContentSize(), Size());
    float last = 0;
    // Each text starts with the one before it, so the width must grow strictly. Starting from 0
    // also demands a positive width for the first.
    for (const char* text : {"你", "你好", "你好世界", "你好世界 abc"}) {
        l->setString(text);
        EXPECT_GT(l->getContentSize().width, last) << text;
        EXPECT_GT(l->getContentSize().height, 0) << text;
        last = l->getContentSize().width;
    }
    // A text cut inside a character (typing shows whole bytes) measures as the whole characters.
    Label* cut = Label::createWithSystemFont(std::string("你好").substr(0, 4), "Arial", 22);
    // These characters take three bytes each in UTF-8, so the four bytes of the cut text are one
    // whole character and the first byte of the next.
    Label* one = Label::createWithSystemFont("你", "Arial", 22);
    EXPECT_EQ(cut->getContentSize(), one->getContentSize());
    // Only the measuring leaves the incomplete character out; the stored string keeps all its
    // bytes.
    EXPECT_EQ(cut->getString().size(), 4u);
}

TEST_F(DrawingNodesTest, LabelDimensionsWrapLinesAndFixTheSize) {
    Label* l =
        Label::createWithSystemFont("一二三四五六七八九十一二三四五六七八九十", "Arial", 22, Size(100, 0));
    // With a character about as wide as the font size of 22, a width of 100 holds 4 of the 20
    // characters and gives 5 lines. The later width of 360 holds 16 and gives 2.
    EXPECT_GT(l->getLines().size(), 2u);
    // The given width is reported even where the wrapped lines are narrower, while height 0 leaves
    // the height to the text.
    EXPECT_EQ(l->getContentSize().width, 100);
    float h = l->getContentSize().height;
    l->setDimensions(360, 100);
    EXPECT_EQ(l->getContentSize(), Size(360, 100));
    EXPECT_LT(l->getLines().size(), 3u);
    EXPECT_GT(h, 0);
    // Line breaks in the text count even though each line would easily fit the width.
    l->setString("a\nb\nc");
    EXPECT_EQ(l->getLines().size(), 3u);
}

TEST_F(DrawingNodesTest, LabelDrawsOneTintedQuadWhenAFontExists) {
    if (!Label::hasUsableFont()) GTEST_SKIP() << "no CJK TrueType font installed; label pixels not checked";
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Label* l = Label::createWithSystemFont("金币 100", "Arial", 22);
    l->setTextColor(Color4B(255, 0, 0, 255));
    l->setAnchorPoint({0, 0});
    scene->addChild(l);
    Director::getInstance()->render();
    ASSERT_EQ(rec.draws.size(), 1u);
    // The text colour travels in the vertices.
    EXPECT_EQ(rec.draws[0].vertices[0].color, Color4B(255, 0, 0, 255));
    // Some glyph pixels are opaque.
    const Texture* t = rec.draws[0].texture;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, (int)std::ceil(l->getContentSize().width));
    int opaque = 0;
    // Starts at byte 3 and steps by 4 to visit the alpha of each RGBA pixel. A blank texture of
    // the right size would fail the count below.
    for (size_t i = 3; i < t->pixels.size(); i += 4) opaque += t->pixels[i] > 128;
    EXPECT_GT(opaque, 20);
    // Changing the text re-renders once, at the next draw; an unchanged text does not.
    size_t made = rec.created.size();
    Director::getInstance()->render();
    EXPECT_EQ(rec.created.size(), made);
    l->setString("金币 200");
    Director::getInstance()->render();
    // Three frames with one draw each, as the recorder was not cleared.
    EXPECT_EQ(rec.draws.size(), 3u);
    EXPECT_EQ(rec.created.size(), made + 1);
}

TEST_F(DrawingNodesTest, LabelWithoutFontEstimatesSizeDrawsNothingLogsOnce) {
    // Set through a static call, so it outlasts this test's labels and has to be set again at the
    // end.
    Label::setDefaultFontFile(assets.file("no-such-font.ttf"));
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Label* a = Label::createWithSystemFont("abcd", "Arial", 20);
    Label* b = Label::createWithSystemFont("你好", "Arial", 20);
    // The estimate counts an ASCII character as half the font size and a Chinese one as the full
    // size: 4 * 10 and 2 * 20 both give 40.
    EXPECT_EQ(a->getContentSize().width, 40);
    EXPECT_EQ(b->getContentSize().width, 40);
    scene->addChild(a);
    scene->addChild(b);
    Director::getInstance()->render();
    EXPECT_TRUE(rec.draws.empty());
    // Two labels lack a font, yet the message must come once, not once per label.
    EXPECT_EQ(countLog("no usable font"), 1);
    // The checks before this are EXPECT and not ASSERT, so a failed one does not leave the test
    // before this line.
    Label::setDefaultFontFile("");
    // Holds with or without fonts on the machine: either no default file is named, or the one
    // named can be used.
    EXPECT_TRUE(Label::getDefaultFontFile().empty() || Label::hasUsableFont());
}
