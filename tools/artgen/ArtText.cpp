#include "artgen/ArtText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace artgen {
namespace {
ArtCanvas fromSurface(SDL_Surface* s, const RGBA& tint) {
    if (!s) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return {};
    ArtCanvas out(conv->w, conv->h);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + size_t(y) * conv->pitch;
        for (int x = 0; x < conv->w; ++x) {
            uint8_t* p = &out.pixels()[(size_t(y) * conv->w + x) * 4];
            // Glyphs are rendered white; the tint keeps the colour exact whatever the library does.
            p[0] = uint8_t(tint.r * 255.0f + 0.5f);
            p[1] = uint8_t(tint.g * 255.0f + 0.5f);
            p[2] = uint8_t(tint.b * 255.0f + 0.5f);
            p[3] = uint8_t(row[x * 4 + 3] * tint.a + 0.5f);
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return out;
}
}  // namespace

ArtText::ArtText(std::string fontFile) : file_(std::move(fontFile)) {}

ArtText::~ArtText() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (initOk_) TTF_Quit();
}

TTF_Font* ArtText::font(int pointSize, int outline) {
    if (!initDone_) {
        initDone_ = true;
        initOk_ = TTF_Init() == 0;
    }
    if (!initOk_) return nullptr;
    auto key = std::make_pair(pointSize, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file_.c_str(), pointSize);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
        TTF_SetFontOutline(f, outline);
    }
    fonts_[key] = f;
    return f;
}

bool ArtText::usable() { return font(12, 0) != nullptr; }

bool ArtText::measure(const std::string& text, int pointSize, int& w, int& h) {
    TTF_Font* f = font(pointSize, 0);
    w = h = 0;
    if (!f || text.empty()) return false;
    return TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0;
}

GlyphMetrics ArtText::metrics(int pointSize) {
    GlyphMetrics m;
    if (TTF_Font* f = font(pointSize, 0)) {
        m.ascent = TTF_FontAscent(f);
        m.lineHeight = TTF_FontHeight(f);
    }
    return m;
}

int ArtText::fitSize(const std::string& text, int maxPoint, int w, int h) {
    int size = std::max(maxPoint, 6);
    for (; size > 6; --size) {
        int tw, th;
        if (!measure(text, size, tw, th)) return size;
        if (tw <= w && th <= h) break;
    }
    return size;
}

ArtCanvas ArtText::render(const std::string& text, int pointSize, const RGBA& c, int outline) {
    if (text.empty()) return {};
    TTF_Font* f = font(pointSize, 0);
    if (!f) return {};
    SDL_Color white{255, 255, 255, 255};
    ArtCanvas fill = fromSurface(TTF_RenderUTF8_Blended(f, text.c_str(), white), c);
    if (outline <= 0 || fill.width() == 0) return fill;
    TTF_Font* of = font(pointSize, outline);
    if (!of) return fill;
    ArtCanvas out = fromSurface(TTF_RenderUTF8_Blended(of, text.c_str(), white), rgb(20, 16, 24, 230));
    if (out.width() == 0) return fill;
    out.draw(fill, outline, outline);
    return out;
}

}  // namespace artgen
