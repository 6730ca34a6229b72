/*
 * Builds the tables that tie record members to their settings keys. Each function keeps its table
 * in a local static, built on the first call and returned by reference, so there is no
 * initialization order to mind between source files and callers may keep the reference. The order
 * of the lines decides the order in which the loader reads keys and logs warnings; it does not
 * show in the dump, as nlohmann::json sorts object members by name.
 */
#include "config/ConfigFields.h"

// None of these fields has a limit, so the loader stores the numbers as read, negative ones
// included.
const std::vector<Field<HeroRecord>>& heroFields() {
    using R = HeroRecord;
    static const std::vector<Field<R>> fields = {
        intField("ID", &R::ID),
        textField("NAME", &R::NAME),
        intField("TYPE", &R::TYPE),
        intField("HP", &R::HP),
        intField("ATTACK", &R::ATTACK),
        intField("DEFENCE", &R::DEFENCE),
        intField("MISSX", &R::MISSX),
        intField("MISSG", &R::MISSG),
        intField("HITX", &R::HITX),
        intField("HITG", &R::HITG),
        intField("BIGHITX", &R::BIGHITX),
        intField("BIGHITG", &R::BIGHITG),
        intField("LV1", &R::LV1),
        intField("SPEED", &R::SPEED),
        intField("INTERVAL", &R::INTERVAL),
        intField("RELIFETIME", &R::RELIFETIME),
        intField("RELIFEHP", &R::RELIFEHP),
        intField("RELIFEMP", &R::RELIFEMP),
        intField("HITGROUP_INTERVAL", &R::HITGROUP_INTERVAL),
        intField("BIGHIT_INTERVAL", &R::BIGHIT_INTERVAL),
    };
    return fields;
}

// The three real fields lose their fraction on loading: 12.7 becomes 12 and -0.5 becomes 0. LV is
// a run-time field, which the loader passes over, so reading the file again keeps the current
// level while the dump still shows it.
const std::vector<Field<WeaponRecord>>& weaponFields() {
    using R = WeaponRecord;
    static const std::vector<Field<R>> fields = {
        intField("ID", &R::ID),     textField("NAME", &R::NAME),     textField("INTRO", &R::INTRO),
        intField("TYPE", &R::TYPE), intField("ATTACK", &R::ATTACK),  realField("MISS", &R::MISS),
        realField("HIT", &R::HIT),  realField("BIGHIT", &R::BIGHIT), runTimeField("LV", &R::LV),
    };
    return fields;
}

// There is no run-time field here, unlike the weapon and moto tables: each line is read from the
// file.
const std::vector<Field<SkillRecord>>& skillFields() {
    using R = SkillRecord;
    static const std::vector<Field<R>> fields = {
        intField("ID", &R::ID),
        textField("NAME", &R::NAME),
        textField("INTRO", &R::INTRO),
        intField("ATTACK", &R::ATTACK),
        intField("CD", &R::CD),
        intField("CDLONG", &R::CDLONG),
        intField("JINBISHENGJI", &R::JINBISHENGJI),
        intField("JINBISHENGJI_DIZENG", &R::JINBISHENGJI_DIZENG),
    };
    return fields;
}

// LV is marked run-time for the same reason as in the weapon table: a value read from the file
// would overwrite the player's level.
const std::vector<Field<MotoRecord>>& motoFields() {
    using R = MotoRecord;
    static const std::vector<Field<R>> fields = {
        intField("ID", &R::ID),
        textField("NAME", &R::NAME),
        textField("INTRO", &R::INTRO),
        intField("DEFENCE", &R::DEFENCE),
        intField("ATTACK", &R::ATTACK),
        intField("JINBI", &R::JINBI),
        intField("JINBISHENGJI", &R::JINBISHENGJI),
        intField("JINBISHENGJI_DIZENG", &R::JINBISHENGJI_DIZENG),
        intField("CD", &R::CD),
        runTimeField("LV", &R::LV),
    };
    return fields;
}

// Member pointers belong to one record type, so this table cannot be shared with the bosses,
// although the keys largely agree. A key meant for both kinds of enemy needs a line in both
// tables.
const std::vector<Field<NpcRecord>>& npcFields() {
    using R = NpcRecord;
    static const std::vector<Field<R>> fields = {
        intField("ID", &R::ID),
        textField("NAME", &R::NAME),
        textField("INTRO", &R::INTRO),
        intField("TYPE", &R::TYPE),
        intField("HP", &R::HP),
        intField("ATTACK", &R::ATTACK),
        intField("DEFENCE", &R::DEFENCE),
        intField("DISTANCE", &R::DISTANCE),
        intField("MISSX", &R::MISSX),
        intField("MISSG", &R::MISSG),
        intField("HITX", &R::HITX),
        intField("HITG", &R::HITG),
        intField("BIGHITX", &R::BIGHITX),
        intField("BIGHITG", &R::BIGHITG),
        intField("EXP", &R::EXP),
        intField("HP_LV", &R::HP_LV),
        intField("ATTACK_LV", &R::ATTACK_LV),
        intField("DEFENCE_LV", &R::DEFENCE_LV),
    };
    return fields;
}

