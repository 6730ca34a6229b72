// Tiled maps: parse, build the node tree, build every layer's tile quads and draw them.
#include "FuzzCommon.h"
#include "render/Renderer.h"
#include "tiled/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::init();
    static bool images = false;
    if (!images) {
        images = true;
        // The seed maps name these tileset images beside the map.
        fuzzsupport::writeAssetImage("map/road.png", 67, 67);
    }
    qv::TMXTiledMap* m = qv::TMXTiledMap::createWithXML(fuzzsupport::text(data, size), "map/fuzz.tmx");
    qv::NullRenderer r;
    qv::DrawState s;
    s.renderer = &r;
    for (qv::TMXLayer* l : m->getLayers()) {
        (void)l->getTileGIDAt(0, 0);
        (void)l->getTileGIDAt(-1, 5);
        (void)l->countDrawnTiles();
        l->draw(s);
    }
    fuzzsupport::finish();
    return 0;
}
