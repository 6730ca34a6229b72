// ArtSvgDoc: the small SVG writer the templates share: a document with its definitions
// (gradients) and body, number formatting that never changes between runs, and shape helpers.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "artgen/ArtCanvas.h"
#include "artgen/ArtSheet.h"
#include "artgen/ArtText.h"

namespace artgen::svg {

inline const double kPi = 3.14159265358979;

// Two decimals with the tail trimmed: 12.50 becomes 12.5, 3.00 becomes 3 and -0.001 becomes 0. The
// trimming stops at the point, so 100 keeps its zeros. Sizes, positions and opacities are thus
// rounded to hundredths in the SVG.
inline std::string n(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

inline std::string hx(const RGBA& c) { return hexColor(c); }

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through.
inline std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// A plain substring test with no regard for words: "combat" has "bat". findPictogram goes through
// nameWords where that would mislead.
inline bool has(const std::string& hay, const char* needle) { return hay.find(needle) != std::string::npos; }

// One document under construction: definitions (gradients, filters) and the drawing.
struct Doc {
    double w = 0, h = 0;
    std::string defs, body;
    // One counter serves all prefixes, so ids stay unique within a document: g1, then r2. A fill
    // reference works only in the Doc that made it.
    int ids = 0;

    std::string id(const char* prefix) { return std::string(prefix) + std::to_string(++ids); }
    // A vertical gradient from `top` to `bottom`; returns the fill reference.
    std::string vgrad(const RGBA& top, const RGBA& bottom, double topOpacity = 1, double bottomOpacity = 1) {
        // With no units given, the 0 to 1 coordinates span the bounding box of whatever shape uses
        // the fill, so one gradient fits shapes of any size.
        std::string i = id("g");
        defs += "<linearGradient id=\"" + i +
                "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" + hx(top) +
                "\" stop-opacity=\"" + n(topOpacity) + "\"/><stop offset=\"1\" stop-color=\"" + hx(bottom) +
                "\" stop-opacity=\"" + n(bottomOpacity) + "\"/></linearGradient>";
        return "url(#" + i + ")";
    }
    std::string hgrad(const RGBA& left, const RGBA& right) {
        std::string i = id("g");
        defs += "<linearGradient id=\"" + i +
                "\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0\" stop-color=\"" + hx(left) +
                "\"/><stop offset=\"1\" stop-color=\"" + hx(right) + "\"/></linearGradient>";
        return "url(#" + i + ")";
    }
    // A radial glow: `inner` at the centre fading to transparent `outer`.
    std::string rgrad(const RGBA& inner, double innerOpacity, const RGBA& outer, double outerOpacity = 0) {
        // The middle stop carries the mean of both opacities already at 45% of the radius: from
        // 0.8 to 0 it is 0.4, so the glow drops faster near the centre.
        std::string i = id("r");
        defs += "<radialGradient id=\"" + i +
                "\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\"><stop offset=\"0\" stop-color=\"" + hx(inner) +
                "\" stop-opacity=\"" + n(innerOpacity) + "\"/><stop offset=\"0.45\" stop-color=\"" +
                hx(mix(inner, outer, 0.5f)) + "\" stop-opacity=\"" + n((innerOpacity + outerOpacity) * 0.5) +
                "\"/><stop offset=\"1\" stop-color=\"" + hx(outer) + "\" stop-opacity=\"" + n(outerOpacity) +
                "\"/></radialGradient>";
        return "url(#" + i + ")";
    }
    // The view box equals the size, so one drawing unit is one pixel at that size. body is drawn
    // in the order it was appended, later shapes on top.
    std::string str() const {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(w) + "\" height=\"" + n(h) +
               "\" viewBox=\"0 0 " + n(w) + " " + n(h) + "\"><defs>" + defs + "</defs>" + body + "</svg>";
    }
};

// Sizes are held at zero or above, because insets can exceed a small picture and SVG rejects
// negative lengths. extra is pasted in raw as attributes.
inline std::string rect(double x, double y, double w, double h, double r, const std::string& fill,
                        const std::string& extra = "") {
    return "<rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(std::max(0.0, w)) + "\" height=\"" +
           n(std::max(0.0, h)) + "\" rx=\"" + n(r) + "\" fill=\"" + fill + "\" " + extra + "/>";
}
inline std::string circle(double cx, double cy, double r, const std::string& fill,
                          const std::string& extra = "") {
    return "<circle cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(std::max(0.0, r)) + "\" fill=\"" +
           fill + "\" " + extra + "/>";
}
inline std::string ellipse(double cx, double cy, double rx, double ry, const std::string& fill,
                           const std::string& extra = "") {
    return "<ellipse cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" rx=\"" + n(rx) + "\" ry=\"" + n(ry) +
           "\" fill=\"" + fill + "\" " + extra + "/>";
}
inline std::string path(const std::string& d, const std::string& fill, const std::string& extra = "") {
    return "<path d=\"" + d + "\" fill=\"" + fill + "\" " + extra + "/>";
}
// Returns attributes, not an element, for use as the extra argument of the shape helpers.
inline std::string stroke(const std::string& colour, double width, double opacity = 1) {
    return "stroke=\"" + colour + "\" stroke-width=\"" + n(width) + "\" stroke-opacity=\"" + n(opacity) +
           "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
}
inline std::string line(double x0, double y0, double x1, double y1, const std::string& colour, double width) {
    return "<line x1=\"" + n(x0) + "\" y1=\"" + n(y0) + "\" x2=\"" + n(x1) + "\" y2=\"" + n(y1) + "\" " +
           stroke(colour, width) + "/>";
}
// A closed polygon through the points.
inline std::string poly(const std::vector<double>& xy, const std::string& fill,
                        const std::string& extra = "") {
    std::string d;
    // A trailing x without its y is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) d += (i ? " L" : "M") + n(xy[i]) + " " + n(xy[i + 1]);
    return path(d + " Z", fill, extra);
}
// Returns path data only, for path() to fill. The corners alternate between R and r every 180 /
// points degrees; y grows downwards, so the default turn of -90 puts the first tip straight up at
// (cx, cy - R).
inline std::string star(double cx, double cy, double R, double r, int points, double turn = -90) {
    std::vector<double> xy;
    for (int i = 0; i < points * 2; ++i) {
        double a = (turn + i * 180.0 / points) * kPi / 180;
        double rr = i % 2 ? r : R;
        xy.push_back(cx + std::cos(a) * rr);
        xy.push_back(cy + std::sin(a) * rr);
    }
    std::string d;
    for (size_t i = 0; i < xy.size(); i += 2) d += (i ? " L" : "M") + n(xy[i]) + " " + n(xy[i + 1]);
    return d + " Z";
}

// The largest pixel size up to maxPx at which the text fits into w x h.
inline int fitPx(ArtText& text, const std::string& s, int maxPx, double w, double h) {
    // Starts at maxPx or the box height, whichever is less, and steps down a pixel at a time. The
    // result is at least 8 even when the text is still too wide, and a failed measurement returns
    // the size reached.
    int px = std::max(8, std::min(maxPx, int(h)));
    for (; px > 8; --px) {
        int tw = 0, th = 0;
        if (!text.measure(s, px, tw, th)) break;
        if (tw <= w && th <= h * 1.25) break;
    }
    return px;
}

// Text centred on (cx, cy) with a dark rim under the fill, so it reads on any background.
inline std::string label(ArtText& text, const std::string& s, double cx, double cy, int px, const RGBA& fill,
                         const RGBA& rim, double rimWidth) {
    if (s.empty()) return {};
    // y is the baseline, so the text is moved down by 0.36 of its size to look centred: 14.4 for
    // 40 pixels.
    return "<text x=\"" + n(cx) + "\" y=\"" + n(cy + px * 0.36) + "\" font-family=\"" +
           xmlEscape(text.family()) + "\" font-size=\"" + std::to_string(px) +
           "\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" + hx(fill) + "\" stroke=\"" + hx(rim) +
           "\" stroke-width=\"" + n(rimWidth) + "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" +
           xmlEscape(s) + "</text>";
}

}  // namespace artgen::svg