// Holds the keys of the ordinary enemies plus SKILLS, SKILLG and SKILLTIME.
const std::vector<Field<BossRecord>>& bossFields() {
    using R = BossRecord;
    static const std::vector<Field<R>> fields = {
        intField("ID", &R::ID),
        textField("NAME", &R::NAME),
        textField("INTRO", &R::INTRO),
        intField("TYPE", &R::TYPE),
        intField("HP", &R::HP),
        intField("ATTACK", &R::ATTACK),
        intField("DEFENCE", &R::DEFENCE),
        intField("DISTANCE", &R::DISTANCE),
        intField("MISSX", &R::MISSX),
        intField("MISSG", &R::MISSG),
        intField("HITX", &R::HITX),
        intField("HITG", &R::HITG),
        intField("BIGHITX", &R::BIGHITX),
        intField("BIGHITG", &R::BIGHITG),
        intField("SKILLS", &R::SKILLS),
        intField("SKILLG", &R::SKILLG),
        intField("SKILLTIME", &R::SKILLTIME),
        intField("EXP", &R::EXP),
        intField("HP_LV", &R::HP_LV),
        intField("ATTACK_LV", &R::ATTACK_LV),
        intField("DEFENCE_LV", &R::DEFENCE_LV),
    };
    return fields;
}

// Covers only the keys that map straight to one member. The wave texts have numbered keys, as many
// as WAVE says, so the loader reads them itself after this table has been walked.
const std::vector<Field<TaskRecord>>& taskFields() {
    using R = TaskRecord;
    // The limit on WAVE matters because readTask sizes its vectors with it: 120 becomes 99, and a
    // negative value becomes 0 instead of turning into a huge size. TASKMAX has no limit here, as
    // the loader clamps it separately. The key 2GAI3 cannot be a C++ name, so its line is written
    // out with a different dump name and leaves the text pointer and the limit at their defaults.
    static const std::vector<Field<R>> fields = {
        intField("SCENE", &R::SCENE),
        intField("TASK", &R::TASK),
        intField("TASKMAX", &R::TASKMAX),
        textField("INTRO", &R::INTRO),
        intField("GAMETYPE", &R::GAMETYPE),
        intField("WAVEINTERVAL", &R::WAVEINTERVAL),
        intField("WAVE", &R::WAVE, kMaxTaskWaves),
        intField("MAPFRONT", &R::MAPFRONT),
        {"2GAI3", "TWOGAI3", FieldKind::Int, &R::TWOGAI3},
        textField("ROADMAP", &R::ROADMAP),
    };
    return fields;
}

// A limit equals the number of kinds in its group, so an ENEMYCOUNT3 of 5 is stored as 3. The last
// two groups have a single kind and no limit. The first digit of a kind's key is one less than its
// group's number: ENEMYTYPE21 to ENEMYTYPE23 go with ENEMYCOUNT3.
const std::vector<Field<GuideRecord>>& guideFields() {
    using R = GuideRecord;
    static const std::vector<Field<R>> fields = {
        intField("ENEMYTYPE01", &R::ENEMYTYPE01),    intField("ENEMYTYPE02", &R::ENEMYTYPE02),
        intField("ENEMYCOUNT1", &R::ENEMYCOUNT1, 2), intField("ENEMYTYPE11", &R::ENEMYTYPE11),
        intField("ENEMYTYPE12", &R::ENEMYTYPE12),    intField("ENEMYCOUNT2", &R::ENEMYCOUNT2, 2),
        intField("ENEMYTYPE21", &R::ENEMYTYPE21),    intField("ENEMYTYPE22", &R::ENEMYTYPE22),
        intField("ENEMYTYPE23", &R::ENEMYTYPE23),    intField("ENEMYCOUNT3", &R::ENEMYCOUNT3, 3),
        intField("ENEMYTYPE31", &R::ENEMYTYPE31),    intField("ENEMYTYPE32", &R::ENEMYTYPE32),
        intField("ENEMYTYPE33", &R::ENEMYTYPE33),    intField("ENEMYTYPE34", &R::ENEMYTYPE34),
        intField("ENEMYCOUNT4", &R::ENEMYCOUNT4, 4), intField("ENEMYTYPE41", &R::ENEMYTYPE41),
        intField("ENEMYCOUNT5", &R::ENEMYCOUNT5),    intField("ENEMYTYPE51", &R::ENEMYTYPE51),
        intField("ENEMYCOUNT6", &R::ENEMYCOUNT6),
    };
    return fields;
}

// The member `lines` is left out on purpose: it is set by the record's initializer, not by the
// file, and decides whether the third-line table is used as well.
const std::vector<Field<GuideTalk>>& guideTalkFields() {
    using R = GuideTalk;
    static const std::vector<Field<R>> fields = {
        intField("ROLE1", &R::ROLE1),
        intField("ROLE2", &R::ROLE2),
        textField("TEXT1", &R::TEXT1),
        textField("TEXT2", &R::TEXT2),
    };
    return fields;
}

// Kept apart so that the loader and the dump can skip both keys for a talk of two lines.
const std::vector<Field<GuideTalk>>& guideThirdLineFields() {
    using R = GuideTalk;
    static const std::vector<Field<R>> fields = {
        intField("ROLE3", &R::ROLE3),
        textField("TEXT3", &R::TEXT3),
    };
    return fields;
}

// The keys stand without their scene number. The loader appends it, so bonusData[2] is read from
// EXP3 and JINBI3, while the dump uses the bare names.
const std::vector<Field<BonusRecord>>& bonusFields() {
    using R = BonusRecord;
    static const std::vector<Field<R>> fields = {
        intField("EXP", &R::EXP),
        intField("JINBI", &R::JINBI),
    };
    return fields;
}
