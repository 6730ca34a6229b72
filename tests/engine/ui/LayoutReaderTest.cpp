// The layout-file loader: node tree with tags, the "GUIComponent" widget tree, look-ups by name
// and tag through the whole subtree, and content that is missing, malformed or too deep.
#include <string>

#include "UiTestSupport.h"
#include "base/Language.h"
#include "ui/Button.h"
#include "ui/GUIComponent.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"
#include "ui/SceneNode.h"
#include "ui/SceneReader.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

using namespace qv;
using namespace qv::ui;

namespace {

// The fixture shared by the tests that check successful loads. Its second node, tag 10106, carries
// the widgets: Panel_Root holds Panel_Inner, which holds the five leaves. The tests assert the
// names, tags and numbers literally, so a value changed here has to change in the expectations
// too. Tags 6, 7 and 8 each occur once, while Label_Tip and Image_Frame have no tag and are
// reached by name.
const char* kLoadingLayout = R"({
  "name": "LoadingScene",
  "children": [
    { "tag": 10105, "name": "Decor" },
    { "tag": 10106, "z": 2, "components": [ { "type": "GUIComponent", "widget": {
      "type": "Panel", "name": "Panel_Root", "tag": 1, "size": [800, 480],
      "backgroundColor": [0, 0, 0], "backgroundOpacity": 128,
      "children": [
        { "type": "Panel", "name": "Panel_Inner", "tag": 2, "position": [100, 50], "size": [600, 380],
          "clipping": true,
          "children": [
            { "type": "Button", "name": "Button_OK", "tag": 6, "position": [100, 100], "size": [80, 40],
              "text": "确定", "fontSize": 18, "normal": "btn_n.png", "pressed": "btn_p.png", "res": "plist" },
            { "type": "LoadingBar", "name": "ProgressBar_Loading", "tag": 7, "position": [300, 20],
              "size": [400, 20], "percent": 12.5, "direction": "right" },
            { "type": "Text", "name": "Label_Tip", "text": "正在加载", "fontSize": 22, "color": "#FF8000",
              "position": [300, 200], "anchor": [0, 1], "z": -1 },
            { "type": "TextBMFont", "name": "BitmapLabel_Num", "tag": 8, "text": "42", "font": "fonts/num.fnt" },
            { "type": "ImageView", "name": "Image_Frame", "image": "frame.png", "res": "plist", "scale9": true,
              "capInsets": [10, 10, 10, 10], "size": [120, 60], "z": 3, "visible": false, "touch": true }
          ] }
      ] } } ] }
  ]
})";

// Adds nothing to UiTest but the name of the suite. The base clears the caches and the list of
// already reported files around each test, which the tests counting log lines depend on.
class LayoutReaderTest : public uitest::UiTest {};

// Loads through the asset root, so path handling and file reading are covered as well; the tests
// using createNodeFromText skip that part.
TEST_F(LayoutReaderTest, BuildsTaggedNodesAndTheWidgetTree) {
    uitest::TempAssets assets;
    assets.write("publish/LoadingScene.json", kLoadingLayout);
    Node* root = SceneReader::getInstance()->createNodeWithSceneFile("publish/LoadingScene.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "LoadingScene");
    ASSERT_EQ(root->getChildrenCount(), 2u);

    // The rest of the test hangs on this node: the component sits on it, not on the scene root.
    Node* holder = root->getChildByTag(10106);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getLocalZOrder(), 2);
    // The cast passes a null on, so the one assertion below covers both a missing component and
    // one of another class.
    auto* gui = dynamic_cast<GUIComponent*>(SceneNode::getComponentOf(holder, "GUIComponent"));
    ASSERT_NE(gui, nullptr);
    Widget* w = gui->getWidget();
    ASSERT_NE(w, nullptr);
    // Two routes must give the same object: through the component on the node, and through the
    // shortcut that takes the scene root and the node's tag.
    EXPECT_EQ(w, SceneReader::getRootWidget(root, 10106));
    EXPECT_EQ(w->getParent(), holder) << "the root widget is drawn with its node";
    EXPECT_EQ(w->getName(), "Panel_Root");
    EXPECT_EQ(w->getDescription(), "Panel");
    EXPECT_EQ(w->getContentSize(), Size(800, 480));

    // A node without the component, and a tag that is not there.
    EXPECT_EQ(SceneReader::getRootWidget(root, 10105), nullptr);
    // No child has this tag, so the look-up itself has to cope with finding no node before it can
    // ask for a component.
    EXPECT_EQ(SceneReader::getRootWidget(root, 4242), nullptr);
    EXPECT_EQ(SceneNode::getComponentOf(holder, "Other"), nullptr);
}

