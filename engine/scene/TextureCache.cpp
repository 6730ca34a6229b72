#include "scene/TextureCache.h"

#include <unordered_map>
#include <unordered_set>

#include "base/Language.h"
#include "base/Log.h"
#include "director/Director.h"
#include "render/Image.h"

namespace qv {
namespace {
struct CacheState {
    std::unordered_map<std::string, TexturePtr> textures;
    std::unordered_set<std::string> failed;  // logged once, then silently null
    Renderer* renderer = nullptr;
};

CacheState& state() {
    static CacheState s;
    return s;
}

}  // namespace

// Textures belong to the backend that made them: after a swap, start again.
Renderer* TextureCache::currentRenderer() {
    CacheState& s = state();
    Renderer* r = Director::getInstance()->getRenderer();
    if (r != s.renderer) {
        if (s.renderer) {
            s.textures.clear();
            ++generation_;
        }
        s.renderer = r;
    }
    // Until the director's renderer or the cache's record of it changes, this finds nothing.
    recheck_ = false;
    return r;
}

TexturePtr TextureCache::addImage(const std::string& asked) {
    // A picture with text is the current language's; the cache holds each language's under its
    // own file name.
    const std::string assetName = localizedAsset(asked);
    Renderer* r = currentRenderer();
    CacheState& s = state();
    auto it = s.textures.find(assetName);
    if (it != s.textures.end()) return it->second;
    if (assetName.empty() || s.failed.count(assetName)) return nullptr;
    Image img;
    bool loaded = img.loadAsset(assetName);
    // Compressed texture containers (".pvr.ccz") are a device format we do not decode: the PNG
    // of the same name stands in, so content can name either.
    const std::string pvr = ".pvr.ccz";
    if (!loaded && assetName.size() > pvr.size() &&
        assetName.compare(assetName.size() - pvr.size(), pvr.size(), pvr) == 0) {
        loaded = img.loadAsset(assetName.substr(0, assetName.size() - pvr.size()) + ".png");
    }
    if (!loaded) {
        s.failed.insert(assetName);
        log("TextureCache: cannot load image \"%s\" (%s)", assetName.c_str(), img.lastError().c_str());
        return nullptr;
    }
    TexturePtr t = r ? r->createTexture(img.width, img.height, img.pixels.data(), assetName) : nullptr;
    if (!t) {
        s.failed.insert(assetName);
        log("TextureCache: renderer refused texture \"%s\"", assetName.c_str());
        return nullptr;
    }
    s.textures[assetName] = t;
    return t;
}

TexturePtr TextureCache::addPixels(const std::string& key, int width, int height, const uint8_t* rgba) {
    Renderer* r = currentRenderer();
    if (!r || width <= 0 || height <= 0 || !rgba) return nullptr;
    TexturePtr t = r->createTexture(width, height, rgba, key);
    if (t) state().textures[key] = t;
    return t;
}

TexturePtr TextureCache::getTextureForKey(const std::string& key) {
    // Called for its side effect: after a renderer swap the old textures must be gone before the
    // lookup.
    currentRenderer();
    auto& m = state().textures;
    auto it = m.find(key);
    return it == m.end() ? nullptr : it->second;
}

// The generation stays the same, so holders of this texture are not told to look it up again.
void TextureCache::removeTextureForKey(const std::string& key) { state().textures.erase(key); }

size_t TextureCache::removeUnusedTextures() {
    // Only the cache holds it: nothing drawn or kept refers to it any more.
    return std::erase_if(state().textures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::purge() {
    CacheState& s = state();
    s.textures.clear();
    s.failed.clear();
    s.renderer = nullptr;
    ++generation_;
    recheck_ = true;
}

unsigned TextureCache::recheckedGeneration() {
    currentRenderer();
    return generation_;
}

}  // namespace qv
