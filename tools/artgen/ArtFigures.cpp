/*
 * Draws the motorbike rider, its separate parts, the blades, the enemies' weapons and the standing
 * fighters as SVG text sized to the Doc they are given. A file suffix or a label first picks a
 * look (colours plus a style number), and the drawing helpers then build a string of shapes from
 * it. The public functions append that string to the Doc's body, except bladePictogram, which
 * returns it to its caller. Later shapes cover earlier ones, so the order of the appends is part
 * of each drawing. The single parts and the whole rider share the same wheel and body helpers,
 * which keeps them looking alike.
 */
#include "artgen/ArtFigures.h"

#include <cstdlib>

namespace artgen {
using namespace svg;

namespace {

const std::string kInkHex = "#1c1622";

// The three motorbikes by file suffix, each in the colour its name says: 黄色闪电 (no suffix) a
// yellow street bike with a black stripe, 烽火流星 ("r") a fiery red sport bike with flame-yellow
// trim, 黄金战神 ("g") a gold heavy cruiser with pale gold trim.
struct BikeLook {
    RGBA paint, trim;
    int style;  // 0 street, 1 sport fairing, 2 heavy cruiser
};
// Any suffix not listed falls back to the street bike. riderPartSvg relies on this: it looks up a
// bike for every part, even a blade whose "b" or "y" means nothing here.
BikeLook bikeLook(const std::string& suffix) {
    if (suffix == "r") return {rgb(226, 58, 28), rgb(255, 196, 48), 1};
    if (suffix == "g") return {rgb(198, 138, 22), rgb(255, 234, 140), 2};
    return {rgb(255, 216, 0), rgb(30, 30, 36), 0};
}
// The bike a picture's label names ("烽火流星" gives the "r" look); "" when it names none.
const char* bikeSuffixOfLabel(const std::string& label) {
    if (label == "黄色闪电") return "";
    if (label == "烽火流星") return "r";
    if (label == "黄金战神") return "g";
    // Null is kept apart from "", which is a real answer (the bike without a suffix). figureSvg
    // tests the pointer to decide whether to recolour the bike.
    return nullptr;
}
// The three blades by file suffix, each in the look its name says: 精钢战刀 (no suffix) plain
// steel, 寒冰战刀 ("b") pale blue ice with frost crystals on its back, 烈焰战刀 ("y") a curved
// blade in orange flames.
struct BladeLook {
    RGBA edge, core;
    int style;  // 0 steel, 1 ice, 2 fire
};
BladeLook bladeLook(const std::string& suffix) {
    if (suffix == "b") return {rgb(96, 200, 250), rgb(240, 255, 255), 1};
    if (suffix == "y") return {rgb(255, 120, 30), rgb(255, 230, 120), 2};
    return {rgb(150, 165, 190), rgb(245, 248, 255), 0};
}
struct GunLook {
    RGBA body, glow;
};
// The guns of the second ("p") and third ("g") motorbikes match their paint.
GunLook gunLook(const std::string& suffix) {
    // The second bike's guns use "p" while its other parts use "r", so guns need this lookup of
    // their own. An "r" gun would come out in the default grey.
    if (suffix == "p") return {rgb(150, 44, 30), rgb(255, 170, 50)};
    if (suffix == "g") return {rgb(176, 126, 30), rgb(255, 236, 140)};
    return {rgb(80, 88, 104), rgb(255, 220, 120)};
}

// Everything scales with r around (cx, cy), from the outside in: studs, tyre, rim, spokes, hub,
// then a faint highlight on the tyre. Each layer hides the inner part of the one before.
std::string wheel(Doc& d, double cx, double cy, double r, const BikeLook& b) {
    std::string o;
    if (b.style == 2)
        for (int i = 0; i < 14; ++i) {
            // Fourteen steps of pi/7 make one full turn. A stud reaches 0.93r + 0.13r = 1.06r and
            // the tyre drawn next covers up to 0.95r, so only the outer 0.11r shows as tread.
            double a = i * kPi / 7;
            o += circle(cx + std::cos(a) * r * 0.93, cy + std::sin(a) * r * 0.93, r * 0.13, kInkHex);
        }
    o += circle(cx, cy, r * 0.95, hx(rgb(26, 26, 32)));
    o += circle(cx, cy, r * 0.62, d.vgrad(rgb(215, 220, 232), rgb(130, 136, 150)));
    int spokes = b.style == 1 ? 3 : 6;
    for (int i = 0; i < spokes; ++i) {
        // The spokes share the full turn evenly: 120 degrees apart for the sport bike's three, 60
        // for the others' six. They stop at 0.58r, inside the rim's 0.62r, and the hub covers
        // their meeting point.
        double a = i * 2 * kPi / spokes + 0.3;
        o += line(cx, cy, cx + std::cos(a) * r * 0.58, cy + std::sin(a) * r * 0.58,
                  b.style == 1 ? hx(b.paint) : hx(rgb(90, 96, 110)), b.style == 1 ? r * 0.2 : r * 0.09);
    }
    o += circle(cx, cy, r * 0.2, hx(b.style == 0 ? b.trim : b.paint), stroke(kInkHex, r * 0.06));
    o += circle(cx, cy, r * 0.95, "none", stroke("#ffffff", r * 0.06, 0.25));
    return o;
}

// The rider's body on the bike frame, in the 130 x 100 box the armature places at moto_3
// (wheels, seat, tank, lamp, exhaust, fender, handlebar and pads are bones of their own).
std::string riderBody(Doc& d, const BikeLook& b) {
    // All coordinates here are fixed in the 130 x 100 box; callers scale the result with a group
    // transform. The machine is drawn first and the rider after it, so leg and boot lie over the
    // engine and fairing.
    std::string paint = d.vgrad(lighter(b.paint, 0.35f), darker(b.paint, 0.3f));
    std::string jacket = d.vgrad(rgb(70, 66, 84), rgb(30, 28, 38));
    std::string o;
    // swingarm, engine, frame
    o += line(18, 68, 54, 62, hx(rgb(110, 116, 130)), 5);
    if (b.style == 2) {
        o += rect(44, 50, 34, 22, 5, d.vgrad(rgb(230, 232, 240), rgb(120, 124, 136)), stroke(kInkHex, 1.5));
        o += poly({48, 50, 56, 36, 62, 36, 58, 50}, hx(rgb(200, 204, 214)), stroke(kInkHex, 1.2));
        o += poly({64, 50, 72, 36, 78, 36, 72, 50}, hx(rgb(200, 204, 214)), stroke(kInkHex, 1.2));
    } else {
        o += rect(46, 52, 28, 20, 4, d.vgrad(rgb(120, 126, 140), rgb(50, 54, 64)), stroke(kInkHex, 1.5));
        // The fins sit at y = 56, 60, 64 and 68, inside the engine block that spans 52 to 72.
        for (int i = 0; i < 4; ++i) o += line(49, 56 + i * 4, 71, 56 + i * 4, hx(rgb(160, 166, 180)), 1);
    }
    // The lower end (112, 68) is where figureSvg centres the front wheel, as the swingarm's start
    // (18, 68) is for the rear one. Move either point and the wheel positions there must move too.
    o += line(100, 30, 112, 68, hx(rgb(200, 206, 220)), 4.5);  // fork
    if (b.style == 1) {                                        // sport: one long fairing and a windscreen
        o += path("M24 42 L44 36 L98 30 L122 40 L118 50 L98 64 L64 70 L44 62 L40 48 L26 50 Z", paint,
                  stroke(kInkHex, 1.8));
        o += path("M44 50 L96 42 L112 46", "none", stroke(hx(b.trim), 3));
        // The last argument is raw attribute text, so the space after the opacity is needed to
        // keep it apart from the stroke attributes.
        o += path("M96 30 L104 16 L112 18 L110 32 Z", hx(rgb(170, 220, 255)),
                  "opacity=\"0.75\" " + stroke(kInkHex, 1));
    } else if (b.style == 2) {  // heavy: fat tail and front cowl, chrome rails
        o += path("M14 46 C14 38 30 34 42 38 L44 50 L20 54 Z", paint, stroke(kInkHex, 1.8));
        o += path("M96 30 L118 34 L120 46 L104 50 Z", paint, stroke(kInkHex, 1.8));
        o += line(40, 52, 98, 44, hx(rgb(210, 214, 224)), 3);
    } else {  // street: tail cowl and a small front mask
        o += path("M22 44 L42 38 L46 50 L26 52 Z", paint, stroke(kInkHex, 1.8));
        o += path("M44 50 L98 36 L102 44 L76 54 Z", paint, stroke(kInkHex, 1.5));
        o += path("M100 28 L116 32 L118 42 L104 46 Z", paint, stroke(kInkHex, 1.8));
        o += line(48, 52, 96, 42, hx(b.trim), 2);
    }
    o += circle(22, 46, 2.5, hx(rgb(255, 60, 50)));  // tail light
    // the rider: leg, torso leaning forward, helmet, arm to the grip
    o += line(50, 38, 70, 46, hx(rgb(40, 50, 80)), 10);
    // The limbs are thick lines that share their joints: the thigh ended at the knee (70, 46),
    // where the shin starts. In the same way the arm below bends at (90, 26) and ends under the
    // glove at (101, 24).
    o += line(70, 46, 62, 62, hx(rgb(40, 50, 80)), 8);
    o += ellipse(64, 64, 7, 4, kInkHex);
    o += path("M42 40 C42 28 58 14 74 10 L82 20 C72 26 60 36 56 44 Z", jacket, stroke(kInkHex, 1.5));
    o += path("M48 36 C54 26 64 18 76 14", "none", stroke(hx(b.paint), 2.5));
    o += line(76, 16, 90, 26, hx(rgb(44, 40, 54)), 7);
    o += line(90, 26, 101, 24, hx(rgb(44, 40, 54)), 6);
    o += circle(101, 24, 3.5, hx(rgb(30, 30, 30)));
    // Centred at y = 9 with radius 8.5, the helmet's top is at 0.5; placed any higher it would
    // leave the box.
    o += circle(84, 9, 8.5, d.vgrad(lighter(b.paint, 0.45f), darker(b.paint, 0.2f)), stroke(kInkHex, 1.5));
    o += path("M85 5 H93 C93 9 92 12 88 13 H84 Z", hx(rgb(30, 40, 60)), stroke(kInkHex, 1));
    o += path("M78 6 C80 2 86 1 88 2", "none", stroke("#ffffff", 1.5, 0.6));
    return o;
}

// Splits a part's file name into image number and suffix: "vantor_moto_10p.png" gives 10 and "p",
// "vantor_moto_3.png" gives 3 and "". On failure it returns false and leaves both outputs
// untouched.
bool parsePart(const std::string& name, int& image, std::string& suffix) {
    const std::string head = "vantor_moto_";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test; a
    // directory in front of the name makes it fail.
    if (name.rfind(head, 0) != 0) return false;
    size_t i = head.size(), j = i;
    while (j < name.size() && name[j] >= '0' && name[j] <= '9') ++j;
    if (j == i) return false;
    image = std::atoi(name.substr(i, j - i).c_str());
    // The search starts after the digits, so the dot can't lie before j and the length dot - j
    // can't wrap. With no extension, the whole rest of the name is the suffix.
    size_t dot = name.find('.', j);
    suffix = name.substr(j, dot == std::string::npos ? std::string::npos : dot - j);
    return true;
}

// The blade, hilt on the left, tip on the right.
std::string blade(Doc& d, double w, double h, const BladeLook& b) {
    std::string o;
    // m is the middle height that all shapes are measured from. The hilt runs to 0.2w, the guard
    // covers 0.19w to 0.24w, and each style's blade starts at 0.24w, so the three are
    // interchangeable on one hilt.
    double m = h / 2;
    o += rect(0, m - h * 0.18, w * 0.2, h * 0.36, h * 0.12, hx(rgb(90, 56, 36)), stroke(kInkHex, 1));
    o += rect(w * 0.19, h * 0.06, w * 0.05, h * 0.88, 1.5, hx(rgb(220, 180, 60)), stroke(kInkHex, 1));
    std::string edge = d.vgrad(b.core, b.edge);
    if (b.style == 1) {
        // a cold haze, the blade, frost crystals standing on its back and facets down its middle
        o += ellipse(w * 0.6, m, w * 0.42, h * 0.5, d.rgrad(b.edge, 0.55, b.edge, 0));
        std::string frost = hx(darker(b.edge, 0.4f));
        for (int i = 0; i < 3; ++i) {
            // The crystals start at 0.34w, 0.52w and 0.70w and are 0.11w wide. Their feet stand at
            // m - 0.18h, below the blade's upper edge at m - 0.22h, so the blade drawn afterwards
            // hides the joint.
            double x = w * (0.34 + 0.18 * i);
            o += path("M" + n(x) + " " + n(m - h * 0.18) + " L" + n(x + w * 0.03) + " " + n(m - h * 0.72) +
                          " L" + n(x + w * 0.06) + " " + n(m - h * 0.38) + " L" + n(x + w * 0.095) + " " +
                          n(m - h * 0.58) + " L" + n(x + w * 0.11) + " " + n(m - h * 0.18) + " Z",
                      "#ffffff", stroke(frost, std::max(0.8, h * 0.05)));
        }
        o += path("M" + n(w * 0.24) + " " + n(m - h * 0.22) + " H" + n(w * 0.88) + " L" + n(w) + " " + n(m) +
                      " L" + n(w * 0.88) + " " + n(m + h * 0.22) + " H" + n(w * 0.24) + " Z",
                  edge, stroke(frost, 1));
        std::string facets = "M" + n(w * 0.26) + " " + n(m);
        // A zigzag of eight steps from 0.26w to 0.90w, odd points 0.1h above the middle and even
        // ones 0.1h below. It ends before the narrowing tip gets too thin to hold it.
        for (int i = 1; i <= 8; ++i)
            facets += " L" + n(w * (0.26 + 0.08 * i)) + " " + n(m + (i % 2 ? -1 : 1) * h * 0.1);
        o += path(facets, "none", stroke("#ffffff", std::max(0.8, h * 0.07), 0.9));
    } else if (b.style == 2) {
        // Two curves meet at the tip (w, m - 0.5h), the top right corner of the box, which gives
        // the blade its upward sweep. The flames follow on top of it, rooted along its back.
        o += path("M" + n(w * 0.24) + " " + n(m + h * 0.3) + " C" + n(w * 0.5) + " " + n(m + h * 0.3) + " " +
                      n(w * 0.8) + " " + n(m + h * 0.1) + " " + n(w) + " " + n(m - h * 0.5) + " C" +
                      n(w * 0.8) + " " + n(m - h * 0.2) + " " + n(w * 0.5) + " " + n(m - h * 0.4) + " " +
                      n(w * 0.24) + " " + n(m - h * 0.3) + " Z",
                  edge, stroke(hx(rgb(150, 40, 10)), 1));
        for (int i = 0; i < 3; ++i) {
            double x = w * (0.4 + 0.18 * i);
            o += path("M" + n(x) + " " + n(m - h * 0.25) + " C" + n(x + w * 0.02) + " " + n(m - h * 0.55) +
                          " " + n(x + w * 0.08) + " " + n(m - h * 0.5) + " " + n(x + w * 0.1) + " " +
                          n(m - h * 0.7) + " C" + n(x + w * 0.1) + " " + n(m - h * 0.4) + " " +
                          n(x + w * 0.06) + " " + n(m - h * 0.25) + " " + n(x) + " " + n(m - h * 0.25) + " Z",
                      hx(rgb(255, 200, 60)), "opacity=\"0.9\"");
        }
    } else {
        o += path("M" + n(w * 0.24) + " " + n(m - h * 0.3) + " H" + n(w * 0.88) + " L" + n(w) + " " +
                      n(m + h * 0.1) + " L" + n(w * 0.86) + " " + n(m + h * 0.3) + " H" + n(w * 0.24) + " Z",
                  edge, stroke(kInkHex, 1));
        o += line(w * 0.26, m - h * 0.12, w * 0.86, m - h * 0.12, "#ffffff", h * 0.1);
    }
    return o;
}

// An enemy's weapon by its label, business end on the left (enemies face the rider on the left).
std::string enemyWeapon(Doc& d, double w, double h, const std::string& lab) {
    std::string metal = d.vgrad(rgb(230, 234, 244), rgb(110, 116, 130));
    std::string wood = d.vgrad(rgb(190, 130, 70), rgb(110, 70, 36));
    std::string o;
    double m = h / 2;
    // Draws a handle from x0 almost to the right edge. The one unit left free keeps its outline
    // inside the picture.
    auto grip = [&](double x0) {
        return rect(x0, m - h * 0.22, w - x0 - 1, h * 0.44, h * 0.2, hx(rgb(50, 40, 36)), stroke(kInkHex, 1));
    };
    if (lab == "机枪" || lab == "火炮") {
        bool cannon = lab == "火炮";
        // Both guns share one layout and differ in the barrel: 0.28h thick for the machine gun,
        // 0.6h for the cannon. The offset is half the thickness, so either stays centred on m.
        o += rect(w * 0.02, m - h * (cannon ? 0.3 : 0.14), w * 0.6, h * (cannon ? 0.6 : 0.28), h * 0.1, metal,
                  stroke(kInkHex, 1.2));
        o += rect(w * 0.45, m - h * 0.38, w * 0.4, h * 0.7, h * 0.12, hx(rgb(70, 76, 90)),
                  stroke(kInkHex, 1.2));
        o += rect(w * 0.6, m + h * 0.2, w * 0.12, h * 0.32, 2, hx(rgb(60, 50, 40)));
        if (cannon) o += circle(w * 0.05, m, h * 0.32, hx(rgb(40, 40, 46)), stroke(kInkHex, 1));
        o += grip(w * 0.82);
    } else if (lab == "链锤") {
        o += circle(w * 0.18, m, h * 0.4, metal, stroke(kInkHex, 1.2));
        for (int i = 0; i < 6; ++i) {
            // Six spikes, 60 degrees apart. Each has its base at 0.38h, just inside the ball's
            // 0.4h edge so no gap shows, and its point at 0.5h, midway through the 0.5 radians it
            // spans.
            double a = i * kPi / 3;
            o += poly({w * 0.18 + std::cos(a) * h * 0.38, m + std::sin(a) * h * 0.38,
                       w * 0.18 + std::cos(a + 0.25) * h * 0.5, m + std::sin(a + 0.25) * h * 0.5,
                       w * 0.18 + std::cos(a + 0.5) * h * 0.38, m + std::sin(a + 0.5) * h * 0.38},
                      hx(rgb(200, 204, 214)));
        }
        // The number of links follows from the proportions: at 100 x 20 the step is 6 and x runs
        // 32, 38 … 68, seven links. Each is 0.32h wide against a step of 0.3h, so neighbours
        // touch. h must be above zero or x would never advance.
        for (double x = w * 0.32; x < w * 0.7; x += h * 0.3)
            o += ellipse(x, m, h * 0.16, h * 0.1, "none", stroke(hx(rgb(180, 184, 196)), 1.5));
        o += grip(w * 0.7);
    } else if (lab == "镰刀") {
        o += rect(w * 0.12, m - h * 0.1, w * 0.88, h * 0.2, h * 0.1, wood, stroke(kInkHex, 1));
        o += path("M" + n(w * 0.14) + " " + n(m) + " C" + n(w * 0.05) + " " + n(m - h * 0.4) + " " +
                      n(w * 0.2) + " " + n(h * 0.02) + " " + n(w * 0.5) + " " + n(h * 0.02) + " C" +
                      n(w * 0.3) + " " + n(m - h * 0.3) + " " + n(w * 0.22) + " " + n(m - h * 0.1) + " " +
                      n(w * 0.2) + " " + n(m) + " Z",
                  metal, stroke(kInkHex, 1));
    } else if (lab == "喷筒") {
        o += rect(w * 0.35, m - h * 0.42, w * 0.42, h * 0.84, h * 0.3,
                  d.vgrad(rgb(120, 220, 80), rgb(50, 120, 40)), stroke(kInkHex, 1.2));
        o += rect(w * 0.02, m - h * 0.12, w * 0.35, h * 0.24, 2, metal, stroke(kInkHex, 1));
        o += path("M" + n(w * 0.02) + " " + n(m - h * 0.3) + " L" + n(w * 0.1) + " " + n(m) + " L" +
                      n(w * 0.02) + " " + n(m + h * 0.3) + " Z",
                  hx(rgb(70, 76, 90)));
        o += grip(w * 0.77);
    } else if (lab == "藤鞭") {
        // The S command mirrors the previous control point, (0.5w, m + 0.5h), about the joint at
        // 0.25w to give (0, m - 0.5h). That lets the whip pass through the joint without a kink.
        o += path("M" + n(w) + " " + n(m) + " C" + n(w * 0.7) + " " + n(m - h * 0.5) + " " + n(w * 0.5) +
                      " " + n(m + h * 0.5) + " " + n(w * 0.25) + " " + n(m) + " S" + n(w * 0.05) + " " +
                      n(m - h * 0.3) + " 0 " + n(m),
                  "none", stroke(hx(rgb(60, 140, 50)), h * 0.3));
        for (int i = 0; i < 4; ++i)
            o += ellipse(w * (0.2 + 0.2 * i), m + (i % 2 ? h * 0.25 : -h * 0.25), h * 0.25, h * 0.12,
                         hx(rgb(120, 210, 80)));
    } else if (lab == "拳") {
        o += rect(w * 0.1, m - h * 0.42, w * 0.4, h * 0.84, h * 0.3, hx(rgb(236, 190, 150)),
                  stroke(kInkHex, 1.2));
        // The studs are 0.28h apart with a radius of 0.14h, so they just touch in a row down the
        // front of the fist.
        for (int i = 0; i < 3; ++i)
            o += circle(w * 0.12, m - h * 0.28 + i * h * 0.28, h * 0.14, hx(rgb(200, 204, 214)),
                        stroke(kInkHex, 1));
        o += grip(w * 0.5);
    } else if (lab == "刀") {
        o += path("M0 " + n(m + h * 0.1) + " L" + n(w * 0.12) + " " + n(m - h * 0.35) + " H" + n(w * 0.7) +
                      " V" + n(m + h * 0.3) + " H" + n(w * 0.1) + " Z",
                  metal, stroke(kInkHex, 1));
        o += rect(w * 0.68, m - h * 0.45, w * 0.06, h * 0.9, 1, hx(rgb(200, 160, 50)));
        o += grip(w * 0.74);
    } else {  // a club or an iron bar
        // Every label not matched above, an empty one included, ends here. Only the iron bar's
        // label changes material and adds the dark end; the rest become a wooden club, thick on
        // the left.
        bool iron = lab == "铁棍";
        o += path("M0 " + n(m - h * 0.4) + " H" + n(w * 0.3) + " L" + n(w) + " " + n(m - h * 0.2) + " V" +
                      n(m + h * 0.2) + " L" + n(w * 0.3) + " " + n(m + h * 0.4) + " H0 Z",
                  iron ? metal : wood, stroke(kInkHex, 1));
        if (iron) o += rect(w * 0.75, m - h * 0.25, w * 0.25, h * 0.5, 1, hx(rgb(60, 50, 50)));
    }
    return o;
}

}  // namespace

// The weapon fills the whole Doc, from its width and height.
void enemyWeaponSvg(Doc& d, const std::string& label) { d.body += enemyWeapon(d, d.w, d.h, label); }

// Returns false, with the Doc unchanged, when the name is not a bike part. Otherwise the number
// picks the shape and the suffix the colours, so col has no effect; the size comes from the Doc.
bool riderPartSvg(Doc& d, const std::string& name, const RGBA& col) {
    double w = d.w, h = d.h;
    int image = 0;
    std::string suffix;
    if (!parsePart(name, image, suffix)) return false;
    (void)col;
    BikeLook bike = bikeLook(suffix);
    std::string o;
    switch (image) {
        case 1:
        case 2:
            // The shorter side sets the radius, so the wheel stays round and centred in a picture
            // that is not square.
            o = wheel(d, w / 2, h / 2, std::min(w, h) / 2, bike);
            break;
        case 3:
            // Width and height are scaled separately, so the 130 x 100 drawing always fills the
            // picture; other proportions stretch it. figureSvg instead keeps one scale for both.
            o = "<g transform=\"scale(" + n(w / 130) + " " + n(h / 100) + ")\">" + riderBody(d, bike) +
                "</g>";
            break;
        case 5:  // seat and tank
            // The half-unit inset matches half of the one-unit outline, so the outline's outer
            // edge falls exactly on the picture's border.
            o = rect(0.5, 0.5, w - 1, h - 1, h * 0.45,
                     d.vgrad(lighter(bike.paint, 0.4f), darker(bike.paint, 0.3f)), stroke(kInkHex, 1)) +
                rect(w * 0.15, h * 0.18, w * 0.5, h * 0.22, h * 0.1, "#ffffff", "opacity=\"0.45\"");
            break;
        case 6:
            o = circle(w / 2, h / 2, w * 0.48, hx(rgb(200, 206, 220)), stroke(kInkHex, 1)) +
                circle(w / 2, h / 2, w * 0.34, d.rgrad(rgb(255, 255, 230), 1, rgb(255, 220, 120), 0.8));
            break;
        case 7:
            o = rect(0.5, h * 0.15, w - 1, h * 0.7, h * 0.35, d.vgrad(rgb(240, 242, 248), rgb(120, 124, 136)),
                     stroke(kInkHex, 1)) +
                ellipse(w * 0.08, h / 2, w * 0.05, h * 0.26, kInkHex);
            if (bike.style == 2) o += line(w * 0.2, h * 0.5, w * 0.9, h * 0.5, hx(rgb(150, 150, 160)), 1);
            break;
        case 8:
            // Both control points lie at y = 1, but the curve comes only three quarters of the way
            // up to them: at h = 21 the arch peaks at 0.25 * 20 + 0.75 = 5.75.
            o = path("M1 " + n(h - 1) + " C" + n(w * 0.2) + " 1 " + n(w * 0.8) + " 1 " + n(w - 1) + " " +
                         n(h - 1) + " Z",
                     d.vgrad(lighter(bike.paint, 0.3f), darker(bike.paint, 0.3f)), stroke(kInkHex, 1));
            break;
        case 9:
            o = line(2, h * 0.6, w - 4, h * 0.4, hx(rgb(40, 40, 48)), h * 0.45) +
                line(w * 0.62, h * 0.42, w - 2, h * 0.36, hx(rgb(20, 20, 24)), h * 0.6);
            break;
        case 10: {
            GunLook g = gunLook(suffix);
            o = rect(1, h * 0.1, w - 2, h * 0.55, 3, d.vgrad(lighter(g.body, 0.3f), darker(g.body, 0.3f)),
                     stroke(kInkHex, 1)) +
                rect(w * 0.3, h * 0.6, w * 0.2, h * 0.38, 2, hx(darker(g.body, 0.4f))) +
                circle(w * 0.72, h * 0.65, h * 0.3, hx(darker(g.body, 0.2f)), stroke(kInkHex, 1)) +
                rect(w * 0.1, h * 0.22, w * 0.5, h * 0.1, 1, hx(g.glow), "opacity=\"0.8\"");
            break;
        }
        case 11: {
            GunLook g = gunLook(suffix);
            o = rect(0.5, h * 0.2, w - 1, h * 0.6, h * 0.3, d.vgrad(rgb(200, 204, 216), darker(g.body, 0.2f)),
                     stroke(kInkHex, 1));
            for (int i = 0; i < 4; ++i)
                o += rect(w * (0.15 + 0.15 * i), h * 0.3, w * 0.06, h * 0.4, 1, hx(g.glow));
            // The muzzle ring is placed in fixed units, from w - 6 to w - 1, so the picture must
            // be wider than that for the ring to lie within it.
            o += rect(w - 6, h * 0.05, 5, h * 0.9, 1.5, hx(darker(g.body, 0.4f)));
            break;
        }
        case 20:
        case 21:
        case 22:
        case 23:
            // These four numbers share one drawing; only the picture's size and the suffix make
            // them differ.
            o = blade(d, w, h, bladeLook(suffix));
            break;
        case 32: {
            BladeLook b = bladeLook(suffix);
            o = path("M1 " + n(h - 1) + " C1 2 " + n(w * 0.4) + " 1 " + n(w - 1) + " " + n(h * 0.3) + " L" +
                         n(w - 2) + " " + n(h - 1) + " Z",
                     d.vgrad(lighter(b.edge, 0.3f), darker(b.edge, 0.4f)), stroke(kInkHex, 1));
            break;
        }
        default:
            // A number with no case of its own still counts as handled: it gets a plain rounded
            // block in the bike's paint, and the function returns true.
            o = rect(0.5, 0.5, w - 1, h - 1, std::min(w, h) * 0.3, hx(bike.paint), stroke(kInkHex, 1));
    }
    d.body += o;
    return true;
}

// Returns a blade for a 100 x 100 picture without adding it to the body; d serves for the
// gradients. The transforms apply from right to left: the 96 x 28 blade moves to x 2 … 98, y 36 …
// 64, centred on (50, 50), then turns about that point until its tip is at the upper right.
std::string bladePictogram(Doc& d, int style) {
    // The order must match the style numbers in bladeLook. Styles outside the range are clamped,
    // so -1 gives steel and 7 gives fire.
    static const char* suffix[] = {"", "b", "y"};
    // broad enough that the steel's gleam, the ice's crystals and the fire's flames all show
    return "<g transform=\"rotate(-45 50 50) translate(2 36)\">" +
           blade(d, 96, 28, bladeLook(suffix[std::clamp(style, 0, 2)])) + "</g>";
}

// Adds a complete figure to the body and returns true on every path. "rider" draws a motorbike
// with its rider; any other kind gives a standing fighter, with extra bulk, a cape and a star for
// "boss".
bool figureSvg(Doc& d, const std::string& name, const std::string& kind, const RGBA& col,
               const std::string& label) {
    double w = d.w, h = d.h;
    if (kind == "rider") {
        // a picture of one of the motorbikes (its label names it) shows that bike's own look
        const char* bike = bikeSuffixOfLabel(label);
        // A std::string must not be built from a null pointer, hence the fallback to "". With no
        // bike named, the street shape stays and only its paint becomes col.
        BikeLook b = bikeLook(bike ? bike : "");
        if (!bike) b.paint = col;
        // The sides must differ by less than a fifth of the shorter one: 100 x 115 is a badge, 100
        // x 120 is not.
        if (std::fabs(w - h) < std::min(w, h) * 0.2) {  // a badge: the whole rider on a round plate
            // The radius gives up one unit for the outer half of the plate's two-unit outline. The
            // scale makes the bike 85% as wide as the plate: at 100 x 100, r is 49 and the 130
            // units shrink to 83.3.
            double r = std::min(w, h) / 2 - 1, s = r * 1.7 / 130;
            d.body += circle(w / 2, h / 2, r, d.vgrad(rgb(70, 96, 150), rgb(20, 28, 50)),
                             stroke("#ffffff", 2, 0.85));
            d.body += "<g transform=\"translate(" + n(w / 2 - 65 * s) + " " + n(h / 2 - 46 * s) + ") scale(" +
                      n(s) + ")\">" + riderBody(d, b) + wheel(d, 18, 68, 14, b) + wheel(d, 112, 68, 14, b) +
                      "</g>";
            return true;
        }
        // The smaller scale keeps the proportions; the box is centred sideways and set on the
        // bottom edge. A 260 x 400 picture gives s = 2 and moves the drawing down by 400 - 200 =
        // 200.
        double sx = w / 130, sy = h / 100, s = std::min(sx, sy);
        d.body += "<g transform=\"translate(" + n((w - 130 * s) / 2) + " " + n(h - 100 * s) + ") scale(" +
                  n(s) + ")\">" + riderBody(d, b) + wheel(d, 18, 68, 14, b) + wheel(d, 112, 68, 14, b) +
                  "</g>";
        return true;
    }
    // a standing fighter facing left; bosses are bulkier, with a cape
    bool boss = kind == "boss";
    (void)name;
    std::string cloth = d.vgrad(lighter(col, 0.25f), darker(col, 0.35f));
    // u is the unit for widths and the head, limited by whichever side is tighter. A boss's u is
    // smaller for the same width, yet his body is broader: 1.6 / 2.6 = 0.62 of the picture against
    // 1.15 / 2.2 = 0.52.
    double cx = w / 2, u = std::min(w / (boss ? 2.6 : 2.2), h / 4.4);
    // Heights build downwards from the head. For a fighter at 110 x 220, u is 50, so headR = 27.5,
    // headY = 40.7, bodyTop = 69.6 and bodyH = 88.
    double headR = u * 0.55, headY = h * 0.06 + headR, bodyTop = headY + headR * 1.05, bodyH = h * 0.4;
    double bodyW = u * (boss ? 1.6 : 1.15), legTop = bodyTop + bodyH * 0.9, foot = h * 0.98;
    // The cape comes before everything else so that it hangs behind the legs and body.
    if (boss)
        d.body +=
            path("M" + n(cx - bodyW * 0.5) + " " + n(bodyTop) + " L" + n(cx - bodyW) + " " + n(foot * 0.9) +
                     " H" + n(cx + bodyW) + " L" + n(cx + bodyW * 0.5) + " " + n(bodyTop) + " Z",
                 hx(darker(col, 0.55f)));
    // The legs start at nine tenths of the body's height, and the body drawn later covers their
    // upper ends.
    d.body +=
        line(cx - bodyW * 0.25, legTop, cx - bodyW * 0.4, foot - u * 0.2, hx(rgb(40, 40, 56)), u * 0.42);
    d.body +=
        line(cx + bodyW * 0.25, legTop, cx + bodyW * 0.4, foot - u * 0.2, hx(rgb(40, 40, 56)), u * 0.42);
    // Both boots sit 0.1 of the body's width to the left of where their legs end, which points the
    // feet to the left.
    d.body += ellipse(cx - bodyW * 0.5, foot - u * 0.15, u * 0.35, u * 0.18, kInkHex);
    d.body += ellipse(cx + bodyW * 0.3, foot - u * 0.15, u * 0.35, u * 0.18, kInkHex);
    d.body += rect(cx - bodyW / 2, bodyTop, bodyW, bodyH, u * 0.35, cloth,
                   stroke(kInkHex, std::max(1.0, u * 0.08)));
    // The single arm reaches out on the left, the side the figure faces, and is drawn over the
    // body so the shoulder shows.
    d.body += line(cx - bodyW * 0.45, bodyTop + u * 0.3, cx - bodyW * 0.95, bodyTop + bodyH * 0.55,
                   hx(lighter(col, 0.1f)), u * 0.34);
    d.body += circle(cx, headY, headR, hx(rgb(240, 200, 170)), stroke(kInkHex, std::max(1.0, u * 0.08)));
    d.body += line(cx - headR * 0.7, headY - headR * 0.2, cx - headR * 0.2, headY, kInkHex,
                   std::max(1.0, headR * 0.16));
    // Added last so the star overlaps the top of the head; its centre is 1.05 head radii above the
    // head's.
    if (boss)
        d.body += path(star(cx, headY - headR * 1.05, headR * 0.9, headR * 0.45, 5), hx(rgb(250, 210, 70)));
    return true;
}

}  // namespace artgen
