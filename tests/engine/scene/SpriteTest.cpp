/*
 * Follows sprite frames from a generated sheet to the triangles that reach the renderer. The
 * fixture writes an image and a plist and loads them into the frame cache; the tests then read a
 * sprite's quad directly, or install a RecordingRenderer in the Director, render, and look at the
 * recorded draws. The Director's renderer and the texture and frame caches are shared state, so a
 * recorder has to be installed before the frame it is to record. The later tests check that
 * textures and geometry kept between frames are renewed when something they depend on changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <utility>

#include "RecordingRenderer.h"
#include "SceneFixture.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"

using namespace qv;

namespace {
// The frames overlap on purpose of the tests alone: each is looked up by name, and only its
// rectangle matters. The rectangle of broken.png ends after its first pair and cannot be read. The
// texture is named without a folder, so it has to be found relative to the plist.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key>
  <dict>
    <key>whole.png</key>
    <dict><key>frame</key><string>{{0,0},{64,32}}</string></dict>
    <key>trimmed.png</key>
    <dict>
      <key>frame</key><string>{{32,0},{16,8}}</string>
      <key>offset</key><string>{4,-2}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{32,20}</string>
    </dict>
    <key>rotated.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{16,8}}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{16,8}</string>
    </dict>
    <key>broken.png</key>
    <dict><key>frame</key><string>{{1,2}</string></dict>
  </dict>
  <key>metadata</key>
  <dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

// A corner's place on the sheet in texels, with v growing downwards; the quads hold fractions,
// which the test multiplies by 64 and 32 before comparing.
struct UV {
    float u, v;
};
}  // namespace

// Gives each test a freshly written 64 x 32 sheet in the folder "pack", with its frames already in
// the cache.
class SpriteSheetTest : public SceneTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it empties the frame cache and points the asset root
        // at this test's folder; frames loaded before it would be lost.
        SceneTest::SetUp();
        // The folder must exist before the two writers below open files in it.
        std::filesystem::create_directories(assets.file("pack"));
        writeCoordinateImage("pack/sheet.png", 64, 32);
        writeText("pack/sheet.plist", kSheet);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pack/sheet.plist");
    }
};

TEST_F(SpriteSheetTest, FramesComeFromTheSheetBesideThePlist) {
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_TRUE(cache->isFrameLoaded("pack/sheet.plist"));
    SpriteFrame* f = cache->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), Rect(32, 0, 16, 8));
    EXPECT_EQ(f->getOffset(), Vec2(4, -2));
    EXPECT_EQ(f->getOriginalSize(), Size(32, 20));
    ASSERT_NE(f->getTexture(), nullptr);
    EXPECT_EQ(f->getTexture()->name, "pack/sheet.png");
    EXPECT_EQ(f->getTexture()->width, 64);
    // The unreadable rectangle is skipped and named in the log; the other frames still load.
    EXPECT_EQ(cache->getSpriteFrameByName("broken.png"), nullptr);
    // The log sink was added in the base set-up, before the sheet was loaded, so the message from
    // loading is in the list.
    EXPECT_GE(countLog("broken.png"), 1);

    // Removing by file must drop both the record that the sheet is loaded and the frames that came
    // from it.
    cache->removeSpriteFramesFromFile("pack/sheet.plist");
    EXPECT_FALSE(cache->isFrameLoaded("pack/sheet.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("whole.png"), nullptr);
}

TEST_F(SpriteSheetTest, TrimmedFrameKeepsSourceSizeAndSitsByItsOffset) {
    Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
    // The sprite reports the size before trimming, 32 x 20, though only 16 x 8 is drawn.
    EXPECT_EQ(s->getContentSize(), Size(32, 20));
    Vertex q[4];
    ASSERT_TRUE(s->getQuad(q));
    // Centred in 32 x 20 and moved by (4, -2): x from 12, y from 4.
    EXPECT_FLOAT_EQ(q[0].x, 12);
    // The margins are (32 - 16) / 2 = 8 and (20 - 8) / 2 = 6; the offset makes them 12 and 4. The
    // opposite corner, q[2], lies 16 and 8 further on, at (28, 12).
    EXPECT_FLOAT_EQ(q[0].y, 4);
    EXPECT_FLOAT_EQ(q[2].x, 28);
    EXPECT_FLOAT_EQ(q[2].y, 12);
    // Bottom-left of the image is the bottom row of the rectangle (v grows downwards).
    EXPECT_FLOAT_EQ(q[0].u, 32.0f / 64);
    // The rectangle starts at row 0 and is 8 high, so its bottom edge is 8 of the sheet's 32 rows
    // down; its right edge is at 32 + 16 = 48 of 64.
    EXPECT_FLOAT_EQ(q[0].v, 8.0f / 32);
    EXPECT_FLOAT_EQ(q[2].u, 48.0f / 64);
    EXPECT_FLOAT_EQ(q[2].v, 0);
}

TEST_F(SpriteSheetTest, RotatedAndFlippedFramesMapCornersToTheRightTexels) {
    // Corners bl, br, tr, tl as (u, v) in texels of the 64 x 32 sheet.
    struct Case {
        const char* frame;
        bool flipX, flipY;
        // A flip swaps texels between corners and leaves the corners in place: with flipX the
        // bottom-left takes u = 64 in place of 0. In the rotated frame the image's 16 units of
        // width run down the sheet, so going from bottom-left to bottom-right changes v from 0 to
        // 16 while u stays 0.
        UV corner[4];
    } cases[] = {
        {"whole.png", false, false, {{0, 32}, {64, 32}, {64, 0}, {0, 0}}},
        {"whole.png", true, false, {{64, 32}, {0, 32}, {0, 0}, {64, 0}}},
        {"whole.png", false, true, {{0, 0}, {64, 0}, {64, 32}, {0, 32}}},
        // Stored turned clockwise in an 8 x 16 region: the image's top-left is the region's top-right.
        {"rotated.png", false, false, {{0, 0}, {0, 16}, {8, 16}, {8, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
        Sprite* s = Sprite::createWithSpriteFrameName(c.frame);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        Vertex q[4];
        ASSERT_TRUE(s->getQuad(q));
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(q[i].u * 64, c.corner[i].u) << "corner " << i;
            EXPECT_FLOAT_EQ(q[i].v * 32, c.corner[i].v) << "corner " << i;
        }
    }
}

TEST_F(SpriteSheetTest, DrawsWithTransformOpacityColourAndBlend) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Node* parent = Node::create();
    // Opacity and colour are set on the parent alone, so the vertex colours checked below show
    // that both reach the child.
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 255));
    parent->setPosition(100, 50);
    scene->addChild(parent);
    Sprite* s = Sprite::createWithSpriteFrameName("whole.png");
    s->setScale(0.5f);
    s->setBlendMode(BlendMode::Additive);
    parent->addChild(s);
    Director::getInstance()->render();

    ASSERT_EQ(rec.draws.size(), 1u);
    const RecordedDraw& d = rec.draws[0];
    EXPECT_EQ(d.textureName, "pack/sheet.png");
    EXPECT_EQ(d.blend, BlendMode::Additive);
    // The quad arrives as two triangles of three vertices. The test takes their bounding box, so
    // it does not depend on the vertex order.
    ASSERT_EQ(d.vertices.size(), 6u);
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Vertex& v : d.vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        EXPECT_EQ(v.color, Color4B(255, 0, 255, 128));
    }
    // 64 x 32 at half scale, centred on (100, 50).
    EXPECT_FLOAT_EQ(minX, 84);
    // Half scale makes the sprite 32 x 16, so it reaches 16 to each side of x = 100 and 8 to each
    // side of y = 50.
    EXPECT_FLOAT_EQ(maxX, 116);
    EXPECT_FLOAT_EQ(minY, 42);
    EXPECT_FLOAT_EQ(maxY, 58);
    // The texture was made by the renderer in use when first needed, not by the one before.
    EXPECT_EQ(rec.created, std::vector<std::string>{"pack/sheet.png"});
}

TEST_F(SpriteSheetTest, SwappingTheRendererRemakesTextures) {
    Sprite* s = Sprite::createWithSpriteFrameName("whole.png");
    scene->addChild(s);
    Director::getInstance()->render();  // null renderer makes the texture
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Director::getInstance()->render();
    ASSERT_EQ(rec.draws.size(), 1u);
    // The texture made under the null renderer must not be reused: the recorder has to make its
    // own, once, and the sprite has to hold that one.
    EXPECT_EQ(rec.created, std::vector<std::string>{"pack/sheet.png"});
    EXPECT_EQ(rec.draws[0].texture, s->getTexture().get());
}

// Sprites keep their texture between frames; each swap of the renderer, and each purge of the
// cache, must still reach the next frame's draw, however many frames lie between.
TEST_F(SpriteSheetTest, EverySwapOrPurgeRemakesTheTextureForTheNextFrame) {
    Sprite* s = Sprite::createWithSpriteFrameName("whole.png");
    scene->addChild(s);
    // Each recorder keeps its own count of textures made, and that count runs on through all the
    // steps.
    RecordingRenderer a, b;
    struct Step {
        const char* what;
        std::function<void()> change;
        RecordingRenderer* drawsWith;
        size_t createdThere;  // textures that renderer has made by then
    } steps[] = {
        {"to a", [&] { Director::getInstance()->setRenderer(&a); }, &a, 1},
        {"nothing", [] {}, &a, 1},
        {"to b", [&] { Director::getInstance()->setRenderer(&b); }, &b, 1},
        {"back to a", [&] { Director::getInstance()->setRenderer(&a); }, &a, 2},
        {"purge", [] { TextureCache::purge(); }, &a, 3},
        {"to b and back unseen",
         [&] {
             Director::getInstance()->setRenderer(&b);
             Director::getInstance()->setRenderer(&a);
         },
         &a, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        a.draws.clear();
        b.draws.clear();
        // Two frames are drawn per step: the first may have to remake the texture, and the second
        // must draw with it without making another.
        for (int frame = 0; frame < 2; ++frame) Director::getInstance()->render();
        ASSERT_EQ(step.drawsWith->draws.size(), 2u);
        // Only the draws are cleared between steps, so this is a running total. Going back to a
        // makes a second texture there, and the purge a third. The last step stays at 3 because no
        // frame was drawn while b was installed.
        EXPECT_EQ(step.drawsWith->created.size(), step.createdThere);
        EXPECT_EQ(step.drawsWith->draws[1].texture, s->getTexture().get());
        EXPECT_EQ(step.drawsWith->draws[1].textureName, "pack/sheet.png");
    }
    // The recorders are local to this test, so the Director lets go of them before they are
    // destroyed.
    Director::getInstance()->setRenderer(nullptr);
}

TEST_F(SpriteSheetTest, WholeImageSpriteAndTextureRect) {
    Sprite* s = Sprite::create("pack/sheet.png");
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    s->setTextureRect(Rect(8, 4, 10, 6));
    EXPECT_EQ(s->getContentSize(), Size(10, 6));
    Vertex q[4];
    ASSERT_TRUE(s->getQuad(q));
    // q[3] is the top-left corner, at (8, 4) of the sheet; q[1] is the bottom-right, at (8 + 10, 4
    // + 6) = (18, 10).
    EXPECT_FLOAT_EQ(q[3].u * 64, 8);
    EXPECT_FLOAT_EQ(q[3].v * 32, 4);
    EXPECT_FLOAT_EQ(q[1].u * 64, 18);
    EXPECT_FLOAT_EQ(q[1].v * 32, 10);
}

TEST_F(SpriteSheetTest, MissingImageOrFrameGivesEmptySpriteLoggedOnce) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    // Asking three times for the same missing names shows that the message is not repeated with
    // each request.
    for (int i = 0; i < 3; ++i) {
        Sprite* a = Sprite::create("pack/nothing.png");
        Sprite* b = Sprite::createWithSpriteFrameName("nothing.png");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->getContentSize(), Size());
        EXPECT_EQ(b->getContentSize(), Size());
        scene->addChild(a);
        scene->addChild(b);
    }
    Director::getInstance()->render();
    EXPECT_TRUE(rec.draws.empty());
    EXPECT_EQ(countLog("pack/nothing.png"), 1);
    // The quotes in the search text keep the two counts apart: in "pack/nothing.png" a slash comes
    // before the name, so that message does not match here.
    EXPECT_EQ(countLog("\"nothing.png\""), 1);
}

TEST_F(SpriteSheetTest, MissingOrEmptySheetAddsNothing) {
    // The text breaks off with its tags still open, while the next sheet does not exist at all.
    // Neither may disturb the frames loaded in the set-up.
    writeText("pack/garbage.plist", "<plist><dict><key>frames</key>");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pack/garbage.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pack/absent.plist");
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isFrameLoaded("pack/absent.plist"));
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("whole.png"), nullptr);
}

TEST_F(SpriteSheetTest, BatchChildrenDrawInChildOrder) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    SpriteBatchNode* batch = SpriteBatchNode::create("pack/sheet.png", 10);
    ASSERT_NE(batch->getTexture(), nullptr);
    scene->addChild(batch);
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("whole.png");
        s->setPosition((float)(i * 100), 0);
        // The children share one z order, so only the order of adding can decide which is drawn
        // first.
        batch->addChild(s, 1);
    }
    Director::getInstance()->render();
    ASSERT_EQ(rec.draws.size(), 3u);
    // Each sprite is 64 wide and centred on its position, so its left edge is at -32, 68 and 168,
    // which tells the three draws apart.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(rec.draws[i].vertices[0].x, i * 100 - 32.0f);
}

// A sprite kept from frame to frame draws exactly what a sprite made afresh in the same state
// draws, whatever changed in between: nothing of an earlier frame may stick.
TEST_F(SpriteSheetTest, ADrawnSpriteFollowsEveryChangeBetweenFrames) {
    using Change = std::function<void(Node * parent, Sprite * s)>;
    // The changes add up, so their order matters: each is applied on top of the ones above it, and
    // some of them replace what an earlier one set.
    const std::pair<const char*, Change> changes[] = {
        {"moved", [](Node*, Sprite* s) { s->setPosition(30, 12); }},
        {"scaled", [](Node*, Sprite* s) { s->setScale(1.5f, 0.75f); }},
        {"turned", [](Node*, Sprite* s) { s->setRotation(30); }},
        {"anchor", [](Node*, Sprite* s) { s->setAnchorPoint(Vec2(0, 1)); }},
        {"anchor ignored", [](Node*, Sprite* s) { s->setIgnoreAnchorPointForPosition(true); }},
        {"anchor used again", [](Node*, Sprite* s) { s->setIgnoreAnchorPointForPosition(false); }},
        {"flipped x", [](Node*, Sprite* s) { s->setFlippedX(true); }},
        {"flipped y", [](Node*, Sprite* s) { s->setFlippedY(true); }},
        {"other frame", [](Node*, Sprite* s) { s->setSpriteFrame("trimmed.png"); }},
        {"rotated frame", [](Node*, Sprite* s) { s->setSpriteFrame("rotated.png"); }},
        {"texture rect", [](Node*, Sprite* s) { s->setTextureRect(Rect(8, 4, 10, 6)); }},
        {"frame's rect", [](Node*, Sprite* s) { s->getSpriteFrame()->setRect(Rect(2, 2, 12, 9)); }},
        {"content size", [](Node*, Sprite* s) { s->setContentSize(Size(40, 40)); }},
        {"x scale alone", [](Node*, Sprite* s) { s->setScaleX(-2); }},
        {"y scale alone", [](Node*, Sprite* s) { s->setScaleY(3); }},
        {"parent moved and turned",
         [](Node* p, Sprite*) {
             p->setPosition(200, 100);
             p->setRotation(-45);
         }},
        {"parent scaled", [](Node* p, Sprite*) { p->setScale(2); }},
        {"parent tinted", [](Node* p, Sprite*) { p->setColor(Color3B(10, 200, 90)); }},
        {"own opacity", [](Node*, Sprite* s) { s->setOpacity(77); }},
    };
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    // Builds a parent and a sprite in the same starting state each time, so that the kept pair and
    // a fresh pair can differ only through what happens to them later.
    auto make = [&](Node*& parent, Sprite*& s) {
        parent = Node::create();
        parent->setPosition(100, 50);
        s = Sprite::createWithSpriteFrameName("whole.png");
        // A frame of its own: "frame's rect" changes the frame itself.
        s->setSpriteFrame(s->getSpriteFrame()->clone());
        parent->addChild(s);
        scene->addChild(parent);
    };
    Node* keptParent = nullptr;
    Sprite* kept = nullptr;
    make(keptParent, kept);
    // The kept sprite is drawn once before the first change, so that there is an earlier frame
    // whose results could stick.
    Director::getInstance()->render();
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].first);
        changes[i].second(keptParent, kept);
        Node* freshParent = nullptr;
        Sprite* fresh = nullptr;
        make(freshParent, fresh);
        // The kept sprite has had changes 0 to i one at a time with a frame drawn after each; the
        // fresh one gets them all at once, before it is ever drawn.
        for (size_t j = 0; j <= i; ++j) changes[j].second(freshParent, fresh);
        rec.draws.clear();
        Director::getInstance()->render();
        // The fresh pair leaves the scene after its frame, or the next round would record three
        // draws in place of two.
        freshParent->removeFromParent();
        ASSERT_EQ(rec.draws.size(), 2u);
        // The kept parent was added to the scene first, so its sprite is the first draw and the
        // fresh one the second.
        const std::vector<Vertex>& a = rec.draws[0].vertices;
        const std::vector<Vertex>& b = rec.draws[1].vertices;
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            // The comparison is exact, without a float tolerance, because equal states have to
            // give equal vertices.
            EXPECT_EQ(a[k].x, b[k].x) << "vertex " << k;
            EXPECT_EQ(a[k].y, b[k].y) << "vertex " << k;
            EXPECT_EQ(a[k].u, b[k].u) << "vertex " << k;
            EXPECT_EQ(a[k].v, b[k].v) << "vertex " << k;
            EXPECT_EQ(a[k].color, b[k].color) << "vertex " << k;
        }
    }
}
