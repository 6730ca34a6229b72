// The garage's preview gun (a volley of three rounds, stopped with its looped sound when the
// bike changes or the garage is left) and the store in its two modes.
#include "ScreenFixture.h"
#include "config/ConfigData.h"
#include "fight/Hero.h"
#include "hub/upgrade/ChekuLayer.h"
#include "screenkit/LabelNumberChange.h"
#include "hub/upgrade/StoreLayer.h"
#include "hub/upgrade/WeaponLayer.h"

using namespace upgradetest;

// The tests that loop over cases call SetUp and TearDown themselves, so each case gets a new
// fixture state. The framework's own pair still runs around the whole test, which means that SetUp
// runs twice before the first case and TearDown twice after the last; the fixture has to bear
// both.
class GarageScreen : public ScreenFixture {};

TEST_F(GarageScreen, VolleyOfThreeRoundsThenTheGunStops) {
    struct Case {
        int bike;
        size_t bulletsPerRound;
    };
    // Bike 1 has no row because its preview doesn't shoot, as the next test checks after returning
    // to it.
    const Case cases[] = {{2, 1}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bike " + std::to_string(c.bike));
        SetUp();
        auto* g = show(ChekuLayer::create());
        g->setFirstFocusView();
        // The garage opens on bike 1, so bike 3 takes two presses and passes bike 2, whose gun
        // starts as well. The single loop expected below shows that the first gun was silenced on
        // the way.
        for (int i = 1; i < c.bike; ++i) press(kRight);
        ASSERT_EQ(g->getShown(), c.bike);
        EXPECT_TRUE(g->isShooting());
        EXPECT_EQ(loopsSounding(), 1) << "the gun loop plays while the volley runs";
        // The count rises with each round and falls as bullets finish, so the peak is sampled
        // every frame. It reaches the full product only if the first round is still flying when
        // the last is fired: for bike 3, three bullets times three rounds, or 9.
        size_t most = 0;
        for (int f = 0; f < 40; ++f) {
            frames(1);
            most = std::max(most, g->getBulletCount());
        }
        EXPECT_EQ(g->getVolleys(), ChekuLayer::kVolleys);
        EXPECT_FALSE(g->isShooting());
        EXPECT_EQ(loopsSounding(), 0);
        EXPECT_EQ(most, c.bulletsPerRound * ChekuLayer::kVolleys);
        frames(40);
        EXPECT_EQ(g->getBulletCount(), 0u) << "every round finishes its flight and goes";
        TearDown();
    }
}

TEST_F(GarageScreen, LeavingMidVolleyStopsTheGunAndItsSound) {
    for (const char* how : {"bike 1", "slide out", "scene replaced"}) {
        SCOPED_TRACE(how);
        SetUp();
        auto* g = show(ChekuLayer::create());
        g->setFirstFocusView();
        press(kLeft);  // 1 -> 3, wrapping
        ASSERT_EQ(g->getShown(), 3);
        frames(12);  // one round in flight
        ASSERT_TRUE(g->isShooting());
        ASSERT_EQ(loopsSounding(), 1);
        const std::string h = how;
        if (h == "bike 1") {
            press(kRight);  // 3 -> 1
            EXPECT_EQ(g->getShown(), 1);
        } else if (h == "slide out") {
            // Both calls are made together, so this case doesn't tell which of them silences the
            // gun.
            g->hideAni(true);
            g->hidePreview();
        } else {
            qv::Director::getInstance()->replaceScene(qv::Scene::create());
        }
        frames(2);
        EXPECT_EQ(loopsSounding(), 0);
        // The replaced scene can take the layer with it, so g must not be used after that case;
        // only the sound is checked there.
        if (h != "scene replaced") {
            EXPECT_FALSE(g->isShooting());
            // The count is taken once the gun has stopped. A round still scheduled would raise it
            // during the next 30 frames.
            const int rounds = g->getVolleys();
            frames(30);
            EXPECT_EQ(g->getVolleys(), rounds) << "no round after leaving";
        }
        TearDown();
    }
}

// A rider dropped while its gun loops (a fight or preview torn down) leaves no sound behind.
TEST_F(GarageScreen, HeroDestructorStopsItsGunLoop) {
    // The rider is created bare and added to no scene, so no layer's clean-up can stop the loop in
    // its place.
    auto* h = new Hero();
    h->setGunState(GUN_FIRE);
    EXPECT_EQ(loopsSounding(), 1);
    h->release();
    EXPECT_EQ(loopsSounding(), 0);
}

TEST_F(GarageScreen, ArrowsWrapAndShowTheItem) {
    struct Case {
        int presses;  // positive: next, negative: previous
        int shown;
    };
    // Three items in a ring, starting from 1: three presses forward come back to 1, and two back
    // go 1, 3, 2.
    const Case cases[] = {{1, 2}, {2, 3}, {3, 1}, {-1, 3}, {-2, 2}};
    for (const Case& c : cases) {
        // Kind 0 is the weapon screen and 1 the garage. Both name their arrows alike, so one table
        // serves the two.
        for (int screenKind = 0; screenKind < 2; ++screenKind) {
            SetUp();
            UpgradeScreen* s = screenKind == 0 ? static_cast<UpgradeScreen*>(show(WeaponLayer::create()))
                                               : static_cast<UpgradeScreen*>(show(ChekuLayer::create()));
            for (int i = 0; i < std::abs(c.presses); ++i)
                tap(widget(c.presses > 0 ? "Button_Jiantou2" : "Button_Jiantou1"));
            const int shown = screenKind == 0 ? static_cast<WeaponLayer*>(s)->getShown()
                                              : static_cast<ChekuLayer*>(s)->getShown();
            EXPECT_EQ(shown, c.shown) << (screenKind == 0 ? "weapon" : "garage") << " presses " << c.presses;
            TearDown();
        }
    }
}

