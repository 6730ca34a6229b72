// Property lists (settings files, sprite sheets, emitters).
#include "FuzzCommon.h"
#include "storage/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::init();
    qv::Value v = qv::PlistReader::parse(fuzzsupport::text(data, size), "fuzz.plist");
    (void)v.asString();
    fuzzsupport::finish();
    return 0;
}
