/*
 * Turns the text of a map document into a TMXMapInfo, stopping at the first problem with a reason
 * in the caller's error string. TMXMapInfo::parse reads the map's sizes first, then its tilesets,
 * then its layers, which fall back on the map's size when they give none. Sizes and first ids pass
 * through intAttr for their range checks, and cell data goes to the decoder named by its encoding.
 * The cell count must then equal width times height, so a row-major index inside the layer is also
 * inside its array.
 */
#include "tiled/TMXMapInfo.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/FileUtils.h"

namespace qv {
namespace {
// Always returns false, so a parser can record its reason and leave in one statement. A caller
// that prefixes an earlier error builds the whole new string before this assignment replaces the
// old one.
bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// Attribute as an integer in [lo, hi]; `def` when absent. False when present but unusable.
bool intAttr(const pugi::xml_node& n, const char* name, long lo, long hi, long def, long& out) {
    pugi::xml_attribute a = n.attribute(name);
    // The default skips the range check, so a caller can pass one outside [lo, hi] to recognise a
    // missing attribute: 0 for a tile width that must be at least 1, or -1 for a map width, where
    // 0 is valid.
    if (!a) {
        out = def;
        return true;
    }
    const char* s = a.value();
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    // strtoll leaves end at s when it finds no number, as in an empty value. A number too large
    // for long long comes back clamped, which is still outside the ranges used in this file.
    if (end == s || v < lo || v > hi) return false;
    out = (long)v;
    return true;
}

// The text comes from the attribute or, when that is absent, from the element's own content. A
// number that cannot be read becomes 0, and a type not tested here is kept as a string.
Value propertyValue(const pugi::xml_node& p) {
    std::string type = p.attribute("type").value();
    pugi::xml_attribute va = p.attribute("value");
    std::string text = va ? va.value() : p.text().get();
    if (type == "int") return Value((long long)std::strtoll(text.c_str(), nullptr, 10));
    if (type == "float") return Value(std::strtod(text.c_str(), nullptr));
    if (type == "bool") return Value(text == "true" || text == "1");
    return Value(text);
}

// An owner without properties leaves the map unchanged, because pugixml answers a missing child
// with an empty node. When a name occurs twice, the later value wins.
void readProperties(const pugi::xml_node& owner, ValueMap& out) {
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        std::string name = p.attribute("name").value();
        if (!name.empty()) out[name] = propertyValue(p);
    }
}

// Appends one id per run of digits. Commas and whitespace in any mixture count as one separator,
// so "1,,2" gives two ids, not three, and the count check in parse then sees the shortage.
bool parseCsv(const char* s, std::vector<uint32_t>& out, std::string& error) {
    const char* p = s;
    while (*p) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',') ++p;
        if (!*p) break;
        if (*p < '0' || *p > '9') return fail(error, std::string("unexpected character in CSV tile data"));
        unsigned long long v = 0;
        while (*p >= '0' && *p <= '9') {
            v = v * 10 + (unsigned long long)(*p - '0');
            // Testing after every digit keeps v from wrapping: before the next digit it is at most
            // 0xFFFFFFFF, and ten times that fits in 64 bits. The limit covers all 32 bits because
            // the flip flags use the top ones: 2147483649 is tile 1 flipped horizontally.
            if (v > 0xFFFFFFFFull) return fail(error, "tile id out of range in CSV tile data");
            ++p;
        }
        out.push_back((uint32_t)v);
    }
    return true;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes to bytes, then joins every four into an id. Each character adds 6 bits to acc, and a
// byte is taken once 8 are waiting. In "AQAAAA==" the first two digits are 0 and 16, making 12
// bits; 16 >> 4 gives byte 1 and leaves 4 bits. The remaining characters give three zero bytes, so
// the id is 1.
bool parseBase64(const char* s, std::vector<uint32_t>& out, std::string& error) {
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    for (const char* p = s; *p; ++p) {
        char c = *p;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') break;
        int d = base64Digit(c);
        if (d < 0) return fail(error, "unexpected character in base64 tile data");
        acc = (acc << 6) | (uint32_t)d;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits already consumed stay in acc above the waiting ones, so the mask has to remove
            // them.
            bytes.push_back((uint8_t)((acc >> bits) & 0xFF));
        }
    }
    if (bytes.size() % 4 != 0) return fail(error, "base64 tile data is not a whole number of tiles");
    out.reserve(bytes.size() / 4);
    // The first byte is the lowest, so the result does not depend on the machine's byte order.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        out.push_back((uint32_t)bytes[i] | ((uint32_t)bytes[i + 1] << 8) | ((uint32_t)bytes[i + 2] << 16) |
                      ((uint32_t)bytes[i + 3] << 24));
    return true;
}

