#include "hub/common/HubGlobals.h"

#include <cctype>

#include "progress/ProgressStore.h"

int currentGuideStage = 3;
int boardResult = 0;
int isHaveMoto2 = 0;
MapScene* pMapScene = nullptr;
HubHost* pHubHost = nullptr;

std::string hubLoginDate() {
    const std::string s = ProgressStore::storedLoginDate();
    bool digits = s.size() == 8;
    for (char c : s) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    return digits ? s : "19000101";
}

void resetHubGlobals() {
    resetHandOver();
    currentGuideStage = 3;
    boardResult = 0;
    isHaveMoto2 = 0;
    pMapScene = nullptr;
    pHubHost = nullptr;
}
