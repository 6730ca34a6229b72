// What widgets show: button images by state and by frame name, nine-slice geometry, the filled
// part of a loading bar, text, and the bitmap-font hook.
#include <algorithm>
#include <set>

#include "UiTestSupport.h"
#include "render/Image.h"
#include "scene/Label.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

using namespace qv;
using namespace qv::ui;
using K = InputEvent::Kind;

namespace {

// Builds single widgets, gives them images from frames put in the sprite frame cache or from
// files, and checks the image, size and vertices that result. Geometry checks draw the widget
// without a scene: drawAlone records the triangles, and xs and ys reduce them to the distinct
// edges. With the anchor at (0, 0) and no parent, those edges read directly as distances from the
// widget's corner. Only the first test runs a scene, because it needs touches.
class WidgetLookTest : public uitest::UiTest {
protected:
    // Frames of one 64 x 64 sheet, as a loaded sprite sheet would add them.
    SpriteFrame* addFrame(const std::string& name, const Rect& r) {
        // Created on first use and shared by the frames of one test. The fixture object is new for
        // each test, so the sheet never carries over. Four bytes of 255 per pixel make it opaque
        // white.
        if (!sheet) {
            std::vector<uint8_t> px(64 * 64 * 4, 255);
            sheet = TextureCache::addPixels("sheet.png", 64, 64, px.data());
        }
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(sheet, r), name);
        // Returns the cached object, so tests can compare pointers with getShownSpriteFrame
        // instead of comparing rectangles.
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // Distinct x and y of the drawn vertices, rounded to 1/100.
    static std::set<float> xs(const std::vector<Vertex>& v) {
        // Rounding keeps float noise from splitting one edge into two set entries: 104.998 and
        // 105.001 both become 105.
        std::set<float> s;
        for (auto& p : v) s.insert(std::round(p.x * 100) / 100);
        return s;
    }
    static std::set<float> ys(const std::vector<Vertex>& v) {
        std::set<float> s;
        for (auto& p : v) s.insert(std::round(p.y * 100) / 100);
        return s;
    }
    // Visits the node directly, without the director or a scene. The recorder lives only for this
    // call, so the vertices are returned by value. An empty result means that nothing was drawn.
    static std::vector<Vertex> drawAlone(Node* n) {
        uitest::RecordingRenderer r;
        DrawState s;
        s.renderer = &r;
        n->visit(s);
        return r.vertices;
    }
    TexturePtr sheet;
};

TEST_F(WidgetLookTest, ButtonShowsTheImageOfItsStateAndSwapsByFrameName) {
    SpriteFrame* normal = addFrame("ui_tv_shezhi2.png", Rect(0, 0, 40, 20));
    // The focused frame is 48 x 24 against 40 x 20 for the normal one, so the size check after the
    // swap shows that the content size was updated too.
    SpriteFrame* focused = addFrame("ui_tv_shezhi1.png", Rect(0, 20, 48, 24));
    SpriteFrame* pressed = addFrame("btn_p.png", Rect(0, 44, 40, 20));
    SpriteFrame* disabled = addFrame("btn_d.png", Rect(40, 0, 20, 20));

    Button* b = Button::create("ui_tv_shezhi2.png", "btn_p.png", "btn_d.png", TextureResType::PLIST);
    b->setPosition(Vec2(400, 240));
    run(b);
    EXPECT_EQ(b->getShownSpriteFrame(), normal);
    EXPECT_EQ(b->getContentSize(), Size(40, 20)) << "the size follows the normal image";

    touch(K::TouchBegin, 400, 240);
    EXPECT_EQ(b->getShownSpriteFrame(), pressed) << "held";
    touch(K::TouchEnd, 400, 240);
    EXPECT_EQ(b->getShownSpriteFrame(), normal);

    b->setBright(false);
    EXPECT_EQ(b->getShownSpriteFrame(), disabled);
    // Brightness is restored first, so the next check shows that disabling alone is enough to
    // select the disabled image.
    b->setBright(true);
    b->setEnabled(false);
    EXPECT_EQ(b->getShownSpriteFrame(), disabled);
    b->setEnabled(true);

    // The focus look of a settings button: swap the normal image by name.
    b->loadTextureNormal("ui_tv_shezhi1.png", TextureResType::PLIST);
    EXPECT_EQ(b->getShownSpriteFrame(), focused);
    EXPECT_EQ(b->getShownImage(), "ui_tv_shezhi1.png");
    EXPECT_EQ(b->getContentSize(), Size(48, 24));

    // A name the cache does not know: nothing shown, logged, no crash when drawn.
    uitest::LogCapture log;
    // The capture starts just before this load, so only lines logged from here on are counted.
    b->loadTextureNormal("no_such_frame.png", TextureResType::PLIST);
    EXPECT_EQ(b->getShownSpriteFrame(), nullptr);
    EXPECT_GE(log.countContaining("no_such_frame.png"), 1);
    // The button is still in the running scene, so this draws it while it has no frame.
    Director::getInstance()->render();

    // Without a pressed image the normal one stays while held.
    Button* plain = Button::create("ui_tv_shezhi2.png", "", "", TextureResType::PLIST);
    // Set directly because this button is in no scene and touches could not reach it.
    plain->setHighlighted(true);
    EXPECT_EQ(plain->getShownSpriteFrame(), normal);
}

TEST_F(WidgetLookTest, ButtonLoadsImageFilesUnderTheAssetRoot) {
    // Points the asset root at an empty temporary folder, so the LOCAL names below are looked up
    // there. writePng is given the full path instead, and its folder has to be created first.
    uitest::TempAssets assets;
    std::vector<uint8_t> px(30 * 10 * 4, 200);
    std::filesystem::create_directories(assets.root() + "/publish/ui");
    ASSERT_TRUE(writePng(assets.root() + "/publish/ui/ui_voice_on.png", 30, 10, px.data()));
    Button* b = Button::create();
    b->loadTextureNormal("publish/ui/ui_voice_on.png", TextureResType::LOCAL);
    ASSERT_NE(b->getShownSpriteFrame(), nullptr);
    EXPECT_EQ(b->getContentSize(), Size(30, 10));
    EXPECT_EQ(drawAlone(b).size(), 6u) << "one quad";

    // Loaded over an image that worked, so the checks also show that a failed load clears the old
    // picture instead of leaving it up.
    b->loadTextureNormal("publish/ui/missing.png", TextureResType::LOCAL);
    EXPECT_EQ(b->getShownSpriteFrame(), nullptr);
    EXPECT_TRUE(drawAlone(b).empty());
}

TEST_F(WidgetLookTest, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
    addFrame("ui_tv_select3.png", Rect(0, 0, 30, 30));
    ImageView* frame = ImageView::create("ui_tv_select3.png", TextureResType::PLIST);
    frame->setScale9Enabled(true);
    // The insets mark the middle 10 x 10 of the 30 x 30 image, which leaves 10 on each side as
    // fixed borders.
    frame->setCapInsets(Rect(10, 10, 10, 10));
    frame->setContentSize(Size(100 + 15, 50 + 15));  // a widget's size plus the focus margin
    frame->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(frame->getContentSize(), Size(115, 65));

    std::vector<Vertex> v = drawAlone(frame);
    EXPECT_EQ(v.size(), 9u * 6u) << "nine cells";
    // Both borders stay 10 wide, so the cuts fall at 10 and 115 - 10 = 105. In y they fall at 10
    // and 65 - 10 = 55.
    EXPECT_EQ(xs(v), (std::set<float>{0, 10, 105, 115}));
    EXPECT_EQ(ys(v), (std::set<float>{0, 10, 55, 65}));
    // The bottom-left cell shows the image's bottom-left corner (texture rows count from the top).
    auto bl = std::find_if(v.begin(), v.end(), [](const Vertex& p) { return p.x == 0 && p.y == 0; });
    ASSERT_NE(bl, v.end());
    EXPECT_FLOAT_EQ(bl->u, 0);
    // The frame covers rows 0 to 30 of the 64 row sheet, so the bottom edge of the image is at v =
    // 30/64.
    EXPECT_FLOAT_EQ(bl->v, 30.0f / 64);

    // Smaller than its corners: the corners shrink, nothing turns inside out.
    frame->setContentSize(Size(10, 10));
    // Two corners of 10 would need 20 units and only 10 are there, so each x has to stay within
    // 0..10.
    v = drawAlone(frame);
    for (auto& p : v) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 10);
    }

    // Without nine-slice the same image is one stretched quad.
    ImageView* plain = ImageView::create("ui_tv_select3.png", TextureResType::PLIST);
    // Turned off so that the 92 x 50 set next counts, not the image's own 30 x 30.
    plain->ignoreContentAdaptWithSize(false);
    plain->setContentSize(Size(92, 50));
    plain->setAnchorPoint(Vec2(0, 0));
    v = drawAlone(plain);
    EXPECT_EQ(v.size(), 6u);
    EXPECT_EQ(xs(v), (std::set<float>{0, 92}));
}

