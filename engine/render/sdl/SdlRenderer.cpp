#include "render/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Log.h"

namespace qv {

struct SdlRenderer::Device {
    SDL_Renderer* renderer = nullptr;  // null once the renderer is gone
    std::unordered_set<const Texture*> live;
};

namespace {

// The software GL rasteriser's raster threads for a window of this many pixels: one for each
// kPixelsARasterThread, so that the crowded fight's frame holds 60 a second (measured at
// 800 x 480: its painting takes some 20 ms of one core; 2 threads gave 13-15 ms a frame, 1 thread
// 23 ms, 3 threads 10-12 ms). Every thread beyond what a frame needs costs CPU in every frame:
// the typical fight at 60 a second took 5.8 ms of the process's CPU a frame with 3 threads and
// 5.7 with 2 (the desktop binary; 4.9 with 1 and 4.6 with none, which do not hold the crowded
// frame). At most one thread a core.
constexpr long kPixelsARasterThread = 192000;

int softwareRasterThreads(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const long pixels = std::max(1L, (long)w * (long)h);
    const long wanted = (pixels + kPixelsARasterThread - 1) / kPixelsARasterThread;
    return (int)std::clamp(wanted, 1L, (long)std::max(1, SDL_GetCPUCount()));
}

// A texture of this backend: the pixel copy plus the device texture made from it.
struct SdlTexture : Texture {
    std::shared_ptr<SdlRenderer::Device> device;
    SDL_Texture* handle = nullptr;
    ~SdlTexture() {
        if (device) {
            device->live.erase(this);
            if (device->renderer && handle) SDL_DestroyTexture(handle);
        }
    }
};

SDL_Texture* uploadRgba(SDL_Renderer* r, int w, int h, const uint8_t* rgba) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    if (rgba) SDL_UpdateTexture(t, nullptr, rgba, w * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// True when the triangle shows its texels one to one on pixels: corners on whole pixels and whole
// texels, each screen axis following one texture axis at one texel a pixel (mirroring allowed).
// Every pixel centre then falls on a texel centre, where linear filtering reads that texel alone.
bool texelExact(const SDL_Vertex* v, float tw, float th) {
    constexpr float kEps = 1e-3f;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < kEps; };
    const float x0 = v[0].position.x, y0 = v[0].position.y;
    const float u0 = v[0].tex_coord.x * tw, v0 = v[0].tex_coord.y * th;
    if (!whole(x0) || !whole(y0) || !whole(u0) || !whole(v0)) return false;
    bool uSame = true, uMirror = true, vSame = true, vMirror = true;
    for (int i = 1; i < 3; ++i) {
        const float dx = v[i].position.x - x0, dy = v[i].position.y - y0;
        const float du = v[i].tex_coord.x * tw - u0, dv = v[i].tex_coord.y * th - v0;
        uSame = uSame && std::fabs(du - dx) < kEps;
        uMirror = uMirror && std::fabs(du + dx) < kEps;
        vSame = vSame && std::fabs(dv - dy) < kEps;
        vMirror = vMirror && std::fabs(dv + dy) < kEps;
    }
    return (uSame || uMirror) && (vSame || vMirror);
}

// A picture drawn one texel a pixel but between pixels (a layer scrolling at a fraction of a
// pixel a frame) is moved onto the pixel grid: shown sharp instead of blurred, and sampled
// nearest, which a software rasteriser does at a fraction of the cost. Only a draw whose
// triangles all share one sub-pixel offset moves, so its pieces stay joined.
bool snapToPixels(SDL_Vertex* v, int count, float tw, float th) {
    if (count < 3) return false;
    const float dx = std::round(v[0].position.x) - v[0].position.x;
    const float dy = std::round(v[0].position.y) - v[0].position.y;
    for (int i = 0; i + 2 < count; i += 3) {
        SDL_Vertex moved[3] = {v[i], v[i + 1], v[i + 2]};
        for (SDL_Vertex& m : moved) {
            m.position.x += dx;
            m.position.y += dy;
        }
        if (!texelExact(moved, tw, th)) return false;
    }
    for (int i = 0; i < count; ++i) {
        v[i].position.x = std::round(v[i].position.x + dx);
        v[i].position.y = std::round(v[i].position.y + dy);
    }
    return true;
}

SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD
           : b == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                    : SDL_BLENDMODE_BLEND;
}

}  // namespace

