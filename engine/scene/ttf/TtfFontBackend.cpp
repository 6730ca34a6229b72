#include "scene/ttf/TtfFontBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "render/Image.h"

namespace qv {

TtfFontBackend::~TtfFontBackend() {
    closeAll();
    if (started_) TTF_Quit();
}

bool TtfFontBackend::ready() {
    if (started_) return true;
    // The TrueType engine needs only SDL's core, no video device.
    if (!SDL_WasInit(0)) SDL_Init(0);
    // A reference of its own (TTF_Init counts them): a window that started and quits the engine
    // for its own text must not close it under the fonts opened here.
    if (TTF_Init() != 0) {
        error_ = std::string("TrueType engine unavailable: ") + TTF_GetError();
        return false;
    }
    started_ = true;
    return true;
}

void* TtfFontBackend::font(int handle) const {
    if (handle < 0 || handle >= (int)fonts_.size()) return nullptr;
    return fonts_[handle];
}

int TtfFontBackend::openFont(const std::string& file, int pixelSize) {
    if (!ready()) return -1;
    // Index 0 picks the first face of a font collection. SDL_ttf sizes are points at 72 per inch,
    // so one point is one pixel.
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), pixelSize, 0);
    if (!f) {
        error_ = "cannot open font \"" + file + "\": " + TTF_GetError();
        return -1;
    }
    fonts_.push_back(f);
    return (int)fonts_.size() - 1;
}

int TtfFontBackend::lineSkip(int handle) {
    auto* f = static_cast<TTF_Font*>(font(handle));
    return f ? TTF_FontLineSkip(f) : 0;
}

bool TtfFontBackend::measure(int handle, const std::string& text, int& width) {
    width = 0;
    auto* f = static_cast<TTF_Font*>(font(handle));
    int h = 0;
    return f && !text.empty() && TTF_SizeUTF8(f, text.c_str(), &width, &h) == 0;
}

bool TtfFontBackend::render(int handle, const std::string& text, Image& out) {
    // Reset first, so a failed call leaves an empty image and not the previous text.
    out = Image();
    auto* f = static_cast<TTF_Font*>(font(handle));
    if (!f || text.empty()) return false;
    // With white glyphs the shape lies in the alpha channel, so multiplying by a colour tints the
    // text.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    SDL_Surface* rgba = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // Freed before the check below, so a failed conversion does not leak the glyph surface.
    if (glyphs) SDL_FreeSurface(glyphs);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize((size_t)out.width * out.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may be padded (pitch), while the image is packed at
    // width * 4 bytes.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&out.pixels[(size_t)row * out.width * 4],
                    (const uint8_t*)rgba->pixels + (size_t)row * rgba->pitch, (size_t)out.width * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

void TtfFontBackend::closeAll() {
    // At the end of the run SDL_ttf may already be shut down by its owner; then the fonts are gone.
    if (TTF_WasInit())
        for (void* f : fonts_)
            if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
    // Emptied in either case, so numbering starts at 0 again and old handles must not be used.
    fonts_.clear();
}

}  // namespace qv
