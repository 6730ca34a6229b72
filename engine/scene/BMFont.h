// BMFont: a bitmap font read from an AngelCode BMFont text file (".fnt") and its PNG pages.
// Fonts are parsed once and shared through a cache keyed by asset name; a missing or malformed
// file is logged once with its path and the reason and yields no font (labels then draw nothing).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Renderer.h"

namespace qv {

struct BMFontGlyph {
    uint32_t id = 0;   // Unicode code point
    int x = 0, y = 0;  // top-left of the glyph in its page, pixels
    int width = 0, height = 0;
    int xoffset = 0;   // from the pen to the glyph's left edge
    int yoffset = 0;   // from the line's top to the glyph's top edge (downwards)
    int xadvance = 0;  // pen movement after the glyph
    int page = 0;
};

class BMFont {
public:
    // The font of an asset-relative ".fnt" file, parsed on first use; null when unusable.
    static std::shared_ptr<const BMFont> load(const std::string& fntFile);
    // Parses text already in memory; page images are resolved relative to `fntFile`'s folder.
    // Null (with the reason in `error`) when the text is not a usable font.
    static std::shared_ptr<const BMFont> parse(const std::string& text, const std::string& fntFile,
                                               std::string& error);
    // Forgets every cached font and remembered failure (tests, asset reloads).
    static void purgeCache();

    const BMFontGlyph* glyph(uint32_t codePoint) const;
    // Extra pen movement between two consecutive code points (0 when none is defined).
    int kerning(uint32_t first, uint32_t second) const;
    // The texture of a page, loaded on first use and then held by the font, as the sprite-frame
    // cache's frames hold their sheets: fonts are shared by every scene, so a scene change does
    // not let their pages go. Null when the page cannot be loaded.
    TexturePtr pageTexture(size_t page) const;

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  // asset names of the page images, by page id
    std::unordered_map<uint32_t, BMFontGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

private:
    mutable std::vector<TexturePtr> pageTextures_;
    mutable unsigned pageGeneration_ = 0;  // the texture cache's generation they were taken in
};

}  // namespace qv