TEST_F(LayoutReaderTest, FindsWidgetsByNameAndTagThroughTheSubtree) {
    // The second argument only labels the text as its source; nothing is written to disk, so no
    // temporary asset root is needed here.
    Node* root = SceneReader::createNodeFromText(kLoadingLayout, "fixture");
    Widget* panel = SceneReader::getRootWidget(root, 10106);
    ASSERT_NE(panel, nullptr);

    // A name that is not found and a widget of the wrong class both end as null after the cast.
    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(panel, "ProgressBar_Loading"));
    ASSERT_NE(bar, nullptr) << "two levels below the root";
    EXPECT_EQ(Helper::seekWidgetByTag(panel, 7), bar);
    // Starts one level higher, at the scene root. The path down is the plain node 10106, then
    // Panel_Root, Panel_Inner and the bar, so the search must pass a node that is no widget.
    EXPECT_EQ(Helper::seekWidgetByName(root, "ProgressBar_Loading"), bar)
        << "searches through plain nodes too";
    EXPECT_EQ(Helper::seekWidgetByName(panel, "Panel_Root"), panel) << "the root itself counts";
    // Direct children only, as a node's own look-up.
    EXPECT_EQ(panel->getChildByName("ProgressBar_Loading"), nullptr);
    EXPECT_NE(panel->getChildByName("Panel_Inner"), nullptr);

    EXPECT_EQ(Helper::seekWidgetByName(panel, "No_Such_Widget"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(panel, 999), nullptr);
    // A null start is allowed and gives null, so a caller can pass on the result of a failed
    // look-up.
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "Panel_Root"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "Decor"), nullptr)
        << "a plain node is never returned as a widget";
}

