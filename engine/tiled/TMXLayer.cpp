#include "tiled/TMXLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <utility>

#include "director/Director.h"
#include "scene/TextureCache.h"

namespace qv {

TMXLayer* TMXLayer::create(const std::shared_ptr<const TMXMapInfo>& map, size_t index) {
    auto* l = new TMXLayer();
    l->autorelease();
    if (!map || index >= map->layers.size()) return l;
    const TMXLayerInfo& info = map->layers[index];
    l->map_ = map;
    l->name_ = info.name;
    l->setName(info.name);
    l->width_ = info.width;
    l->height_ = info.height;
    l->gids_ = info.gids;
    l->properties_ = info.properties;
    l->setVisible(info.visible);
    l->setOpacity(info.opacity);
    l->setContentSize(
        Size((float)info.width * (float)map->tileWidth, (float)info.height * (float)map->tileHeight));
    return l;
}

TMXLayer::~TMXLayer() {
    for (TMXLayer* l : covering_) l->release();
}

void TMXLayer::setCoveringLayers(const std::vector<TMXLayer*>& layers) {
    for (TMXLayer* l : layers) l->retain();
    for (TMXLayer* l : covering_) l->release();
    covering_ = layers;
}

Rect TMXLayer::getOpaqueBand() {
    if (dirty_ || generation_ != TextureCache::generation()) rebuild();
    if (opaqueRows_ == 0 || !map_) return Rect();
    const float th = (float)map_->tileHeight;
    return Rect(0, (float)(height_ - opaqueTop_ - opaqueRows_) * th, (float)width_ * (float)map_->tileWidth,
                (float)opaqueRows_ * th);
}

const TMXLayer::Span* TMXLayer::rowOfCovers(float minY, const Span*& end) const {
    // The covers are runs of one row each: only those of the rectangle's own row can hide it.
    auto lo = std::lower_bound(covers_.begin(), covers_.end(), minY,
                               [](const Span& r, float y) { return r.minY < y; });
    auto hi = std::upper_bound(lo, covers_.end(), minY, [](float y, const Span& r) { return y < r.minY; });
    end = covers_.data() + (hi - covers_.begin());
    return covers_.data() + (lo - covers_.begin());
}

bool TMXLayer::covered(float minX, float maxX, float minY, float maxY) const {
    // A pixel's margin at the ends keeps the rasteriser's rounding at the edges out of the
    // question (the covers' seams were joined with the same margin).
    const Span* end = nullptr;
    for (const Span* r = rowOfCovers(minY, end); r != end; ++r)
        if (r->maxY >= maxY && r->lo <= minX - 1 && r->reach >= maxX + 1) return true;
    return false;
}

void TMXLayer::gatherCovers(float screenWidth) {
    covers_.clear();
    for (TMXLayer* l : covering_) {
        if (!l->isVisibleInTree() || l->getDisplayedOpacity() != 255) continue;
        if (l->dirty_ || l->generation_ != TextureCache::generation()) l->rebuild();
        const Affine t = l->getNodeToWorldTransform();
        if (t.b != 0 || t.c != 0 || t.a <= 0 || t.d <= 0) continue;
        for (const Rect& r : l->opaqueRuns_) {
            const Vec2 lo = t.apply(r.origin), hi = t.apply({r.getMaxX(), r.getMaxY()});
            // A run wholly off the screen only ever hides what is not shown.
            if (hi.x > 0 && lo.x < screenWidth) covers_.push_back({lo.y, hi.y, lo.x, hi.x - 1});
        }
    }
    // Runs of one row side by side (within a strip, and a strip and the copy that follows it)
    // join where they overlap by a pixel at least.
    std::sort(covers_.begin(), covers_.end(), [](const Span& a, const Span& b) {
        return a.minY != b.minY ? a.minY < b.minY : a.maxY != b.maxY ? a.maxY < b.maxY : a.lo < b.lo;
    });
    size_t n = 0;
    for (const Span& r : covers_) {
        Span* last = n ? &covers_[n - 1] : nullptr;
        if (last && last->minY == r.minY && last->maxY == r.maxY && r.lo <= last->reach)
            last->reach = std::max(last->reach, r.reach);
        else
            covers_[n++] = r;
    }
    covers_.resize(n);
}

int TMXLayer::plainCells(const Vertex* q, float textureWidth) const {
    // bl, br, tr, bl, tr, tl: texels left to right along x alone, one a unit, from a whole texel
    // at a whole unit, over whole cells.
    const float cell = (float)map_->tileWidth, width = q[1].x - q[0].x;
    const int cells = (int)std::lround(width / cell);
    const float texels = (q[1].u - q[0].u) * textureWidth;
    if (cells < 1 || (float)cells * cell != width || std::fabs(texels - width) > 1e-3f || q[2].u != q[1].u ||
        q[5].u != q[0].u || q[1].v != q[0].v || q[2].v != q[5].v || q[0].x != std::round(q[0].x) ||
        std::fabs(q[0].u * textureWidth - std::round(q[0].u * textureWidth)) > 1e-3f)
        return 0;
    return cells;
}

bool TMXLayer::appendUncovered(const Vertex* q, int tiles, float textureWidth, const DrawState& s, Color4B c,
                               std::vector<Vertex>& out, size_t& kept) const {
    const float minY = s.transform.apply({q[0].x, q[0].y}).y, maxY = s.transform.apply({q[0].x, q[2].y}).y;
    const Span* end = nullptr;
    const Span* first = rowOfCovers(minY, end);
    // Every cut falls on a cell edge, with the position and texture coordinate that cell's own
    // tile has (whole numbers of pixels and texels), so the pieces sample the texels the strip did.
    const float cell = (float)map_->tileWidth;
    const long firstTexel = std::lround(q[0].u * textureWidth);
    auto edgeX = [&](int k) { return q[0].x + (float)k * cell; };
    auto screenX = [&](int k) { return s.transform.apply({edgeX(k), q[0].y}).x; };
    auto edgeU = [&](int k) { return (float)(firstTexel + (long)k * map_->tileWidth) / textureWidth; };
    auto send = [&](int from, int to) {
        if (from >= to) return;
        Vertex bl = q[0], br = q[1], tr = q[2], tl = q[5];
        bl.x = tl.x = edgeX(from);
        br.x = tr.x = edgeX(to);
        bl.u = tl.u = edgeU(from);
        br.u = tr.u = edgeU(to);
        if (out.size() < kept + 6) out.resize(kept + 6);
        Vertex* o = &out[kept];
        for (Vertex* v : {&bl, &br, &tr, &tl}) {
            const Vec2 p = s.transform.apply({v->x, v->y});
            v->x = p.x;
            v->y = p.y;
            v->color = c;
        }
        o[0] = bl, o[1] = br, o[2] = tr, o[3] = bl, o[4] = tr, o[5] = tl;
        kept += 6;
    };
    // The covers of the row lie left to right without overlapping: each hides the cells whose
    // edges it passes by a pixel, and the cells between them are sent.
    const float x0 = screenX(0);
    int open = 0;  // the first cell not yet sent or hidden
    bool cut = false;
    for (const Span* r = first; r != end && open < tiles; ++r) {
        if (r->maxY < maxY || r->reach < x0) continue;
        int from = std::max(open, (int)std::ceil((r->lo + 1 - x0) / cell) - 1);
        while (from < tiles && r->lo > screenX(from) - 1) ++from;
        int to = std::min(tiles, (int)std::floor((r->reach - 1 - x0) / cell) + 1);
        while (to > from && r->reach < screenX(to) + 1) --to;
        if (to <= from) continue;
        send(open, from);
        open = to;
        cut = true;
    }
    if (!cut) return false;
    send(open, tiles);
    return true;
}

Size TMXLayer::getMapTileSize() const {
    return map_ ? Size((float)map_->tileWidth, (float)map_->tileHeight) : Size();
}

uint32_t TMXLayer::getTileGIDAt(int x, int y) const {
    return inside(x, y) ? gids_[(size_t)y * (size_t)width_ + (size_t)x] & ~kTMXFlipMask : 0;
}

uint32_t TMXLayer::getTileFlagsAt(int x, int y) const {
    return inside(x, y) ? gids_[(size_t)y * (size_t)width_ + (size_t)x] & kTMXFlipMask : 0;
}

void TMXLayer::setTileGID(uint32_t gid, int x, int y) {
    if (!inside(x, y)) return;
    gids_[(size_t)y * (size_t)width_ + (size_t)x] = gid;
    dirty_ = true;
}

Value TMXLayer::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value() : it->second;
}

