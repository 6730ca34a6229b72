// Every text a player reads, in both languages, measured with the real font in the box the
// screen gives it: layout labels inside the panel or picture they sit on, button captions inside
// their button, wrapped texts within their box's height; and the texts the settings put into
// fixed boxes (talk lines, descriptions, task names, the message box).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Language.h"
#include "scene/Label.h"
#include "scene/LanguageSwitch.h"
#include "scene/SpriteFrameCache.h"
#include "storage/PlistReader.h"
#include "support/TalkLayout.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/SceneReader.h"
#include "ui/Text.h"

namespace fs = std::filesystem;
using qv::Language;

namespace {

const Language kLanguages[] = {Language::Chinese, Language::English};

class TextsFitTest : public ::testing::Test {
protected:
    // A fatal failure in here skips the test body, but TearDown still runs and restores the shared
    // state.
    void SetUp() override {
        previous_ = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(testsupport::assetPack());
        ASSERT_TRUE(qv::Label::hasUsableFont()) << "the texts are measured with the real font";
        // Button sizes come from their images: every base sheet's frames.
        const fs::path root = testsupport::assetPack();
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string rel = fs::relative(e.path(), root).generic_string();
            // rfind with position 0 is a prefix test. English sheets are left out because they
            // repeat the frame names of the base sheets.
            if (e.path().extension() == ".plist" && rel.rfind("en/", 0) != 0)
                qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rel);
        }
    }
    void TearDown() override {
        // Language, sprite frames and asset root outlive the fixture. The tests end on English,
        // the last entry of kLanguages, so the language has to be set back for whatever runs next.
        qv::switchLanguage(Language::Chinese);
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::FileUtils::setAssetRoot(previous_);
    }

private:
    std::string previous_;
};