SDL_Renderer* SdlRenderer::createDeviceRenderer(SDL_Window* window) {
    // The software GL rasteriser starts one raster thread per core. An 800 x 480 frame cut that
    // many ways spends more CPU handing tiles over than the extra threads save: 15 threads cost
    // about twice the CPU of 3 for the same frame. It is given the threads the window's size
    // needs (see softwareRasterThreads); the driver reads the setting once, when the process
    // first opens it, so a later resize keeps the count. Only that driver reads this setting (a
    // GPU driver ignores it), and a value already set wins.
    const std::string threads = std::to_string(softwareRasterThreads(window));
    ::setenv("LP_NUM_THREADS", threads.c_str(), 0);
    // Naming a driver turns SDL's command batching off unless asked for explicitly.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
#ifdef __ANDROID__
    const char* const driver = "opengles2";  // what Android devices offer
#else
    const char* const driver = "opengl";
#endif
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        log("renderer: %s unavailable (%s), trying the default driver", driver, SDL_GetError());
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) {
        log("renderer: no accelerated driver (%s), using software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log("renderer: cannot create any renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) log("renderer: SDL driver \"%s\"", info.name);
    return r;
}

SdlRenderer::SdlRenderer(SDL_Renderer* device, bool offscreen)
    : device_(device), shared_(std::make_shared<Device>()), offscreen_(offscreen), wantOffscreen_(offscreen) {
    startDevice();
}

