#include "config/ConfigLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/Log.h"
#include "base/Value.h"
#include "config/ConfigData.h"
#include "progress/ProgressData.h"
#include "storage/PlistReader.h"

namespace {

using qv::Value;
using qv::ValueMap;

std::string num(int n) { return std::to_string(n); }

const ValueMap& entryOf(const ValueMap& root, const std::string& key) {
    static const ValueMap empty;
    auto it = root.find(key);
    return it == root.end() ? empty : it->second.asValueMap();
}

const Value& valueOf(const ValueMap& entry, const std::string& key) {
    static const Value null;
    auto it = entry.find(key);
    return it == entry.end() ? null : it->second;
}

int readInt(const ValueMap& entry, const std::string& key) { return valueOf(entry, key).asInt(); }

// Real conversion truncated toward zero; values beyond 32 bits saturate instead of being undefined.
int readReal(const ValueMap& entry, const std::string& key) {
    double d = valueOf(entry, key).asDouble();
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT_MAX;
    if (d <= -2147483648.0) return INT_MIN;
    return (int)d;
}

std::string readText(const ValueMap& entry, const std::string& key) { return valueOf(entry, key).asString(); }

// Keeps a count read from content inside [0, limit], saying so when it had to.
int clampCount(int value, int limit, const char* file, const std::string& what) {
    if (value > limit) {
        qv::log("%s: %s is %d, more than %d; using %d", file, what.c_str(), value, limit, limit);
        return limit;
    }
    if (value < 0) {
        qv::log("%s: %s is %d, negative; using 0", file, what.c_str(), value);
        return 0;
    }
    return value;
}

const char* const kTaskFile = "setting/task.xml";
const char* const kTalkFile = "setting/talk.xml";
const char* const kGuideFile = "setting/guide.xml";

void readTask(const ValueMap& entry, const std::string& key, TaskRecord& r) {
    r.SCENE = readInt(entry, "SCENE");
    r.TASK = readInt(entry, "TASK");
    // Kept within the six tasks of a scene (logged once, by the scene's first read).
    r.TASKMAX = std::clamp(readInt(entry, "TASKMAX"), 0, kTasksPerScene);
    r.INTRO = readText(entry, "INTRO");
    r.GAMETYPE = readInt(entry, "GAMETYPE");
    r.WAVEINTERVAL = readInt(entry, "WAVEINTERVAL");
    r.WAVE = clampCount(readInt(entry, "WAVE"), kMaxTaskWaves, kTaskFile, key + " WAVE");

    r.waveTexts.assign(r.WAVE, std::string());
    r.waveEnemyType.assign(r.WAVE, std::vector<int>());
    r.waveEnemyCount.assign(r.WAVE, std::vector<int>());
    r.waveGroupCount.assign(r.WAVE, 0);
    for (int w = 0; w < r.WAVE; ++w) r.waveTexts[w] = readText(entry, "ENEMY" + num(w + 1));
    for (int w = 0; w < r.WAVE; ++w) {
        r.waveGroupCount[w] = ConfigLoader::parseGroups(r.waveTexts[w], kMaxWaveGroups, r.waveEnemyType[w],
                                                        r.waveEnemyCount[w], key + " ENEMY" + num(w + 1));
    }

    r.MAPFRONT = readInt(entry, "MAPFRONT");
    r.TWOGAI3 = readInt(entry, "2GAI3");
    r.ROADMAP = readText(entry, "ROADMAP");
    r.roadMapCount = ConfigLoader::parseGroups(r.ROADMAP, kMaxRoadMapGroups, r.roadMapNumber, r.roadMapRepeat,
                                               key + " ROADMAP");
}

void readGuideTalk(const ValueMap& root, const std::string& key, GuideTalk& talk) {
    const ValueMap& e = entryOf(root, key);
    talk.ROLE1 = readInt(e, "ROLE1");
    talk.ROLE2 = readInt(e, "ROLE2");
    if (talk.lines == 3) talk.ROLE3 = readInt(e, "ROLE3");
    talk.TEXT1 = readText(e, "TEXT1");
    talk.TEXT2 = readText(e, "TEXT2");
    if (talk.lines == 3) talk.TEXT3 = readText(e, "TEXT3");
}

}  // namespace

