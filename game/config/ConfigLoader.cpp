/*
 * Fills the global configuration tables from the settings files. Each table loader reads one file
 * into a dictionary, picks entries by composed keys such as "WEAPON2", and mostly leaves the
 * copying to readFields, which walks the record's field table. Task waves, road maps and talk
 * lines need their own parsing. kLoadingOrder drives both loadingStep and loadingAll; tasks come
 * before talks because the talk loader takes its counts from the loaded tasks. reloadTexts repeats
 * the whole load and then puts saved records back around the new texts.
 */
#include "config/ConfigLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>
#include <iterator>
#include <functional>

#include "base/Log.h"
#include "base/Value.h"
#include "config/ConfigData.h"
#include "config/ConfigFields.h"
#include "storage/PlistReader.h"

namespace {

using qv::Value;
using qv::ValueMap;

std::string num(int n) { return std::to_string(n); }

// A missing entry yields a shared empty map, so callers can read keys from it without a test. The
// result may refer into root, so root has to stay alive while it is used.
const ValueMap& entryOf(const ValueMap& root, const std::string& key) {
    static const ValueMap empty;
    auto it = root.find(key);
    return it == root.end() ? empty : it->second.asValueMap();
}

// Same idea for a single key: the shared null Value goes through the ordinary conversions, which
// keeps the readers below free of checks for missing keys.
const Value& valueOf(const ValueMap& entry, const std::string& key) {
    static const Value null;
    auto it = entry.find(key);
    return it == entry.end() ? null : it->second;
}

int readInt(const ValueMap& entry, const std::string& key) { return valueOf(entry, key).asInt(); }

// Real conversion truncated toward zero; values beyond 32 bits saturate instead of being undefined.
int readReal(const ValueMap& entry, const std::string& key) {
    double d = valueOf(entry, key).asDouble();
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, where
    // converting it is undefined. An ordinary value such as -3.7 gives -3.
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT_MAX;
    if (d <= -2147483648.0) return INT_MIN;
    return (int)d;
}

std::string readText(const ValueMap& entry, const std::string& key) { return valueOf(entry, key).asString(); }

// Keeps a count read from content inside [0, limit], saying so when it had to.
int clampCount(int value, int limit, const char* file, const std::string& what) {
    // With a limit of 6, a value of 9 becomes 6 and -2 becomes 0; both are logged, and values
    // already in range pass silently.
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

// Fills a record from its entry through the record's field table. `suffix` follows every key
// (the scene number of a bonus); a count out of its field's range is logged under `what` and the
// key.
template <typename R>
void readFields(const ValueMap& entry, const std::vector<Field<R>>& fields, R& r, const char* file,
                const std::string& what, const std::string& suffix = std::string()) {
    for (const Field<R>& f : fields) {
        // For the second scene's bonus the suffix is "2", so the field key "EXP" is looked up as
        // "EXP2". Other records pass no suffix.
        const std::string key = f.key + suffix;
        switch (f.kind) {
            case FieldKind::Int:
                r.*f.number = readInt(entry, key);
                // The default limit of -1 means no range at all; a limit of 0 is a real one and
                // forces the value to 0.
                if (f.limit >= 0)
                    r.*f.number =
                        clampCount(r.*f.number, f.limit, file, what.empty() ? key : what + " " + key);
                break;
            case FieldKind::Real:
                r.*f.number = readReal(entry, key);
                break;
            case FieldKind::Text:
                r.*f.text = readText(entry, key);
                break;
            // The record keeps whatever value it had, so loading again does not reset fields
            // filled during play.
            case FieldKind::RunTime:
                break;
        }
    }
}

const char* const kTaskFile = "setting/task.xml";
const char* const kTalkFile = "setting/talk.xml";
const char* const kGuideFile = "setting/guide.xml";

// The plain fields have to be read first: WAVE sizes the lists below, and ROADMAP is the text
// split at the end.
void readTask(const ValueMap& entry, const std::string& key, TaskRecord& r) {
    readFields(entry, taskFields(), r, kTaskFile, key);
    // Kept within the six tasks of a scene (logged once, by the scene's first read).
    r.TASKMAX = std::clamp(r.TASKMAX, 0, kTasksPerScene);

    // WAVE becomes the length of four parallel lists and must not be negative here. assign drops
    // what an earlier load left, so nothing carries over when a task now has fewer waves.
    r.waveTexts.assign(r.WAVE, std::string());
    r.waveEnemyType.assign(r.WAVE, std::vector<int>());
    r.waveEnemyCount.assign(r.WAVE, std::vector<int>());
    r.waveGroupCount.assign(r.WAVE, 0);
    for (int w = 0; w < r.WAVE; ++w) r.waveTexts[w] = readText(entry, "ENEMY" + num(w + 1));
    for (int w = 0; w < r.WAVE; ++w) {
        // A wave text "01050203" gives the types {1, 2}, the counts {5, 3} and a group count of 2.
        // Wave w comes from the key numbered w + 1.
        r.waveGroupCount[w] = ConfigLoader::parseGroups(r.waveTexts[w], kMaxWaveGroups, r.waveEnemyType[w],
                                                        r.waveEnemyCount[w], key + " ENEMY" + num(w + 1));
    }
    r.roadMapCount = ConfigLoader::parseGroups(r.ROADMAP, kMaxRoadMapGroups, r.roadMapNumber, r.roadMapRepeat,
                                               key + " ROADMAP");
}

void readGuideTalk(const ValueMap& root, const std::string& key, GuideTalk& talk) {
    const ValueMap& e = entryOf(root, key);
    readFields(e, guideTalkFields(), talk, kGuideFile, key);
    // For any other number of lines, the fields of the third line keep what they held before.
    if (talk.lines == 3) readFields(e, guideThirdLineFields(), talk, kGuideFile, key);
}

}  // namespace

int ConfigLoader::parseGroups(const std::string& text, int maxGroups, std::vector<int>& first,
                              std::vector<int>& second, const std::string& what) {
    size_t groups = text.size() / 4;
    // A negative maximum would turn into a huge number in the size_t cast below and lift the limit
    // altogether.
    if (maxGroups < 0) maxGroups = 0;
    if (groups > (size_t)maxGroups) {
        qv::log("%s: %s has %zu groups, more than %d; the rest is ignored", kTaskFile, what.c_str(), groups,
                maxGroups);
        groups = (size_t)maxGroups;
    }
    // Both lists get their final length before the loop indexes them, and their old contents are
    // replaced. A text shorter than four characters leaves them empty.
    first.assign(groups, 0);
    second.assign(groups, 0);
    // Going through unsigned char keeps bytes above 127 from turning negative on platforms where
    // char is signed. Characters that are not digits still count by value: 'A' gives 17, so "A5"
    // reads as 175.
    auto digit = [&](size_t i) { return (int)(unsigned char)text[i] - '0'; };
    for (size_t g = 0; g < groups; ++g) {
        size_t p = g * 4;
        // "0312" puts 3 in first and 12 in second.
        first[g] = digit(p) * 10 + digit(p + 1);
        second[g] = digit(p + 2) * 10 + digit(p + 3);
    }
    return (int)groups;
}

void ConfigLoader::loadingHeroData() {
    ValueMap root = qv::PlistReader::readLocalizedDictionary("setting/hero.xml");
    readFields(entryOf(root, "HERO" + num(1)), heroFields(), HeroData, "setting/hero.xml", "HERO1");
}

std::function<void()> ConfigLoader::onWeaponTable;

void ConfigLoader::loadingWeaponData() {
    // The hook runs before the file is opened. An unset hook is skipped, since calling an empty
    // std::function throws; reloadTexts relies on this to keep it silent.
    if (onWeaponTable) onWeaponTable();
    ValueMap root = qv::PlistReader::readLocalizedDictionary("setting/weapon.xml");
    // Keys count from 1 and records from 0: "WEAPON3" fills WeaponData[2]. The skill and motorbike
    // loops below follow the same pattern.
    for (int i = 1; i <= 3; ++i) {
        const std::string key = "WEAPON" + num(i);
        readFields(entryOf(root, key), weaponFields(), WeaponData[i - 1], "setting/weapon.xml", key);
    }
}

void ConfigLoader::loadingSkillData() {
    ValueMap root = qv::PlistReader::readLocalizedDictionary("setting/skill.xml");
    for (int i = 1; i <= 3; ++i) {
        const std::string key = "SKILL" + num(i);
        readFields(entryOf(root, key), skillFields(), SkillData[i - 1], "setting/skill.xml", key);
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string key = "MOTO" + num(i);
        readFields(entryOf(root, key), motoFields(), MotoData[i - 1], "setting/skill.xml", key);
    }
}

void ConfigLoader::loadingEnemyData() {
    ValueMap root = qv::PlistReader::readLocalizedDictionary("setting/enemy.xml");
    // The code only forms the key, while k.record is the index within the table chosen by k.boss.
    // Codes such as 51 are therefore never used as an index.
    for (const EnemyKind& k : kEnemyKinds) {
        const std::string key = "ENEMY" + num(k.code);
        if (k.boss)
            readFields(entryOf(root, key), bossFields(), BossData[k.record], "setting/enemy.xml", key);
        else
            readFields(entryOf(root, key), npcFields(), NpcData[k.record], "setting/enemy.xml", key);
    }
}

namespace {
// The scenes of the task file: "TASK<s>1" for s = 1, 2, ... up to the first one missing.
int scenesOf(const ValueMap& root, bool log) {
    // The count may run one past kMaxScenes, which is how a file with too many scenes is told from
    // one that is exactly full.
    int scenes = 0;
    while (scenes < kMaxScenes + 1 && root.count("TASK" + num(scenes + 1) + num(1))) ++scenes;
    if (scenes > kMaxScenes) {
        if (log) qv::log("%s: more than %d scenes; using %d", kTaskFile, kMaxScenes, kMaxScenes);
        scenes = kMaxScenes;
    }
    // A scene after a missing one would never be reached: say so.
    for (int s = scenes + 2; log && s <= kMaxScenes; ++s)
        if (root.count("TASK" + num(s) + num(1))) {
            // With TASK11 and TASK31 but no TASK21, scenes is 1, the search starts at scene 3, and
            // the message names TASK31 as following the missing TASK21.
            qv::log("%s: TASK%d1 follows a missing TASK%d1; the campaign ends with scene %d", kTaskFile, s,
                    scenes + 1, scenes);
            // One message is enough; further unreachable scenes are not listed.
            break;
        }
    return scenes;
}
}  // namespace

// Only the presence of keys matters for the count, so the plain dictionary is read instead of the
// localized one, and nothing is logged.
int ConfigLoader::scenesInTaskFile() { return scenesOf(qv::PlistReader::readDictionary(kTaskFile), false); }

void ConfigLoader::loadingTaskData() {
    ValueMap root = qv::PlistReader::readLocalizedDictionary(kTaskFile);
    const int scenes = scenesOf(root, true);
    // The scene count is set before any record is indexed, and loadingTalkData asks for it again
    // through campaignScenes().
    setCampaignScenes(scenes);
    for (int s = 1; s <= scenes; ++s) {
        TaskRecord& first = TaskData[taskNumber(s - 1, 0)];
        // TASKMAX is read ahead of the loop because it bounds the loop. If it is missing or 0, no
        // task of the scene is read, not even the first.
        first.TASKMAX = clampCount(readInt(entryOf(root, "TASK" + num(s) + num(1)), "TASKMAX"),
                                   kTasksPerScene, kTaskFile, "TASK" + num(s) + num(1) + " TASKMAX");
        // The first record's TASKMAX is looked at again before every task: reading task 1 refreshes it.
        for (int t = 1; t - 1 < first.TASKMAX; ++t) {
            if (t > kTasksPerScene) break;  // never into the next scene's records
            // Scene number and task number follow each other directly: scene 2, task 3 is
            // "TASK23".
            std::string key = "TASK" + num(s) + num(t);
            readTask(entryOf(root, key), key, TaskData[taskNumber(s - 1, t - 1)]);
        }
    }
}

void ConfigLoader::loadingTalkData() {
    // Only tasks up to TASKMAX and lines up to MAX are written below, so without this reset, lines
    // from an earlier load would remain behind shorter talks.
    for (auto& r : TalkData) r = TalkRecord{};
    ValueMap root = qv::PlistReader::readLocalizedDictionary(kTalkFile);
    for (int s = 1; s <= campaignScenes(); ++s) {
        // The number of talks in a scene comes from its first task record, which is why
        // loadingTaskData has to run before this.
        int tasks = TaskData[taskNumber(s - 1, 0)].TASKMAX;
        tasks = std::clamp(tasks, 0, kTasksPerScene);
        for (int t = 1; t <= tasks; ++t) {
            // Scene 1, task 2 is "TALK012".
            std::string key = "TALK0" + num(s) + num(t);
            const ValueMap& e = entryOf(root, key);
            TalkRecord& r = TalkData[taskNumber(s - 1, t - 1)];
            // Keeping MAX within kTalkLines is what keeps the loop below inside the record's fixed
            // line arrays.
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
    ValueMap root = qv::PlistReader::readLocalizedDictionary(kGuideFile);
    const ValueMap& g = entryOf(root, "GUIDETASK");
    GuideRecord& d = GuideData;
    // The talks are entries of their own beside GUIDETASK, so they are looked up in root and not
    // in g. "TALK01" fills talk 0.
    for (int i = 0; i < 7; ++i) readGuideTalk(root, "TALK0" + num(i + 1), d.talk(i));
    // Counts are kept within the kinds their group lists (logged under the key alone).
    readFields(g, guideFields(), d, kGuideFile, "");
}

void ConfigLoader::loadingMiscData() {
    ValueMap root = qv::PlistReader::readLocalizedDictionary("setting/misc.xml");
    // The position in this list is the index in desStrData: "GOODS3" lands in slot 5, but
    // "GOODS3_1" in slot 9. Reordering the list would shift texts to other slots, and raising
    // kDesStrCount without adding a key would leave a null pointer to be read as a key.
    static const char* const kStringKeys[kDesStrCount] = {"JINENG1", "JINENG2",  "JINENG3", "GOODS1",
                                                          "GOODS2",  "GOODS3",   "GOODS4",  "GOODS5",
                                                          "GOODS6",  "GOODS3_1", "GOODS6_1"};
    const ValueMap& strings = entryOf(root, "STRING");
    for (int i = 0; i < kDesStrCount; ++i) desStrData[i] = readText(strings, kStringKeys[i]);

    const ValueMap& data = entryOf(root, "DATA");
    enemyThink = readInt(data, "ENEMY_THINK");
    enemyHitInterval = readInt(data, "ENEMY_HIT_INTERVAL");

    const ValueMap& bonus = entryOf(root, "BONUS");
    // All scenes share the one BONUS entry and differ only by the number after the key: "EXP2"
    // goes to bonusData[1]. The size of bonusData decides how many are read.
    for (int i = 1; i <= (int)bonusData.size(); ++i)
        readFields(bonus, bonusFields(), bonusData[i - 1], "setting/misc.xml", "BONUS", num(i));

    const ValueMap& msg = entryOf(root, "MESSAGE");
    for (int i = 1; i <= kMsgCount; ++i) msgData[i - 1] = readText(msg, "MESSAGE" + num(i));
}

namespace {
// Pairs a table loader with the loading step it belongs to.
struct LoadingReader {
    int step;
    void (*read)();
};
// loadingAll runs the list from top to bottom and ignores the step, while loadingStep picks one
// step. Keeping the entries grouped by rising step makes both ways load in the same order. The
// task loader must stay ahead of the talk loader.
const LoadingReader kLoadingOrder[] = {
    {0, &ConfigLoader::loadingGuideData},  {0, &ConfigLoader::loadingHeroData},
    {0, &ConfigLoader::loadingTaskData},   {0, &ConfigLoader::loadingEnemyData},
    {0, &ConfigLoader::loadingWeaponData}, {1, &ConfigLoader::loadingSkillData},
    {1, &ConfigLoader::loadingTalkData},   {1, &ConfigLoader::loadingMiscData},
};
}  // namespace

const std::vector<std::string>& ConfigLoader::settingsFiles() {
    // This list is kept by hand, in the order of kLoadingOrder; a loader for a new file needs an
    // entry here too, or the check below will not cover that file.
    static const std::vector<std::string> files = {
        kGuideFile,           "setting/hero.xml",  kTaskFile, "setting/enemy.xml",
        "setting/weapon.xml", "setting/skill.xml", kTalkFile, "setting/misc.xml"};
    return files;
}

std::vector<std::string> ConfigLoader::unusableSettingsFiles() {
    std::vector<std::string> out;
    for (const std::string& f : settingsFiles()) {
        std::string why;
        // The reason is compared with the exact word "missing" to form "setting/hero.xml is
        // missing"; other reasons follow the file name directly.
        if (!qv::PlistReader::checkDictionary(f, why))
            out.push_back(f + (why == "missing" ? " is " : " ") + why);
    }
    return out;
}

// A step number that no entry carries reads nothing.
void ConfigLoader::loadingStep(int step) {
    for (const LoadingReader& r : kLoadingOrder)
        if (r.step == step) r.read();
}

void ConfigLoader::loadingAll() {
    for (const LoadingReader& r : kLoadingOrder) r.read();
}

namespace {
// Puts the saved record back with the texts of the one just read.
template <typename R>
void keepTexts(R& record, const R& saved, const std::vector<Field<R>>& fields) {
    // The order matters: the new record is moved aside before the saved one overwrites it, and
    // then its texts are moved back in. Whatever the field table does not mark as Text, parsed
    // lists included, comes from the saved record.
    R fresh = std::move(record);
    record = saved;
    for (const Field<R>& f : fields)
        if (f.kind == FieldKind::Text) record.*f.text = std::move(fresh.*f.text);
}
}  // namespace

// Works in three stages: copy the tables, run the full load over them, then merge old values with
// new texts. The copies have to be taken first because loadingAll overwrites the tables in place.
// desStrData and msgData consist of texts alone, so they are not saved and stay as newly read.
void ConfigLoader::reloadTexts() {
    const HeroRecord hero = HeroData;
    const std::vector<WeaponRecord> weapons(std::begin(WeaponData), std::end(WeaponData));
    const std::vector<SkillRecord> skills(std::begin(SkillData), std::end(SkillData));
    const std::vector<MotoRecord> motos(std::begin(MotoData), std::end(MotoData));
    const std::vector<NpcRecord> npcs(std::begin(NpcData), std::end(NpcData));
    const std::vector<BossRecord> bosses(std::begin(BossData), std::end(BossData));
    const std::vector<TaskRecord> tasks = TaskData;
    const std::vector<TalkRecord> talks = TalkData;
    const std::vector<BonusRecord> bonuses = bonusData;
    const GuideRecord guide = GuideData;
    // The weapon table's hook resets the current weapon: not for a reading of texts.
    const std::function<void()> hook = onWeaponTable;
    onWeaponTable = nullptr;
    loadingAll();
    onWeaponTable = hook;

    keepTexts(HeroData, hero, heroFields());
    // One index serves three tables, which works because weapons, skills and motorbikes have three
    // records each. Changing one of those sizes means splitting this loop.
    for (size_t i = 0; i < weapons.size(); ++i) {
        keepTexts(WeaponData[i], weapons[i], weaponFields());
        keepTexts(SkillData[i], skills[i], skillFields());
        keepTexts(MotoData[i], motos[i], motoFields());
    }
    for (size_t i = 0; i < npcs.size(); ++i) keepTexts(NpcData[i], npcs[i], npcFields());
    for (size_t i = 0; i < bosses.size(); ++i) keepTexts(BossData[i], bosses[i], bossFields());
    // The same task file gives the same campaign: record for record, only the texts are new.
    if (TaskData.size() == tasks.size() && TalkData.size() == talks.size()) {
        // Records are matched by index, so this runs only when both lists kept their size.
        // Otherwise tasks, talks and bonuses stay exactly as just read.
        for (size_t i = 0; i < tasks.size(); ++i) {
            keepTexts(TaskData[i], tasks[i], taskFields());
            // Talks have no field table, so the merge is done by hand: MAX, ROLE and SIDE come
            // from the saved record and every line of TEXT from the new one.
            TalkRecord fresh = std::move(TalkData[i]);
            TalkData[i] = talks[i];
            for (int l = 0; l < kTalkLines; ++l) TalkData[i].TEXT[l] = std::move(fresh.TEXT[l]);
        }
        // Nothing is merged for the bonuses; the saved list goes back whole.
        bonusData = bonuses;
    }
    // The texts of the guide sit inside its seven talks, where keepTexts with guideFields() would
    // not reach them, so they are carried over one by one. A new text field in a talk needs a line
    // here.
    GuideRecord freshGuide = std::move(GuideData);
    GuideData = guide;
    for (int t = 0; t < 7; ++t) {
        GuideData.talk(t).TEXT1 = freshGuide.talk(t).TEXT1;
        GuideData.talk(t).TEXT2 = freshGuide.talk(t).TEXT2;
        GuideData.talk(t).TEXT3 = freshGuide.talk(t).TEXT3;
    }
}
