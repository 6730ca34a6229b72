// The fight's content in the built asset pack: every animation the fight plays, with the
// movements and frame events the game dispatches on by name; the skin frames changeSkin looks
// up; the fight layout's widgets and tags; the road maps' sizes. A name missing here is a fight
// that silently does nothing (no strike, no shot, a rider stuck in an attack), so each table row
// below is one name the game relies on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "armature/ArmatureData.h"
#include "armature/ArmatureDataManager.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "tiled/TMXTiledMap.h"
#include "ui/Helper.h"
#include "ui/SceneReader.h"
#include "ui/Widget.h"
#include "support/TestSupport.h"

using qv::armature::ArmatureData;
using qv::armature::ArmatureDataManager;

namespace {

// movement -> frame events it must carry (in this order of frames)
using Movements = std::map<std::string, std::vector<std::string>>;

struct AnimSpec {
    std::string name;
    Movements movements;
    std::vector<std::string> bones;  // bones the game looks up by name
};

const std::vector<std::string> kEnemyMoves = {"walk",    "attack_1", "attack_2", "skill_1",
                                              "skill_2", "beaten",   "dead"};

Movements enemyMoves(Movements events) {
    for (const auto& m : kEnemyMoves) events.emplace(m, std::vector<std::string>{});
    return events;
}

std::vector<std::string> range(const std::string& prefix, int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(prefix + std::to_string(i));
    return v;
}

std::vector<AnimSpec> fightAnimations() {
    std::vector<std::string> riderBones = range("moto_", 14);
    std::vector<std::string> two = {"attack-1-begin"};
    for (auto& e : range("attack-1-", 4)) two.push_back(e);
    return {
        {"baoli",
         {{"walk", {}},
          {"attack_1", {"attack-1"}},
          {"attack_2", {"attack-2"}},
          {"attack_3", {}},
          {"skill_1", {"skill-1"}},
          {"skill_2", {"skill-2-1", "skill-2-2", "skill-2-3"}},
          {"skill_3", {}},
          {"beaten", {}}},
         riderBones},
        {"baolie_dc", {{"moto_walk", {}}, {"moto_attack", {}}}, {"moto_10", "moto_11"}},
        {"baolie", {}, {}},
        {"blasts", {{"blast_big", {}}, {"blast_small", {}}, {"blast_hurt", {}}, {"blast_penxue", {}}}, {}},
        {"skilled_3_1", {{"skille_3_1", {}}, {"attack-5-1", {}}}, {}},
        {"skille_1_1", {{"skille_1_1", {}}}, {}},
        {"fadazhao", {{"fdz_bianfubiao", {}}, {"fdz_kuangbao", {}}, {"fdz_leitingzhinu", {}}}, {}},
        {"ui_shoushang", {}, {}},
        {"ui_Jinggao", {}, {}},
        {"missile", {}, {}},
        {"poison_lvye", {}, {}},
        {"ani_penwu", {{"ani_penwu", {}}}, {}},
        {"xiaoguai1", enemyMoves({{"attack_1", {"attack_1"}}, {"attack_2", {"attack_2"}}}), {}},
        {"xiaoguai2", enemyMoves({{"attack_1", {"attack_1"}}, {"attack_2", {"attack_2"}}}), {}},
        {"xiaoguai3", enemyMoves({{"attack_1", {"attack_1"}}, {"attack_2", {"attack_2"}}}), {}},
        {"xiaoguai4", enemyMoves({{"attack_1", {"attack_1"}}, {"attack_2", {"attack_2"}}}), {}},
        {"xiaoguai5", enemyMoves({{"attack_1", {"attack_1"}}, {"attack_2", {"attack_2"}}}), {}},
        {"xiaoguai6", enemyMoves({}), {}},
        {"Scarecrow", enemyMoves({{"attack_1", {"attack_1"}}, {"attack_2", {"attack_2"}}}), {}},
        // two kinds share this body: both kinds' events sit on the same movements
        {"two_face", enemyMoves({{"attack_1", two}, {"skill_1", range("skill-1-", 8)}}), {}},
        {"clown", enemyMoves({{"attack_1", {"attack_1"}}, {"attack_2", {"attack-2"}}}), {}},
        {"poison_lvy",
         enemyMoves({{"attack_1", {"attack-1-1", "attack-1-3"}}, {"skill_1", {"skill-1"}}}),
         {}},
        {"clownl", enemyMoves({{"attack_1", {"attack-1-1"}}, {"skill_1", {"skill-1-1", "skill-1-2"}}}), {}},
    };
}

// Animations the menus play, by movement name (the first movement where only that is played).
std::vector<AnimSpec> menuAnimations() {
    return {
        {"ui_star", {{"ui_star", {}}}, {}},
        {"ani_guangxiao",
         {{"ani_btn_up", {}},
          {"ani_btn_up10", {}},
          {"ani_btn_gamestart", {}},
          {"ani_jiantou", {}},
          {"ani_biaoti", {}},
          {"ani_jinbi", {}},
          {"ani_saomiaotiao", {}},
          {"ani_jiantou_r", {}}},
         {}},
        {"ui_ani_btnfx", {}, {}},
        {"ani_duigou", {{"duigou", {}}}, {}},
        {"beginner", {{"clicks", {}}}, {}},
        {"ui_caozuochenggong", {}, {}},
        {"ui_guangdian", {}, {}},
        {"ui_zhucaidan_biaoti",
         {{"ui_ani_huoyan", {}},
          {"ui_ani_zhandou", {}},
          {"ui_ani_renwu", {}},
          {"ui_ani_jineng", {}},
          {"ui_ani_wuqi", {}},
          {"ui_ani_cheku", {}},
          {"ui_ani_shop", {}}},
         {}},
        {"ui_Biaotichuzi", {{"ui_biaotichuzi", {}}, {"ui_biaotiluntai", {}}}, {}},
    };
}

class FightContent : public ::testing::Test {
protected:
    void SetUp() override {
        qv::Director::reset();
        qv::Director::getInstance()->setRenderer(nullptr);
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        ArmatureDataManager::getInstance()->clear();
        qv::TMXTiledMap::purgeCache();
        qv::ui::SceneReader::clearReported();
        qv::FileUtils::setAssetRoot(testsupport::assetPack());
        sink = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        qv::removeLogSink(sink);
        ArmatureDataManager::getInstance()->clear();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::Director::reset();
    }