TEST_F(LayoutReaderTest, ReadsEveryWidgetProperty) {
    // Frames the button names, so its image (and not its given size) could decide the size.
    uint8_t px[4 * 4 * 4] = {};
    // The sheet is 4 by 4 while the file gives the button 80 by 40. The two sizes differ on
    // purpose: if the image decided, the size check on the button would fail.
    TexturePtr t = TextureCache::addPixels("sheet", 4, 4, px);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(0, 0, 4, 4)),
                                                    "btn_n.png");

    Node* root = SceneReader::createNodeFromText(kLoadingLayout, "fixture");
    Widget* panel = SceneReader::getRootWidget(root, 10106);
    auto* inner = dynamic_cast<Layout*>(Helper::seekWidgetByName(panel, "Panel_Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->isClippingEnabled());
    // Panel_Root has no position in the file, so this offset of (100, 50) is the only one above
    // the button; the world position checked further down builds on it.
    EXPECT_EQ(inner->getPosition(), Vec2(100, 50));
    EXPECT_EQ(inner->getAnchorPoint(), Vec2(0, 0)) << "panels anchor at their bottom-left corner";
    auto* rootPanel = dynamic_cast<Layout*>(panel);
    ASSERT_NE(rootPanel, nullptr);
    EXPECT_EQ(rootPanel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(rootPanel->getBackGroundColorOpacity(), 128);

    auto* ok = dynamic_cast<Button*>(Helper::seekWidgetByName(panel, "Button_OK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTag(), 6);
    // The fixture has no "touch" entry for this button, so the value comes from the default for
    // its type. The loading bar has none either and must read false.
    EXPECT_TRUE(ok->isTouchEnabled()) << "buttons take touches unless the file says otherwise";
    EXPECT_EQ(ok->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(ok->getContentSize(), Size(80, 40)) << "a size given in the file wins over the image size";
    EXPECT_EQ(ok->getTitleText(), "确定");
    EXPECT_FLOAT_EQ(ok->getTitleFontSize(), 18);
    EXPECT_EQ(ok->getNormalFile(), "btn_n.png");
    EXPECT_EQ(ok->getShownSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_n.png"));
    // Positions add up along the parents: (0, 0) for Panel_Root, (100, 50) for Panel_Inner and
    // (100, 100) for the button make (200, 150). The result is the button's anchor point, so half
    // its size is not taken off.
    EXPECT_EQ(ok->getWorldPosition(), Vec2(200, 150));

    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(panel, "ProgressBar_Loading"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 12.5f);
    // The file says "right", and the loader has to turn that word into the enum value.
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_FALSE(bar->isTouchEnabled());

    auto* tip = dynamic_cast<Text*>(Helper::seekWidgetByName(panel, "Label_Tip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), "正在加载");
    EXPECT_FLOAT_EQ(tip->getFontSize(), 22);
    // "#FF8000" is read as three hex pairs: FF is 255, 80 is 128 and 00 is 0.
    EXPECT_EQ(tip->getColor(), Color3B(255, 128, 0));
    EXPECT_EQ(tip->getLocalZOrder(), -1);
    EXPECT_EQ(tip->getAnchorPoint(), Vec2(0, 1));
    // The fixture gives this label no size, so a width above zero can only come from the text. The
    // exact width is left open.
    EXPECT_GT(tip->getContentSize().width, 0) << "the text gives its own size";

    auto* num = dynamic_cast<TextBMFont*>(Helper::seekWidgetByTag(panel, 8));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getString(), "42");
    EXPECT_EQ(num->getFntFile(), "fonts/num.fnt");

    auto* frame = dynamic_cast<ImageView*>(Helper::seekWidgetByName(panel, "Image_Frame"));
    ASSERT_NE(frame, nullptr);
    // A hidden widget is still built and still found by name; being invisible affects neither the
    // tree nor the look-up.
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->isTouchEnabled());
    EXPECT_TRUE(frame->isScale9Enabled());
    EXPECT_EQ(frame->getCapInsets(), Rect(10, 10, 10, 10));
    EXPECT_EQ(frame->getResType(), TextureResType::PLIST);
    // As with the button, the size comes from the file, here together with scale9 and a frame that
    // this test never registers.
    EXPECT_EQ(frame->getContentSize(), Size(120, 60));
    EXPECT_EQ(frame->getLocalZOrder(), 3);
}

// Files that cannot be used at all: an empty node (never null), one log line naming the file.
TEST_F(LayoutReaderTest, UnusableFilesGiveAnEmptyNodeAndOneLogLine) {
    // Points the asset root at an empty folder, so the file of the missing case is certain not to
    // exist.
    uitest::TempAssets assets;
    // One unusable file and a piece of the log line expected for it.
    struct Case {
        const char* file;
        const char* content;  // null: the file is not written
        const char* reason;
    };
    // Garbage.json breaks off inside an array and Empty.json has no bytes, so neither parses.
    // List.json and Text.json are valid JSON but no object at the top, which gives a different
    // reason. The last path climbs out of the asset root and is turned down for the path itself.
    const Case cases[] = {
        {"publish/Missing.json", nullptr, "missing"},
        {"publish/Garbage.json", "{ \"children\": [ ", "not valid JSON"},
        {"publish/Empty.json", "", "not valid JSON"},
        {"publish/List.json", "[1, 2, 3]", "top level"},
        {"publish/Text.json", "\"hello\"", "top level"},
        {"../outside.json", nullptr, "not a safe asset path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Tests the pointer, not the length: the empty string of Empty.json is not null, so a file
        // of zero bytes is written.
        if (c.content) assets.write(c.file, c.content);
        // Made anew for each case, so lines logged for an earlier file are not counted again.
        uitest::LogCapture log;
        // Loading three times is what proves the single log line: a loader without a memory of
        // reported files would log three. Each load must still return a usable empty node.
        for (int i = 0; i < 3; ++i) {
            Node* n = SceneReader::getInstance()->createNodeWithSceneFile(c.file);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->getChildrenCount(), 0u);
            // The look-up must accept the empty node too, so a caller needs no special path for a
            // failed load.
            EXPECT_EQ(SceneReader::getRootWidget(n, 10106), nullptr);
        }
        ASSERT_EQ(log.countContaining(c.file), 1) << "logged once, with the path";
        EXPECT_EQ(log.countContaining(c.reason), 1);
    }
}

// A readable file with bad parts: the good parts are built, the problems logged once.
TEST_F(LayoutReaderTest, BadPartsAreSkippedAndTheRestIsBuilt) {
    // Every kind of fault sits beside something valid, so the test can tell a skipped part from a
    // lost branch. Faults are a wrong JSON type, an unknown component, widget type or resource
    // type, numbers out of range, and a second GUIComponent on one node.
    const char* text = R"({
      "children": [
        "not a node",
        { "tag": "ten" },
        { "tag": 5, "components": [
            { "type": "Physics" },
            { "type": "GUIComponent", "widget": {
              "type": "Panel", "name": "Panel_Root", "size": "big", "position": [1, 2, 3],
              "children": [
                { "type": "Slider", "name": "Odd", "children": [ { "type": "Button", "name": "Button_Deep" } ] },
                { "type": "Button", "name": "Button_A", "touch": "yes", "color": [300, -5, 12.4], "res": "zip" },
                { "type": "LoadingBar", "name": "Bar", "percent": 250 },
                42
              ] } },
            { "type": "GUIComponent", "widget": { "name": "Second" } }
        ] }
      ]
    })";
    uitest::LogCapture log;
    // The path is only the name used in the log; no such file is written.
    Node* root = SceneReader::createNodeFromText(text, "publish/Bad.json");
    ASSERT_NE(root, nullptr);
    // Three entries go in and two nodes come out: the one with the bad tag is kept, the string is
    // dropped.
    EXPECT_EQ(root->getChildrenCount(), 2u) << "the string entry is no node";
    // The node tagged "ten" is the one found here, since its sibling has the valid tag 5.
    EXPECT_EQ(root->getChildByTag(Node::INVALID_TAG) != nullptr, true) << "a bad tag reads as no tag";
    Widget* panel = SceneReader::getRootWidget(root, 5);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "Panel_Root") << "the first GUIComponent of the node is kept";
    // "big" is not a pair of numbers and [1, 2, 3] has one too many, so size and position both
    // keep their zero defaults.
    EXPECT_EQ(panel->getContentSize(), Size());
    EXPECT_EQ(panel->getPosition(), Vec2());

    Widget* odd = Helper::seekWidgetByName(panel, "Odd");
    ASSERT_NE(odd, nullptr) << "an unknown type is read as a plain widget";
    EXPECT_EQ(odd->getDescription(), "Widget");
    EXPECT_NE(Helper::seekWidgetByName(panel, "Button_Deep"), nullptr) << "its children survive";

    auto* a = dynamic_cast<Button*>(Helper::seekWidgetByName(panel, "Button_A"));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isTouchEnabled()) << "a wrong-typed flag keeps the default";
    // 300 is cut to 255, -5 is raised to 0, and 12.4 becomes 12.
    EXPECT_EQ(a->getColor(), Color3B(255, 0, 12)) << "colour channels are clamped";
    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(panel, "Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100) << "percent is clamped to 0..100";

    // All the problems of this text share one line, which names the file and quotes the first of
    // them.
    EXPECT_EQ(log.countContaining("publish/Bad.json"), 1);
    EXPECT_EQ(log.countContaining("problems, first:"), 1);
}

TEST_F(LayoutReaderTest, NestingIsCappedWithoutCrashing) {
    // 500 levels of widgets inside one node: the loader stops at its cap, the look-up still works.
    std::string widget = R"({"type": "Panel", "name": "leaf"})";
    // Wraps from the inside out: the first pass puts w0 around the leaf and the last puts w499
    // around everything, so w499 is the top widget. With the leaf the chain is 501 panels long.
    for (int i = 0; i < 500; ++i)
        widget =
            R"({"type": "Panel", "name": "w)" + std::to_string(i) + R"(", "children": [)" + widget + "]}";
    std::string text =
        R"({"children": [{"tag": 1, "components": [{"type": "GUIComponent", "widget": )" + widget + "}]}]}";
    uitest::LogCapture log;
    Node* root = SceneReader::createNodeFromText(text, "publish/Deep.json");
    Widget* top = SceneReader::getRootWidget(root, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getName(), "w499");
    int depth = 0;
    // Each panel has a single child, so following the first one walks the whole chain. It counts
    // steps below the top, which makes a lone widget depth 0.
    for (Node* n = top; !n->getChildren().empty(); n = n->getChildren().front()) ++depth;
    // The two bounds accept a depth of 33 to 63 and leave the exact cap to the loader.
    EXPECT_LT(depth, 64);
    EXPECT_GT(depth, 32);
    // The leaf lies far beyond the cap, so it was never built; the search runs to the end of the
    // cut chain and returns null.
    EXPECT_EQ(Helper::seekWidgetByName(root, "leaf"), nullptr);
    EXPECT_EQ(log.countContaining("deeper than"), 1);

    // Deep nodes (not widgets) too.
    std::string nodes = "{}";
    // Here the nesting runs through the "children" of plain nodes instead of a widget tree, so the
    // node reader needs a limit of its own reach. Only survival and a non-null result are checked.
    for (int i = 0; i < 500; ++i) nodes = R"({"children": [)" + nodes + "]}";
    Node* deep = SceneReader::createNodeFromText(nodes, "publish/DeepNodes.json");
    ASSERT_NE(deep, nullptr);
}

}  // namespace

// In English a layout's texts come from its overlay, widget name -> text; a Chinese text the
// overlay lacks stays and is named once.
TEST_F(LayoutReaderTest, TheLanguageOverlayGivesTextsByWidgetName) {
    uitest::TempAssets assets;
    assets.write("publish/Loading.json", kLoadingLayout);
    // The overlay has the same path as the layout, under "en/". It names one widget that shows
    // text and one that does not, and leaves out Label_Tip.
    assets.write("en/publish/Loading.json", R"({"Button_OK": "OK", "Panel_Root": "not a text widget"})");
    // Loads the layout afresh at each call, so the result shows the language set at that moment.
    // It uses both casts unchecked and relies on the fixture having these two widgets.
    auto texts = [] {
        Node* n = SceneReader::getInstance()->createNodeWithSceneFile("publish/Loading.json");
        Widget* root = SceneReader::getRootWidget(n, 10106);
        return std::make_pair(
            dynamic_cast<Button*>(Helper::seekWidgetByName(root, "Button_OK"))->getTitleText(),
            dynamic_cast<Text*>(Helper::seekWidgetByName(root, "Label_Tip"))->getString());
    };
    // The overlay file already exists at this point, yet the texts are the layout's own as long as
    // the language is Chinese.
    EXPECT_EQ(texts(), std::make_pair(std::string("确定"), std::string("正在加载")));

    // The language is global and the base fixture does not reset it, so the last line of this test
    // sets it back. The checks in between are EXPECT, not ASSERT, so that line is reached even
    // when one fails.
    setCurrentLanguage(Language::English);
    uitest::LogCapture log;
    EXPECT_EQ(texts(), std::make_pair(std::string("OK"), std::string("正在加载")));
    // Another load in English, with its result unused: it shows that the missing text is not
    // reported a second time.
    texts();
    EXPECT_EQ(log.countContaining("Label_Tip"), 1);
    EXPECT_EQ(log.countContaining("Button_OK"), 0);
    setCurrentLanguage(Language::Chinese);
}
