/*
 * Lays boxes out on one sheet and writes the property list that describes the result. packShelves
 * returns positions in input order, so a caller can pair each rectangle with its name in a
 * SheetFrameOut and hand the frames and the sheet size to sheetPlist. xmlEscape treats the names
 * on their way into the XML.
 */
#include "artgen/ArtSheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace artgen {

std::vector<PackedRect> packShelves(const std::vector<std::pair<int, int>>& sizes, int padding, int& sheetW,
                                    int& sheetH) {
    std::vector<PackedRect> out(sizes.size());
    long long area = 0;
    int widest = 1;
    for (auto [w, h] : sizes) {
        area += (long long)(w + padding) * (h + padding);
        widest = std::max(widest, w + 2 * padding);
    }
    // The width doubles from 64 until the widest box fits and a square of that side holds the
    // padded area plus a quarter spare. Ten 100x100 boxes with padding 2 need 10 * 102 * 102 * 5 /
    // 4 = 130050, so 256 is too small and 512 is taken.
    sheetW = 64;
    while (sheetW < widest || (long long)sheetW * sheetW < area * 5 / 4) sheetW *= 2;
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int x = padding, y = padding, shelfH = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        // A box wider than the space left opens a new shelf. widest counted the padding on both
        // sides, so a box always fits at the start of a shelf.
        if (x + w + padding > sheetW) {
            x = padding;
            y += shelfH + padding;
            shelfH = 0;
        }
        out[i] = {x, y, w, h};
        x += w + padding;
        shelfH = std::max(shelfH, h);
    }
    sheetH = std::max(1, y + shelfH + padding);
    // Rounds the height up to a multiple of 4: 206 becomes 208.
    sheetH = (sheetH + 3) / 4 * 4;
    return out;
}

std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&':
                o += "&amp;";
                break;
            case '<':
                o += "&lt;";
                break;
            case '>':
                o += "&gt;";
                break;
            case '"':
                o += "&quot;";
                break;
            default:
                o += c;
        }
    }
    return o;
}

std::string sheetPlist(const std::vector<SheetFrameOut>& framesIn, const std::string& textureFileName,
                       int sheetW, int sheetH, const std::string& rootExtra) {
    std::vector<SheetFrameOut> frames = framesIn;
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::string o =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& f : frames) {
        const PackedRect& r = f.rect;
        o += "        <key>" + xmlEscape(f.name) + "</key>\n        <dict>\n";
        o += "            <key>frame</key>\n            <string>{{" + std::to_string(r.x) + "," +
             std::to_string(r.y) + "},{" + std::to_string(r.w) + "," + std::to_string(r.h) + "}}</string>\n";
        o += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        o += "            <key>rotated</key>\n            <false/>\n";
        o += "            <key>sourceSize</key>\n            <string>{" + std::to_string(r.w) + "," +
             std::to_string(r.h) + "}</string>\n        </dict>\n";
    }
    o += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    o += "        <key>format</key>\n        <integer>2</integer>\n";
    o += "        <key>size</key>\n        <string>{" + std::to_string(sheetW) + "," +
         std::to_string(sheetH) + "}</string>\n";
    o += "        <key>textureFileName</key>\n        <string>" + xmlEscape(textureFileName) + "</string>\n";
    // rootExtra goes in unescaped after the metadata, so it must already be complete key and value
    // elements.
    o += "    </dict>\n" + rootExtra + "</dict>\n</plist>\n";
    return o;
}

}  // namespace artgen
