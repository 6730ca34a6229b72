// Purchases on the screens themselves: each upgrade by the remote (focus, OK) and by touch
// charges exactly the formula's cost and adds exactly one or ten levels, stored at once; with
// one coin too few nothing changes; locked items are activated for free by the ten-level button.
#include "ScreenFixture.h"
#include "hub/upgrade/ChekuLayer.h"
#include "hub/upgrade/HeroLayer.h"
#include "hub/common/HubNotice.h"
#include "hub/upgrade/JiNengLayer.h"
#include "screenkit/LabelNumberChange.h"
#include "hub/upgrade/UpgradeRules.h"
#include "hub/upgrade/WeaponLayer.h"
#include "ui/Button.h"

using namespace upgradetest;

namespace {

enum class Screen { Hero, Skill, Weapon, Garage };
enum class By { Keys, Touch };

struct Buy {
    Screen screen;
    int item;  // shown item 1-3 (weapon, garage); ignored elsewhere
    bool ten;
    int spare;  // gold above the cost (negative: short of it)
    By by;
};

const char* nameOf(Screen s) {
    static const char* const names[] = {"hero", "skill", "weapon", "garage"};
    return names[(int)s];
}

}  // namespace

class UpgradePurchase : public ScreenFixture {
protected:
    UpgradeScreen* open(Screen s) {
        switch (s) {
            case Screen::Hero:
                return show(HeroLayer::create());
            case Screen::Skill:
                return show(JiNengLayer::create());
            case Screen::Weapon:
                return show(WeaponLayer::create());
            case Screen::Garage:
                return show(ChekuLayer::create());
        }
        return nullptr;
    }
    static UpgradeTrack trackOf(Screen s) {
        switch (s) {
            case Screen::Hero:
                return UpgradeTrack::Hero;
            case Screen::Skill:
                return UpgradeTrack::Skill;
            case Screen::Weapon:
                return UpgradeTrack::Weapon;
            case Screen::Garage:
                return UpgradeTrack::Moto;
        }
        return UpgradeTrack::Hero;
    }
    // The item shown: Right on the title (keys) or the next arrow (touch), item - 1 times.
    void showItem(Screen s, int item, By by) {
        if (s != Screen::Weapon && s != Screen::Garage) return;
        static_cast<SubLayer*>(screen)->setFirstFocusView();
        for (int i = 1; i < item; ++i) {
            if (by == By::Keys)
                press(kRight);
            else
                tap(widget("Button_Jiantou2"));
        }
    }
    static const char* buttonOf(Screen s, bool ten) {
        switch (s) {
            case Screen::Hero:
                return ten ? "Button_Shiji" : "Button_Jinbishshengji";
            case Screen::Skill:
                return ten ? "Button_Shiji" : "Button_Jinbishengji";
            case Screen::Weapon:
                return ten ? "Button_Up10ji" : "Button_Upjinbi";
            case Screen::Garage:
                return ten ? "Button_UP10" : "Button_Jinbishnegji";
        }
        return "";
    }
    // Presses an upgrade button: by the remote from the screen's entry, or by a touch.
    void pressButton(Screen s, bool ten, By by) {
        if (by == By::Touch) {
            tap(widget(buttonOf(s, ten)));
            return;
        }
        auto* sub = static_cast<SubLayer*>(screen);
        switch (s) {
            case Screen::Hero:
                sub->setFirstFocusView();
                if (ten) press(kDown);
                break;
            case Screen::Skill:
                sub->setFirstFocusView();
                if (ten) press(kRight);
                break;
            case Screen::Weapon:
            case Screen::Garage:
                sub->setLastFocusView();
                if (ten) press(kRight);
                break;
        }
        ASSERT_EQ(focus(), buttonOf(s, ten));
        EXPECT_TRUE(press(kOk));
    }
};