// Fills everything except firstGid, which the caller takes from the map's own element even for an
// external tileset. dir must be the folder of the document that holds ts, since the image path is
// joined to it. On false, info may be partly filled.
bool readTileset(const pugi::xml_node& ts, const std::string& dir, TMXTilesetInfo& info, std::string& error) {
    info.name = ts.attribute("name").value();
    long v;
    if (!intAttr(ts, "tilewidth", 1, TMXMapInfo::kMaxTileSize, 0, v) || v == 0)
        return fail(error, "tileset \"" + info.name + "\" has no usable tile width");
    info.tileWidth = (int)v;
    if (!intAttr(ts, "tileheight", 1, TMXMapInfo::kMaxTileSize, 0, v) || v == 0)
        return fail(error, "tileset \"" + info.name + "\" has no usable tile height");
    info.tileHeight = (int)v;
    if (!intAttr(ts, "spacing", 0, TMXMapInfo::kMaxTileSize, 0, v))
        return fail(error, "tileset \"" + info.name + "\" has a bad spacing");
    info.spacing = (int)v;
    if (!intAttr(ts, "margin", 0, TMXMapInfo::kMaxTileSize, 0, v))
        return fail(error, "tileset \"" + info.name + "\" has a bad margin");
    info.margin = (int)v;
    pugi::xml_node offset = ts.child("tileoffset");
    info.tileOffset = Vec2(offset.attribute("x").as_float(), offset.attribute("y").as_float());
    // A NaN or infinite offset becomes zero and the tileset is kept, whereas a bad size above
    // refuses the whole map.
    if (!std::isfinite(info.tileOffset.x) || !std::isfinite(info.tileOffset.y)) info.tileOffset = Vec2();
    pugi::xml_node image = ts.child("image");
    std::string source = image.attribute("source").value();
    if (source.empty()) return fail(error, "tileset \"" + info.name + "\" has no image");
    info.image = FileUtils::join(dir, source);
    if (!intAttr(image, "width", 0, 1 << 16, 0, v)) return fail(error, "tileset image width out of range");
    info.imageWidth = (int)v;
    if (!intAttr(image, "height", 0, 1 << 16, 0, v)) return fail(error, "tileset image height out of range");
    info.imageHeight = (int)v;
    return true;
}
}  // namespace

