/*
 * Decodes encoded images from memory into tightly packed RGBA bytes and writes such bytes out as
 * PNG files, through SDL_image. Both entry points first run the same one-time library set-up.
 * Decoded pixels pass through two temporary surfaces before they are copied into the caller's
 * image, so no surface outlives a call.
 */
#include "render/sdl_image/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "render/Image.h"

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

bool SdlImageCodec::decode(const void* data, size_t size, Image& out, std::string& error) {
    ensureSdl();
    SDL_RWops* rw = SDL_RWFromConstMem(data, (int)size);
    // The 1 makes IMG_Load_RW close the stream whether or not decoding succeeds, so rw is not
    // freed here.
    SDL_Surface* src = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!src) {
        error = IMG_GetError();
        return false;
    }
    // ABGR8888 is R,G,B,A in memory order on little-endian machines; RGBA32 names that portably.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(src);
    if (!conv) {
        error = std::string("pixel conversion failed: ") + SDL_GetError();
        return false;
    }
    out.width = conv->w;
    out.height = conv->h;
    out.pixels.resize((size_t)out.width * out.height * 4);
    SDL_LockSurface(conv);
    // Copied row by row because the surface's pitch may exceed width * 4, while out.pixels has no
    // padding.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[(size_t)y * out.width * 4],
                    (const uint8_t*)conv->pixels + (size_t)y * conv->pitch, (size_t)out.width * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return true;
}

bool SdlImageCodec::writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    ensureSdl();
    // The surface borrows rgba instead of copying it, so the buffer must stay valid until the save
    // returns.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace qv