void SdlRenderer::startDevice() {
    shared_->renderer = device_;
    offscreen_ = wantOffscreen_;
    maskMul_ =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    maskMulInverse_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                 SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                 SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Layers hold premultiplied colour (drawn with the usual blend onto transparent black).
    premultipliedOver_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_RendererInfo info;
    bool targets = SDL_GetRendererInfo(device_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    if (targets) {
        // Probe: a driver accepts a custom mode only if it can draw it.
        SDL_Texture* probe =
            SDL_CreateTexture(device_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
        if (probe) {
            maskedClip_ = SDL_SetTextureBlendMode(probe, maskMul_) == 0 &&
                          SDL_SetTextureBlendMode(probe, maskMulInverse_) == 0 &&
                          SDL_SetTextureBlendMode(probe, premultipliedOver_) == 0;
            SDL_DestroyTexture(probe);
        }
    }
    if (!targets && offscreen_) {
        log("renderer: driver has no render targets, drawing to the window");
        offscreen_ = false;
    }
    if (!maskedClip_) log("renderer: no custom blend modes, clipping falls back to rectangles");
    SDL_GetRendererOutputSize(device_, &outW_, &outH_);
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = uploadRgba(device_, 1, 1, white);
}

SdlRenderer::~SdlRenderer() {
    stopDevice();
    shared_->renderer = nullptr;
}

void SdlRenderer::stopDevice() {
    for (auto& f : foreign_) SDL_DestroyTexture(f.second);
    foreign_.clear();
    destroyTargets();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    for (const Texture* t : shared_->live) {
        auto* st = const_cast<SdlTexture*>(static_cast<const SdlTexture*>(t));
        if (st->handle) SDL_DestroyTexture(st->handle);
        st->handle = nullptr;
    }
    if (device_) SDL_DestroyRenderer(device_);
    device_ = nullptr;
    batch_.clear();
    batchTexture_ = nullptr;
    currentTarget_ = nullptr;
}

bool SdlRenderer::recreateDevice(SDL_Window* window) {
    // The textures stay the engine's: each is uploaded again from its pixel copy, so nothing
    // that holds one (caches, sprites) notices the change. A window has one renderer at a time,
    // so the old device goes first.
    std::unordered_set<const Texture*> live = shared_->live;
    stopDevice();
    shared_->live = std::move(live);
    device_ = createDeviceRenderer(window);
    shared_->renderer = device_;
    if (!device_) return false;  // SDL's calls on no renderer fail harmlessly until the next try
    startDevice();
    int lost = 0;
    for (const Texture* t : shared_->live) {
        auto* st = const_cast<SdlTexture*>(static_cast<const SdlTexture*>(t));
        if (st->width <= 0 || st->height <= 0) continue;
        if (st->pixels.size() < (size_t)st->width * st->height * 4) {
            ++lost;  // made without pixels (a render target's texture): it starts out blank
            st->handle = uploadRgba(device_, st->width, st->height, nullptr);
            continue;
        }
        st->handle = uploadRgba(device_, st->width, st->height, st->pixels.data());
    }
    log("renderer: device re-created, %d textures uploaded again%s", (int)shared_->live.size(),
        lost ? " (some without pixels start blank)" : "");
    return true;
}

const char* SdlRenderer::driverName() const {
    static SDL_RendererInfo info;
    if (SDL_GetRendererInfo(device_, &info) != 0) return "?";
    return info.name;
}

void SdlRenderer::setDesignSize(float width, float height) {
    if (width > 0 && height > 0) {
        designW_ = width;
        designH_ = height;
    }
}

TexturePtr SdlRenderer::createTexture(int width, int height, const uint8_t* rgba, const std::string& name) {
    auto t = std::make_shared<SdlTexture>();
    static int nextId = 1;
    t->id = nextId++;
    t->width = width;
    t->height = height;
    t->name = name;
    t->device = shared_;
    if (width > 0 && height > 0) {
        if (rgba) t->pixels.assign(rgba, rgba + (size_t)width * height * 4);
        t->handle = uploadRgba(device_, width, height, rgba);
        if (!t->handle)
            log("renderer: cannot upload texture \"%s\" (%dx%d): %s", name.c_str(), width, height,
                SDL_GetError());
    }
    shared_->live.insert(t.get());
    return t;
}

SDL_Texture* SdlRenderer::deviceTexture(const Texture* texture) {
    if (!texture) return nullptr;
    if (shared_->live.count(texture)) return static_cast<const SdlTexture*>(texture)->handle;
    // A texture made by another backend: upload its pixel copy for this frame.
    for (auto& f : foreign_)
        if (f.first == texture) return f.second;
    if (!warnedForeign_) {
        log("renderer: texture \"%s\" was made by another renderer; uploading it per frame",
            texture->name.c_str());
        warnedForeign_ = true;
    }
    if (texture->pixels.size() < (size_t)texture->width * texture->height * 4 || texture->width <= 0)
        return nullptr;
    SDL_Texture* t = uploadRgba(device_, texture->width, texture->height, texture->pixels.data());
    if (t) foreign_.emplace_back(texture, t);
    return t;
}

void SdlRenderer::destroyTargets() {
    if (frameTarget_) SDL_DestroyTexture(frameTarget_);
    frameTarget_ = nullptr;
    for (auto& l : layers_) {
        if (l.mask) SDL_DestroyTexture(l.mask);
        if (l.content) SDL_DestroyTexture(l.content);
        l = Layer{};
    }
    targetW_ = targetH_ = 0;
}

void SdlRenderer::ensureTargets() {
    if (targetW_ == outW_ && targetH_ == outH_) return;
    destroyTargets();
    targetW_ = outW_;
    targetH_ = outH_;
    if (offscreen_) {
        frameTarget_ =
            SDL_CreateTexture(device_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!frameTarget_) {
            log("renderer: cannot create the frame texture: %s", SDL_GetError());
            offscreen_ = false;
        }
    }
}

void SdlRenderer::setTarget(SDL_Texture* target) {
    currentTarget_ = target;
    SDL_SetRenderTarget(device_, target);
}

void SdlRenderer::clearTarget(const Color4B& c) {
    SDL_SetRenderDrawColor(device_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(device_);
}

void SdlRenderer::beginFrame(const Color4B& clear) {
    drawCalls_ = 0;
    triangles_ = 0;
    batch_.clear();
    batchTexture_ = nullptr;
    clips_.clear();
    SDL_GetRendererOutputSize(device_, &outW_, &outH_);
    ensureTargets();
    cut_ = Cut{};
    setTarget(offscreen_ ? frameTarget_ : nullptr);
    clearTarget(clear);
    frameFinished_ = false;
    presented_ = false;
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count, BlendMode blend) {
    if (!vertices || count < 3) return;
    count -= count % 3;
    // Stencils of clips that could not get a layer, and stencils under the rectangle fallback,
    // are not drawn; the fallback only needs their bounds.
    if (!clips_.empty() && clips_.back().inStencil && (!clips_.back().active || !maskedClip_)) {
        Clip& c = clips_.back();
        if (c.active) {
            float sx = outW_ / designW_, sy = outH_ / designH_;
            for (int i = 0; i < count; ++i) {
                float x = vertices[i].x * sx, y = (designH_ - vertices[i].y) * sy;
                if (!c.hasBounds) {
                    c.minX = c.maxX = x;
                    c.minY = c.maxY = y;
                    c.hasBounds = true;
                }
                c.minX = std::min(c.minX, x);
                c.maxX = std::max(c.maxX, x);
                c.minY = std::min(c.minY, y);
                c.maxY = std::max(c.maxY, y);
            }
        }
        return;
    }
    // Flat colour samples a white texel: every driver then honours the blend mode the same way
    // (the software rasteriser ignores additive blending for untextured opaque triangles).
    SDL_Texture* tex = texture ? deviceTexture(texture) : white_;
    if (!tex) return;  // nothing to sample from
    if (!batch_.empty() && (tex != batchTexture_ || blend != batchBlend_)) flush();
    if (batch_.empty()) batchTexelExact_ = true;
    batchTexture_ = tex;
    batchBlend_ = blend;
    float sx = outW_ / designW_, sy = outH_ / designH_;
    size_t base = batch_.size();
    batch_.resize(base + count);
    SDL_Vertex* out = batch_.data() + base;
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        out[i].position.x = v.x * sx;
        out[i].position.y = (designH_ - v.y) * sy;
        out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out[i].tex_coord.x = v.u;
        out[i].tex_coord.y = v.v;
    }
    triangles_ += count / 3;
    if (batchTexelExact_ && texture) {
        // The flat-colour texel reads the same however it is sampled.
        const float tw = (float)texture->width, th = (float)texture->height;
        bool exact = true;
        for (int i = 0; exact && i + 2 < count; i += 3) exact = texelExact(out + i, tw, th);
        if (!exact) exact = snapToPixels(out, count, tw, th);
        batchTexelExact_ = exact;
    }
    if (cut_.on) {
        cutScratch_.assign(batch_.begin() + base, batch_.end());
        batch_.resize(base);
        for (int i = 0; i + 2 < count; i += 3) appendCut(&cutScratch_[i]);
    }
}

namespace {
SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixc = [t](Uint8 x, Uint8 y) { return (Uint8)std::lround(x + (y - x) * t); };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    v.color = {mixc(a.color.r, b.color.r), mixc(a.color.g, b.color.g), mixc(a.color.b, b.color.b),
               mixc(a.color.a, b.color.a)};
    return v;
}
}  // namespace

// Cuts one triangle to the fallback rectangle (one edge at a time) and appends the pieces.
void SdlRenderer::appendCut(const SDL_Vertex* tri) {
    std::vector<SDL_Vertex> poly(tri, tri + 3), next;
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto dist = [&](const SDL_Vertex& v) {
            switch (edge) {
                case 0:
                    return v.position.x - cut_.x0;
                case 1:
                    return cut_.x1 - v.position.x;
                case 2:
                    return v.position.y - cut_.y0;
                default:
                    return cut_.y1 - v.position.y;
            }
        };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& a = poly[i];
            const SDL_Vertex& b = poly[(i + 1) % poly.size()];
            float da = dist(a), db = dist(b);
            if (da >= 0) next.push_back(a);
            if ((da >= 0) != (db >= 0)) next.push_back(lerp(a, b, da / (da - db)));
        }
        poly.swap(next);
    }
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        batch_.push_back(poly[0]);
        batch_.push_back(poly[i]);
        batch_.push_back(poly[i + 1]);
    }
}

