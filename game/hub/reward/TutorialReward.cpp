#include "hub/reward/TutorialReward.h"

#include "hub/common/HubGlobals.h"
#include "hub/common/HubNotice.h"
#include "config/GameTexts.h"
#include "hub/common/HubHost.h"
#include "hub/reward/RewardGrant.h"
#include "progress/DataManager.h"

namespace {
// Over the hub's tour, under its message box.
constexpr int kZNotice = 10;
// Frames for the hub to open its entry pop-ups before the notice looks for them.
constexpr int kEntryFrames = 2;
}  // namespace

int TutorialReward::grant() {
    const int before = DataManager::getHeroJinbi();
    RewardGrant::addJinbi(kGold);
    return before;
}

void TutorialReward::showOnHub(qv::Node* hubScene, int from) {
    HubNotice* notice =
        HubNotice::createGoldCount(gametext::get("TUTORIAL_REWARD"), from, DataManager::getHeroJinbi());
    notice->holdWhile([hubScene, frames = 0]() mutable {
        if (++frames <= kEntryFrames) return true;
        return pHubHost && pHubHost->showsPopupOn(hubScene);
    });
    HubNotice::showOn(hubScene, notice, kZNotice);
}