namespace {
enum Coverage : int8_t { kUnknown = -1, kClear = 0, kOpaque = 1, kMixed = 2 };

// Whether a tile's texels are all transparent, all opaque or neither (neither, too, when the
// pixels are not kept or the rectangle leaves the image: then the tile is drawn as before).
Coverage coverage(const Texture& t, int x, int y, int w, int h) {
    if (t.pixels.size() < (size_t)t.width * (size_t)t.height * 4 || x < 0 || y < 0 || w <= 0 || h <= 0 ||
        x + w > t.width || y + h > t.height)
        return kMixed;
    bool anyVisible = false, allOpaque = true;
    for (int row = y; row < y + h; ++row) {
        const uint8_t* p = t.pixels.data() + ((size_t)row * (size_t)t.width + (size_t)x) * 4 + 3;
        for (int col = 0; col < w; ++col, p += 4) {
            anyVisible = anyVisible || *p != 0;
            allOpaque = allOpaque && *p == 255;
        }
    }
    return !anyVisible ? kClear : allOpaque ? kOpaque : kMixed;
}

// The coverage of a tileset's tiles (a Coverage each, kUnknown until looked at), kept per texture
// and tile grid: every new copy of a road map would otherwise read all its texels again.
struct CoverageEntry {
    std::weak_ptr<Texture> texture;
    int tileWidth, tileHeight, margin, spacing, columns, rows;
    std::vector<int8_t> cover;
};

std::vector<int8_t>& coverageCache(const TexturePtr& texture, const TMXTilesetInfo& set, int columns,
                                   int rows) {
    static std::list<CoverageEntry> cache;  // a list: the grids handed out stay where they are
    cache.remove_if([](const CoverageEntry& e) { return e.texture.expired(); });
    for (CoverageEntry& e : cache)
        if (e.texture.lock() == texture && e.tileWidth == set.tileWidth && e.tileHeight == set.tileHeight &&
            e.margin == set.margin && e.spacing == set.spacing && e.columns == columns && e.rows == rows)
            return e.cover;
    cache.push_back({texture, set.tileWidth, set.tileHeight, set.margin, set.spacing, columns, rows,
                     std::vector<int8_t>((size_t)columns * (size_t)rows, kUnknown)});
    return cache.back().cover;
}
}  // namespace