void SdlRenderer::flush() {
    if (batch_.empty()) return;
    const SDL_ScaleMode scale = batchTexelExact_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode current = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(batchTexture_, &current) == 0 && current != scale) {
        // SDL applies a scale mode to the texture at once, not to the queued draws: let the draws
        // queued so far go out with the mode they were queued under.
        SDL_RenderFlush(device_);
        SDL_SetTextureScaleMode(batchTexture_, scale);
    }
    SDL_SetTextureBlendMode(batchTexture_, toSdl(batchBlend_));
    SDL_RenderGeometry(device_, batchTexture_, batch_.data(), (int)batch_.size(), nullptr, 0);
    if (record_) record_->push_back({batchTexture_, toSdl(batchBlend_), scale, batch_});
    ++drawCalls_;
    batch_.clear();
    batchTexture_ = nullptr;
}

void SdlRenderer::beginStencil(const ClipSpec& spec) {
    flush();
    Clip c;
    c.spec = spec;
    c.previous = currentTarget_;
    int depth = 0;
    for (const Clip& o : clips_)
        if (o.active) ++depth;
    bool parentOk = clips_.empty() || clips_.back().active;
    c.active = parentOk && depth < kMaxClipDepth;
    if (!c.active && !warnedDepth_) {
        log("renderer: clipping nested deeper than %d levels is drawn unclipped", kMaxClipDepth);
        warnedDepth_ = true;
    }
    if (c.active && maskedClip_) {
        Layer& l = layers_[depth];
        if (!l.mask)
            l.mask =
                SDL_CreateTexture(device_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!l.content)
            l.content =
                SDL_CreateTexture(device_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!l.mask || !l.content) {
            log("renderer: cannot create clipping layers: %s", SDL_GetError());
            c.active = false;
        } else {
            setTarget(l.mask);
            clearTarget(Color4B(0, 0, 0, 0));
        }
    }
    clips_.push_back(c);
}

