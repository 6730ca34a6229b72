// The widget list of the state dump: visible widgets only, with their texts, bar percent,
// world position and touch flag.
#include "UiTestSupport.h"
#include "ui/Helper.h"
#include "ui/SceneReader.h"
#include "ui/WidgetDump.h"

using namespace qv;
using namespace qv::ui;

namespace {

// Parses one widget tree from JSON text, dumps it to a JSON array, and checks first the order of
// the entries and then their fields. The later steps hide parts of that same tree and dump it
// again. They build on each other, so what one step hides stays hidden for the checks below it.
class WidgetDumpTest : public uitest::UiTest {};

TEST_F(WidgetDumpTest, ListsVisibleWidgetsOnly) {
    // Nine widgets are declared and five are listed. Button_Inside and Panel_Other carry no
    // visible flag of their own; they drop out because a panel or node above them is hidden.
    Node* root = SceneReader::createNodeFromText(R"({"children": [
      {"tag": 10106, "position": [10, 0], "components": [{"type": "GUIComponent", "widget": {
        "type": "Panel", "name": "Panel_Root", "size": [800, 480], "touch": false, "children": [
          {"type": "LoadingBar", "name": "ProgressBar_Loading", "position": [400, 40], "size": [300, 20], "percent": 29},
          {"type": "Text", "name": "Label_Jinbi", "text": "金币 120", "position": [100, 400], "z": 2},
          {"type": "Button", "name": "Button_OK", "text": "确定", "position": [200, 100], "size": [80, 40]},
          {"type": "TextBMFont", "name": "BitmapLabel_Xueping", "text": "3", "font": "fonts/n.fnt", "z": -1},
          {"type": "Button", "name": "Button_Hidden", "visible": false},
          {"type": "Panel", "name": "Panel_Closed", "visible": false, "children": [
            {"type": "Button", "name": "Button_Inside"}]}
        ]}}]},
      {"visible": false, "components": [{"type": "GUIComponent", "widget": {"name": "Panel_Other"}}]}
    ]})",
                                                 "dump");
    nlohmann::ordered_json d = dumpVisibleWidgets(root);
    ASSERT_TRUE(d.is_array());
    std::vector<std::string> names;
    for (auto& w : d) names.push_back(w["name"]);
    // Drawing order: negative z first, then the panel, then the rest by z.
    EXPECT_EQ(names, (std::vector<std::string>{"BitmapLabel_Xueping", "Panel_Root", "ProgressBar_Loading",
                                               "Button_OK", "Label_Jinbi"}));

    auto find = [&](const std::string& n) {
        for (auto& w : d)
            if (w["name"] == n) return w;
        // A null value for a missing name makes the field comparisons below fail as ordinary
        // expectations, because indexing a null json by key does not throw.
        return nlohmann::ordered_json();
    };
    auto bar = find("ProgressBar_Loading");
    EXPECT_EQ(bar["type"], "LoadingBar");
    EXPECT_EQ(bar["percent"], 29.0);
    // The node's 10 plus the bar's 400; the panel between them sets no position.
    EXPECT_EQ(bar["x"], 410.0) << "world position includes the node's offset";
    EXPECT_EQ(bar["y"], 40.0);
    EXPECT_FALSE(bar.contains("text"));
    EXPECT_EQ(find("Label_Jinbi")["text"], "金币 120");
    EXPECT_EQ(find("Button_OK")["text"], "确定");
    EXPECT_EQ(find("Button_OK")["touch"], true);
    EXPECT_EQ(find("BitmapLabel_Xueping")["text"], "3");
    EXPECT_EQ(find("Panel_Root")["touch"], false);
    EXPECT_FALSE(find("Panel_Root").contains("percent"));

    // Hiding a widget at run time takes it out; a hidden root gives an empty list.
    Helper::seekWidgetByName(root, "Button_OK")->setVisible(false);
    EXPECT_EQ(dumpVisibleWidgets(root).size(), 4u);
    // Tag 10106 is the plain node that carries the panel. The other child of the root was hidden
    // from the start, so nothing remains to list.
    root->getChildByTag(10106)->setVisible(false);
    EXPECT_TRUE(dumpVisibleWidgets(root).empty());
    EXPECT_TRUE(dumpVisibleWidgets(Helper::seekWidgetByName(root, "Label_Jinbi")).empty())
        << "a widget under a hidden node is not visible in the tree";
    EXPECT_TRUE(dumpVisibleWidgets(nullptr).empty());
}

}  // namespace
