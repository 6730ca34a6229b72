// SdlRenderer: the renderer interface on an SDL_Renderer (OpenGL where available, any SDL
// driver otherwise, the software rasteriser last). Design coordinates (y up) are stretched to
// the output's pixel size on both axes independently, without letterbox.
//
// Clipping draws the stencil into an offscreen mask and the clipped content into an offscreen
// layer, then multiplies the layer by the mask's alpha (or by its complement when inverted) and
// lays it over what was below. The alpha threshold is approximated: the mask is soft, each pixel
// keeps the content in proportion to the stencil's alpha there, so fully transparent stencil
// pixels never keep anything and opaque ones always do, but a threshold between 0 and 1 is not
// applied as a hard cut. Drivers without custom blend modes (the software rasteriser) clip to the
// stencil's bounding rectangle instead, and cannot invert. Clips nest up to kMaxClipDepth; deeper
// clips draw their content unclipped (logged once).
#pragma once
#include <memory>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "render/Renderer.h"

namespace qv {

class SdlRenderer : public Renderer {
public:
    static constexpr int kMaxClipDepth = 4;

    // Creates an SDL_Renderer for the window: the OpenGL driver if it starts, else SDL's own
    // choice, else the software rasteriser. Null (logged) when none starts.
    static SDL_Renderer* createDeviceRenderer(SDL_Window* window);

    // Takes ownership of `device`. With `offscreen`, frames are drawn into a texture of the
    // output's size rather than the window, so they can be read back whatever the window's
    // visibility (tests, benchmarks of hidden windows).
    explicit SdlRenderer(SDL_Renderer* device, bool offscreen = false);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* device() const { return device_; }
    // Destroys the device and makes a new one on `window`, as after a lost GL context: every live
    // texture is uploaded again from its pixel copy. False (logged) when no new device starts.
    bool recreateDevice(SDL_Window* window);
    // Design size mapped onto the output (800 x 480 unless changed).
    void setDesignSize(float width, float height);

    TexturePtr createTexture(int width, int height, const uint8_t* rgba, const std::string& name) override;
    void beginFrame(const Color4B& clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, BlendMode blend) override;
    void beginStencil(const ClipSpec& spec) override;
    void endStencil() override;
    void endClip() override;
    void endFrame() override;
    // The frame finished by endFrame, read from the device before it is presented; after
    // present() the copy of the last read (or of every frame with keepFrameCopy) is returned.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    // Shows the finished frame (offscreen: copies the frame texture to the window first).
    void present();
    // Reads every frame back at endFrame so readPixels works after present (costs a readback).
    void setKeepFrameCopy(bool keep) { keepCopy_ = keep; }
    // Output size in pixels of the current frame.
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    // False on drivers that cannot compose custom blend modes (clipping falls back to rectangles).
    bool hasMaskedClipping() const { return maskedClip_; }
    const char* driverName() const;

    // Every batch handed to SDL, as issued (benchmarks replay them with plain SDL calls to find
    // the floor under the scene graph). Null stops recording. Clip layer copies are not included.
    struct IssuedBatch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        std::vector<SDL_Vertex> vertices;
    };
    void recordBatches(std::vector<IssuedBatch>* into) { record_ = into; }

    // Shared with the textures so that a texture outliving the renderer does not touch a
    // destroyed device.
    struct Device;

private:
    // Rectangle fallback: triangles are cut to this pixel rectangle on the CPU (SDL's own clip
    // rectangle is not honoured by every driver's geometry path).
    struct Cut {
        bool on = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Clip {
        ClipSpec spec;
        SDL_Texture* previous = nullptr;  // target drawn to before this clip began
        bool active = false;              // false: too deep, drawn unclipped
        bool inStencil = true;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;  // stencil bounds in pixels (rect fallback)
        bool hasBounds = false;
        struct Cut previousCut;
    };
    struct Layer {
        SDL_Texture* mask = nullptr;
        SDL_Texture* content = nullptr;
    };

    SDL_Texture* deviceTexture(const Texture* texture);
    // Set-up of a device (blend modes, targets, the white texel) and its release.
    void startDevice();
    void stopDevice();
    void flush();
    void appendCut(const SDL_Vertex* tri);
    void ensureTargets();
    void destroyTargets();
    void setTarget(SDL_Texture* target);
    void clearTarget(const Color4B& c);
    bool readTarget(std::vector<uint8_t>& out);

    SDL_Renderer* device_ = nullptr;
    std::shared_ptr<Device> shared_;
    bool offscreen_ = false;
    bool wantOffscreen_ = false;  // as constructed (a driver without targets turns it off)
    bool keepCopy_ = false;
    bool maskedClip_ = false;
    float designW_ = 800, designH_ = 480;
    int outW_ = 0, outH_ = 0;
    int targetW_ = 0, targetH_ = 0;
    SDL_Texture* frameTarget_ = nullptr;
    SDL_Texture* white_ = nullptr;  // 1x1 texel for flat colour
    Layer layers_[kMaxClipDepth];
    std::vector<Clip> clips_;
    Cut cut_;
    std::vector<SDL_Vertex> cutScratch_;
    SDL_Texture* currentTarget_ = nullptr;
    SDL_BlendMode maskMul_ = SDL_BLENDMODE_INVALID;
    SDL_BlendMode maskMulInverse_ = SDL_BLENDMODE_INVALID;
    SDL_BlendMode premultipliedOver_ = SDL_BLENDMODE_INVALID;

    // Pending batch: consecutive triangles with one texture and one blend mode.
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    // Every triangle of the batch maps texels one to one onto pixels: sampled nearest, which
    // gives the same pixels as linear filtering at a fraction of a software driver's cost.
    bool batchTexelExact_ = true;
    // Textures of other renderers uploaded for this frame only.
    std::vector<std::pair<const Texture*, SDL_Texture*>> foreign_;
    std::vector<IssuedBatch>* record_ = nullptr;
    bool warnedForeign_ = false;
    bool warnedDepth_ = false;

    std::vector<uint8_t> frameCopy_;
    int copyW_ = 0, copyH_ = 0;
    bool frameFinished_ = false;
    bool presented_ = true;
};

}  // namespace qv
