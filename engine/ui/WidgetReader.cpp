/*
 * Builds a widget tree from layout JSON. createWidget picks a maker by the "type" text, the maker
 * creates the widget and reads the keys of its own type, applyCommon sets what all types share,
 * and the children are then built by recursion and added. Mistakes in the file are noted in the
 * LayoutProblems passed along, and the build goes on with a fallback.
 */
#include "ui/WidgetReader.h"

#include <algorithm>
#include <map>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutJson.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace qv::ui {
namespace {

// An unknown word is noted and then treated like a missing key, as a local file.
TextureResType resType(const LayoutJson& j) {
    std::string r = j.text("res", "local");
    if (r == "plist") return TextureResType::PLIST;
    if (r != "local") j.problem("\"res\" should be \"local\" or \"plist\", not \"" + r + "\"");
    return TextureResType::LOCAL;
}

TextHAlignment hAlign(const LayoutJson& j) {
    std::string a = j.text("align", "left");
    if (a == "center") return TextHAlignment::CENTER;
    if (a == "right") return TextHAlignment::RIGHT;
    if (a != "left") j.problem("\"align\" should be \"left\", \"center\" or \"right\"");
    return TextHAlignment::LEFT;
}

// Image widgets show their image at its own size unless the file gives a size (or nine-slice).
void applyImageSize(Widget* w, const LayoutJson& j) {
    // Makers call this after loading the image, because the size shown at that moment is the
    // fallback for "size".
    if (!j.has("size")) return;
    w->ignoreContentAdaptWithSize(false);
    w->setContentSize(j.size("size", w->getContentSize()));
}

Widget* makeWidget(const LayoutJson& j) {
    Widget* w = Widget::create();
    w->setContentSize(j.size("size", Size()));
    return w;
}

Widget* makePanel(const LayoutJson& j) {
    Layout* l = Layout::create();
    l->setContentSize(j.size("size", Size()));
    // Without a background colour the colour type and opacity are left untouched, so
    // "backgroundOpacity" alone is not read.
    if (j.has("backgroundColor")) {
        l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        l->setBackGroundColor(j.color("backgroundColor", Color3B::WHITE));
        // Clamping comes before the narrowing cast: 300 becomes 255, where the cast alone would
        // give 44, and -5 becomes 0 rather than 251.
        l->setBackGroundColorOpacity((uint8_t)std::clamp(j.integer("backgroundOpacity", 255), 0, 255));
    }
    l->setBackGroundImage(j.text("backgroundImage"), resType(j));
    l->setBackGroundImageScale9Enabled(j.boolean("scale9", false));
    l->setBackGroundImageCapInsets(j.rect("capInsets", Rect()));
    l->setClippingEnabled(j.boolean("clipping", false));
    return l;
}

Widget* makeButton(const LayoutJson& j) {
    Button* b = Button::create();
    b->loadTextures(j.text("normal"), j.text("pressed"), j.text("disabled"), resType(j));
    if (j.boolean("scale9", false)) b->setScale9Enabled(true);
    b->setCapInsets(j.rect("capInsets", Rect()));
    applyImageSize(b, j);
    // Title settings are made only for keys that are present, so the button's own defaults stand
    // otherwise.
    if (j.has("font")) b->setTitleFontName(j.text("font"));
    if (j.has("fontSize")) b->setTitleFontSize(j.number("fontSize", 14));
    if (j.has("textColor")) b->setTitleColor(j.color("textColor", Color3B::WHITE));
    if (j.has("text")) b->setTitleText(j.text("text"));
    return b;
}

Widget* makeImageView(const LayoutJson& j) {
    ImageView* v = ImageView::create();
    v->loadTexture(j.text("image"), resType(j));
    if (j.boolean("scale9", false)) v->setScale9Enabled(true);
    v->setCapInsets(j.rect("capInsets", Rect()));
    applyImageSize(v, j);
    return v;
}

Widget* makeText(const LayoutJson& j) {
    Text* t = Text::create();
    t->setFontName(j.text("font", "Arial"));
    t->setFontSize(j.number("fontSize", 20));
    if (j.has("textColor")) t->setTextColor(Color4B(j.color("textColor", Color3B::WHITE), 255));
    t->setTextHorizontalAlignment(hAlign(j));
    // With a size given the widget stops adapting, so setString below leaves the size alone and
    // the text wraps in the box.
    if (j.has("size")) t->setTextAreaSize(j.size("size", Size()));
    t->setString(j.text("text"));
    return t;
}

Widget* makeTextBMFont(const LayoutJson& j) {
    TextBMFont* t = TextBMFont::create();
    // The font goes first so that the text is measured in it. No "size" is read for this type; the
    // widget keeps following its text.
    t->setFntFile(j.text("font"));
    t->setString(j.text("text"));
    return t;
}

Widget* makeLoadingBar(const LayoutJson& j) {
    LoadingBar* b = LoadingBar::create();
    b->loadTexture(j.text("image"), resType(j));
    if (j.boolean("scale9", false)) b->setScale9Enabled(true);
    b->setCapInsets(j.rect("capInsets", Rect()));
    applyImageSize(b, j);
    b->setPercent(j.number("percent", 0));
    // "left" sets nothing and relies on the bar's starting direction; an unknown word is noted and
    // has the same effect.
    std::string d = j.text("direction", "left");
    if (d == "right")
        b->setDirection(LoadingBar::Direction::RIGHT);
    else if (d != "left")
        j.problem("\"direction\" should be \"left\" or \"right\"");
    return b;
}

using Maker = Widget* (*)(const LayoutJson&);
// "Panel" and "Layout" are two names for one maker. A new widget type needs an entry here, or
// createWidget reads it as a plain widget.
const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> m = {
        {"Widget", makeWidget},         {"Panel", makePanel},           {"Layout", makePanel},
        {"Button", makeButton},         {"ImageView", makeImageView},   {"Text", makeText},
        {"TextBMFont", makeTextBMFont}, {"LoadingBar", makeLoadingBar},
    };
    return m;
}

