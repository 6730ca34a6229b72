// Answers of the cloud key-value service: the envelope and the snapshot inside it come from
// the network and are untrusted.
#include "FuzzCommon.h"
#include "progress/GameData.h"
#include "progress/NetworkHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::init();
    std::string snapshot;
    if (NetworkHelper::parseQueryAnswer(fuzzsupport::text(data, size), snapshot)) {
        GameData parsed(GameData::Source::Defaults);
        std::string error;
        (void)GameData::fromJson(snapshot, parsed, error);
    }
    fuzzsupport::finish();
    return 0;
}
