#include "config/ConfigDump.h"

#include "config/ConfigData.h"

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
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t j = 1; ok && j < len; ++j) ok = ((unsigned char)s[i + j] >> 6) == 0x2;
        if (ok && len > 1) {
            // Refuse overlong forms, surrogates and values beyond U+10FFFF.
            unsigned cp = c & (0x7F >> len);
            for (size_t j = 1; j < len; ++j) cp = (cp << 6) | ((unsigned char)s[i + j] & 0x3F);
            static const unsigned minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= minimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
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

json hero(const HeroRecord& h) {
    return {{"ID", h.ID},
            {"NAME", utf8(h.NAME)},
            {"TYPE", h.TYPE},
            {"HP", h.HP},
            {"ATTACK", h.ATTACK},
            {"DEFENCE", h.DEFENCE},
            {"MISSX", h.MISSX},
            {"MISSG", h.MISSG},
            {"HITX", h.HITX},
            {"HITG", h.HITG},
            {"BIGHITX", h.BIGHITX},
            {"BIGHITG", h.BIGHITG},
            {"LV1", h.LV1},
            {"SPEED", h.SPEED},
            {"INTERVAL", h.INTERVAL},
            {"RELIFETIME", h.RELIFETIME},
            {"RELIFEHP", h.RELIFEHP},
            {"RELIFEMP", h.RELIFEMP},
            {"HITGROUP_INTERVAL", h.HITGROUP_INTERVAL},
            {"BIGHIT_INTERVAL", h.BIGHIT_INTERVAL}};
}

json weaponRec(const WeaponRecord& w) {
    return {{"ID", w.ID},     {"NAME", utf8(w.NAME)}, {"INTRO", utf8(w.INTRO)},
            {"TYPE", w.TYPE}, {"ATTACK", w.ATTACK},   {"MISS", w.MISS},
            {"HIT", w.HIT},   {"BIGHIT", w.BIGHIT},   {"LV", w.LV}};
}

json skillRec(const SkillRecord& s) {
    return {{"ID", s.ID},
            {"NAME", utf8(s.NAME)},
            {"INTRO", utf8(s.INTRO)},
            {"ATTACK", s.ATTACK},
            {"CD", s.CD},
            {"CDLONG", s.CDLONG},
            {"JINBISHENGJI", s.JINBISHENGJI},
            {"JINBISHENGJI_DIZENG", s.JINBISHENGJI_DIZENG}};
}

json motoRec(const MotoRecord& m) {
    return {{"ID", m.ID},
            {"NAME", utf8(m.NAME)},
            {"INTRO", utf8(m.INTRO)},
            {"DEFENCE", m.DEFENCE},
            {"ATTACK", m.ATTACK},
            {"JINBI", m.JINBI},
            {"JINBISHENGJI", m.JINBISHENGJI},
            {"JINBISHENGJI_DIZENG", m.JINBISHENGJI_DIZENG},
            {"CD", m.CD},
            {"LV", m.LV}};
}

json npcRec(const NpcRecord& n) {
    return {{"ID", n.ID},
            {"NAME", utf8(n.NAME)},
            {"INTRO", utf8(n.INTRO)},
            {"TYPE", n.TYPE},
            {"HP", n.HP},
            {"ATTACK", n.ATTACK},
            {"DEFENCE", n.DEFENCE},
            {"DISTANCE", n.DISTANCE},
            {"MISSX", n.MISSX},
            {"MISSG", n.MISSG},
            {"HITX", n.HITX},
            {"HITG", n.HITG},
            {"BIGHITX", n.BIGHITX},
            {"BIGHITG", n.BIGHITG},
            {"EXP", n.EXP},
            {"HP_LV", n.HP_LV},
            {"ATTACK_LV", n.ATTACK_LV},
            {"DEFENCE_LV", n.DEFENCE_LV}};
}

json bossRec(const BossRecord& b) {
    return {{"ID", b.ID},
            {"NAME", utf8(b.NAME)},
            {"INTRO", utf8(b.INTRO)},
            {"TYPE", b.TYPE},
            {"HP", b.HP},
            {"ATTACK", b.ATTACK},
            {"DEFENCE", b.DEFENCE},
            {"DISTANCE", b.DISTANCE},
            {"MISSX", b.MISSX},
            {"MISSG", b.MISSG},
            {"HITX", b.HITX},
            {"HITG", b.HITG},
            {"BIGHITX", b.BIGHITX},
            {"BIGHITG", b.BIGHITG},
            {"SKILLS", b.SKILLS},
            {"SKILLG", b.SKILLG},
            {"SKILLTIME", b.SKILLTIME},
            {"EXP", b.EXP},
            {"HP_LV", b.HP_LV},
            {"ATTACK_LV", b.ATTACK_LV},
            {"DEFENCE_LV", b.DEFENCE_LV}};
}

json taskRec(const TaskRecord& t) {
    json waves = json::array();
    for (const auto& w : t.waveTexts) waves.push_back(utf8(w));
    return {{"SCENE", t.SCENE},
            {"TASK", t.TASK},
            {"TASKMAX", t.TASKMAX},
            {"INTRO", utf8(t.INTRO)},
            {"GAMETYPE", t.GAMETYPE},
            {"waveTexts", waves},
            {"waveEnemyType", t.waveEnemyType},
            {"waveEnemyCount", t.waveEnemyCount},
            {"waveGroupCount", t.waveGroupCount},
            {"WAVE", t.WAVE},
            {"WAVEINTERVAL", t.WAVEINTERVAL},
            {"MAPFRONT", t.MAPFRONT},
            {"TWOGAI3", t.TWOGAI3},
            {"ROADMAP", utf8(t.ROADMAP)},
            {"roadMapNumber", t.roadMapNumber},
            {"roadMapRepeat", t.roadMapRepeat},
            {"roadMapCount", t.roadMapCount}};
}

json talkRec(const TalkRecord& t) {
    json role = json::array(), side = json::array();
    for (int i = 0; i < kTalkLines; ++i) {
        role.push_back(t.ROLE[i]);
        side.push_back(t.SIDE[i]);
    }
    return {{"MAX", t.MAX}, {"ROLE", role}, {"SIDE", side}, {"TEXT", texts(t.TEXT, kTalkLines)}};
}

json guideTalk(const GuideTalk& t) {
    json o = {{"ROLE1", t.ROLE1}, {"ROLE2", t.ROLE2}, {"TEXT1", utf8(t.TEXT1)}, {"TEXT2", utf8(t.TEXT2)}};
    if (t.lines == 3) {
        o["ROLE3"] = t.ROLE3;
        o["TEXT3"] = utf8(t.TEXT3);
    }
    return o;
}

json guide(const GuideRecord& g) {
    json talks = json::array();
    for (int i = 0; i < 7; ++i) talks.push_back(guideTalk(g.talk(i)));
    return {{"talks", talks},
            {"ENEMYTYPE01", g.ENEMYTYPE01},
            {"ENEMYTYPE02", g.ENEMYTYPE02},
            {"ENEMYCOUNT1", g.ENEMYCOUNT1},
            {"ENEMYTYPE11", g.ENEMYTYPE11},
            {"ENEMYTYPE12", g.ENEMYTYPE12},
            {"ENEMYCOUNT2", g.ENEMYCOUNT2},
            {"ENEMYTYPE21", g.ENEMYTYPE21},
            {"ENEMYTYPE22", g.ENEMYTYPE22},
            {"ENEMYTYPE23", g.ENEMYTYPE23},
            {"ENEMYCOUNT3", g.ENEMYCOUNT3},
            {"ENEMYTYPE31", g.ENEMYTYPE31},
            {"ENEMYTYPE32", g.ENEMYTYPE32},
            {"ENEMYTYPE33", g.ENEMYTYPE33},
            {"ENEMYTYPE34", g.ENEMYTYPE34},
            {"ENEMYCOUNT4", g.ENEMYCOUNT4},
            {"ENEMYTYPE41", g.ENEMYTYPE41},
            {"ENEMYCOUNT5", g.ENEMYCOUNT5},
            {"ENEMYTYPE51", g.ENEMYTYPE51},
            {"ENEMYCOUNT6", g.ENEMYCOUNT6}};
}

template <typename R, typename F>
json table(const R* records, int n, F toJson) {
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(toJson(records[i]));
    return a;
}

}  // namespace

json configToJson() {
    json c = json::object();
    c["HeroData"] = hero(HeroData);
    c["WeaponData"] = table(WeaponData, 3, weaponRec);
    c["SkillData"] = table(SkillData, 3, skillRec);
    c["MotoData"] = table(MotoData, 3, motoRec);
    c["NpcData"] = table(NpcData, 6, npcRec);
    c["BossData"] = table(BossData, 6, bossRec);
    c["TaskData"] = table(TaskData, kTaskCount, taskRec);
    c["TalkData"] = table(TalkData, kTaskCount, talkRec);
    c["GuideData"] = guide(GuideData);
    c["desStrData"] = texts(desStrData, kDesStrCount);
    c["msgData"] = texts(msgData, kMsgCount);
    c["enemyThink"] = enemyThink;
    c["enemyHitInterval"] = enemyHitInterval;
    c["bonusData"] = table(bonusData, 6, [](const BonusRecord& b) {
        return json{{"EXP", b.EXP}, {"JINBI", b.JINBI}};
    });
    return c;
}
