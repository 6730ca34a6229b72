// The victory's grants (the scene bonus gold, the next task, the card flip) reach the store in one
// write, so a crash can never keep one of them without the others.
#include <nlohmann/json.hpp>

#include "base/FileUtils.h"
#include "fight/BonusLayer.h"
#include "game/fight/FightFixture.h"
#include "progress/DataManager.h"
#include "storage/UserDefault.h"

namespace {

std::vector<nlohmann::json> g_saves;  // each save's content, as it is about to replace the store

void recordSave(const char* step) {
    if (std::string(step) != "rename") return;
    const std::string tmp = qv::UserDefault::getDataDirectory() + "/prefs.json.tmp";
    g_saves.push_back(nlohmann::json::parse(qv::FileUtils::readFile(tmp).value_or(""), nullptr, false));
}

class VictoryGrants : public FightFixture {
protected:
    void TearDown() override {
        qv::UserDefault::setFaultHook(nullptr);
        FightFixture::TearDown();
    }
};

}  // namespace

TEST_F(VictoryGrants, TheSceneBonusTheNextTaskAndTheCardFlipLandInOneSave) {
    bootEngine(7);
    for (auto& t : TalkData) t.MAX = 0;
    plainTask(5);
    passedLevel = 5;
    bonusData[0].EXP = 0;
    bonusData[0].JINBI = 250;
    const int gold = heroJinbi;
    ASSERT_NE(startFight(0, 5), nullptr);
    fight->outcome = 1;
    frames(1);
    ASSERT_NE(pBonusLayer, nullptr);
    pBonusLayer->starsDone = true;
    pBonusLayer->close();  // the scene bonus is taken

    g_saves.clear();
    qv::UserDefault::setFaultHook(&recordSave);
    frames(1);
    qv::UserDefault::setFaultHook(nullptr);
    ASSERT_EQ(passedLevel, 6);

    // The first save that shows the next task open shows the other grants as well.
    const nlohmann::json* first = nullptr;
    for (const auto& s : g_saves) {
        if (s.is_object() && s.value("PASSED_LEVEL", 0) == 6) {
            first = &s;
            break;
        }
    }
    ASSERT_NE(first, nullptr) << "the next task was never saved";
    EXPECT_EQ(first->value("FANPAI5", 0), 1);
    EXPECT_EQ(first->value("HEROJINBI", -1), gold + 250);
    // And no save holds a card flip without the task it belongs to.
    for (const auto& s : g_saves) {
        if (s.is_object() && s.value("FANPAI5", 0) == 1) {
            EXPECT_EQ(s.value("PASSED_LEVEL", 0), 6) << s.dump();
        }
    }
}
