// The configuration tables read once from the settings files at start-up and shared by every
// screen and actor for the whole run. Field names are the settings keys; fields are declared in
// the order the files are read. Texts are owned by the tables.
#pragma once
#include <string>
#include <vector>

#include "config/EnemyKinds.h"

// The campaign's shape: the scenes "setting/task.xml" holds (entries "TASK<s>1" for s = 1, 2, ...
// up to the first one missing), each of six tasks (its first task's TASKMAX says how many are
// read). A task's number is scene * 6 + task (both from 0); the tables of tasks, talks and scene
// bonuses are sized from it when the task file is read. No scene before that.
constexpr int kTasksPerScene = 6;
int campaignScenes();
int campaignTasks();  // campaignScenes() * kTasksPerScene
inline int taskNumber(int scene, int task) { return scene * kTasksPerScene + task; }

// Limits that keep content from growing the tables past what the game can use. Content beyond a
// limit is dropped and logged when the file is read.
constexpr int kMaxScenes = 99;
constexpr int kTalkLines = 8;          // lines of one task talk
constexpr int kMaxTaskWaves = 99;      // waves of one task ("ENEMY1" .. "ENEMY99")
constexpr int kMaxWaveGroups = 64;     // four-character groups of one wave text
constexpr int kMaxRoadMapGroups = 64;  // four-character groups of a "ROADMAP" text

// "setting/hero.xml", entry "HERO1".
struct HeroRecord {
    int ID = 0;
    std::string NAME;
    int TYPE = 0;
    int HP = 0;
    int ATTACK = 0;
    int DEFENCE = 0;
    int MISSX = 0;
    int MISSG = 0;
    int HITX = 0;
    int HITG = 0;
    int BIGHITX = 0;
    int BIGHITG = 0;
    int LV1 = 0;
    int SPEED = 0;
    int INTERVAL = 0;
    int RELIFETIME = 0;
    int RELIFEHP = 0;
    int RELIFEMP = 0;
    int HITGROUP_INTERVAL = 0;
    int BIGHIT_INTERVAL = 0;
};

// "setting/weapon.xml", entries "WEAPON1" .. "WEAPON3".
struct WeaponRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int TYPE = 0;
    int ATTACK = 0;
    int MISS = 0;    // read as a real, truncated toward zero
    int HIT = 0;     // read as a real, truncated toward zero
    int BIGHIT = 0;  // read as a real, truncated toward zero
    int LV = 0;      // current level, not in the file: filled from the preference store
};

// "setting/skill.xml", entries "SKILL1" .. "SKILL3".
struct SkillRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int ATTACK = 0;
    int CD = 0;
    int CDLONG = 0;
    int JINBISHENGJI = 0;
    int JINBISHENGJI_DIZENG = 0;
};

// "setting/skill.xml", entries "MOTO1" .. "MOTO3".
struct MotoRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int DEFENCE = 0;
    int ATTACK = 0;
    int JINBI = 0;
    int JINBISHENGJI = 0;
    int JINBISHENGJI_DIZENG = 0;
    int CD = 0;
    int LV = 0;  // current level, not in the file: filled from the preference store
};

// "setting/enemy.xml", entries "ENEMY1" .. "ENEMY6" (ordinary enemies of kind 1 .. 6).
struct NpcRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int TYPE = 0;
    int HP = 0;
    int ATTACK = 0;
    int DEFENCE = 0;
    int DISTANCE = 0;
    int MISSX = 0;
    int MISSG = 0;
    int HITX = 0;
    int HITG = 0;
    int BIGHITX = 0;
    int BIGHITG = 0;
    int EXP = 0;
    int HP_LV = 0;
    int ATTACK_LV = 0;
    int DEFENCE_LV = 0;
};

// "setting/enemy.xml", entries "ENEMY51" .. "ENEMY56" (bosses of kind 51 .. 56).
struct BossRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int TYPE = 0;
    int HP = 0;
    int ATTACK = 0;
    int DEFENCE = 0;
    int DISTANCE = 0;
    int MISSX = 0;
    int MISSG = 0;
    int HITX = 0;
    int HITG = 0;
    int BIGHITX = 0;
    int BIGHITG = 0;
    int SKILLS = 0;
    int SKILLG = 0;
    int SKILLTIME = 0;
    int EXP = 0;
    int HP_LV = 0;
    int ATTACK_LV = 0;
    int DEFENCE_LV = 0;
};

