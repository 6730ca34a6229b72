// How the settings keys map onto the fields of the configuration records: one table per record,
// walked by the reader (ConfigLoader) and by the dump (ConfigDump) alike, so adding a field to a
// record is one line here.
#pragma once
#include <string>
#include <vector>

#include "config/ConfigData.h"

enum class FieldKind {
    Int,      // an integer key
    Real,     // a real key, truncated toward zero (saturating beyond 32 bits)
    Text,     // a text key
    RunTime,  // not in the file (filled while playing); dumped only
};

template <typename R>
struct Field {
    const char* key;   // the settings key
    const char* name;  // the field's name in the dump (the key unless they differ)
    FieldKind kind;
    int R::*number = nullptr;        // Int, Real and RunTime fields
    std::string R::*text = nullptr;  // Text fields
    int limit = -1;                  // when 0 or more: the value is kept within [0, limit], logged
};

template <typename R>
Field<R> intField(const char* key, int R::*member, int limit = -1) {
    return {key, key, FieldKind::Int, member, nullptr, limit};
}
template <typename R>
Field<R> realField(const char* key, int R::*member) {
    return {key, key, FieldKind::Real, member, nullptr};
}
template <typename R>
Field<R> textField(const char* key, std::string R::*member) {
    return {key, key, FieldKind::Text, nullptr, member};
}
template <typename R>
Field<R> runTimeField(const char* name, int R::*member) {
    return {name, name, FieldKind::RunTime, member, nullptr};
}

// "HERO1" of "setting/hero.xml".
const std::vector<Field<HeroRecord>>& heroFields();
// "WEAPON1" .. "WEAPON3" of "setting/weapon.xml".
const std::vector<Field<WeaponRecord>>& weaponFields();
// "SKILL1" .. "SKILL3" and "MOTO1" .. "MOTO3" of "setting/skill.xml".
const std::vector<Field<SkillRecord>>& skillFields();
const std::vector<Field<MotoRecord>>& motoFields();
// "ENEMY1" .. "ENEMY6" and "ENEMY51" .. "ENEMY56" of "setting/enemy.xml".
const std::vector<Field<NpcRecord>>& npcFields();
const std::vector<Field<BossRecord>>& bossFields();
// The plain keys of a "TASK" entry of "setting/task.xml" (the wave and road-map lists are parsed
// from them by the reader).
const std::vector<Field<TaskRecord>>& taskFields();
// The enemy groups of "GUIDETASK" in "setting/guide.xml", the keys of one tutorial talk, and
// those of its third line (read and dumped only for a talk of three lines).
const std::vector<Field<GuideRecord>>& guideFields();
const std::vector<Field<GuideTalk>>& guideTalkFields();
const std::vector<Field<GuideTalk>>& guideThirdLineFields();
// Scene i's victory bonus: keys "EXP" and "JINBI" followed by i + 1 in the "BONUS" entry.
const std::vector<Field<BonusRecord>>& bonusFields();
