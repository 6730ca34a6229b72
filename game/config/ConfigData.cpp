/*
 * Defines the shared settings tables, which start out empty. The scene count sizes the task, talk
 * and bonus vectors together so that they stay in step, while the other tables have fixed sizes. A
 * reset goes through the same sizing call with zero scenes.
 */
#include "config/ConfigData.h"

HeroRecord HeroData;
WeaponRecord WeaponData[3];
SkillRecord SkillData[3];
MotoRecord MotoData[3];
NpcRecord NpcData[kOrdinaryKinds];
BossRecord BossData[kBossKinds];
std::vector<TaskRecord> TaskData;
std::vector<TalkRecord> TalkData;
GuideRecord GuideData;
std::vector<BonusRecord> bonusData;
std::string desStrData[kDesStrCount];
std::string msgData[kMsgCount];
int enemyThink = 0;
int enemyHitInterval = 0;

namespace {
int g_scenes = 0;
}  // namespace

int campaignScenes() { return g_scenes; }
int campaignTasks() { return g_scenes * kTasksPerScene; }

void setCampaignScenes(int scenes) {
    // Set before the resizing below, which reads it through campaignTasks(): 2 scenes give 12
    // tasks, 12 talks and 2 bonuses.
    g_scenes = scenes < 0 ? 0 : scenes;
    TaskData.assign((size_t)campaignTasks(), TaskRecord{});
    TalkData.assign((size_t)campaignTasks(), TalkRecord{});
    bonusData.assign((size_t)g_scenes, BonusRecord{});
}

GuideTalk& GuideRecord::talk(int index) {
    GuideTalk* talks[] = {&talk1, &talk2, &talk3, &talk4, &talk5, &talk6, &talk7};
    return *talks[index >= 0 && index < 7 ? index : 0];
}

// The cast lets both overloads share one lookup, which only picks a member and changes nothing.
const GuideTalk& GuideRecord::talk(int index) const { return const_cast<GuideRecord*>(this)->talk(index); }

void resetConfigData() {
    HeroData = HeroRecord{};
    for (auto& r : WeaponData) r = WeaponRecord{};
    for (auto& r : SkillData) r = SkillRecord{};
    for (auto& r : MotoData) r = MotoRecord{};
    for (auto& r : NpcData) r = NpcRecord{};
    for (auto& r : BossData) r = BossRecord{};
    setCampaignScenes(0);
    GuideData = GuideRecord{};
    for (auto& s : desStrData) s.clear();
    for (auto& s : msgData) s.clear();
    enemyThink = 0;
    enemyHitInterval = 0;
}
