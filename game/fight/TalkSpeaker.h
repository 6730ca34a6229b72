// TalkSpeaker: who says a line of a fight talk. The line's ROLE in "setting/talk.xml" names the
// speaker: an enemy kind of the kind table (config/EnemyKinds.h), numbered as in the task waves, speaks with
// its own figure (the kind's animation) and its name (its description up to the colon: "街头混混：挥着拳头…"
// gives "街头混混"). Any other ROLE (the talk file writes 0) is the rider, who keeps the talk panel's own
// portrait and name. A kind without an animation name in the enemy settings cannot be drawn and speaks as the
// rider too.
#pragma once
#include <string>

struct TalkSpeaker {
    int kind = 0;        // the enemy kind speaking; 0 for the rider
    std::string figure;  // the kind's animation (its NAME in the enemy settings)
    std::string name;    // what the panel writes under the portrait

    bool isRider() const { return kind == 0; }

    // The speaker of a line whose ROLE is `role`, from the enemy settings.
    static TalkSpeaker forRole(int role);
    // A description's leading name: the text before its first colon (full-width or ASCII), or
    // the whole text when it has none.
    static std::string nameOf(const std::string& intro);
};
