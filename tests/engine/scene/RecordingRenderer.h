// A renderer that writes down every call, for checking what the scene graph asks it to draw.
#pragma once
#include <string>
#include <vector>

#include "render/Renderer.h"

// One drawTriangles call. Name and vertices are copies that outlast the call, while the texture is
// a bare pointer that keeps nothing alive.
struct RecordedDraw {
    const qv::Texture* texture;
    std::string textureName;
    std::vector<qv::Vertex> vertices;
    qv::BlendMode blend;
};

class RecordingRenderer : public qv::NullRenderer {
public:
    qv::TexturePtr createTexture(int w, int h, const uint8_t* rgba, const std::string& name) override {
        created.push_back(name);
        return NullRenderer::createTexture(w, h, rgba, name);
    }
    void drawTriangles(const qv::Texture* t, const qv::Vertex* v, int count, qv::BlendMode blend) override {
        NullRenderer::drawTriangles(t, v, count, blend);
        // A call without a texture gets an empty name here and "(colour)" in the call list.
        draws.push_back({t, t ? t->name : "", std::vector<qv::Vertex>(v, v + count), blend});
        calls.push_back("draw " + (t ? t->name : std::string("(colour)")));
    }
    // Only the latest spec is kept, so nested or repeated stencils have to be told apart by the
    // call list.
    void beginStencil(const qv::ClipSpec& spec) override {
        lastSpec = spec;
        calls.push_back("beginStencil");
    }
    void endStencil() override { calls.push_back("endStencil"); }
    void endClip() override { calls.push_back("endClip"); }

    std::vector<std::string> created;
    std::vector<RecordedDraw> draws;
    std::vector<std::string> calls;
    qv::ClipSpec lastSpec;
};