bool TMXMapInfo::parse(const std::string& xml, const std::string& tmxFile, TMXMapInfo& out,
                       std::string& error) {
    // Resetting first means a reused object carries nothing over. After a failure it holds
    // whatever was read up to that point, so use it only when parse returns true.
    out = TMXMapInfo();
    error.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r)
        return fail(error,
                    std::string("XML error at offset ") + std::to_string(r.offset) + ": " + r.description());
    pugi::xml_node map = doc.child("map");
    if (!map) return fail(error, "no <map> element");
    std::string orientation = map.attribute("orientation").value();
    if (!orientation.empty() && orientation != "orthogonal")
        return fail(error, "orientation \"" + orientation + "\" is not supported (orthogonal only)");
    if (map.attribute("infinite").as_int() != 0) return fail(error, "infinite maps are not supported");
    long v;
    if (!intAttr(map, "width", 0, kMaxTilesPerSide, -1, v) || v < 0)
        return fail(error, "map width missing or over " + std::to_string(kMaxTilesPerSide) + " tiles");
    out.width = (int)v;
    if (!intAttr(map, "height", 0, kMaxTilesPerSide, -1, v) || v < 0)
        return fail(error, "map height missing or over " + std::to_string(kMaxTilesPerSide) + " tiles");
    out.height = (int)v;
    if (!intAttr(map, "tilewidth", 1, kMaxTileSize, 0, v) || v == 0)
        return fail(error, "tile width missing or out of range");
    out.tileWidth = (int)v;
    if (!intAttr(map, "tileheight", 1, kMaxTileSize, 0, v) || v == 0)
        return fail(error, "tile height missing or out of range");
    out.tileHeight = (int)v;
    readProperties(map, out.properties);

    const std::string dir = FileUtils::directoryOf(tmxFile);
    for (pugi::xml_node ts : map.children("tileset")) {
        TMXTilesetInfo info;
        // The upper bound is all the bits below kTMXFlipMask, so a first id cannot overlap the
        // flip flags.
        if (!intAttr(ts, "firstgid", 1, 0x1FFFFFFF, 1, v))
            return fail(error, "tileset firstgid out of range");
        info.firstGid = (uint32_t)v;
        std::string source = ts.attribute("source").value();
        if (!source.empty()) {
            // An external tileset file, itself relative to the map's folder.
            std::string tsxName = FileUtils::join(dir, source);
            auto text = FileUtils::readAsset(tsxName);
            if (!text) return fail(error, "external tileset \"" + tsxName + "\" missing or unreadable");
            pugi::xml_document tsx;
            if (!tsx.load_buffer(text->data(), text->size()) || !tsx.child("tileset"))
                return fail(error, "external tileset \"" + tsxName + "\" is not a tileset");
            // Image paths here start from the tileset file's folder, while an embedded tileset
            // uses the map's.
            if (!readTileset(tsx.child("tileset"), FileUtils::directoryOf(tsxName), info, error))
                return false;
        } else if (!readTileset(ts, dir, info, error)) {
            return false;
        }
        out.tilesets.push_back(info);
    }
    // Equal ids are refused too: 1 then 101 passes, but two tilesets that both omit firstgid get 1
    // each and fail here.
    for (size_t i = 1; i < out.tilesets.size(); ++i)
        if (out.tilesets[i].firstGid <= out.tilesets[i - 1].firstGid)
            return fail(error, "tilesets are not in ascending firstgid order");

    for (pugi::xml_node ln : map.children("layer")) {
        TMXLayerInfo layer;
        layer.name = ln.attribute("name").value();
        if (!intAttr(ln, "width", 0, kMaxTilesPerSide, out.width, v))
            return fail(error, "layer \"" + layer.name + "\" width out of range");
        layer.width = (int)v;
        if (!intAttr(ln, "height", 0, kMaxTilesPerSide, out.height, v))
            return fail(error, "layer \"" + layer.name + "\" height out of range");
        layer.height = (int)v;
        layer.visible = ln.attribute("visible").as_int(1) != 0;
        float opacity = ln.attribute("opacity").as_float(1.0f);
        if (!(opacity >= 0)) opacity = 0;  // also NaN
        if (opacity > 1) opacity = 1;
        // Adding 0.5 rounds to the nearest step: an opacity of 0.5 gives 127.5 + 0.5, stored as
        // 128. The limits applied above keep the result within a byte.
        layer.opacity = (uint8_t)(opacity * 255.0f + 0.5f);
        layer.offset = Vec2(ln.attribute("offsetx").as_float(), ln.attribute("offsety").as_float());
        if (!std::isfinite(layer.offset.x) || !std::isfinite(layer.offset.y)) layer.offset = Vec2();
        readProperties(ln, layer.properties);

        pugi::xml_node data = ln.child("data");
        std::string encoding = data.attribute("encoding").value();
        std::string compression = data.attribute("compression").value();
        // Tested before the encoding, so compressed base64 gets this message and its bytes are not
        // taken for tile ids.
        if (!compression.empty())
            return fail(error, "layer \"" + layer.name + "\": compressed tile data (" + compression +
                                   ") is not supported; save the map with CSV");
        if (encoding == "csv") {
            if (!parseCsv(data.text().get(), layer.gids, error))
                return fail(error, "layer \"" + layer.name + "\": " + error);
        } else if (encoding == "base64") {
            if (!parseBase64(data.text().get(), layer.gids, error))
                return fail(error, "layer \"" + layer.name + "\": " + error);
        } else if (encoding.empty()) {
            // A tile without a gid counts as 0, an empty cell. A layer with no data element also
            // comes here and adds nothing.
            for (pugi::xml_node t : data.children("tile"))
                layer.gids.push_back((uint32_t)t.attribute("gid").as_uint());
        } else {
            return fail(error,
                        "layer \"" + layer.name + "\": encoding \"" + encoding + "\" is not supported");
        }
        // The side limits keep this at 4096 * 4096 = 16777216 or less. A layer with no cell data
        // passes only if its width or height is 0.
        size_t expected = (size_t)layer.width * (size_t)layer.height;
        if (layer.gids.size() != expected)
            return fail(error, "layer \"" + layer.name + "\" has " + std::to_string(layer.gids.size()) +
                                   " tiles, expected " + std::to_string(expected));
        out.layers.push_back(std::move(layer));
    }
    return true;
}

}  // namespace qv