void TMXLayer::rebuild() {
    batches_.clear();
    opaqueRuns_.clear();
    opaqueTop_ = opaqueRows_ = 0;
    dirty_ = false;
    generation_ = TextureCache::generation();
    if (!map_ || map_->tilesets.empty()) return;
    const auto& sets = map_->tilesets;

    // Per tileset: texture and the grid of tiles in it (0 columns: nothing drawable).
    struct Grid {
        int columns = 0, rows = 0;
        float tw = 0, th = 0;
        std::vector<int8_t>* coverage = nullptr;  // shared by every layer on the same texture
    };
    std::vector<Grid> grids(sets.size());
    std::vector<bool> looked(sets.size(), false);
    // Two batches a tileset: tiles with transparent texels, then wholly opaque ones, which are
    // drawn without blending (cells do not overlap, so the order between them does not matter).
    batches_.resize(sets.size() * 2);

    const float mtw = (float)map_->tileWidth, mth = (float)map_->tileHeight;
    // Per batch: the cell of its last quad when a following tile may widen that quad.
    constexpr size_t kNoRun = SIZE_MAX;
    std::vector<size_t> runCell(batches_.size(), kNoRun);
    for (int y = 0; y < height_; ++y) {
        int unblendedCells = 0;
        for (int x = 0; x < width_; ++x) {
            uint32_t raw = gids_[(size_t)y * (size_t)width_ + (size_t)x];
            uint32_t gid = raw & ~kTMXFlipMask;
            if (gid == 0) continue;
            // The tileset with the largest first id not above the gid.
            size_t ts = sets.size();
            for (size_t i = sets.size(); i-- > 0;)
                if (sets[i].firstGid <= gid) {
                    ts = i;
                    break;
                }
            if (ts == sets.size()) continue;
            const TMXTilesetInfo& set = sets[ts];
            if (!looked[ts]) {
                looked[ts] = true;
                TexturePtr tex = TextureCache::addImage(set.image);
                batches_[2 * ts].texture = tex;
                batches_[2 * ts + 1].texture = tex;
                batches_[2 * ts + 1].opaque = true;
                if (tex && tex->width > 0 && tex->height > 0) {
                    int iw = set.imageWidth > 0 ? std::min(set.imageWidth, tex->width) : tex->width;
                    int ih = set.imageHeight > 0 ? std::min(set.imageHeight, tex->height) : tex->height;
                    Grid& g = grids[ts];
                    g.columns = (iw - 2 * set.margin + set.spacing) / (set.tileWidth + set.spacing);
                    g.rows = (ih - 2 * set.margin + set.spacing) / (set.tileHeight + set.spacing);
                    if (g.columns < 0) g.columns = 0;
                    if (g.rows < 0) g.rows = 0;
                    g.tw = (float)tex->width;
                    g.th = (float)tex->height;
                    g.coverage = &coverageCache(tex, set, g.columns, g.rows);
                }
            }
            Grid& g = grids[ts];
            uint64_t local = gid - set.firstGid;
            // Past the tileset's last tile: nothing to draw.
            if (g.columns == 0 || local >= (uint64_t)g.columns * (uint64_t)g.rows) continue;
            int col = (int)(local % (uint64_t)g.columns), row = (int)(local / (uint64_t)g.columns);
            float sx = (float)(set.margin + col * (set.tileWidth + set.spacing));
            float sy = (float)(set.margin + row * (set.tileHeight + set.spacing));
            // A tile with no visible texel costs a screenful of blending for nothing on wide,
            // mostly empty layers: leave it out.
            int8_t& c = (*g.coverage)[(size_t)local];
            if (c == kUnknown)
                c = coverage(*batches_[2 * ts].texture, (int)sx, (int)sy, set.tileWidth, set.tileHeight);
            if (c == kClear) continue;
            // Only a tile that fills its cell exactly may skip blending (taller ones overlap).
            const bool unblended = c == kOpaque && (float)set.tileWidth == mtw &&
                                   (float)set.tileHeight == mth && set.tileOffset.x == 0 &&
                                   set.tileOffset.y == 0;
            const size_t bi = 2 * ts + (unblended ? 1 : 0);
            if (unblended) ++unblendedCells;
            Batch& batch = batches_[bi];
            ++batch.tiles;
            float u0 = sx / g.tw, u1 = (sx + (float)set.tileWidth) / g.tw;
            float v0 = sy / g.th, v1 = (sy + (float)set.tileHeight) / g.th;

            // The cell's bottom-left in node space; taller tiles grow upwards from it.
            float x0 = (float)x * mtw + set.tileOffset.x;
            float y0 = (float)(height_ - 1 - y) * mth - set.tileOffset.y;
            float x1 = x0 + (float)set.tileWidth, y1 = y0 + (float)set.tileHeight;

            // A plain tile right after a plain one of the same batch, showing the texels that
            // follow it in the tileset, widens that quad: a picture cut into tiles goes back to a
            // few strips (the same pixels, far fewer triangles for a software rasteriser).
            const size_t cell = (size_t)y * (size_t)width_ + (size_t)x;
            const bool plain = raw == gid && set.tileOffset.x == 0 && set.tileOffset.y == 0 &&
                               (float)set.tileWidth == mtw && (float)set.tileHeight == mth;
            if (plain && x > 0 && runCell[bi] == cell - 1 && batch.vertices.size() >= 6) {
                Vertex* q = &batch.vertices[batch.vertices.size() - 6];  // bl, br, tr, bl, tr, tl
                if (q[1].x == x0 && q[1].u == u0 && q[0].y == y0 && q[2].y == y1 && q[0].v == v1 &&
                    q[2].v == v0) {
                    q[1].x = q[2].x = q[4].x = x1;
                    q[1].u = q[2].u = q[4].u = u1;
                    runCell[bi] = cell;
                    continue;
                }
            }
            runCell[bi] = plain ? cell : kNoRun;

            // Texture coordinates for a displayed corner (s right, t down, 0..1), undoing the
            // flips in the reverse of the order they were applied: vertical, horizontal, diagonal.
            auto uv = [&](float s, float t, float& u, float& v) {
                if (raw & kTMXFlippedVertically) t = 1 - t;
                if (raw & kTMXFlippedHorizontally) s = 1 - s;
                if (raw & kTMXFlippedDiagonally) std::swap(s, t);
                u = u0 + (u1 - u0) * s;
                v = v0 + (v1 - v0) * t;
            };
            Color4B white;
            Vertex bl{x0, y0, 0, 0, white}, br{x1, y0, 0, 0, white}, tr{x1, y1, 0, 0, white},
                tl{x0, y1, 0, 0, white};
            uv(0, 1, bl.u, bl.v);
            uv(1, 1, br.u, br.v);
            uv(1, 0, tr.u, tr.v);
            uv(0, 0, tl.u, tl.v);
            batch.vertices.insert(batch.vertices.end(), {bl, br, tr, bl, tr, tl});
        }
        // The band's rows follow each other; a later run lower down replaces an earlier one.
        if (width_ > 0 && unblendedCells == width_) {
            if (opaqueRows_ == 0 || opaqueTop_ + opaqueRows_ != y) {
                opaqueTop_ = y;
                opaqueRows_ = 0;
            }
            ++opaqueRows_;
        }
    }
    // What this layer hides of one drawn before it: its unblended quads, each a run of cells, and
    // runs of a row that meet joined (cells of one layer meet exactly, whatever its position).
    for (const Batch& b : batches_)
        if (b.opaque && b.texture)
            for (size_t q = 0; q + 6 <= b.vertices.size(); q += 6) {
                const Vertex* v = &b.vertices[q];  // bl, br, tr, ...
                opaqueRuns_.push_back(Rect(v[0].x, v[0].y, v[1].x - v[0].x, v[2].y - v[0].y));
            }
    std::sort(opaqueRuns_.begin(), opaqueRuns_.end(), [](const Rect& a, const Rect& b) {
        return a.origin.y != b.origin.y ? a.origin.y < b.origin.y : a.origin.x < b.origin.x;
    });
    size_t n = 0;
    for (const Rect& r : opaqueRuns_) {
        Rect* last = n ? &opaqueRuns_[n - 1] : nullptr;
        if (last && last->origin.y == r.origin.y && last->size.height == r.size.height &&
            last->getMaxX() == r.origin.x)
            last->size.width += r.size.width;
        else
            opaqueRuns_[n++] = r;
    }
    opaqueRuns_.resize(n);
}

