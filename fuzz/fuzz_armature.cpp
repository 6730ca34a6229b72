// Skeletal animation files (armature/*.ExportJson).
#include "FuzzCommon.h"
#include "armature/ArmatureData.h"

// Feeds the input to the armature parser, ignores its result and error text, then drains the
// autorelease pool.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::init();
    qv::armature::ArmatureData out;
    std::string error;
    (void)qv::armature::parseArmatureData(fuzzsupport::text(data, size), "fuzz", "armature", out, error);
    fuzzsupport::finish();
    return 0;
}
