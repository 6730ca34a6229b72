#include "config/ConfigData.h"

HeroRecord HeroData;
WeaponRecord WeaponData[3];
SkillRecord SkillData[3];
MotoRecord MotoData[3];
NpcRecord NpcData[kOrdinaryKinds];
BossRecord BossData[kBossKinds];
TaskRecord TaskData[kTaskCount];
TalkRecord TalkData[kTaskCount];
GuideRecord GuideData;
BonusRecord bonusData[6];
std::string desStrData[kDesStrCount];
std::string msgData[kMsgCount];
int enemyThink = 0;
int enemyHitInterval = 0;

GuideTalk& GuideRecord::talk(int index) {
    GuideTalk* talks[] = {&talk1, &talk2, &talk3, &talk4, &talk5, &talk6, &talk7};
    return *talks[index >= 0 && index < 7 ? index : 0];
}

const GuideTalk& GuideRecord::talk(int index) const { return const_cast<GuideRecord*>(this)->talk(index); }

void resetConfigData() {
    HeroData = HeroRecord{};
    for (auto& r : WeaponData) r = WeaponRecord{};
    for (auto& r : SkillData) r = SkillRecord{};
    for (auto& r : MotoData) r = MotoRecord{};
    for (auto& r : NpcData) r = NpcRecord{};
    for (auto& r : BossData) r = BossRecord{};
    for (auto& r : TaskData) r = TaskRecord{};
    for (auto& r : TalkData) r = TalkRecord{};
    GuideData = GuideRecord{};
    for (auto& r : bonusData) r = BonusRecord{};
    for (auto& s : desStrData) s.clear();
    for (auto& s : msgData) s.clear();
    enemyThink = 0;
    enemyHitInterval = 0;
}