// "setting/task.xml", entry "TASK" + scene + task (both from 1). The parsed arrays always
// agree with their counts: waveTexts, waveEnemyType, waveEnemyCount and waveGroupCount hold WAVE
// elements, waveEnemyType[w] and waveEnemyCount[w] hold waveGroupCount[w] elements, and
// roadMapNumber, roadMapRepeat hold roadMapCount elements.
struct TaskRecord {
    int SCENE = 0;
    int TASK = 0;
    int TASKMAX = 0;
    std::string INTRO;
    int GAMETYPE = 0;
    std::vector<std::string> waveTexts;
    std::vector<std::vector<int>> waveEnemyType;
    std::vector<std::vector<int>> waveEnemyCount;
    std::vector<int> waveGroupCount;
    int WAVE = 0;
    int WAVEINTERVAL = 0;
    int MAPFRONT = 0;
    int TWOGAI3 = 0;  // key "2GAI3"
    std::string ROADMAP;
    std::vector<int> roadMapNumber;
    std::vector<int> roadMapRepeat;
    int roadMapCount = 0;
};

// "setting/talk.xml", entry "TALK0" + scene + task. Only the first MAX lines are filled.
struct TalkRecord {
    int MAX = 0;
    int ROLE[kTalkLines] = {};
    int SIDE[kTalkLines] = {};
    std::string TEXT[kTalkLines];
};

// One tutorial talk ("TALK01" .. "TALK07"). `lines` is 3 for the sixth talk (which also has
// ROLE3 and TEXT3) and 2 for the others.
struct GuideTalk {
    int ROLE1 = 0;
    int ROLE2 = 0;
    int ROLE3 = 0;
    std::string TEXT1;
    std::string TEXT2;
    std::string TEXT3;
    int lines = 2;

    static GuideTalk withLines(int n) {
        GuideTalk t;
        t.lines = n;
        return t;
    }
};

// "setting/guide.xml": seven talks and, between them, six enemy groups from the entry
// "GUIDETASK". In groups 1 to 4 the i-th enemy has the i-th kind listed; the counts are kept
// within the number of kinds listed.
struct GuideRecord {
    GuideTalk talk1;
    int ENEMYTYPE01 = 0, ENEMYTYPE02 = 0, ENEMYCOUNT1 = 0;
    GuideTalk talk2;
    int ENEMYTYPE11 = 0, ENEMYTYPE12 = 0, ENEMYCOUNT2 = 0;
    GuideTalk talk3;
    int ENEMYTYPE21 = 0, ENEMYTYPE22 = 0, ENEMYTYPE23 = 0, ENEMYCOUNT3 = 0;
    GuideTalk talk4;
    int ENEMYTYPE31 = 0, ENEMYTYPE32 = 0, ENEMYTYPE33 = 0, ENEMYTYPE34 = 0, ENEMYCOUNT4 = 0;
    GuideTalk talk5;
    int ENEMYTYPE41 = 0, ENEMYCOUNT5 = 0;
    GuideTalk talk6 = GuideTalk::withLines(3);
    int ENEMYTYPE51 = 0, ENEMYCOUNT6 = 0;
    GuideTalk talk7;

    // Talk 0 .. 6 in file order ("TALK01" .. "TALK07"); out-of-range indices give talk 0.
    GuideTalk& talk(int index);
    const GuideTalk& talk(int index) const;
};

// "setting/misc.xml", entry "BONUS": victory bonus of scene i (keys "EXP<i+1>", "JINBI<i+1>").
struct BonusRecord {
    int EXP = 0;
    int JINBI = 0;
};

constexpr int kDesStrCount = 11;
constexpr int kMsgCount = 2;

extern HeroRecord HeroData;
extern WeaponRecord WeaponData[3];
extern SkillRecord SkillData[3];
extern MotoRecord MotoData[3];
// By EnemyKind::record of the ordinary kinds and of the bosses.
extern NpcRecord NpcData[kOrdinaryKinds];
extern BossRecord BossData[kBossKinds];
extern std::vector<TaskRecord> TaskData;  // campaignTasks() records, by task number
extern std::vector<TalkRecord> TalkData;  // likewise
extern GuideRecord GuideData;
extern std::vector<BonusRecord> bonusData;  // campaignScenes() records
extern std::string desStrData[kDesStrCount];
extern std::string msgData[kMsgCount];
extern int enemyThink;
extern int enemyHitInterval;

// Every table back to its empty state, the run-time LV fields included, and no scene (tests,
// automation).
void resetConfigData();
// Sizes the campaign's tables for `scenes` scenes (the task reader; tests), every record empty.
void setCampaignScenes(int scenes);
