#include "render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "base/FileUtils.h"

namespace qv {
namespace {
// SDL_image decodes without a video subsystem; SDL itself only needs its core initialised.
void ensureSdl() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!SDL_WasInit(0)) SDL_Init(0);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}
}  // namespace

bool Image::loadMemory(const void* data, size_t size, const std::string& origin) {
    width = height = 0;
    pixels.clear();
    error_.clear();
    if (!data || size == 0) {
        error_ = "empty file " + origin;
        return false;
    }
    ensureSdl();
    SDL_RWops* rw = SDL_RWFromConstMem(data, (int)size);
    SDL_Surface* src = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!src) {
        error_ = std::string("cannot decode ") + origin + ": " + IMG_GetError();
        return false;
    }
    // ABGR8888 is R,G,B,A in memory order on little-endian machines; RGBA32 names that portably.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(src);
    if (!conv) {
        error_ = std::string("cannot convert ") + origin + ": " + SDL_GetError();
        return false;
    }
    width = conv->w;
    height = conv->h;
    pixels.resize((size_t)width * height * 4);
    SDL_LockSurface(conv);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[(size_t)y * width * 4], (const uint8_t*)conv->pixels + (size_t)y * conv->pitch,
                    (size_t)width * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return true;
}

bool Image::loadFile(const std::string& path) {
    auto bytes = FileUtils::readFile(path);
    if (!bytes) {
        width = height = 0;
        pixels.clear();
        error_ = "missing file " + path;
        return false;
    }
    return loadMemory(bytes->data(), bytes->size(), path);
}

bool Image::loadAsset(const std::string& assetName) {
    std::string path = FileUtils::fullPath(assetName);
    if (path.empty()) {
        width = height = 0;
        pixels.clear();
        error_ = "refused asset name " + assetName;
        return false;
    }
    return loadFile(path);
}

bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    return writePng(path, width, height, pixels.data());
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    ensureSdl();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace qv