class StoreScreen : public ScreenFixture {};

TEST_F(StoreScreen, HubModeAndFightMode) {
    for (bool inFight : {false, true}) {
        SCOPED_TRACE(inFight ? "fight" : "hub");
        SetUp();
        // The flag is global and is set before the store is created, since the mode is read from
        // the new store straight away.
        inFightScene = inFight;
        auto* s = show(StoreLayer::create());
        EXPECT_EQ(s->isFightMode(), inFight);
        EXPECT_EQ(s->getDim() != nullptr, inFight);
        qv::ui::Widget* back = widget("Button_Fanhui1");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->isVisible(), inFight);
        EXPECT_EQ(back->isTouchEnabled(), inFight);
        EXPECT_TRUE(widget("Button_Goumai")->isVisible()) << "a touch player needs the confirm button";
        // The description and its backing stay hidden until an entry is selected; the bundle test
        // below sees the backing appear after a tap.
        EXPECT_FALSE(widget("Image_Dituguang")->isVisible());
        EXPECT_FALSE(widget("Label_Miaoshu")->isVisible());
        if (inFight) {
            tap(back);
            EXPECT_FALSE(s->isVisible()) << "the back button hides the whole store";
        }
        // The flag outlives the store, so it is cleared by hand before the next case.
        inFightScene = false;
        TearDown();
    }
}

// Confirming a bundle by OK on the focused entry and by the confirm button after a touch.
TEST_F(StoreScreen, BundlesActivateBothItemsForFree) {
    struct Case {
        bool weapons;
        bool byTouch;
        bool secondAlready;  // the second item was already active
        const char* key2;
        const char* key3;
        int doneText;
    };
    // Each bundle is confirmed once by keys and once by touch, and each has one row where its
    // second item is already active. Such a half-owned bundle must still go through and activate
    // the third item.
    const Case cases[] = {
        {false, false, true, "MOTO2_JIHUO", "MOTO3_JIHUO", 9},
        {false, true, false, "MOTO2_JIHUO", "MOTO3_JIHUO", 9},
        {true, false, false, "WEAPON2_JIHUO", "WEAPON3_JIHUO", 10},
        {true, true, true, "WEAPON2_JIHUO", "WEAPON3_JIHUO", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key2) + (c.byTouch ? " touch" : " keys"));
        SetUp();
        // The index counts from zero, so 1 is the second item. It is activated before the store
        // opens, as if from earlier play.
        if (c.secondAlready) {
            if (c.weapons)
                DataManager::setWeaponJihuo(1);
            else
                DataManager::setMotoJihuo(1);
        }
        DataManager::setHeroJinbi(1234);
        auto* s = show(StoreLayer::create());
        if (c.byTouch) {
            // By touch the first tap only selects the bundle, and the confirm button then
            // activates it. By keys, OK on the focused entry does both at once.
            tap(widget(c.weapons ? "Button_Jineng" : "Button_Che"));
            EXPECT_EQ(s->getSelectedKind(), c.weapons ? StoreLayer::kKindWeapon : StoreLayer::kKindMoto);
            EXPECT_TRUE(widget("Image_Dituguang")->isVisible());
            tap(widget("Button_Goumai"));
        } else {
            s->setFirstFocusView();
            // Focus enters on the bike entry, so the weapon bundle is one step to the right.
            if (c.weapons) {
                EXPECT_TRUE(press(kRight));
            }
            EXPECT_TRUE(press(kOk));
        }
        EXPECT_EQ(stored(c.key2), 1);
        EXPECT_EQ(stored(c.key3), 1);
        EXPECT_EQ(DataManager::getHeroJinbi(), 1234);
        EXPECT_EQ(s->textOf("Label_Miaoshu"), desStrData[c.doneText]);
        EXPECT_EQ(s->getSuccessCount(), 1);
        // The gold did not change, so its label does not count.
        EXPECT_EQ(widget("Label_Jinbi1")->getActionByTag(LabelNumberChange::kCountTag), nullptr);
        frames(10);
        EXPECT_EQ(s->textOf("Label_Jinbi1"), "1234");
        // Confirming again does nothing.
        if (c.byTouch)
            tap(widget("Button_Goumai"));
        else
            press(kOk);
        EXPECT_EQ(s->getSuccessCount(), 1);
        TearDown();
    }
}

TEST_F(StoreScreen, NothingSelectedBuysNothing) {
    auto* s = show(StoreLayer::create());
    tap(widget("Button_Goumai"));
    // -777 is what an unwritten key reads as, so the check would also catch a 0 being stored.
    EXPECT_EQ(stored("MOTO2_JIHUO"), -777);
    EXPECT_EQ(stored("WEAPON2_JIHUO"), -777);
    EXPECT_EQ(s->getSuccessCount(), 0);
    EXPECT_FALSE(press(kOk)) << "with no entry focused every key is the hub's";
}
