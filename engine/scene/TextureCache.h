// TextureCache: textures by asset name, decoded once. Textures are made lazily, on first use,
// with the renderer current at that moment; when the host swaps the renderer the cache notices
// and starts afresh, so a texture never reaches a backend that did not create it.
#pragma once
#include <string>

#include "render/Renderer.h"

namespace qv {

class TextureCache {
public:
    // The texture of an image asset ("publish/ui/a.png"), the current language's picture when
    // it has one under "en/" (base/Language.h; a sheet's image too: its English twin holds the
    // same frames at the same places); null (logged once) when the file is missing or cannot be
    // decoded.
    static TexturePtr addImage(const std::string& assetName);
    // A texture made from pixels the caller owns (RGBA8, top row first), cached under `key`.
    static TexturePtr addPixels(const std::string& key, int width, int height, const uint8_t* rgba);
    // Cached texture or null, without loading.
    static TexturePtr getTextureForKey(const std::string& key);
    static void removeTextureForKey(const std::string& key);
    // Forgets the textures nothing but the cache holds (a scene change: what the scene left
    // behind loaded for itself goes, what the new one or a sprite frame holds stays). Returns
    // how many went.
    static size_t removeUnusedTextures();
    // Forgets every texture and every remembered failure (tests, a fresh game in one process).
    static void purge();
    // Changes whenever cached textures become invalid (purge, renderer swap); holders of a
    // TexturePtr compare it to know when to look their texture up again.
    // Inline: every sprite asks for it every frame, and the renderer is looked at only after
    // something said it may have changed.
    static unsigned generation() { return recheck_ ? recheckedGeneration() : generation_; }
    // The director's renderer may have changed: the next use of the cache looks at it.
    static void rendererMayHaveChanged() { recheck_ = true; }

private:
    // The director's renderer, starting afresh when it is not the one the textures were made for.
    static Renderer* currentRenderer();
    static unsigned recheckedGeneration();
    static inline unsigned generation_ = 1;
    static inline bool recheck_ = true;  // the renderer has not been looked at since it may have changed
};

}  // namespace qv