int ConfigLoader::parseGroups(const std::string& text, int maxGroups, std::vector<int>& first,
                              std::vector<int>& second, const std::string& what) {
    size_t groups = text.size() / 4;
    if (maxGroups < 0) maxGroups = 0;
    if (groups > (size_t)maxGroups) {
        qv::log("%s: %s has %zu groups, more than %d; the rest is ignored", kTaskFile, what.c_str(), groups,
                maxGroups);
        groups = (size_t)maxGroups;
    }
    first.assign(groups, 0);
    second.assign(groups, 0);
    auto digit = [&](size_t i) { return (int)(unsigned char)text[i] - '0'; };
    for (size_t g = 0; g < groups; ++g) {
        size_t p = g * 4;
        first[g] = digit(p) * 10 + digit(p + 1);
        second[g] = digit(p + 2) * 10 + digit(p + 3);
    }
    return (int)groups;
}

void ConfigLoader::loadingHeroData() {
    ValueMap root = qv::PlistReader::readDictionary("setting/hero.xml");
    const ValueMap& e = entryOf(root, "HERO" + num(1));
    HeroRecord& h = HeroData;
    h.ID = readInt(e, "ID");
    h.NAME = readText(e, "NAME");
    h.TYPE = readInt(e, "TYPE");
    h.HP = readInt(e, "HP");
    h.ATTACK = readInt(e, "ATTACK");
    h.DEFENCE = readInt(e, "DEFENCE");
    h.MISSX = readInt(e, "MISSX");
    h.MISSG = readInt(e, "MISSG");
    h.HITX = readInt(e, "HITX");
    h.HITG = readInt(e, "HITG");
    h.BIGHITX = readInt(e, "BIGHITX");
    h.BIGHITG = readInt(e, "BIGHITG");
    h.LV1 = readInt(e, "LV1");
    h.SPEED = readInt(e, "SPEED");
    h.INTERVAL = readInt(e, "INTERVAL");
    h.RELIFETIME = readInt(e, "RELIFETIME");
    h.RELIFEHP = readInt(e, "RELIFEHP");
    h.RELIFEMP = readInt(e, "RELIFEMP");
    h.HITGROUP_INTERVAL = readInt(e, "HITGROUP_INTERVAL");
    h.BIGHIT_INTERVAL = readInt(e, "BIGHIT_INTERVAL");
}

void ConfigLoader::loadingWeaponData() {
    weapon = 0;
    motoType = 0;
    ValueMap root = qv::PlistReader::readDictionary("setting/weapon.xml");
    for (int i = 1; i <= 3; ++i) {
        const ValueMap& e = entryOf(root, "WEAPON" + num(i));
        WeaponRecord& w = WeaponData[i - 1];
        w.ID = readInt(e, "ID");
        w.NAME = readText(e, "NAME");
        w.INTRO = readText(e, "INTRO");
        w.TYPE = readInt(e, "TYPE");
        w.ATTACK = readInt(e, "ATTACK");
        w.MISS = readReal(e, "MISS");
        w.HIT = readReal(e, "HIT");
        w.BIGHIT = readReal(e, "BIGHIT");
    }
}

void ConfigLoader::loadingSkillData() {
    ValueMap root = qv::PlistReader::readDictionary("setting/skill.xml");
    for (int i = 1; i <= 3; ++i) {
        const ValueMap& e = entryOf(root, "SKILL" + num(i));
        SkillRecord& s = SkillData[i - 1];
        s.ID = readInt(e, "ID");
        s.NAME = readText(e, "NAME");
        s.INTRO = readText(e, "INTRO");
        s.ATTACK = readInt(e, "ATTACK");
        s.CD = readInt(e, "CD");
        s.CDLONG = readInt(e, "CDLONG");
        s.JINBISHENGJI = readInt(e, "JINBISHENGJI");
        s.JINBISHENGJI_DIZENG = readInt(e, "JINBISHENGJI_DIZENG");
    }
    for (int i = 1; i <= 3; ++i) {
        const ValueMap& e = entryOf(root, "MOTO" + num(i));
        MotoRecord& m = MotoData[i - 1];
        m.ID = readInt(e, "ID");
        m.NAME = readText(e, "NAME");
        m.INTRO = readText(e, "INTRO");
        m.DEFENCE = readInt(e, "DEFENCE");
        m.ATTACK = readInt(e, "ATTACK");
        m.JINBI = readInt(e, "JINBI");
        m.JINBISHENGJI = readInt(e, "JINBISHENGJI");
        m.JINBISHENGJI_DIZENG = readInt(e, "JINBISHENGJI_DIZENG");
        m.CD = readInt(e, "CD");
    }
}

