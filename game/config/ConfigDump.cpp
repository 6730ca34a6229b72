/*
 * Builds one JSON object from the global configuration tables as they stand at the time of the
 * call, so the tables have to be loaded first. Most records go through record(), which walks the
 * same field tables as the reader. What those tables do not describe, such as parsed wave lists,
 * talk lines and the campaign's shape, is added by hand. Texts pass through utf8() on their way
 * into the object.
 */
#include "config/ConfigDump.h"

#include "config/ConfigData.h"
#include "config/ConfigFields.h"

namespace {

using nlohmann::json;

// Settings texts are not validated; bytes that are not UTF-8 become U+FFFD so that writing the
// JSON can never fail on them.
std::string utf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        // The high bits of the first byte give the sequence length: 0xC3 >> 5 is 6, so two bytes.
        // A stray continuation byte or anything from 0xF8 up gives 0 and is refused.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t j = 1; ok && j < len; ++j) ok = ((unsigned char)s[i + j] >> 6) == 0x2;
        if (ok && len > 1) {
            // Refuse overlong forms, surrogates and values beyond U+10FFFF.
            unsigned cp = c & (0x7F >> len);
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            for (size_t j = 1; j < len; ++j) cp = (cp << 6) | ((unsigned char)s[i + j] & 0x3F);
            // Indexed by length, the smallest value that needs that many bytes. C0 AF decodes to
            // 0x2F, below 0x80, so it is refused.
            static const unsigned minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= minimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            // Skipping a single byte lets a good character right after a broken sequence survive:
            // E2 82 41 becomes two replacements and then "A".
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

json texts(const std::string* list, int n) {
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(utf8(list[i]));
    return a;
}

// A record through its field table: one member per field, named as the field.
template <typename R>
json record(const R& r, const std::vector<Field<R>>& fields, json o = json::object()) {
    // Fields are added to the members the caller already put in o; a field of the same name would
    // replace such a member.
    for (const Field<R>& f : fields) {
        if (f.kind == FieldKind::Text) {
            o[f.name] = utf8(r.*f.text);
        } else {
            // Int, Real and RunTime fields all use the number pointer, so this one branch serves
            // the three kinds.
            o[f.name] = r.*f.number;
        }
    }
    return o;
}

json taskRec(const TaskRecord& t) {
    json waves = json::array();
    for (const auto& w : t.waveTexts) waves.push_back(utf8(w));
    return record(t, taskFields(),
                  {{"waveTexts", waves},
                   {"waveEnemyType", t.waveEnemyType},
                   {"waveEnemyCount", t.waveEnemyCount},
                   {"waveGroupCount", t.waveGroupCount},
                   {"roadMapNumber", t.roadMapNumber},
                   {"roadMapRepeat", t.roadMapRepeat},
                   {"roadMapCount", t.roadMapCount}});
}

json talkRec(const TalkRecord& t) {
    json role = json::array(), side = json::array();
    // All kTalkLines slots are written, even those past MAX, so the arrays have the same length
    // for every talk.
    for (int i = 0; i < kTalkLines; ++i) {
        role.push_back(t.ROLE[i]);
        side.push_back(t.SIDE[i]);
    }
    return {{"MAX", t.MAX}, {"ROLE", role}, {"SIDE", side}, {"TEXT", texts(t.TEXT, kTalkLines)}};
}

json guideTalk(const GuideTalk& t) {
    json o = record(t, guideTalkFields());
    return t.lines == 3 ? record(t, guideThirdLineFields(), o) : o;
}

json guide(const GuideRecord& g) {
    json talks = json::array();
    for (int i = 0; i < 7; ++i) talks.push_back(guideTalk(g.talk(i)));
    return record(g, guideFields(), {{"talks", talks}});
}

template <typename R>
json table(const R* records, int n, const std::vector<Field<R>>& fields) {
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(record(records[i], fields));
    return a;
}

}  // namespace

json configToJson() {
    json c = json::object();
    c["HeroData"] = record(HeroData, heroFields());
    c["WeaponData"] = table(WeaponData, 3, weaponFields());
    c["SkillData"] = table(SkillData, 3, skillFields());
    c["MotoData"] = table(MotoData, 3, motoFields());
    c["NpcData"] = table(NpcData, kOrdinaryKinds, npcFields());
    c["BossData"] = table(BossData, kBossKinds, bossFields());
    json tasks = json::array();
    for (const TaskRecord& t : TaskData) tasks.push_back(taskRec(t));
    c["TaskData"] = tasks;
    json talks = json::array();
    for (const TalkRecord& t : TalkData) talks.push_back(talkRec(t));
    c["TalkData"] = talks;
    c["GuideData"] = guide(GuideData);
    c["desStrData"] = texts(desStrData, kDesStrCount);
    c["msgData"] = texts(msgData, kMsgCount);
    c["enemyThink"] = enemyThink;
    c["enemyHitInterval"] = enemyHitInterval;
    c["bonusData"] = table(bonusData.data(), (int)bonusData.size(), bonusFields());
    // TaskData and TalkData are dumped as flat lists; these numbers tell how they divide into
    // scenes.
    c["campaign"] = {
        {"scenes", campaignScenes()}, {"tasksPerScene", kTasksPerScene}, {"tasks", campaignTasks()}};
    return c;
}
