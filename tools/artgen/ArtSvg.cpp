/*
 * Parses SVG text with librsvg, draws it through cairo into a surface of the requested size and
 * converts that into an ArtCanvas. Cairo stores premultiplied colour while the canvas gets
 * straight RGBA bytes, so each pixel is divided by its alpha on the way. On failure out stays as
 * it was and error holds the reason.
 */
#include "artgen/ArtSvg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>

namespace artgen {

bool renderSvg(const std::string& svg, int w, int h, ArtCanvas& out, std::string& error) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        error = "size out of range";
        return false;
    }
    GError* err = nullptr;
    // No base file: references to other files cannot resolve, so nothing outside is read.
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &err);
    if (!handle) {
        error = err && err->message ? err->message : "not an SVG document";
        g_clear_error(&err);
        return false;
    }
    rsvg_handle_set_dpi(handle, 96);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(w), double(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (!ok) {
        error = err && err->message ? err->message : "cannot be drawn";
        g_clear_error(&err);
    }
    cairo_destroy(cr);
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    if (ok) {
        out = ArtCanvas(w, h);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        auto& px = out.pixels();
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t v = row[x];  // premultiplied ARGB in native order
                uint32_t a = v >> 24;
                uint8_t* p = &px[(size_t(y) * w + x) * 4];
                p[3] = uint8_t(a);
                // Alpha 0 would divide by zero below, so the pixel becomes plain transparent
                // black.
                if (a == 0) {
                    p[0] = p[1] = p[2] = 0;
                    continue;
                }
                // Undoes the premultiplying with rounding: colour 64 at alpha 128 gives (64 * 255
                // + 64) / 128 = 128. The cap holds a channel larger than its alpha at 255.
                auto un = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
                p[0] = un((v >> 16) & 0xff);
                p[1] = un((v >> 8) & 0xff);
                p[2] = un(v & 0xff);
            }
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

}  // namespace artgen