qv::Rect worldRect(const qv::Node* n) {
    const qv::Size s = n->getContentSize();
    // Two opposite corners are converted, so the scale and position of the parents are included.
    // The minimum and the absolute difference keep the size positive for a mirrored node: corners
    // (300, 40) and (100, 80) give origin (100, 40) and size 200 by 40.
    const qv::Vec2 a = n->convertToWorldSpace(qv::Vec2(0, 0)),
                   b = n->convertToWorldSpace(qv::Vec2(s.width, s.height));
    return qv::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// The slack absorbs rounding on each side: in a box from x 100 to 300, a text from 99 to 301 still
// passes and one starting at 98.5 does not.
bool inside(const qv::Rect& r, const qv::Rect& box, float slack = 1) {
    return r.origin.x >= box.origin.x - slack && r.origin.y >= box.origin.y - slack &&
           r.origin.x + r.size.width <= box.origin.x + box.size.width + slack &&
           r.origin.y + r.size.height <= box.origin.y + box.size.height + slack;
}

// The height of a text wrapped at `width`.
float wrappedHeight(const std::string& text, float fontSize, float width) {
    // Only the width is fixed; the height of 0 lets the label grow with its lines, so the result
    // is the full height of the text and not that of its box.
    qv::Label* l = qv::Label::createWithSystemFont(text, "Arial", fontSize, qv::Size(width, 0));
    return l->getContentSize().height;
}

// No dimensions are given, so the text is not wrapped and its natural width comes back.
float lineWidth(const std::string& text, float fontSize) {
    return qv::Label::createWithSystemFont(text, "Arial", fontSize)->getContentSize().width;
}

// The box a free label sits in: the nearest panel or picture above it that has a size.
const qv::ui::Widget* boxOf(const qv::ui::Widget* w) {
    // Widgets of other kinds, and panels or pictures without a size, are climbed past. The first
    // parent that is no widget ends the search with null, which the layout test takes as nothing
    // to check and the settings test as a failure.
    for (const qv::Node* p = w->getParent(); p; p = p->getParent()) {
        auto* pw = dynamic_cast<const qv::ui::Widget*>(p);
        if (!pw) break;
        const qv::Size s = pw->getContentSize();
        if ((dynamic_cast<const qv::ui::Layout*>(pw) || dynamic_cast<const qv::ui::ImageView*>(pw)) &&
            s.width > 0 && s.height > 0)
            return pw;
    }
    return nullptr;
}

// Parents come before their children. Plain nodes are not handed to f, but the walk still goes
// through them to the widgets below, and a null root is simply an empty tree.
void visitWidgets(qv::Node* n, const std::function<void(qv::ui::Widget*)>& f) {
    if (!n) return;
    if (auto* w = dynamic_cast<qv::ui::Widget*>(n)) f(w);
    for (qv::Node* c : n->getChildren()) visitWidgets(c, f);
}

std::vector<std::string> layouts() {
    std::vector<std::string> out;
    // Does not descend into subfolders, so only the files directly in "publish" are taken as
    // layouts.
    for (const auto& e : fs::directory_iterator(fs::path(testsupport::assetPack()) / "publish"))
        if (e.path().extension() == ".json") out.push_back("publish/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(TextsFitTest, EveryLayoutTextFitsItsBoxInBothLanguages) {
    for (Language lang : kLanguages) {
        // The language is switched before the layout is created, and each layout is built again
        // per language, so the widgets carry the texts of the language under test.
        qv::switchLanguage(lang);
        for (const std::string& file : layouts()) {
            qv::Node* root = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(file);
            visitWidgets(root, [&](qv::ui::Widget* w) {
                // Returning leaves this widget only; visitWidgets still goes on to its children.
                if (!w->isVisible()) return;
                const std::string where =
                    std::string(qv::languageCode(lang)) + " " + file + " " + w->getName();
                if (auto* t = dynamic_cast<qv::ui::Text*>(w)) {
                    if (t->getString().empty()) return;
                    const qv::Size dims = t->getLabel()->getDimensions();
                    // A fixed width means the text wraps, so its height decides. With a box of 200
                    // by 60, the text is wrapped at 200 and may be up to 61 high; a height of 0
                    // sets no limit.
                    if (dims.width > 0) {
                        const float h = wrappedHeight(t->getString(), t->getFontSize(), dims.width);
                        if (dims.height > 0) {
                            EXPECT_LE(h, dims.height + 1)
                                << where << ": \"" << t->getString() << "\" wraps too long";
                        }
                        return;
                    }
                    // A label without a fixed width takes the size of its text. Label and box can
                    // be several levels apart with scales of their own, so both are compared in
                    // world coordinates.
                    if (const qv::ui::Widget* box = boxOf(t)) {
                        EXPECT_TRUE(inside(worldRect(t), worldRect(box)))
                            << where << ": \"" << t->getString() << "\" leaves its box " << box->getName();
                    }
                } else if (auto* b = dynamic_cast<qv::ui::Button*>(w)) {
                    if (b->getTitleText().empty()) return;
                    // Keeps 8 units of the width free for the button's edges: a button 140 wide
                    // leaves 132 for the caption.
                    const float room = b->getContentSize().width - 8;
                    EXPECT_LE(lineWidth(b->getTitleText(), b->getTitleFontSize()), room)
                        << where << ": caption \"" << b->getTitleText() << "\" is wider than its button";
                }
            });
        }
    }
}

// A text of the settings, at its key path, as the player's language gives it.
std::vector<std::string> settingTexts(const std::string& file,
                                      const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> out;
    // Descends into maps only, and keep judges the key path, never the text itself.
    std::function<void(const qv::Value&, const std::string&)> walk = [&](const qv::Value& v,
                                                                         const std::string& path) {
        if (v.getType() == qv::Value::Type::Map) {
            for (const auto& [k, c] : v.asValueMap()) walk(c, path.empty() ? k : path + "/" + k);
        } else if (v.getType() == qv::Value::Type::String && keep(path)) {
            out.push_back(v.asString());
        }
    };
    // The localized read follows the current language, so this has to be called after
    // switchLanguage.
    walk(qv::Value(qv::PlistReader::readLocalizedDictionary(file)), "");
    return out;
}

bool endsWithAny(const std::string& path, std::initializer_list<const char*> tails) {
    for (const char* t : tails)
        if (path.size() >= std::strlen(t) &&
            path.compare(path.size() - std::strlen(t), std::strlen(t), t) == 0)
            return true;
    return false;
}

// A settings text put into a fixed box by code: the box of a layout widget, or one the code makes.
struct Boxed {
    const char* what;
    // A function and not a ready list, because the table is built once, before the language loop;
    // calling it inside the loop gives the texts of the language just set.
    std::function<std::vector<std::string>()> texts;
    const char* layout;  // the box is this layout's widget (null: the size below)
    const char* widget;
    float fontSize, width, height;  // without a layout; height 0: one line of at most `width`
};

TEST_F(TextsFitTest, SettingsTextsFitTheBoxesTheyAreShownInInBothLanguages) {
    auto path = [](std::initializer_list<const char*> tails) {
        // The returned filter holds an initializer_list, which does not own its elements. It must
        // be used within the expression that calls path(), as the cases do by passing it straight
        // to settingTexts.
        return [tails](const std::string& p) { return endsWithAny(p, tails); };
    };
    // Looks at the key path: "A/TEXT1" matches, while a key at the top level does not, having no
    // slash before it.
    auto isText = [](const std::string& p) { return p.find("/TEXT") != std::string::npos; };
    const Boxed cases[] = {
        {"talk lines", [&] { return settingTexts("setting/talk.xml", isText); }, nullptr, nullptr,
         testsupport::kTalkFontSize, testsupport::kTalkBoxWidth, testsupport::kTalkBoxHeight},
        {"tutorial talk lines", [&] { return settingTexts("setting/guide.xml", isText); }, nullptr, nullptr,
         testsupport::kTalkFontSize, testsupport::kTalkBoxWidth, testsupport::kTalkBoxHeight},
        {"message box",
         [&] {
             return settingTexts("setting/misc.xml", path({"MESSAGE1", "MESSAGE2"}));
         },
         nullptr, nullptr, 22, 300, 80},
        {"skill description", [&] { return settingTexts("setting/misc.xml", path({"JINENG2"})); },
         "publish/JiNengLayerScene.json", "Label_Miaoshu", 0, 0, 0},
        {"store descriptions",
         [&] {
             // Tails match only at the end of the path, so "GOODS3" does not cover "GOODS3_1" and
             // both are listed.
             return settingTexts("setting/misc.xml", path({"GOODS3", "GOODS3_1", "GOODS6", "GOODS6_1"}));
         },
         "publish/StoreScene.json", "Label_Miaoshu", 0, 0, 0},
        {"task names on the stage screen", [&] { return settingTexts("setting/task.xml", path({"INTRO"})); },
         "publish/MapScene.json", "Label_Intro", 0, 0, 0},
        {"a locked chapter on the stage screen",
         [&] { return settingTexts("setting/texts.xml", path({"CHAPTER_LOCKED"})); }, "publish/MapScene.json",
         "Label_Intro", 0, 0, 0},
        {"the upgrade buttons' captions",
         [&] {
             // These captions have a height of 0, so each must fit 140 on one line, without the
             // tolerance of 1 that wrapped texts get.
             return settingTexts("setting/texts.xml",
                                 path({"LEVEL_UP", "LEVEL_UP_TEN", "MAX_LEVEL", "UNLOCK_FREE"}));
         },
         nullptr, nullptr, 22, 140, 0},
        {"task names over the fight", [&] { return settingTexts("setting/task.xml", path({"INTRO"})); },
         nullptr, nullptr, 22, 420, 0},
    };
    for (Language lang : kLanguages) {
        qv::switchLanguage(lang);
        for (const Boxed& c : cases) {
            // Stays null for cases without a layout, which is how the loop below knows to use the
            // sizes in the table.
            qv::ui::Text* t = nullptr;
            if (c.layout) {
                qv::Node* root = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(c.layout);
                visitWidgets(root, [&](qv::ui::Widget* w) {
                    // With a repeated name the last widget visited counts, and one that is not a
                    // Text gives null and fails the assertion below.
                    if (w->getName() == c.widget) t = dynamic_cast<qv::ui::Text*>(w);
                });
                ASSERT_NE(t, nullptr) << c.layout << " " << c.widget;
            }
            const std::vector<std::string> texts = c.texts();
            // A renamed key would leave nothing to measure, and the case would pass without having
            // checked a single text.
            ASSERT_FALSE(texts.empty()) << c.what;
            for (const std::string& text : texts) {
                const std::string where =
                    std::string(qv::languageCode(lang)) + " " + c.what + ": \"" + text + "\"";
                if (!t) {
                    if (c.height > 0)
                        EXPECT_LE(wrappedHeight(text, c.fontSize, c.width), c.height + 1)
                            << where << " wraps too long";
                    else
                        EXPECT_LE(lineWidth(text, c.fontSize), c.width) << where << " is too wide";
                    continue;
                }
                const qv::Size dims = t->getLabel()->getDimensions();
                if (dims.width > 0) {
                    // The widget needs a fixed height as well as a width here, since the limit is
                    // that height plus 1.
                    EXPECT_LE(wrappedHeight(text, t->getFontSize(), dims.width), dims.height + 1)
                        << where << " wraps too long";
                } else {
                    // The text goes in before the rectangle is taken, because a label without a
                    // fixed width is sized by its text.
                    t->setString(text);
                    const qv::ui::Widget* box = boxOf(t);
                    ASSERT_NE(box, nullptr) << where;
                    EXPECT_TRUE(inside(worldRect(t), worldRect(box))) << where << " leaves its box";
                }
            }
        }
    }
}

}  // namespace