    const ArmatureData* load(const std::string& name) {
        EXPECT_TRUE(
            ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/" + name + ".ExportJson"))
            << name;
        return ArmatureDataManager::getInstance()->getArmatureData(name);
    }

    void checkAnimation(const AnimSpec& spec) {
        SCOPED_TRACE(spec.name);
        const ArmatureData* d = load(spec.name);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->movements.empty()) << "the game plays its first movement";
        EXPECT_GT(d->contentSize.width, 0);
        EXPECT_GT(d->contentSize.height, 0);
        for (const auto& b : spec.bones) EXPECT_GE(d->boneIndex(b), 0) << "bone " << b;
        for (const auto& [move, events] : spec.movements) {
            int i = d->movementIndex(move);
            ASSERT_GE(i, 0) << "movement " << move;
            const auto& m = d->movements[i];
            // Between a fifth of a second and four seconds at speed 1: long enough to be seen,
            // short enough that a locked actor comes back.
            EXPECT_GE(m.duration, 8) << move;
            EXPECT_LE(m.duration, 240) << move;
            std::vector<std::string> got;
            for (const auto& e : m.events) {
                EXPECT_LT(e.frame, m.duration) << move << " event " << e.name << " is never reached";
                got.push_back(e.name);
            }
            for (const auto& want : events)
                EXPECT_NE(std::find(got.begin(), got.end(), want), got.end())
                    << move << " lacks event " << want;
        }
        // Every image a bone shows must be in the frame cache once the file is loaded.
        for (const auto& b : d->bones)
            for (const auto& disp : b.displays)
                if (!disp.frame.empty()) {
                    EXPECT_NE(qv::SpriteFrameCache::getInstance()->getSpriteFrameByName(disp.frame), nullptr)
                        << "bone " << b.name << " frame " << disp.frame;
                }
    }

    std::vector<std::string> logLines;
    int sink = 0;
};

TEST_F(FightContent, FightAnimationsCarryTheMovementsAndEventsTheFightDispatchesOn) {
    for (const auto& spec : fightAnimations()) checkAnimation(spec);
}

TEST_F(FightContent, MenuAnimationsCarryTheMovementsTheScreensPlay) {
    for (const auto& spec : menuAnimations()) checkAnimation(spec);
}

TEST_F(FightContent, StrikingEventsComeBeforeTheEndOfQuickAttacks) {
    // The rider attacks every 0.6 s at speed 1.5; an attack longer than that would swallow the
    // next automatic strike, and a strike on the last frame would look like no strike at all.
    const ArmatureData* d = load("baoli");
    ASSERT_NE(d, nullptr);
    for (const char* name : {"attack_1", "attack_2"}) {
        const auto& m = d->movements[d->movementIndex(name)];
        EXPECT_LE(m.duration / 1.5f / 60.0f, 0.6f) << name;
        ASSERT_EQ(m.events.size(), 1u) << name;
        EXPECT_GT(m.events[0].frame, 0);
        EXPECT_LT(m.events[0].frame, m.duration - 8) << name;
    }
}

TEST_F(FightContent, EverySkinFrameChangeSkinAsksForExists) {
    load("baoli");
    load("baolie_dc");
    struct Table {
        std::vector<int> images;
        std::vector<std::string> suffixes;
    };
    const std::vector<Table> tables = {
        {{20, 21, 22, 23, 32}, {".png", "b.png", "y.png"}},      // blades
        {{1, 2, 3, 5, 6, 7, 8, 9}, {".png", "r.png", "g.png"}},  // bikes
        {{10, 11}, {"p.png", "g.png"}},                          // guns
    };
    for (const auto& t : tables)
        for (int i : t.images)
            for (const auto& s : t.suffixes) {
                std::string name = "vantor_moto_" + std::to_string(i) + s;
                EXPECT_NE(qv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name), nullptr) << name;
            }
}

