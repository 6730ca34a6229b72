// TMXLayer: one tile layer of a tiled map, a node drawing its tiles as textured quads. Tile
// coordinates count columns from the left and rows from the top (row 0 is the top row, as in the
// map file); the node itself is y-up like every other node.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"
#include "tiled/TMXMapInfo.h"

namespace qv {

class TMXLayer : public Node {
public:
    // `map` supplies the tile size and tilesets; `index` selects the layer within it.
    static TMXLayer* create(const std::shared_ptr<const TMXMapInfo>& map, size_t index);
    ~TMXLayer() override;

    const std::string& getLayerName() const { return name_; }
    // Size in tiles.
    Size getLayerSize() const { return Size((float)width_, (float)height_); }
    Size getMapTileSize() const;
    // Global tile id at a tile coordinate without the flip flags; 0 for an empty or outside cell.
    uint32_t getTileGIDAt(int x, int y) const;
    uint32_t getTileGIDAt(const Vec2& tileCoord) const {
        return getTileGIDAt((int)tileCoord.x, (int)tileCoord.y);
    }
    // The flip flags stored with the cell (kTMXFlipped*), 0 when none.
    uint32_t getTileFlagsAt(int x, int y) const;
    // Changes a cell (gid with optional flip flags); outside cells are ignored.
    void setTileGID(uint32_t gid, int x, int y);
    const ValueMap& getProperties() const { return properties_; }
    // A property of the layer, or a null value.
    Value getProperty(const std::string& name) const;

    // Tiles this layer would send; for tests and diagnostics.
    size_t countDrawnTiles();

    // The lowest run of whole rows in which every cell holds a wholly opaque tile filling it, in
    // node space; an empty rectangle when there is none.
    Rect getOpaqueBand();
    // Layers drawn after this one, unscaled and unrotated, whose wholly opaque tiles hide parts of
    // it (a backdrop under a nearer strip, say): tiles that they cover wholly on screen in the
    // frame drawn are not sent, and a strip of tiles is cut where such a cover begins or ends.
    // Painting them would only be painted over. The layers are retained.
    void setCoveringLayers(const std::vector<TMXLayer*>& layers);

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "TMXLayer"; }

private:
    // A horizontal run of covering cells: rows minY to maxY, from lo to reach + 1 (the run's right
    // end less the pixel a tile must stay clear of it).
    struct Span {
        float minY, maxY, lo, reach;
    };
    struct Batch {
        TexturePtr texture;
        std::vector<Vertex> vertices;  // node space, white; quads of 6 (a run of tiles may share one)
        size_t tiles = 0;
        bool opaque = false;  // every tile wholly opaque and filling its cell
    };
    void rebuild();
    // Whether the covering layers hide a screen rectangle wholly this frame.
    bool covered(float minX, float maxX, float minY, float maxY) const;
    // The covers of the row whose top is at `minY` on screen: [first, end).
    const Span* rowOfCovers(float minY, const Span*& end) const;
    // The cells of quad `q` (node space) when it shows its texture one texel a unit, left to right,
    // over whole cells from a whole texel (so it may be cut at any cell edge); 0 otherwise.
    int plainCells(const Vertex* q, float textureWidth) const;
    // The covers of this frame, on screen: the covering layers' opaque runs, merged per row.
    void gatherCovers(float screenWidth);
    // Sends what the covers leave of one plain strip of `tiles` cells (quad `q` in node space,
    // its texture `textureWidth` texels wide), cut at cell edges; appends to `out` at `kept`.
    // False, sending nothing, when no cover hides any of its cells.
    bool appendUncovered(const Vertex* q, int tiles, float textureWidth, const DrawState& s, Color4B c,
                         std::vector<Vertex>& out, size_t& kept) const;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::shared_ptr<const TMXMapInfo> map_;
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> gids_;
    ValueMap properties_;
    std::vector<Batch> batches_;
    int opaqueTop_ = 0, opaqueRows_ = 0;  // the opaque band: its first row (from the top) and count
    std::vector<TMXLayer*> covering_;     // retained
    std::vector<Rect> opaqueRuns_;        // this layer's wholly opaque runs of cells, node space
    std::vector<Span> covers_;            // the covering layers' runs on screen, this frame
    std::vector<Vertex> scratch_;  // draw()'s transformed vertices, kept to spare an allocation a frame
    bool dirty_ = true;
    unsigned generation_ = 0;
};

}  // namespace qv
