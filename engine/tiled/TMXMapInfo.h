// TMXMapInfo: the parsed content of a Tiled map file (".tmx", orthogonal): map and tile sizes,
// tilesets, tile layers with their global tile ids, and properties. Plain data; the map node
// (TMXTiledMap) is built from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "base/Value.h"

namespace qv {

// Flags Tiled stores in the top bits of a tile's global id.
constexpr uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTMXFlipMask = 0xE0000000u;

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    std::string image;                    // asset name of the tileset image
    int imageWidth = 0, imageHeight = 0;  // 0 when the file does not say (taken from the image)
    Vec2 tileOffset;                      // drawing offset of every tile, pixels, y down as in the file
};

struct TMXLayerInfo {
    std::string name;
    int width = 0, height = 0;   // tiles
    std::vector<uint32_t> gids;  // row-major, row 0 at the top; flags kept
    bool visible = true;
    uint8_t opacity = 255;
    Vec2 offset;  // pixels, y down as in the file
    ValueMap properties;
};

struct TMXMapInfo {
    // Larger maps are refused: they are mistakes, and their tile arrays would not fit in memory.
    static constexpr int kMaxTilesPerSide = 4096;
    static constexpr int kMaxTileSize = 4096;

    int width = 0, height = 0;             // tiles
    int tileWidth = 0, tileHeight = 0;     // pixels
    std::vector<TMXTilesetInfo> tilesets;  // ascending firstGid
    std::vector<TMXLayerInfo> layers;      // in file order, first drawn first
    ValueMap properties;

    // Parses a document in memory. `tmxFile` is the asset name it came from: images and external
    // tilesets are looked up relative to its folder. False with the reason in `error` when the
    // text is no usable orthogonal map.
    static bool parse(const std::string& xml, const std::string& tmxFile, TMXMapInfo& out,
                      std::string& error);
};

}  // namespace qv