TEST_F(UpgradePurchase, ChargesExactlyTheCostOrNothing) {
    const Buy cases[] = {
        {Screen::Hero, 1, false, 0, By::Keys},    {Screen::Hero, 1, false, 0, By::Touch},
        {Screen::Hero, 1, true, 7, By::Keys},     {Screen::Hero, 1, true, 7, By::Touch},
        {Screen::Hero, 1, false, -1, By::Keys},   {Screen::Hero, 1, true, -1, By::Touch},
        {Screen::Skill, 1, false, 0, By::Keys},   {Screen::Skill, 1, true, 3, By::Touch},
        {Screen::Skill, 1, true, -1, By::Keys},   {Screen::Weapon, 1, false, 0, By::Keys},
        {Screen::Weapon, 3, false, 5, By::Touch}, {Screen::Weapon, 1, true, 0, By::Keys},
        {Screen::Weapon, 1, true, -1, By::Touch}, {Screen::Garage, 1, false, 0, By::Touch},
        {Screen::Garage, 2, false, 0, By::Keys},  {Screen::Garage, 1, true, 0, By::Keys},
        {Screen::Garage, 1, false, -1, By::Keys},
    };
    for (const Buy& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.screen)) + " item " + std::to_string(c.item) +
                     (c.ten ? " ten" : " one") + " spare " + std::to_string(c.spare) +
                     (c.by == By::Keys ? " keys" : " touch"));
        SetUp();
        const UpgradeTrack track = trackOf(c.screen);
        const int index = c.screen == Screen::Skill ? 1 : c.screen == Screen::Hero ? 0 : c.item - 1;
        const int cost = upgrade::cost(track, index, c.ten ? 10 : 1);
        DataManager::setHeroJinbi(cost + c.spare);
        open(c.screen);
        showItem(c.screen, c.item, c.by);
        const int before = upgrade::level(track, index);
        pressButton(c.screen, c.ten, c.by);
        const bool paid = c.spare >= 0;
        EXPECT_EQ(DataManager::getHeroJinbi(), paid ? c.spare : cost + c.spare);
        EXPECT_EQ(upgrade::level(track, index), before + (paid ? (c.ten ? 10 : 1) : 0));
        EXPECT_EQ(stored("HEROJINBI"), paid ? c.spare : cost + c.spare);
        EXPECT_EQ(screen->getSuccessCount(), paid ? 1 : 0);
        // The labels show the new state: the cost of the next level.
        frames(80);
        EXPECT_EQ(screen->textOf("Label_Jinbi1"), std::to_string(DataManager::getHeroJinbi()));
        TearDown();
    }
}

// The ten-level button of a locked second or third item activates both, for nothing; the next
// press is the ten-level upgrade at its usual cost.
TEST_F(UpgradePurchase, LockedItemsAreActivatedForFree) {
    struct Case {
        Screen screen;
        int item;
        By by;
        const char* key2;
        const char* key3;
    };
    const Case cases[] = {
        {Screen::Weapon, 2, By::Keys, "WEAPON2_JIHUO", "WEAPON3_JIHUO"},
        {Screen::Weapon, 3, By::Touch, "WEAPON2_JIHUO", "WEAPON3_JIHUO"},
        {Screen::Garage, 2, By::Touch, "MOTO2_JIHUO", "MOTO3_JIHUO"},
        {Screen::Garage, 3, By::Keys, "MOTO2_JIHUO", "MOTO3_JIHUO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.screen)) + " item " + std::to_string(c.item));
        SetUp();
        const UpgradeTrack track = trackOf(c.screen);
        const int shiji = upgrade::cost(track, c.item - 1, 10);
        DataManager::setHeroJinbi(shiji);
        open(c.screen);
        showItem(c.screen, c.item, c.by);
        pressButton(c.screen, true, c.by);
        EXPECT_EQ(stored(c.key2), 1);
        EXPECT_EQ(stored(c.key3), 1);
        EXPECT_EQ(DataManager::getHeroJinbi(), shiji) << "activation is free";
        EXPECT_EQ(upgrade::level(track, c.item - 1), 1);
        EXPECT_EQ(screen->getSuccessCount(), 1);
        pressButton(c.screen, true, c.by);
        EXPECT_EQ(upgrade::level(track, c.item - 1), 11);
        EXPECT_EQ(DataManager::getHeroJinbi(), 0);
        TearDown();
    }
    // The skill screen: a locked second skill is activated with the third, and only then raised.
    SetUp();
    skill2_jihuo = skill3_jihuo = 0;
    DataManager::setHeroJinbi(upgrade::cost(UpgradeTrack::Skill, 1, 10));
    open(Screen::Skill);
    pressButton(Screen::Skill, true, By::Touch);
    EXPECT_EQ(stored("SKILL2_JIHUO"), 1);
    EXPECT_EQ(stored("SKILL3_JIHUO"), 1);
    EXPECT_EQ(DataManager::getSkillLv(1), 1);
    pressButton(Screen::Skill, true, By::Keys);
    EXPECT_EQ(DataManager::getSkillLv(1), 11);
    EXPECT_EQ(DataManager::getHeroJinbi(), 0);
}

// A negative stored level makes the cost zero or less: the button charges and pays nothing.
TEST_F(UpgradePurchase, CostNotPositiveChangesNothing) {
    heroLv = -9;  // one level costs 0
    WeaponData[0].LV = -20;
    DataManager::setHeroJinbi(500);
    open(Screen::Hero);
    pressButton(Screen::Hero, false, By::Keys);
    EXPECT_EQ(heroLv, -9);
    EXPECT_EQ(DataManager::getHeroJinbi(), 500);
    open(Screen::Weapon);
    pressButton(Screen::Weapon, false, By::Touch);
    EXPECT_EQ(WeaponData[0].LV, -20);
    EXPECT_EQ(DataManager::getHeroJinbi(), 500);
}

// The hub's first guide stage: the pointer sits on the one-level button, the upgrade moves the
// guide on even without the gold, stage 2 ignores the button and ten levels wait for stage 3.
TEST_F(UpgradePurchase, GuideStageOneOnTheHeroScreen) {
    currentGuideStage = 1;
    auto* hero = static_cast<HeroLayer*>(open(Screen::Hero));
    frames(2);
    EXPECT_TRUE(hero->hasGuidePointer());
    EXPECT_TRUE(hero->hasShownGuideOverlay());
    DataManager::setHeroJinbi(10);
    pressButton(Screen::Hero, false, By::Touch);
    EXPECT_EQ(currentGuideStage, 2);
    EXPECT_EQ(stored("UI_GUIDESTAGE"), 2);
    EXPECT_FALSE(hero->hasGuidePointer());
    EXPECT_EQ(heroLv, 1);
    DataManager::setHeroJinbi(1000000);
    pressButton(Screen::Hero, false, By::Keys);
    pressButton(Screen::Hero, true, By::Keys);
    EXPECT_EQ(heroLv, 1) << "stage 2 ignores both upgrades";
    currentGuideStage = 3;
    pressButton(Screen::Hero, true, By::Keys);
    EXPECT_EQ(heroLv, 11);
}

// At the level cap the button says so and takes nothing.
TEST_F(UpgradePurchase, LevelCapStopsTheButton) {
    heroLv = upgrade::levelCap(UpgradeTrack::Hero, 0);
    DataManager::setHeroJinbi(2000000000);
    open(Screen::Hero);
    pressButton(Screen::Hero, false, By::Keys);
    EXPECT_EQ(heroLv, upgrade::levelCap(UpgradeTrack::Hero, 0));
    EXPECT_EQ(DataManager::getHeroJinbi(), 2000000000);
    auto* b = dynamic_cast<qv::ui::Button*>(widget("Button_Jinbishshengji"));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isBright());
    EXPECT_EQ(b->getTitleText(), "已满级");
}

