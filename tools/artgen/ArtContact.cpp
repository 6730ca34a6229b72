/*
 * Lays PNG files out in a grid of fixed cells, with a caption strip under each picture, and writes
 * the sheet as one PNG. Loading comes first, because the grid is sized by the number of files that
 * could be read. Since unreadable files add to error without stopping the run, a true result can
 * come with a non-empty error.
 */
#include "artgen/ArtContact.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "artgen/ArtText.h"

namespace artgen {
namespace {
// "07-fight-scene_2.png" -> "fight scene 2"
std::string captionOf(const std::string& file) {
    std::string b = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    size_t dot = b.rfind('.');
    if (dot != std::string::npos) b = b.substr(0, dot);
    // The leading number goes only if a dash follows it: "2048.png" stays "2048".
    size_t i = 0;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i;
    if (i < b.size() && b[i] == '-') b = b.substr(i + 1);
    for (char& c : b)
        if (c == '-' || c == '_') c = ' ';
    return b;
}
}  // namespace

bool writeContactSheet(const std::string& out, const std::vector<std::string>& files, int columns,
                       const std::string& fontFile, std::string& error) {
    const int tw = 400, th = 240, pad = 12, captionH = 30;
    std::vector<cairo_surface_t*> shots;
    std::vector<std::string> captions;
    for (const auto& f : files) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(f.c_str());
        // Cairo returns a surface object even when loading fails, so the failure shows in its
        // status and the object still has to be destroyed.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            error += "cannot read " + f + "\n";
            cairo_surface_destroy(s);
            continue;
        }
        shots.push_back(s);
        captions.push_back(captionOf(f));
    }
    if (shots.empty()) {
        error += "no screenshots\n";
        return false;
    }
    // Relies on the empty check above, as clamp needs its upper bound to be at least 1. Seven
    // shots in 3 columns give (7 + 2) / 3 = 3 rows.
    columns = std::clamp(columns, 1, int(shots.size()));
    int rows = (int(shots.size()) + columns - 1) / columns;
    // Padding surrounds every cell: 3 columns and 3 rows make 12 + 3 * 412 = 1248 by 12 + 3 * 282
    // = 858.
    int W = pad + columns * (tw + pad), H = pad + rows * (th + captionH + pad);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.11, 0.12, 0.16);
    cairo_paint(cr);
    ArtText text(fontFile);  // registers the font for pango
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string((text.family() + " 15").c_str());
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description.
    pango_font_description_free(font);
    for (size_t i = 0; i < shots.size(); ++i) {
        int x = pad + int(i % columns) * (tw + pad), y = pad + int(i / columns) * (th + captionH + pad);
        double sw = cairo_image_surface_get_width(shots[i]), sh = cairo_image_surface_get_height(shots[i]);
        // The smaller ratio fits the whole picture in the cell: 1600 x 1200 gives min(0.25, 0.2) =
        // 0.2, so 320 x 240 with 40 free on the left and right.
        double s = std::min(tw / sw, th / sh);
        // Save and restore keep the shift and scale away from the caption, which is placed in
        // sheet coordinates.
        cairo_save(cr);
        cairo_translate(cr, x + (tw - sw * s) / 2, y + (th - sh * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, shots[i], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        pango_layout_set_text(layout, captions[i].c_str(), -1);
        int lw = 0, lh = 0;
        pango_layout_get_pixel_size(layout, &lw, &lh);
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.95);
        cairo_move_to(cr, x + (tw - lw) / 2.0, y + th + (captionH - lh) / 2.0);
        pango_cairo_show_layout(cr, layout);
        cairo_surface_destroy(shots[i]);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, out.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) error += "cannot write " + out + "\n";
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace artgen