void ConfigLoader::loadingEnemyData() {
    ValueMap root = qv::PlistReader::readDictionary("setting/enemy.xml");
    for (int i = 1; i <= 6; ++i) {
        const ValueMap& e = entryOf(root, "ENEMY" + num(i));
        NpcRecord& n = NpcData[i - 1];
        n.ID = readInt(e, "ID");
        n.NAME = readText(e, "NAME");
        n.INTRO = readText(e, "INTRO");
        n.TYPE = readInt(e, "TYPE");
        n.HP = readInt(e, "HP");
        n.ATTACK = readInt(e, "ATTACK");
        n.DEFENCE = readInt(e, "DEFENCE");
        n.DISTANCE = readInt(e, "DISTANCE");
        n.MISSX = readInt(e, "MISSX");
        n.MISSG = readInt(e, "MISSG");
        n.HITX = readInt(e, "HITX");
        n.HITG = readInt(e, "HITG");
        n.BIGHITX = readInt(e, "BIGHITX");
        n.BIGHITG = readInt(e, "BIGHITG");
        n.EXP = readInt(e, "EXP");
        n.HP_LV = readInt(e, "HP_LV");
        n.ATTACK_LV = readInt(e, "ATTACK_LV");
        n.DEFENCE_LV = readInt(e, "DEFENCE_LV");
    }
    for (int i = 51; i <= 56; ++i) {
        const ValueMap& e = entryOf(root, "ENEMY" + num(i));
        BossRecord& b = BossData[i - 51];
        b.ID = readInt(e, "ID");
        b.NAME = readText(e, "NAME");
        b.INTRO = readText(e, "INTRO");
        b.TYPE = readInt(e, "TYPE");
        b.HP = readInt(e, "HP");
        b.ATTACK = readInt(e, "ATTACK");
        b.DEFENCE = readInt(e, "DEFENCE");
        b.DISTANCE = readInt(e, "DISTANCE");
        b.MISSX = readInt(e, "MISSX");
        b.MISSG = readInt(e, "MISSG");
        b.HITX = readInt(e, "HITX");
        b.HITG = readInt(e, "HITG");
        b.BIGHITX = readInt(e, "BIGHITX");
        b.BIGHITG = readInt(e, "BIGHITG");
        b.SKILLS = readInt(e, "SKILLS");
        b.SKILLG = readInt(e, "SKILLG");
        b.SKILLTIME = readInt(e, "SKILLTIME");
        b.EXP = readInt(e, "EXP");
        b.HP_LV = readInt(e, "HP_LV");
        b.ATTACK_LV = readInt(e, "ATTACK_LV");
        b.DEFENCE_LV = readInt(e, "DEFENCE_LV");
    }
}

void ConfigLoader::loadingTaskData() {
    for (auto& r : TaskData) r = TaskRecord{};
    ValueMap root = qv::PlistReader::readDictionary(kTaskFile);
    for (int s = 1; s <= kScenes; ++s) {
        TaskRecord& first = TaskData[(s - 1) * kTasksPerScene];
        first.TASKMAX = clampCount(readInt(entryOf(root, "TASK" + num(s) + num(1)), "TASKMAX"),
                                   kTasksPerScene, kTaskFile, "TASK" + num(s) + num(1) + " TASKMAX");
        // The first record's TASKMAX is looked at again before every task: reading task 1 refreshes it.
        for (int t = 1; t - 1 < first.TASKMAX; ++t) {
            if (t > kTasksPerScene) break;  // never into the next scene's records
            std::string key = "TASK" + num(s) + num(t);
            readTask(entryOf(root, key), key, TaskData[(s - 1) * kTasksPerScene + (t - 1)]);
        }
    }
}

