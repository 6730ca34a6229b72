/*
 * Draws text from a single font file using fontconfig, pango and cairo. The constructor builds a
 * font map from a private configuration holding only that file and makes it pango's default;
 * measuring, metrics and rendering do nothing useful until this has succeeded. All three build
 * their layouts through one helper, so a measured box and the drawn text agree. Rendering measures
 * first, paints on a cairo surface, then copies the pixels into a canvas with straight alpha.
 */
#include "artgen/ArtText.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {
// The caller owns the returned layout and must g_object_unref it. Hinting is off for both shapes
// and metrics, so glyphs and advances are not snapped to the pixel grid.
PangoLayout* layoutFor(PangoFontMap* map, const std::string& family, const std::string& text, int px) {
    PangoContext* ctx = pango_font_map_create_context(map);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, fo);
    cairo_font_options_destroy(fo);
    PangoLayout* layout = pango_layout_new(ctx);
    // The layout keeps its own reference to the context, so dropping this one does not free it
    // early.
    g_object_unref(ctx);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.c_str());
    // An absolute size is in device units, so the screen resolution has no influence: 24 px
    // becomes 24 * 1024 = 24576 pango units.
    pango_font_description_set_absolute_size(d, double(px) * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    return layout;
}
}  // namespace

// Each early return leaves ok_ false and fontMap_ null, the state that the other methods and the
// destructor test for.
ArtText::ArtText(std::string fontFile) : file_(std::move(fontFile)) {
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    const FcChar8* f = reinterpret_cast<const FcChar8*>(file_.c_str());
    if (!FcConfigAppFontAddFile(config, f)) {
        FcConfigDestroy(config);
        return;
    }
    // The name is read from the font itself and copied into family_, because fam points into a
    // pattern owned by the configuration.
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    FcChar8* fam = nullptr;
    if (set && set->nfont > 0 && FcPatternGetString(set->fonts[0], FC_FAMILY, 0, &fam) == FcResultMatch &&
        fam)
        family_ = reinterpret_cast<const char*>(fam);
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map) {
        FcConfigDestroy(config);
        return;
    }
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config);  // the font map holds its own reference
    // The SVG renderer lays out text through the default map: the same single font.
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    fontMap_ = map;
    ok_ = true;
}

ArtText::~ArtText() {
    // The default is reset before the member's reference is dropped, so pango does not go on using
    // this font map afterwards.
    if (fontMap_) {
        pango_cairo_font_map_set_default(nullptr);
        g_object_unref(fontMap_);
    }
}

bool ArtText::measure(const std::string& text, int px, int& w, int& h) {
    w = h = 0;
    if (!ok_ || text.empty()) return false;
    PangoLayout* l = layoutFor(static_cast<PangoFontMap*>(fontMap_), family_, text, px);
    PangoRectangle ink, logical;
    // The logical box is used, not the ink box, so spaces count towards the width and the height
    // does not shrink for low letters.
    pango_layout_get_pixel_extents(l, &ink, &logical);
    w = logical.width;
    h = logical.height;
    g_object_unref(l);
    return true;
}

GlyphMetrics ArtText::metrics(int px) {
    GlyphMetrics m;
    if (!ok_) return m;
    PangoLayout* l = layoutFor(static_cast<PangoFontMap*>(fontMap_), family_, "Ag", px);
    // The baseline comes in pango units and the integer division drops the fraction: 19354 / 1024
    // gives 18.
    m.ascent = pango_layout_get_baseline(l) / PANGO_SCALE;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(l, nullptr, &logical);
    m.lineHeight = logical.height;
    g_object_unref(l);
    return m;
}

ArtCanvas ArtText::render(const std::string& text, int px, const RGBA& c, int outline) {
    int w = 0, h = 0;
    if (!measure(text, px, w, h) || w <= 0 || h <= 0) return {};
    // The font may lack the glyph: pango would draw a hex box, so such text renders empty.
    PangoLayout* l = layoutFor(static_cast<PangoFontMap*>(fontMap_), family_, text, px);
    if (pango_layout_get_unknown_glyphs_count(l) > 0) {
        g_object_unref(l);
        return {};
    }
    // The outline needs room on both sides: a 40 x 20 text with outline 2 gets a 44 x 24 surface,
    // with the text starting at (2, 2).
    int W = w + 2 * outline, H = h + 2 * outline;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    cairo_move_to(cr, outline, outline);
    // A stroke is centred on the glyph edge, so twice the outline width leaves the wanted width
    // outside; the fill painted later covers the inner half. Stroking also clears the current
    // point, hence the second move.
    if (outline > 0) {
        pango_cairo_layout_path(cr, l);
        cairo_set_source_rgba(cr, 20 / 255.0, 16 / 255.0, 24 / 255.0, 0.9);
        cairo_set_line_width(cr, 2.0 * outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, outline, outline);
    }
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    pango_cairo_show_layout(cr, l);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(s);
    ArtCanvas out(W, H);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < H; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < W; ++x) {
            uint32_t v = row[x], a = v >> 24;
            uint8_t* p = &out.pixels()[(size_t(y) * W + x) * 4];
            p[3] = uint8_t(a);
            // A clear pixel has no colour to recover, and going on would divide by zero.
            if (!a) continue;
            // Cairo stores colours multiplied by alpha, so they are divided back with rounding:
            // channel 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
            p[0] = uint8_t(std::min<uint32_t>(255, (((v >> 16) & 0xff) * 255 + a / 2) / a));
            p[1] = uint8_t(std::min<uint32_t>(255, (((v >> 8) & 0xff) * 255 + a / 2) / a));
            p[2] = uint8_t(std::min<uint32_t>(255, ((v & 0xff) * 255 + a / 2) / a));
        }
    }
    cairo_surface_destroy(s);
    g_object_unref(l);
    return out;
}

}  // namespace artgen