// After a paid upgrade the gold label counts from the amount it showed down to the new amount
// over 1.2 s (never from 0), and the level label swells and settles.
TEST_F(UpgradePurchase, SuccessCountsTheGoldFromTheAmountShownAndPulsesTheLevel) {
    struct Case {
        Screen screen;
        const char* levelLabel;
    };
    const Case cases[] = {{Screen::Hero, "BitmapLabel_Renwulv"},
                          {Screen::Skill, "Label_Lv"},
                          {Screen::Weapon, "Label_Lv"},
                          {Screen::Garage, "Label_lv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.screen));
        SetUp();
        DataManager::setHeroJinbi(100000);
        open(c.screen);
        ASSERT_EQ(screen->textOf("Label_Jinbi1"), "100000");
        pressButton(c.screen, false, By::Keys);
        const int gold = DataManager::getHeroJinbi();
        ASSERT_LT(gold, 100000);
        // Every frame of the count shows a number between the two amounts.
        int mid = 0;
        for (int f = 0; f < 36; ++f) {
            mid = std::stoi(screen->textOf("Label_Jinbi1"));
            ASSERT_GE(mid, gold) << "frame " << f;
            ASSERT_LE(mid, 100000) << "frame " << f;
            frames(1);
        }
        EXPECT_GT(mid, gold);
        EXPECT_LT(mid, 100000);
        EXPECT_GT(widget(c.levelLabel)->getScale(), 1.3f);
        frames(70);
        EXPECT_EQ(screen->textOf("Label_Jinbi1"), std::to_string(gold));
        EXPECT_FLOAT_EQ(widget(c.levelLabel)->getScale(), 1.0f);
        TearDown();
    }
    // A second upgrade while the first still counts goes on from the number shown.
    SetUp();
    DataManager::setHeroJinbi(100000);
    open(Screen::Hero);
    pressButton(Screen::Hero, false, By::Keys);
    frames(30);
    const int shown = std::stoi(screen->textOf("Label_Jinbi1"));
    pressButton(Screen::Hero, false, By::Keys);
    auto* count = dynamic_cast<LabelNumberChange*>(
        widget("Label_Jinbi1")->getActionByTag(LabelNumberChange::kCountTag));
    ASSERT_NE(count, nullptr);
    EXPECT_LE(count->getFrom(), shown);
    EXPECT_GT(count->getFrom(), DataManager::getHeroJinbi());
    EXPECT_EQ(count->getTo(), DataManager::getHeroJinbi());
}

// A free activation changes no gold, so the gold label does not count at all.
TEST_F(UpgradePurchase, AFreeActivationCountsNothing) {
    for (Screen s : {Screen::Skill, Screen::Weapon, Screen::Garage}) {
        SCOPED_TRACE(nameOf(s));
        SetUp();
        skill2_jihuo = skill3_jihuo = 0;
        DataManager::setHeroJinbi(4321);
        open(s);
        showItem(s, 2, By::Touch);
        pressButton(s, true, By::Touch);
        EXPECT_EQ(screen->getSuccessCount(), 1);
        EXPECT_EQ(widget("Label_Jinbi1")->getActionByTag(LabelNumberChange::kCountTag), nullptr);
        for (int f = 0; f < 80; f += 20) {
            EXPECT_EQ(screen->textOf("Label_Jinbi1"), "4321") << "frame " << f;
            frames(20);
        }
        TearDown();
    }
}

// Not enough gold: refused as before, plus "金币不足" on screen for about 1.5 s, on every
// upgrade screen and for both buttons. A paid upgrade or a level at its cap shows no notice.
TEST_F(UpgradePurchase, NotEnoughGoldShowsANoticeForAMoment) {
    const Buy cases[] = {
        {Screen::Hero, 1, false, -1, By::Keys},    {Screen::Hero, 1, true, -1, By::Touch},
        {Screen::Skill, 1, false, -1, By::Touch},  {Screen::Skill, 1, true, -1, By::Keys},
        {Screen::Weapon, 1, false, -1, By::Keys},  {Screen::Weapon, 3, true, -1, By::Touch},
        {Screen::Garage, 2, false, -1, By::Touch}, {Screen::Garage, 1, true, -1, By::Keys},
        {Screen::Hero, 1, false, 0, By::Keys},     {Screen::Garage, 1, true, 5, By::Touch},
    };
    for (const Buy& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.screen)) + (c.ten ? " ten" : " one") + " spare " +
                     std::to_string(c.spare));
        SetUp();
        weapon2_jihuo = weapon3_jihuo = moto2_jihuo = moto3_jihuo = 1;
        const UpgradeTrack track = trackOf(c.screen);
        const int index = c.screen == Screen::Skill ? 1 : c.item - 1;
        const int cost = upgrade::cost(track, index, c.ten ? 10 : 1);
        DataManager::setHeroJinbi(cost + c.spare);
        open(c.screen);
        showItem(c.screen, c.item, c.by);
        const int level = upgrade::level(track, index);
        pressButton(c.screen, c.ten, c.by);
        if (c.spare >= 0) {
            EXPECT_GT(upgrade::level(track, index), level);
            EXPECT_EQ(screen->getNotice(), nullptr);
            TearDown();
            continue;
        }
        EXPECT_EQ(upgrade::level(track, index), level);
        EXPECT_EQ(DataManager::getHeroJinbi(), cost - 1);
        ASSERT_NE(screen->getNotice(), nullptr);
        EXPECT_EQ(screen->getNotice()->getText(), "金币不足");
        EXPECT_TRUE(screen->getNotice()->isVisible());
        frames(80);  // still there a little before 1.5 s
        EXPECT_NE(screen->getNotice(), nullptr);
        frames(15);
        EXPECT_EQ(screen->getNotice(), nullptr) << "gone after about 1.5 s";
        TearDown();
    }
    // At the level cap the refusal is the button's own look, not a notice; a second refusal
    // replaces the notice rather than stacking another.
    SetUp();
    heroLv = upgrade::levelCap(UpgradeTrack::Hero, 0);
    DataManager::setHeroJinbi(0);
    open(Screen::Hero);
    pressButton(Screen::Hero, false, By::Keys);
    EXPECT_EQ(screen->getNotice(), nullptr);
    heroLv = 1;
    pressButton(Screen::Hero, false, By::Keys);
    pressButton(Screen::Hero, false, By::Keys);
    int notices = 0;
    for (qv::Node* child : screen->getChildren())
        if (dynamic_cast<HubNotice*>(child)) ++notices;
    EXPECT_EQ(notices, 1);
}