void ConfigLoader::loadingTalkData() {
    for (auto& r : TalkData) r = TalkRecord{};
    ValueMap root = qv::PlistReader::readDictionary(kTalkFile);
    for (int s = 1; s <= kScenes; ++s) {
        int tasks = TaskData[(s - 1) * kTasksPerScene].TASKMAX;
        tasks = std::clamp(tasks, 0, kTasksPerScene);
        for (int t = 1; t <= tasks; ++t) {
            std::string key = "TALK0" + num(s) + num(t);
            const ValueMap& e = entryOf(root, key);
            TalkRecord& r = TalkData[(s - 1) * kTasksPerScene + (t - 1)];
            r.MAX = clampCount(readInt(e, "MAX"), kTalkLines, kTalkFile, key + " MAX");
            for (int i = 1; i <= r.MAX; ++i) {
                r.ROLE[i - 1] = readInt(e, "ROLE" + num(i));
                r.SIDE[i - 1] = readInt(e, "ROLE" + num(i) + "SIDE");
                r.TEXT[i - 1] = readText(e, "TEXT" + num(i));
            }
        }
    }
}

void ConfigLoader::loadingGuideData() {
    ValueMap root = qv::PlistReader::readDictionary(kGuideFile);
    const ValueMap& g = entryOf(root, "GUIDETASK");
    GuideRecord& d = GuideData;
    auto count = [&](const char* key, int kinds) {
        return clampCount(readInt(g, key), kinds, kGuideFile, key);
    };

    readGuideTalk(root, "TALK01", d.talk1);
    d.ENEMYTYPE01 = readInt(g, "ENEMYTYPE01");
    d.ENEMYTYPE02 = readInt(g, "ENEMYTYPE02");
    d.ENEMYCOUNT1 = count("ENEMYCOUNT1", 2);
    readGuideTalk(root, "TALK02", d.talk2);
    d.ENEMYTYPE11 = readInt(g, "ENEMYTYPE11");
    d.ENEMYTYPE12 = readInt(g, "ENEMYTYPE12");
    d.ENEMYCOUNT2 = count("ENEMYCOUNT2", 2);
    readGuideTalk(root, "TALK03", d.talk3);
    d.ENEMYTYPE21 = readInt(g, "ENEMYTYPE21");
    d.ENEMYTYPE22 = readInt(g, "ENEMYTYPE22");
    d.ENEMYTYPE23 = readInt(g, "ENEMYTYPE23");
    d.ENEMYCOUNT3 = count("ENEMYCOUNT3", 3);
    readGuideTalk(root, "TALK04", d.talk4);
    d.ENEMYTYPE31 = readInt(g, "ENEMYTYPE31");
    d.ENEMYTYPE32 = readInt(g, "ENEMYTYPE32");
    d.ENEMYTYPE33 = readInt(g, "ENEMYTYPE33");
    d.ENEMYTYPE34 = readInt(g, "ENEMYTYPE34");
    d.ENEMYCOUNT4 = count("ENEMYCOUNT4", 4);
    readGuideTalk(root, "TALK05", d.talk5);
    d.ENEMYTYPE41 = readInt(g, "ENEMYTYPE41");
    d.ENEMYCOUNT5 = readInt(g, "ENEMYCOUNT5");
    readGuideTalk(root, "TALK06", d.talk6);
    d.ENEMYTYPE51 = readInt(g, "ENEMYTYPE51");
    d.ENEMYCOUNT6 = readInt(g, "ENEMYCOUNT6");
    readGuideTalk(root, "TALK07", d.talk7);
}

void ConfigLoader::loadingMiscData() {
    ValueMap root = qv::PlistReader::readDictionary("setting/misc.xml");
    static const char* const kStringKeys[kDesStrCount] = {"JINENG1", "JINENG2",  "JINENG3", "GOODS1",
                                                          "GOODS2",  "GOODS3",   "GOODS4",  "GOODS5",
                                                          "GOODS6",  "GOODS3_1", "GOODS6_1"};
    const ValueMap& strings = entryOf(root, "STRING");
    for (int i = 0; i < kDesStrCount; ++i) desStrData[i] = readText(strings, kStringKeys[i]);

    const ValueMap& data = entryOf(root, "DATA");
    enemyThink = readInt(data, "ENEMY_THINK");
    enemyHitInterval = readInt(data, "ENEMY_HIT_INTERVAL");

    const ValueMap& bonus = entryOf(root, "BONUS");
    for (int i = 1; i <= 6; ++i) {
        bonusData[i - 1].EXP = readInt(bonus, "EXP" + num(i));
        bonusData[i - 1].JINBI = readInt(bonus, "JINBI" + num(i));
    }

    const ValueMap& msg = entryOf(root, "MESSAGE");
    for (int i = 1; i <= kMsgCount; ++i) msgData[i - 1] = readText(msg, "MESSAGE" + num(i));
}