TEST_F(WidgetLookTest, LoadingBarDrawsItsPercentOfTheImage) {
    // The frame is as wide as the sheet, so the share of the image that is shown equals the
    // texture coordinate u.
    addFrame("ui_zhandou_renwu_red.png", Rect(0, 0, 64, 8));
    LoadingBar* bar = LoadingBar::create("ui_zhandou_renwu_red.png", TextureResType::PLIST, 0);
    bar->setAnchorPoint(Vec2(0, 0));
    EXPECT_TRUE(drawAlone(bar).empty()) << "0 % draws nothing";

    bar->setPercent(25);
    std::vector<Vertex> v = drawAlone(bar);
    // 25 % of 64 is 16. The width alone would also fit a squeezed image, which is why the largest
    // u is checked as well.
    EXPECT_EQ(xs(v), (std::set<float>{0, 16}));
    float maxU = 0;
    for (auto& p : v) maxU = std::max(maxU, p.u);
    EXPECT_FLOAT_EQ(maxU, 0.25f) << "the left quarter of the image, not the whole image squeezed";

    bar->setDirection(LoadingBar::Direction::RIGHT);
    // The filled part now ends at the right edge: 64 - 16 = 48.
    EXPECT_EQ(xs(drawAlone(bar)), (std::set<float>{48, 64}));

    // Pairs of value set and value expected. NaN fails every ordered comparison, so a plain range
    // check can let it through. It follows 37.5, so the 0 expected for it cannot be left over from
    // the case before.
    const float clampCases[][2] = {{-5, 0}, {100, 100}, {250, 100}, {37.5f, 37.5f}, {NAN, 0}};
    for (auto& c : clampCases) {
        bar->setPercent(c[0]);
        EXPECT_FLOAT_EQ(bar->getPercent(), c[1]) << c[0];
    }
}

