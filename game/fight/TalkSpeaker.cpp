#include "fight/TalkSpeaker.h"

#include <algorithm>

#include "config/ConfigData.h"

namespace {
constexpr int kFirstNpc = 1, kLastNpc = 6;      // ordinary enemy kinds
constexpr int kFirstBoss = 51, kLastBoss = 56;  // boss kinds
}  // namespace

TalkSpeaker TalkSpeaker::forRole(int role) {
    const std::string* figure = nullptr;
    const std::string* intro = nullptr;
    if (role >= kFirstNpc && role <= kLastNpc) {
        figure = &NpcData[role - kFirstNpc].NAME;
        intro = &NpcData[role - kFirstNpc].INTRO;
    } else if (role >= kFirstBoss && role <= kLastBoss) {
        figure = &BossData[role - kFirstBoss].NAME;
        intro = &BossData[role - kFirstBoss].INTRO;
    }
    TalkSpeaker s;
    if (!figure || figure->empty()) return s;
    s.kind = role;
    s.figure = *figure;
    s.name = nameOf(*intro);
    return s;
}

std::string TalkSpeaker::nameOf(const std::string& intro) {
    const size_t wide = intro.find("：");
    const size_t ascii = intro.find(':');
    return intro.substr(0, std::min(wide, ascii));
}