void SdlRenderer::endStencil() {
    if (clips_.empty() || !clips_.back().inStencil) return;
    flush();
    Clip& c = clips_.back();
    c.inStencil = false;
    if (!c.active) return;
    int depth = (int)std::count_if(clips_.begin(), clips_.end() - 1, [](const Clip& o) { return o.active; });
    if (maskedClip_) {
        setTarget(layers_[depth].content);
        clearTarget(Color4B(0, 0, 0, 0));
        return;
    }
    // Rectangle fallback: the stencil's bounds, intersected with an outer clip rectangle.
    c.previousCut = cut_;
    if (c.spec.inverted) return;  // cannot cut a hole with a rectangle: draw unclipped
    Cut r;
    r.on = true;
    if (c.hasBounds) {
        r.x0 = c.minX;
        r.y0 = c.minY;
        r.x1 = c.maxX;
        r.y1 = c.maxY;
    }
    if (cut_.on) {
        r.x0 = std::max(r.x0, cut_.x0);
        r.y0 = std::max(r.y0, cut_.y0);
        r.x1 = std::min(r.x1, cut_.x1);
        r.y1 = std::min(r.y1, cut_.y1);
    }
    cut_ = r;
}

void SdlRenderer::endClip() {
    if (clips_.empty()) return;
    if (clips_.back().inStencil) endStencil();
    flush();
    Clip c = clips_.back();
    clips_.pop_back();
    if (!c.active) return;
    if (!maskedClip_) {
        cut_ = c.previousCut;
        return;
    }
    int depth = (int)std::count_if(clips_.begin(), clips_.end(), [](const Clip& o) { return o.active; });
    Layer& l = layers_[depth];
    // content *= mask alpha (or 1 - mask alpha), then over whatever was below.
    SDL_SetTextureBlendMode(l.mask, c.spec.inverted ? maskMulInverse_ : maskMul_);
    SDL_RenderCopy(device_, l.mask, nullptr, nullptr);
    setTarget(c.previous);
    SDL_SetTextureBlendMode(l.content, premultipliedOver_);
    SDL_RenderCopy(device_, l.content, nullptr, nullptr);
    drawCalls_ += 2;
}

bool SdlRenderer::readTarget(std::vector<uint8_t>& out) {
    if (outW_ <= 0 || outH_ <= 0) return false;
    out.resize((size_t)outW_ * outH_ * 4);
    return SDL_RenderReadPixels(device_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), outW_ * 4) == 0;
}

void SdlRenderer::endFrame() {
    while (!clips_.empty()) endClip();  // an unbalanced clip must not swallow the frame
    flush();
    if (offscreen_) setTarget(frameTarget_);
    frameFinished_ = true;
    if (keepCopy_ && readTarget(frameCopy_)) {
        copyW_ = outW_;
        copyH_ = outH_;
    }
    for (auto& f : foreign_) SDL_DestroyTexture(f.second);
    foreign_.clear();
}

bool SdlRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (frameFinished_ && !presented_) {
        SDL_Texture* saved = currentTarget_;
        if (offscreen_) setTarget(frameTarget_);
        bool ok = readTarget(frameCopy_);
        if (offscreen_) setTarget(saved);
        if (ok) {
            copyW_ = outW_;
            copyH_ = outH_;
        }
    }
    if (frameCopy_.empty() || copyW_ <= 0) return false;
    width = copyW_;
    height = copyH_;
    rgba = frameCopy_;
    return true;
}

void SdlRenderer::present() {
    flush();
    if (offscreen_ && frameTarget_) {
        SDL_SetRenderTarget(device_, nullptr);
        SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(device_, frameTarget_, nullptr, nullptr);
        SDL_RenderPresent(device_);
        SDL_SetRenderTarget(device_, frameTarget_);
    } else {
        SDL_RenderPresent(device_);
    }
    presented_ = true;
}

}  // namespace qv
