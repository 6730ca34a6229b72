/*
 * Finds who speaks a talk line by looking its role up among the enemy kinds.
 */
#include "fight/TalkSpeaker.h"

#include <algorithm>

#include "config/ConfigData.h"
#include "config/EnemyKinds.h"

TalkSpeaker TalkSpeaker::forRole(int role) {
    const std::string* figure = nullptr;
    const std::string* intro = nullptr;
    if (const EnemyKind* k = enemyKind(role)) {
        figure = k->boss ? &BossData[k->record].NAME : &NpcData[k->record].NAME;
        intro = k->boss ? &BossData[k->record].INTRO : &NpcData[k->record].INTRO;
    }
    TalkSpeaker s;
    if (!figure || figure->empty()) return s;
    s.kind = role;
    s.figure = *figure;
    s.name = nameOf(*intro);
    return s;
}

std::string TalkSpeaker::nameOf(const std::string& intro) {
    // A colon that is not found gives npos, the largest size_t, so min() picks the earlier colon,
    // or keeps the whole text when there is none.
    const size_t wide = intro.find("：");
    const size_t ascii = intro.find(':');
    return intro.substr(0, std::min(wide, ascii));
}
