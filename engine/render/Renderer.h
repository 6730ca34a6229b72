// The renderer interface: the scene graph turns every node into textured triangles in design
// coordinates (800 x 480, origin bottom-left, y up); a backend maps them to its device.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

namespace qv {

// A texture owned by a backend; width/height in pixels. Pixels stay available (RGBA8, top row
// first) so that headless code can answer alpha tests and sizes without a device.
struct Texture {
    int id = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // may be empty once uploaded by a backend that frees it
    std::string name;
};
using TexturePtr = std::shared_ptr<Texture>;

struct Vertex {
    float x, y;     // design coordinates
    float u, v;     // texture coordinates 0..1, v from the top row
    Color4B color;  // modulates the texel (or is the colour when there is no texture)
};

// Opaque: the texels replace what is below, unblended (for pictures whose every texel is opaque;
// blending them would only cost the software drivers a read of the target).
enum class BlendMode { Alpha, Additive, Opaque };

// Stencil drawing for clipping nodes: the stencil's pixels whose alpha exceeds the threshold
// form the mask; content is kept inside the mask, or outside it when inverted.
struct ClipSpec {
    float alphaThreshold = 0;
    bool inverted = false;
};

// A vertex buffer a draw fills just before handing it to Renderer::drawTriangles, shared by the
// nodes that build their vertices afresh every frame (labels, emitters, progress timers).
// Renderers copy what they are given, so one buffer serves them all (main thread only), and a
// crowded frame writes one buffer instead of hundreds.
std::vector<Vertex>& drawScratch();

class Renderer {
public:
    virtual ~Renderer() = default;

    // Keeps a copy of the pixels and returns a texture the backend can draw.
    virtual TexturePtr createTexture(int width, int height, const uint8_t* rgba, const std::string& name) = 0;

    virtual void beginFrame(const Color4B& clear) = 0;
    // Triangles, three vertices each; texture may be null for flat colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int count,
                               BlendMode blend) = 0;
    // Clipping: everything drawn between beginStencil and endStencil is the mask; what is drawn
    // between endStencil and endClip is the clipped content. Clips may nest.
    virtual void beginStencil(const ClipSpec& spec) = 0;
    virtual void endStencil() = 0;
    virtual void endClip() = 0;
    virtual void endFrame() = 0;

    // The last finished frame as RGBA8 rows, top first (empty when the backend cannot read back).
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
        (void)width;
        (void)height;
        (void)rgba;
        return false;
    }

    // Statistics of the last frame, for benchmarks and tests.
    int drawCalls() const { return drawCalls_; }
    int trianglesDrawn() const { return triangles_; }

protected:
    int drawCalls_ = 0;
    int triangles_ = 0;
};

// Counts what it is asked to draw and keeps nothing: the headless host and the tests.
class NullRenderer : public Renderer {
public:
    TexturePtr createTexture(int width, int height, const uint8_t* rgba, const std::string& name) override;
    void beginFrame(const Color4B&) override {
        drawCalls_ = 0;
        triangles_ = 0;
    }
    void drawTriangles(const Texture*, const Vertex*, int count, BlendMode) override {
        ++drawCalls_;
        triangles_ += count / 3;
    }
    void beginStencil(const ClipSpec&) override {}
    void endStencil() override {}
    void endClip() override {}
    void endFrame() override {}

private:
    int nextId_ = 1;
};

}  // namespace qv
