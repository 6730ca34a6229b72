/*
 * Turns a parsed tile map into a node with one child per tile layer. The create path looks first
 * in a process-wide cache of parsed maps and remembered failures, and reads and parses the asset
 * only when neither knows the name. Both factories hand the parsed data to build, which runs once
 * on a fresh node because it appends layers without clearing old ones. A node that was never built
 * has null info_, and the getters then answer with empty values.
 */
#include "tiled/TMXTiledMap.h"

#include <map>
#include <set>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace qv {
namespace {
struct Cache {
    std::map<std::string, std::shared_ptr<const TMXMapInfo>> maps;
    std::set<std::string> failed;  // logged once, then silently empty
};
Cache& cache() {
    static Cache c;
    return c;
}

std::shared_ptr<const TMXMapInfo> parseOrLog(const std::string& xml, const std::string& file) {
    auto info = std::make_shared<TMXMapInfo>();
    std::string error;
    if (!TMXMapInfo::parse(xml, file, *info, error)) {
        log("TMXTiledMap: cannot use \"%s\": %s", file.c_str(), error.c_str());
        return nullptr;
    }
    return info;
}
}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* m = new TMXTiledMap();
    m->autorelease();
    m->file_ = tmxFile;
    Cache& c = cache();
    auto it = c.maps.find(tmxFile);
    if (it != c.maps.end()) {
        m->build(it->second);
        return m;
    }
    // A remembered failure gives an empty map without reading or logging again, until purgeCache
    // forgets it.
    if (c.failed.count(tmxFile)) return m;
    std::shared_ptr<const TMXMapInfo> info;
    if (auto text = FileUtils::readAsset(tmxFile)) {
        info = parseOrLog(*text, tmxFile);
    } else {
        log("TMXTiledMap: cannot use \"%s\": file missing or unreadable", tmxFile.c_str());
    }
    if (!info) {
        c.failed.insert(tmxFile);
        return m;
    }
    c.maps[tmxFile] = info;
    m->build(info);
    return m;
}

// Bypasses the cache both ways, so text given under a file's name neither replaces that file's
// parsed map nor marks it as failed.
TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& tmxFile) {
    auto* m = new TMXTiledMap();
    m->autorelease();
    m->file_ = tmxFile;
    if (auto info = parseOrLog(xml, tmxFile)) m->build(info);
    return m;
}

TMXTiledMap::~TMXTiledMap() {
    // Balances the retain in build.
    for (TMXLayer* l : layers_) l->release();
}

void TMXTiledMap::purgeCache() {
    cache().maps.clear();
    cache().failed.clear();
}

size_t TMXTiledMap::removeUnusedMaps() {
    // Only the cache holds it: nothing drawn or kept refers to it any more.
    return std::erase_if(cache().maps, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TMXTiledMap::build(const std::shared_ptr<const TMXMapInfo>& info) {
    info_ = info;
    const float tw = (float)info->tileWidth, th = (float)info->tileHeight;
    const float mapHeight = (float)info->height * th;
    setContentSize(Size((float)info->width * tw, mapHeight));
    for (size_t i = 0; i < info->layers.size(); ++i) {
        // With 10 map rows of 32 pixels, an 8-row layer with offset y 16 lands at 320 - 256 - 16 =
        // 48; its top is then at 304, 16 below the map's top edge.
        const TMXLayerInfo& li = info->layers[i];
        TMXLayer* layer = TMXLayer::create(info, i);
        // Rows count from the top of the map, offsets point down: keep the layer's top row at
        // the map's top edge.
        layer->setPosition(li.offset.x, mapHeight - (float)li.height * th - li.offset.y);
        addChild(layer, (int)i);
        layer->retain();
        layers_.push_back(layer);
    }
}

Size TMXTiledMap::getMapSize() const {
    return info_ ? Size((float)info_->width, (float)info_->height) : Size();
}

Size TMXTiledMap::getTileSize() const {
    return info_ ? Size((float)info_->tileWidth, (float)info_->tileHeight) : Size();
}

// With duplicate names the first layer in file order wins.
TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (TMXLayer* l : layers_)
        if (l->getLayerName() == name) return l;
    return nullptr;
}

const ValueMap& TMXTiledMap::getProperties() const {
    // Static because a reference to it is returned and must outlive the call.
    static const ValueMap empty;
    return info_ ? info_->properties : empty;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    const ValueMap& p = getProperties();
    auto it = p.find(name);
    return it == p.end() ? Value() : it->second;
}

}  // namespace qv