size_t TMXLayer::countDrawnTiles() {
    if (dirty_ || generation_ != TextureCache::generation()) rebuild();
    size_t n = 0;
    for (const Batch& b : batches_)
        if (b.texture) n += b.tiles;
    return n;
}

void TMXLayer::draw(const DrawState& s) {
    if (!s.renderer || s.opacity == 0) return;
    if (dirty_ || generation_ != TextureCache::generation()) rebuild();
    Color4B c(s.color, s.opacity);
    std::vector<Vertex>& out = scratch_;  // kept between frames: the layer is drawn every frame
    // Road layers are wider than the screen: tiles wholly outside it are not sent.
    const Size screen = Director::getInstance()->getVisibleSize();
    gatherCovers(screen.width);
    // Strips are cut only where the node maps cells one to one onto pixels, which keeps every
    // piece sampled nearest.
    const bool cuttable = !covers_.empty() && s.transform.a == 1 && s.transform.d == 1 &&
                          s.transform.b == 0 && s.transform.c == 0;
    for (const Batch& b : batches_) {
        if (!b.texture || b.vertices.empty()) continue;
        out.resize(b.vertices.size());
        size_t kept = 0;
        for (size_t q = 0; q + 6 <= b.vertices.size(); q += 6) {
            if (out.size() < kept + 6) out.resize(kept + 6);  // cut strips may send more quads
            float minX = 0, maxX = 0, minY = 0, maxY = 0;
            // A tile is bl, br, tr, bl, tr, tl: its four corners are moved once each.
            for (size_t i : {0, 1, 2, 5}) {
                Vertex v = b.vertices[q + i];
                Vec2 p = s.transform.apply({v.x, v.y});
                v.x = p.x;
                v.y = p.y;
                v.color = c;
                out[kept + i] = v;
                minX = i ? std::min(minX, p.x) : p.x;
                maxX = i ? std::max(maxX, p.x) : p.x;
                minY = i ? std::min(minY, p.y) : p.y;
                maxY = i ? std::max(maxY, p.y) : p.y;
            }
            out[kept + 3] = out[kept];
            out[kept + 4] = out[kept + 2];
            if (maxX <= 0 || minX >= screen.width || maxY <= 0 || minY >= screen.height) continue;
            if (covers_.empty()) {
                kept += 6;
                continue;
            }
            if (covered(minX, maxX, minY, maxY)) continue;
            // A strip of several plain cells (texels left to right) that a cover reaches into
            // keeps only its cells left open.
            const Vertex* v = &b.vertices[q];
            const int tiles = cuttable ? plainCells(v, (float)b.texture->width) : 0;
            if (tiles < 2 || !appendUncovered(v, tiles, (float)b.texture->width, s, c, out, kept)) kept += 6;
        }
        // A faded layer blends everything.
        const BlendMode mode = b.opaque && c.a == 255 ? BlendMode::Opaque : BlendMode::Alpha;
        if (kept) s.renderer->drawTriangles(b.texture.get(), out.data(), (int)kept, mode);
    }
}

}  // namespace qv