TEST_F(FightContent, LayoutHoldsEveryWidgetOfTheHudWithItsTag) {
    // The HUD's sprite frames come with the preloaded sheets and the skill-start animation.
    qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_zhandoujiemian.plist");
    qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_tv.plist");
    load("fadazhao");
    qv::Node* root =
        qv::ui::SceneReader::getInstance()->createNodeWithSceneFile("publish/ZhandoujiemianScene.json");
    ASSERT_NE(root, nullptr);
    qv::ui::Widget* ui = qv::ui::SceneReader::getRootWidget(root, 10005);
    ASSERT_NE(ui, nullptr);
    const std::map<std::string, int> named = {
        {"HeadStateUI_BG", -1},
        {"Image_Xueping", -1},
        {"RedBar", -1},
        {"YellowBar", -1},
        {"BitmapLabel_Xueping", -1},
        {"Label_Jinbi", -1},
        {"Label_Lv", -1},
        {"Panel_JoyStick", -1},
        {"Image_JoyStick", -1},
        {"Image_JoyStickBG", -1},
        {"Button_Attack", 16},
        {"Button_Weapon", 26},
        {"Button_BigAttack1", 14},
        {"Button_BigAttack2", 15},
        {"Button_BigAttack3", 13},
        {"Button_Jiqianggongji", 17},
        {"Button_W2", 30},
        {"Button_W3", 31},
        {"Button_ShangCheng", 22},
        {"Image_Lian", -1},
        {"Image_Bao", -1},
        {"BitmapLabel_Lian", -1},
        {"Panel_xueping", -1},
        {"img_xueping_focus", -1},
        {"btn_zhandou_shiyong", 60},
        {"btn_xueping_cancel", 61},
        {"BpLabel_xuepingshu", -1},
        {"Panel_Talk", -1},
        {"Image_TalkBG", -1},
        {"Panel_Root", -1},
    };
    for (const auto& [name, tag] : named) {
        qv::ui::Widget* w = qv::ui::Helper::seekWidgetByName(ui, name);
        ASSERT_NE(w, nullptr) << name;
        if (tag >= 0) {
            EXPECT_EQ(w->getTag(), tag) << name;
        }
    }
    EXPECT_NE(qv::ui::Helper::seekWidgetByTag(ui, 2037), nullptr) << "the talk panel's advance widget";
    // The joystick's centre is read from the base's position, which must be a screen position.
    qv::ui::Widget* base = qv::ui::Helper::seekWidgetByName(ui, "Image_JoyStickBG");
    EXPECT_GT(base->getContentSize().width, 40) << "the joystick radius is half the base's width";
    // Loading it logged no problem (no unknown key of the wrong kind, no missing frame).
    for (const auto& l : logLines) {
        EXPECT_EQ(l.find("ZhandoujiemianScene"), std::string::npos) << l;
        EXPECT_EQ(l.find("ui_zhandou"), std::string::npos) << l;
    }
}

TEST_F(FightContent, RoadMapsOfEveryTaskAndTheTutorialHaveTheirLayerSizes) {
    for (int n : {1, 2, 3, 4, 5, 6, 11}) {
        std::string base = "map/scene" + std::to_string(n);
        SCOPED_TRACE(base);
        qv::TMXTiledMap* road = qv::TMXTiledMap::create(base + "_4.tmx");
        ASSERT_TRUE(road->isLoaded());
        // wider than the screen so that a new segment is due only after the first has scrolled
        EXPECT_GT(road->getContentSize().width, 800 * 1.1f);
        EXPECT_GE(road->getContentSize().height, 480 * 0.46f) << "the road band lies on the road layer";
        for (const char* layer : {"_3.tmx", "_2.tmx"}) {
            qv::TMXTiledMap* m = qv::TMXTiledMap::create(base + layer);
            ASSERT_TRUE(m->isLoaded()) << layer;
            EXPECT_GE(m->getContentSize().width, 800) << layer;
        }
        qv::TMXTiledMap* sky = qv::TMXTiledMap::create(base + "_1.tmx");
        ASSERT_TRUE(sky->isLoaded());
        EXPECT_EQ(sky->getContentSize(), qv::Size(800, 480));
    }
    for (const auto& l : logLines) EXPECT_EQ(l.find("map/scene"), std::string::npos) << l;
}

}  // namespace