// Properties every widget has; applied after the type's own so a "touch" given wins.
void applyCommon(Widget* w, const LayoutJson& j) {
    w->setName(j.text("name"));
    w->setTag(j.integer("tag", Node::INVALID_TAG));
    // The fallbacks for anchor and touch are the widget's current values, so what its type or
    // maker set survives a missing key.
    w->setAnchorPoint(j.vec2("anchor", w->getAnchorPoint()));
    w->setPosition(j.vec2("position", Vec2()));
    // createWidget reads this value back when it adds the widget to its parent.
    w->setLocalZOrder(j.integer("z", 0));
    w->setVisible(j.boolean("visible", true));
    w->setTouchEnabled(j.boolean("touch", w->isTouchEnabled()));
    w->setEnabled(j.boolean("enabled", true));
    w->setBright(j.boolean("bright", true));
    if (j.has("scale")) {
        // One number scales both axes; [sx, sy] each.
        if (j.isNumber("scale")) {
            float s = j.number("scale", 1);
            w->setScale(s, s);
        } else {
            Vec2 s = j.vec2("scale", Vec2(1, 1));
            w->setScale(s.x, s.y);
        }
    }
    w->setRotation(j.number("rotation", 0));
    w->setOpacity((uint8_t)std::clamp(j.integer("opacity", 255), 0, 255));
    w->setColor(j.color("color", Color3B::WHITE));
}

}  // namespace

// Returns null only when the value is no object. An unknown type still gives a plain widget with
// its common properties and children, so one wrong word does not lose a subtree.
Widget* WidgetReader::createWidget(const nlohmann::json& json, LayoutProblems& problems, int depth) {
    if (!json.is_object()) {
        problems.note("a widget should be an object");
        return nullptr;
    }
    LayoutJson j(json, problems);
    std::string type = j.text("type", "Widget");
    auto it = makers().find(type);
    Maker make = it != makers().end() ? it->second : makeWidget;
    if (it == makers().end())
        problems.note("widget type \"" + type + "\" is unknown; read as a plain widget");

    Widget* w = make(j);
    applyCommon(w, j);
    if (const nlohmann::json* children = j.array("children")) {
        // The count carries on from the scene nodes above the widget tree. From kMaxDepth on, the
        // widget itself is kept and its children are dropped, which bounds the recursion.
        if (depth + 1 > kMaxDepth) {
            problems.note("widgets nested deeper than " + std::to_string(kMaxDepth) +
                          " levels were left out");
        } else {
            for (const auto& c : *children)
                if (Widget* child = createWidget(c, problems, depth + 1))
                    w->addChild(child, child->getLocalZOrder());
        }
    }
    return w;
}

}  // namespace qv::ui
