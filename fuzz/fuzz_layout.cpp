// Layout files (publish/*.json): the scene-node and widget tree.
#include "FuzzCommon.h"
#include "ui/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::init();
    qv::Node* n = qv::ui::SceneReader::createNodeFromText(fuzzsupport::text(data, size), "publish/fuzz.json");
    (void)qv::ui::SceneReader::getRootWidget(n, 10005);
    fuzzsupport::finish();
    return 0;
}
