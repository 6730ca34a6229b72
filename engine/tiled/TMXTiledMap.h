// TMXTiledMap: a node showing a Tiled map file ("map/scene1_1.tmx"): orthogonal maps whose
// layers are stored as CSV (base64 without compression and plain XML tiles are read too). Its
// content size is the map width times the tile width by the map height times the tile height;
// each tile layer is a child TMXLayer in file order. Parsed maps are cached by file name.
// A missing or malformed file is logged once with its path and the reason and gives a map of
// size zero with no layers; create never returns null.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "scene/Node.h"
#include "tiled/TMXLayer.h"
#include "tiled/TMXMapInfo.h"

namespace qv {

class TMXTiledMap : public Node {
public:
    static TMXTiledMap* create(const std::string& tmxFile);
    // A map from text in memory; `tmxFile` names it in the log and anchors relative image paths.
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& tmxFile);
    // Forgets parsed maps and remembered failures (tests, asset reloads).
    static void purgeCache();
    // Forgets the parsed maps no live map node shows (a scene change); returns how many went.
    static size_t removeUnusedMaps();

    // False for a missing or malformed file (the map is then empty).
    bool isLoaded() const { return (bool)info_; }
    // In tiles.
    Size getMapSize() const;
    // In pixels.
    Size getTileSize() const;
    // A layer by name, or null.
    TMXLayer* getLayer(const std::string& name) const;
    const std::vector<TMXLayer*>& getLayers() const { return layers_; }
    const ValueMap& getProperties() const;
    // A map property, or a null value.
    Value getProperty(const std::string& name) const;
    const std::string& getFileName() const { return file_; }

    ~TMXTiledMap() override;
    std::string getDescription() const override { return "TMXTiledMap"; }

private:
    void build(const std::shared_ptr<const TMXMapInfo>& info);

    std::string file_;
    std::shared_ptr<const TMXMapInfo> info_;
    std::vector<TMXLayer*> layers_;  // retained: a layer taken out of the map stays valid here
};

}  // namespace qv
