// The remote's focus graph of every upgrade screen and the store: where each key moves the focus,
// which keys go on to the hub (the edges of the graph, Back, and anything while nothing is
// focused), and that the entry points are the ones the hub expects.
#include "ScreenFixture.h"
#include "hub/upgrade/ChekuLayer.h"
#include "hub/upgrade/HeroLayer.h"
#include "hub/upgrade/JiNengLayer.h"
#include "hub/upgrade/StoreLayer.h"
#include "hub/upgrade/WeaponLayer.h"

using namespace upgradetest;

namespace {

enum class Screen { Hero, Skill, Weapon, Garage, Store };

UpgradeScreen* make(Screen s) {
    switch (s) {
        case Screen::Hero:
            return HeroLayer::create();
        case Screen::Skill:
            return JiNengLayer::create();
        case Screen::Weapon:
            return WeaponLayer::create();
        case Screen::Garage:
            return ChekuLayer::create();
        case Screen::Store:
            return StoreLayer::create();
    }
    return nullptr;
}

const char* nameOf(Screen s) {
    static const char* const names[] = {"hero", "skill", "weapon", "garage", "store"};
    return names[(int)s];
}

struct Step {
    Screen screen;
    bool fromBelow;     // entered with setLastFocusView (from the settings row)
    const char* start;  // the entry focus
    int key;
    const char* after;  // focus after the key ("" = none: handed to the hub)
    bool consumed;
};

}  // namespace

class UpgradeFocusGraph : public ScreenFixture {};

TEST_F(UpgradeFocusGraph, EveryEdgeOfEveryScreen) {
    const Step steps[] = {
        // hero: two buttons stacked
        {Screen::Hero, false, "Button_Jinbishshengji", kUp, "", false},
        {Screen::Hero, false, "Button_Jinbishshengji", kDown, "Button_Shiji", true},
        {Screen::Hero, false, "Button_Jinbishshengji", kLeft, "Button_Jinbishshengji", true},
        {Screen::Hero, true, "Button_Shiji", kUp, "Button_Jinbishshengji", true},
        {Screen::Hero, true, "Button_Shiji", kPadDown, "", false},
        {Screen::Hero, true, "Button_Shiji", kBack, "Button_Shiji", false},
        // skill: two buttons side by side, both entries on the first
        {Screen::Skill, false, "Button_Jinbishengji", kUp, "", false},
        {Screen::Skill, true, "Button_Jinbishengji", kDown, "", false},
        {Screen::Skill, false, "Button_Jinbishengji", kRight, "Button_Shiji", true},
        {Screen::Skill, false, "Button_Jinbishengji", kLeft, "Button_Jinbishengji", true},
        // weapon: the title selects, the buttons below it
        {Screen::Weapon, false, "Image_Biaoti", kUp, "", false},
        {Screen::Weapon, false, "Image_Biaoti", kDown, "Button_Upjinbi", true},
        {Screen::Weapon, false, "Image_Biaoti", kOk, "Image_Biaoti", true},
        {Screen::Weapon, true, "Button_Upjinbi", kUp, "Image_Biaoti", true},
        {Screen::Weapon, true, "Button_Upjinbi", kDown, "", false},
        {Screen::Weapon, true, "Button_Upjinbi", kPadRight, "Button_Up10ji", true},
        {Screen::Weapon, true, "Button_Upjinbi", kLeft, "Button_Upjinbi", true},
        // garage: the same graph with its own names
        {Screen::Garage, false, "Image_Biaoti", kUp, "", false},
        {Screen::Garage, false, "Image_Biaoti", kDown, "Button_Jinbishnegji", true},
        {Screen::Garage, true, "Button_Jinbishnegji", kRight, "Button_UP10", true},
        {Screen::Garage, true, "Button_Jinbishnegji", kDown, "", false},
        {Screen::Garage, true, "Button_Jinbishnegji", kBack, "Button_Jinbishnegji", false},
        // store: two entries in a row; Up and Down leave for the hub's rows
        {Screen::Store, false, "Button_Che", kUp, "", false},
        {Screen::Store, true, "Button_Che", kDown, "", false},
        {Screen::Store, false, "Button_Che", kRight, "Button_Jineng", true},
        {Screen::Store, false, "Button_Che", kLeft, "Button_Che", true},
        {Screen::Store, false, "Button_Che", kBack, "Button_Che", false},
    };
    for (const Step& s : steps) {
        show(make(s.screen));
        auto* sub = static_cast<SubLayer*>(screen);
        if (s.fromBelow)
            sub->setLastFocusView();
        else
            sub->setFirstFocusView();
        ASSERT_EQ(focus(), s.start) << nameOf(s.screen);
        EXPECT_EQ(press(s.key), s.consumed) << nameOf(s.screen) << " " << s.start << " key " << s.key;
        EXPECT_EQ(focus(), s.after) << nameOf(s.screen) << " " << s.start << " key " << s.key;
    }
}

// Multi-step paths, including the ones that come back: the mark follows the focus and a screen
// with nothing focused lets every key through.
TEST_F(UpgradeFocusGraph, PathsAndTheMark) {
    struct Path {
        Screen screen;
        std::vector<int> keys;
        const char* after;
        const char* mark;  // the focus frame's widget name
    };
    const Path paths[] = {
        {Screen::Hero, {kDown, kUp, kDown}, "Button_Shiji", "Image_FocusImage"},
        {Screen::Skill, {kRight, kLeft, kRight}, "Button_Shiji", "Image_FocusImage"},
        {Screen::Weapon, {kDown, kRight, kUp}, "Image_Biaoti", "Image_FocusShengjiImage"},
        {Screen::Garage, {kDown, kRight, kLeft}, "Button_Jinbishnegji", "Image_FocusShengjiImage"},
    };
    for (const Path& p : paths) {
        show(make(p.screen));
        static_cast<SubLayer*>(screen)->setFirstFocusView();
        for (int k : p.keys) EXPECT_TRUE(press(k)) << nameOf(p.screen);
        EXPECT_EQ(focus(), p.after) << nameOf(p.screen);
        qv::ui::Widget* mark = widget(p.mark);
        qv::ui::Widget* target = widget(p.after);
        ASSERT_TRUE(mark && target) << nameOf(p.screen);
        EXPECT_TRUE(mark->isVisible()) << nameOf(p.screen);
        EXPECT_EQ(mark->getWorldPosition(), target->getWorldPosition()) << nameOf(p.screen);
        EXPECT_EQ(mark->getContentSize().width, target->getContentSize().width + 15) << nameOf(p.screen);
        EXPECT_GT(mark->getLocalZOrder(), target->getLocalZOrder()) << nameOf(p.screen);
        // Up to the edge: the mark goes and the next key reaches the hub.
        static_cast<SubLayer*>(screen)->setFirstFocusView();
        EXPECT_FALSE(press(p.screen == Screen::Skill ? kDown : kUp)) << nameOf(p.screen);
        EXPECT_FALSE(mark->isVisible()) << nameOf(p.screen);
        EXPECT_FALSE(press(kRight)) << nameOf(p.screen) << ": a key with nothing focused belongs to the hub";
    }
}
