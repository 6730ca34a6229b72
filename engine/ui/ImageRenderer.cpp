#include "ui/ImageRenderer.h"

#include <algorithm>
#include <vector>

#include "render/Renderer.h"
#include "scene/SpriteFrameCache.h"

namespace qv::ui {
namespace {

// Maps pixels of a frame's trimmed image (origin top-left, y down) to texture coordinates.
struct FrameMapping {
    Rect rect;  // trimmed image in the texture, unrotated size
    bool rotated = false;
    float tw = 1, th = 1;

    void uv(float px, float py, float& u, float& v) const {
        if (!rotated) {
            u = (rect.origin.x + px) / tw;
            v = (rect.origin.y + py) / th;
        } else {
            // Stored turned clockwise: the image's top-left corner sits at the region's top-right.
            u = (rect.origin.x + rect.size.height - py) / tw;
            v = (rect.origin.y + px) / th;
        }
    }
};

struct QuadSink {
    const DrawState& state;
    const FrameMapping& map;
    Color4B color;
    std::vector<Vertex> out;

    // Node rectangle (x0, y0)-(x1, y1), y up, showing image pixels (px0, py0)-(px1, py1), y down.
    void add(float x0, float y0, float x1, float y1, float px0, float py0, float px1, float py1) {
        if (x1 <= x0 || y1 <= y0) return;
        Vertex c[4];
        auto put = [&](Vertex& v, float x, float y, float px, float py) {
            Vec2 p = state.transform.apply({x, y});
            v.x = p.x;
            v.y = p.y;
            map.uv(px, py, v.u, v.v);
            v.color = color;
        };
        put(c[0], x0, y0, px0, py1);  // bottom-left
        put(c[1], x1, y0, px1, py1);  // bottom-right
        put(c[2], x1, y1, px1, py0);  // top-right
        put(c[3], x0, y1, px0, py0);  // top-left
        out.insert(out.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
    }
};

// Splits `length` of node space into three spans for caps of `a` and `b` image pixels around a
// stretched middle; caps shrink evenly when the length cannot hold them.
void spans(float length, float a, float b, float edges[4]) {
    float k = (a + b > length && a + b > 0) ? length / (a + b) : 1.0f;
    edges[0] = 0;
    edges[1] = a * k;
    edges[2] = length - b * k;
    edges[3] = length;
}

}  // namespace

bool ImageRenderer::load(const std::string& name, TextureResType type) {
    name_ = name;
    type_ = type;
    frame_.reset();
    if (name.empty()) return true;
    if (type == TextureResType::PLIST) {
        frame_ = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    } else {
        SpriteFrame* f = SpriteFrame::create(name);
        if (f->getTexture()) frame_ = f;
    }
    return hasImage();
}

void ImageRenderer::clear() {
    frame_.reset();
    name_.clear();
}

Size ImageRenderer::getImageSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

void ImageRenderer::draw(const DrawState& s, const Size& size, float fill, bool fromRight) const {
    if (!frame_ || !s.renderer || s.opacity == 0) return;
    TexturePtr tex = frame_->getTexture();
    if (!tex || tex->width <= 0 || tex->height <= 0) return;
    const Rect& r = frame_->getRect();
    float w = r.size.width, h = r.size.height;
    if (w <= 0 || h <= 0 || size.width <= 0 || size.height <= 0) return;
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0) return;

    FrameMapping map{r, frame_->isRotated(), (float)tex->width, (float)tex->height};
    QuadSink sink{s, map, Color4B(s.color, s.opacity), {}};

    if (!scale9_) {
        // The trimmed image inside the untrimmed one, both scaled to the content size.
        Size src = frame_->getOriginalSize();
        if (src.width <= 0 || src.height <= 0) src = r.size;
        Vec2 off = frame_->getOffset();
        float sx = size.width / src.width, sy = size.height / src.height;
        float nx0 = ((src.width - w) / 2 + off.x) * sx, nx1 = nx0 + w * sx;
        float ny0 = ((src.height - h) / 2 + off.y) * sy, ny1 = ny0 + h * sy;
        float lo = fromRight ? size.width * (1 - fill) : 0, hi = fromRight ? size.width : size.width * fill;
        float cx0 = std::max(nx0, lo), cx1 = std::min(nx1, hi);
        float px0 = (cx0 - nx0) / (nx1 - nx0) * w, px1 = (cx1 - nx0) / (nx1 - nx0) * w;
        sink.add(cx0, ny0, cx1, ny1, px0, 0, px1, h);
    } else {
        // A sliced bar shrinks to its filled part rather than cutting the image.
        float width = size.width * fill;
        float xOrigin = fromRight ? size.width - width : 0;
        Rect c = capInsets_;
        if (c.size.width <= 0 && c.size.height <= 0 && c.origin.x <= 0 && c.origin.y <= 0)
            c = Rect(w / 3, h / 3, w / 3, h / 3);
        float left = std::clamp(c.origin.x, 0.0f, w);
        float mid = std::clamp(c.size.width, 0.0f, w - left);
        float top = std::clamp(c.origin.y, 0.0f, h);
        float midY = std::clamp(c.size.height, 0.0f, h - top);
        float px[4] = {0, left, left + mid, w};
        float py[4] = {0, top, top + midY, h};  // image rows, top down
        float nx[4], ny[4];
        spans(width, left, w - left - mid, nx);
        spans(size.height, h - top - midY, top, ny);  // node rows, bottom up
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) {
                // Node row 0 is the bottom, image row 2 is the bottom.
                int irow = 2 - row;
                sink.add(xOrigin + nx[col], ny[row], xOrigin + nx[col + 1], ny[row + 1], px[col], py[irow],
                         px[col + 1], py[irow + 1]);
            }
    }
    if (!sink.out.empty())
        s.renderer->drawTriangles(tex.get(), sink.out.data(), (int)sink.out.size(), BlendMode::Alpha);
}

}  // namespace qv::ui