TEST_F(WidgetLookTest, TextKeepsChineseAndSizesItself) {
    Text* t = Text::create("获取游戏数据", "Arial", 22);
    EXPECT_EQ(t->getString(), "获取游戏数据");
    Size one = t->getContentSize();
    EXPECT_GT(one.width, 0);
    t->setString("获取游戏数据失败，请检查网络后重试");
    // Compared with the earlier width, not with a number, so the test does not depend on exact
    // glyph widths.
    EXPECT_GT(t->getContentSize().width, one.width) << "a longer text is wider";

    t->setTextAreaSize(Size(300, 80));
    EXPECT_EQ(t->getContentSize(), Size(300, 80));
    // One letter would be far narrower than 300, so an unchanged size shows that the box set above
    // wins over the text.
    t->setString("x");
    EXPECT_EQ(t->getContentSize(), Size(300, 80)) << "a fixed box keeps its size";
}

TEST_F(WidgetLookTest, BitmapTextKeepsItsTextAndDrawsThroughTheFactory) {
    // Tests leave no factory behind.
    struct Restore {
        // Runs on every way out of the test, including a failed assertion. The factory set below
        // refers to a local vector, so it must not stay installed after the test.
        ~Restore() { TextBMFont::setLabelFactory(nullptr); }
    } restore;

    TextBMFont::setLabelFactory(nullptr);
    TextBMFont* t = TextBMFont::create("12", "fonts/num.fnt");
    EXPECT_EQ(t->getString(), "12");
    EXPECT_GT(t->getContentSize().width, 0) << "an estimate keeps layouts in shape";
    EXPECT_TRUE(drawAlone(t).empty());

    std::vector<std::string> asked;
    // Notes each font file asked for and returns a label of a known size, which tells the label's
    // size apart from the earlier estimate.
    TextBMFont::setLabelFactory([&](const std::string& fnt) {
        asked.push_back(fnt);
        Label* l = Label::create();
        l->setDimensions(50, 20);
        return l;
    });
    // The widget was created before the factory was set, so this shows that a later text change
    // still gets it a label, with exactly one request.
    t->setText("345");
    EXPECT_EQ(asked, std::vector<std::string>{"fonts/num.fnt"});
    EXPECT_EQ(t->getContentSize(), Size(50, 20)) << "the label's size once it exists";
    EXPECT_EQ(t->getString(), "345");
    t->setFntFile("fonts/other.fnt");
    t->setString("6");
    // Only the last request is checked; how many requests the two calls make is left open.
    EXPECT_EQ(asked.back(), "fonts/other.fnt");
}

}  // namespace
