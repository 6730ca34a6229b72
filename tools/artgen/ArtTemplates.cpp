/*
 * Builds the SVG text of a placeholder picture from its ImageSpec. templateSvg asks drawRuleOf
 * whether the file name calls for a special drawing; otherwise the kind picks one of the functions
 * here, which append shapes to the body of a shared Doc. Later shapes cover earlier ones, so the
 * order of the calls is part of the look. Pictograms are separate functions drawn in a 100 x 100
 * box, found by name or label and scaled into position by placed. Random details are seeded from a
 * hash of the file name, so a name keeps its picture.
 */
#include "artgen/ArtTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "artgen/ArtHash.h"
#include "artgen/ArtSheet.h"
#include "artgen/ArtFigures.h"
#include "artgen/ArtSvgDoc.h"

namespace artgen {
namespace {
using namespace svg;

// ---------------------------------------------------------------------------------------------
// Pictograms, drawn in a 100 x 100 box.

using Pictogram = std::function<std::string(Doc&, const RGBA&)>;

const RGBA kInk = rgb(28, 22, 34);

// Only the liquid takes the icon's colour. The cork is painted first and the glass over it, then
// the liquid, a pale highlight and a white cross.
std::string pBottle(Doc& d, const RGBA& c) {
    std::string glass = d.vgrad(rgb(240, 250, 255), rgb(170, 200, 220), 0.9, 0.9);
    std::string liquid = d.vgrad(lighter(c, 0.3f), darker(c, 0.3f));
    return rect(40, 6, 20, 12, 3, hx(rgb(150, 100, 60)), stroke(hx(kInk), 3)) +
           path(
               "M38 18 H62 V34 C80 40 86 52 86 66 C86 86 70 96 50 96 C30 96 14 86 14 66 C14 52 20 40 38 34 Z",
               glass, stroke(hx(kInk), 4)) +
           path("M18 62 C30 56 70 68 82 60 C84 80 70 92 50 92 C30 92 16 82 18 62 Z", liquid) +
           ellipse(34, 54, 6, 12, "#ffffff", "opacity=\"0.6\"") +
           path("M46 66 h8 v-8 h8 v8 h8 v8 h-8 v8 h-8 v-8 h-8 Z", "#ffffff", "opacity=\"0.9\"");
}
// The colour is ignored: a coin stays gold. The parameter is there because the drawings in the
// rules table need one signature. The darker circle sits 4 units lower and shows as the coin's
// thick edge.
std::string pCoin(Doc& d, const RGBA&) {
    std::string gold = d.vgrad(rgb(255, 236, 130), rgb(220, 150, 20));
    return circle(50, 52, 44, hx(rgb(170, 100, 10))) +
           circle(50, 48, 44, gold, stroke(hx(rgb(140, 80, 10)), 4)) +
           circle(50, 48, 32, "none", stroke(hx(rgb(255, 246, 190)), 4)) +
           rect(40, 38, 20, 20, 2, hx(rgb(190, 120, 20)), stroke(hx(rgb(255, 240, 170)), 3)) +
           ellipse(34, 30, 8, 5, "#ffffff", "opacity=\"0.7\" transform=\"rotate(-30 34 30)\"");
}
// Three stars on one centre line: a dark one 4 units lower as the shadow, the coloured one, and a
// small translucent white one for the shine. starKind uses it too.
std::string pStar(Doc& d, const RGBA& c) {
    std::string fill = d.vgrad(lighter(c, 0.45f), darker(c, 0.15f));
    return path(star(50, 56, 46, 20, 5), hx(darker(c, 0.5f))) +
           path(star(50, 52, 46, 20, 5), fill, stroke(hx(darker(c, 0.55f)), 4)) +
           path(star(50, 48, 22, 9, 5), "#ffffff", "opacity=\"0.35\"");
}
std::string pFlag(Doc& d, const RGBA& c) {
    std::string cloth = d.hgrad(lighter(c, 0.2f), darker(c, 0.2f));
    return rect(18, 8, 8, 88, 3, hx(rgb(120, 90, 60)), stroke(hx(kInk), 3)) +
           circle(22, 8, 6, hx(rgb(255, 210, 60))) +
           path("M26 14 C46 6 60 24 86 14 V54 C60 64 46 46 26 54 Z", cloth, stroke(hx(kInk), 4)) +
           path(star(52, 34, 11, 5, 5), "#ffffff");
}
// Drawn upright and then turned by -45 degrees round the middle of the box, which in SVG is
// anticlockwise, so the point ends up at the upper left.
std::string pSword(Doc& d, const RGBA&) {
    std::string blade = d.vgrad(rgb(250, 252, 255), rgb(150, 165, 190));
    return "<g transform=\"rotate(-45 50 50)\">" +
           path("M46 4 L54 4 L56 66 L44 66 Z", blade, stroke(hx(kInk), 3)) +
           rect(30, 64, 40, 8, 3, hx(rgb(230, 180, 40)), stroke(hx(kInk), 3)) +
           rect(45, 72, 10, 18, 2, hx(rgb(120, 70, 40)), stroke(hx(kInk), 3)) +
           circle(50, 94, 5, hx(rgb(230, 180, 40))) + "</g>";
}
// The shackle comes first so that the body, which starts at y 44, covers its open ends at y 46.
std::string pLock(Doc& d, const RGBA&) {
    std::string body = d.vgrad(rgb(250, 210, 90), rgb(190, 130, 30));
    return path("M30 46 V32 C30 8 70 8 70 32 V46", "none", stroke(hx(rgb(170, 175, 190)), 10)) +
           rect(18, 44, 64, 50, 10, body, stroke(hx(kInk), 4)) + circle(50, 64, 7, hx(kInk)) +
           rect(47, 66, 6, 14, 2, hx(kInk));
}
std::string pGun(Doc& d, const RGBA&) {
    std::string metal = d.vgrad(rgb(150, 160, 180), rgb(60, 66, 80));
    return path("M8 34 H84 V46 H92 V54 H84 V58 H52 L46 70 H40 L34 88 H16 L24 58 H8 Z", metal,
                stroke(hx(kInk), 4)) +
           rect(14, 38, 60, 6, 2, "#ffffff", "opacity=\"0.3\"") +
           circle(54, 64, 5, "none", stroke(hx(kInk), 3));
}
// Draws a shopping bag with a star. As with the lock, the handle ends at y 36 and is covered by
// the bag from y 34 on.
std::string pCart(Doc& d, const RGBA& c) {
    std::string bag = d.vgrad(lighter(c, 0.3f), darker(c, 0.2f));
    return path("M34 36 C34 12 66 12 66 36", "none", stroke(hx(kInk), 6)) +
           path("M16 34 H84 L90 92 H10 Z", bag, stroke(hx(kInk), 4)) +
           path(star(50, 62, 16, 7, 5), "#ffffff");
}
std::string pBat(Doc&, const RGBA& c) {
    return path(
               "M50 40 C56 30 62 30 66 36 C76 24 90 24 98 34 C88 38 86 50 88 60 C80 54 70 56 66 64 C60 58 54 "
               "60 "
               "50 70 C46 60 40 58 34 64 C30 56 20 54 12 60 C14 50 12 38 2 34 C10 24 24 24 34 36 C38 30 44 "
               "30 50 40 Z",
               hx(darker(c, 0.2f)), stroke(hx(kInk), 3)) +
           circle(45, 44, 3, hx(rgb(255, 230, 80))) + circle(55, 44, 3, hx(rgb(255, 230, 80)));
}
std::string pBolt(Doc& d, const RGBA&) {
    std::string fill = d.vgrad(rgb(255, 255, 200), rgb(255, 190, 30));
    return path("M58 2 L20 56 H46 L36 98 L82 38 H54 Z", fill, stroke(hx(rgb(150, 80, 10)), 4));
}
std::string pWave(Doc&, const RGBA& c) {
    std::string out;
    // Each arc is larger, paler and thinner than the one before: the first runs from y 20 to 80 at
    // width 8, the third from y 8 to 92 at width 6.
    for (int i = 0; i < 3; ++i)
        out += path("M" + n(30 + i * 18) + " " + n(20 - i * 6) + " C" + n(48 + i * 22) + " 38 " +
                        n(48 + i * 22) + " 62 " + n(30 + i * 18) + " " + n(80 + i * 6),
                    "none", stroke(hx(lighter(c, 0.3f + 0.2f * i)), 8 - i));
    return out + path("M30 30 L18 52 H30 L22 72 L42 46 H30 Z", hx(rgb(255, 250, 190)), stroke(hx(kInk), 2));
}
// The extra flag does not fit the Pictogram signature, so the rules table wraps this in two
// lambdas. The speaker is near white in both states; only the cross of the off state takes the
// colour.
std::string pSpeaker(Doc&, const RGBA& c, bool on) {
    std::string out = path("M14 38 H32 L56 16 V84 L32 62 H14 Z", hx(rgb(250, 250, 250)), stroke(hx(kInk), 4));
    if (on) {
        out += path("M66 34 C74 42 74 58 66 66", "none", stroke(hx(rgb(250, 250, 250)), 7));
        out += path("M76 24 C90 38 90 62 76 76", "none", stroke(hx(rgb(250, 250, 250)), 7));
    } else {
        out += line(66, 36, 90, 64, hx(lighter(c, 0.6f)), 9) + line(90, 36, 66, 64, hx(lighter(c, 0.6f)), 9);
    }
    return out;
}
// The same stroke twice: the dark one is 20 wide and the light one 12, which leaves a rim of 4 on
// each side.
std::string pTick(Doc&, const RGBA& c) {
    return path("M12 52 L38 78 L90 20", "none", stroke(hx(darker(c, 0.5f)), 20)) +
           path("M12 52 L38 78 L90 20", "none", stroke(hx(lighter(c, 0.2f)), 12));
}
std::string pCross(Doc&, const RGBA& c) {
    return line(22, 22, 78, 78, hx(lighter(c, 0.3f)), 16) + line(78, 22, 22, 78, hx(lighter(c, 0.3f)), 16);
}
std::string pHand(Doc& d, const RGBA&) {
    std::string skin = d.vgrad(rgb(255, 226, 196), rgb(236, 176, 130));
    return path(
        "M40 8 C46 4 52 8 52 14 V44 C56 40 64 40 66 46 C70 42 78 42 80 50 C84 46 92 48 92 56 V74 C92 88 80 "
        "96 "
        "64 96 H54 C44 96 38 90 32 82 L12 58 C8 52 14 44 22 48 L32 56 V14 C32 10 36 8 40 8 Z",
        skin, stroke(hx(kInk), 4));
}
// Tyre, rim, spokes, hub. The six spokes stand 60 degrees apart and are 28 long, so they end just
// inside the rim's radius of 30; the hub is painted last to hide where they meet.
std::string pWheel(Doc&, const RGBA& c) {
    std::string out = circle(50, 50, 46, hx(rgb(30, 30, 36))) + circle(50, 50, 30, hx(rgb(190, 196, 210)));
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        out += line(50, 50, 50 + std::cos(a) * 28, 50 + std::sin(a) * 28, hx(darker(c, 0.2f)), 6);
    }
    return out + circle(50, 50, 9, hx(c), stroke(hx(kInk), 3));
}
// Faces right, with the visor on that side. templateSvg also places it on the badge of a portrait,
// so a change here shows in both.
std::string pHelmet(Doc& d, const RGBA& c) {
    std::string shell = d.vgrad(lighter(c, 0.35f), darker(c, 0.3f));
    return path("M12 60 C12 26 34 8 58 8 C80 8 94 28 94 52 V70 C94 84 84 92 70 92 H30 C18 92 12 80 12 60 Z",
                shell, stroke(hx(kInk), 4)) +
           path("M46 40 H92 V64 H56 C48 64 44 58 44 52 Z", d.vgrad(rgb(60, 70, 90), rgb(20, 24, 36)),
                stroke(hx(kInk), 3)) +
           path("M58 44 H86", "none", stroke("#ffffff", 4, 0.6)) +
           path("M20 50 C24 30 40 18 58 16", "none", stroke("#ffffff", 5, 0.45));
}
std::string pBike(Doc& d, const RGBA& c) {
    std::string paint = d.vgrad(lighter(c, 0.3f), darker(c, 0.25f));
    return circle(22, 70, 18, hx(rgb(30, 30, 36))) + circle(22, 70, 8, hx(rgb(190, 196, 210))) +
           circle(80, 70, 18, hx(rgb(30, 30, 36))) + circle(80, 70, 8, hx(rgb(190, 196, 210))) +
           path("M22 70 L44 52 L70 50 L80 70", "none", stroke(hx(rgb(120, 126, 140)), 6)) +
           path("M30 50 C36 38 60 34 70 40 L78 50 H44 Z", paint, stroke(hx(kInk), 3)) +
           line(72, 40, 78, 24, hx(rgb(60, 60, 70)), 5) + line(70, 24, 86, 24, hx(rgb(40, 40, 50)), 5);
}
// The facets are several strokes in one path. iconKind falls back to this drawing when no rule
// matches the name or label.
std::string pGem(Doc& d, const RGBA& c) {
    std::string fill = d.vgrad(lighter(c, 0.5f), darker(c, 0.25f));
    return path("M30 14 H70 L92 40 L50 92 L8 40 Z", fill, stroke(hx(darker(c, 0.55f)), 4)) +
           path("M8 40 H92 M30 14 L40 40 L50 92 L60 40 L70 14", "none", stroke(hx(lighter(c, 0.6f)), 2, 0.7));
}
std::string pHeart(Doc& d, const RGBA& c) {
    return path(
               "M50 90 C20 68 6 52 6 34 C6 18 18 8 32 8 C40 8 46 12 50 20 C54 12 60 8 68 8 C82 8 94 18 94 34 "
               "C94 52 "
               "80 68 50 90 Z",
               d.vgrad(lighter(c, 0.35f), darker(c, 0.2f)), stroke(hx(darker(c, 0.55f)), 4)) +
           ellipse(30, 30, 9, 6, "#ffffff", "opacity=\"0.55\"");
}
std::string pArrow(Doc& d, const RGBA& c) {
    return path("M8 38 H56 V14 L94 50 L56 86 V62 H8 Z", d.vgrad(lighter(c, 0.4f), c),
                stroke(hx(darker(c, 0.55f)), 4));
}
// The same arrow pointing left, for buttons whose label says so ("◀", "←").
std::string pArrowLeft(Doc& d, const RGBA& c) {
    // Every x is 100 minus the x of pArrow (8 becomes 92, 94 becomes 6), so a change of one
    // outline has to be mirrored in the other.
    return path("M92 38 H44 V14 L6 50 L44 86 V62 H92 Z", d.vgrad(lighter(c, 0.4f), c),
                stroke(hx(darker(c, 0.55f)), 4));
}
std::string pSwords(Doc& d, const RGBA& c) {
    std::string blade = d.vgrad(rgb(255, 255, 255), rgb(170, 185, 205));
    // One upright sword is built once and used twice, turned 40 degrees each way; both copies
    // refer to the same gradient, and the second lies on top.
    std::string one = path("M46 2 L54 2 L55 62 L45 62 Z", blade, stroke(hx(kInk), 3)) +
                      rect(32, 60, 36, 8, 3, hx(lighter(c, 0.2f)), stroke(hx(kInk), 3)) +
                      rect(46, 68, 8, 20, 2, hx(rgb(110, 70, 40)), stroke(hx(kInk), 3));
    return "<g transform=\"rotate(-40 50 50)\">" + one + "</g><g transform=\"rotate(40 50 50)\">" + one +
           "</g>";
}
std::string pGift(Doc& d, const RGBA& c) {
    return rect(12, 40, 76, 52, 6, d.vgrad(lighter(c, 0.3f), darker(c, 0.2f)), stroke(hx(kInk), 4)) +
           rect(8, 28, 84, 16, 5, hx(lighter(c, 0.15f)), stroke(hx(kInk), 4)) +
           rect(44, 28, 12, 64, 0, hx(rgb(255, 220, 80))) +
           path("M50 28 C40 10 24 14 30 26 Z M50 28 C60 10 76 14 70 26 Z", hx(rgb(255, 220, 80)),
                stroke(hx(kInk), 3));
}
std::string pWarning(Doc& d, const RGBA&) {
    return path("M50 6 L96 90 H4 Z", d.vgrad(rgb(255, 230, 80), rgb(240, 160, 20)), stroke(hx(kInk), 5)) +
           rect(45, 32, 10, 34, 4, hx(kInk)) + circle(50, 78, 6, hx(kInk));
}
std::string pCard(Doc& d, const RGBA& c) {
    return rect(14, 4, 72, 92, 10, d.vgrad(lighter(c, 0.25f), darker(c, 0.3f)),
                stroke(hx(rgb(250, 220, 120)), 4)) +
           rect(22, 12, 56, 76, 6, "none", stroke(hx(rgb(250, 220, 120)), 2, 0.6)) +
           path(star(50, 50, 22, 9, 5), hx(rgb(250, 220, 120)));
}

// A key that starts with a plain ASCII character is compared with the words of the file name; one
// that starts with a byte of 0x80 or more is searched for in the label.
struct PictogramRule {
    std::vector<const char*> keys;  // any of these in the name (lower case) or the label
    Pictogram draw;
};

// The first rule that matches wins, so the order is a ranking: "gold_box.png" has a coin word and
// a gift word and gets the coin, which stands earlier. findPictogram hands out pointers into this
// list; it is static and const, so they stay valid.
const std::vector<PictogramRule>& pictogramRules() {
    static const std::vector<PictogramRule> rules = {
        {{"◀", "←"}, pArrowLeft},  // the label's direction wins over an arrow's name
        {{"xueping", "bottle", "potion", "血瓶", "药"}, pBottle},
        {{"jinbi", "gold", "coin", "金币", "金"}, pCoin},
        {{"star", "xingxing", "星"}, pStar},
        {{"suo", "lock", "锁"}, pLock},
        {{"sound1", "音乐开", "sound_on"}, [](Doc& d, const RGBA& c) { return pSpeaker(d, c, true); }},
        {{"sound2", "音乐关", "sound_off"}, [](Doc& d, const RGBA& c) { return pSpeaker(d, c, false); }},
        {{"bianfubiao", "蝙蝠", "bat"}, pBat},
        {{"diancibo", "电磁", "wave"}, pWave},
        {{"bianfuzhinu", "leiting", "雷霆", "bolt", "闪电"}, pBolt},
        {{"jiqiang", "qiang", "gun", "机枪", "枪", "炮"}, pGun},
        {{"gongji", "attack", "攻击", "zhandou_btn", "战斗"}, pSwords},
        {{"shop", "store", "shangcheng", "商城", "商店"}, pCart},
        {{"dao", "weapon", "wuqi", "blade", "刀", "刃", "武器"}, pSword},
        {{"yuandi", "guanka", "level", "stage", "关卡", "地图"}, pFlag},
        {{"duigou", "tick", "ok", "√", "确定"}, pTick},
        {{"close", "guanbi", "cancel", "×", "关闭"}, pCross},
        {{"hand", "shou", "点"}, pHand},
        {{"luntai", "wheel", "轮"}, pWheel},
        {{"touxiang", "hero", "head", "头像", "英雄"}, pHelmet},
        {{"moto", "cheku", "garage", "bike", "车库", "摩托"}, pBike},
        {{"heart", "life", "hp", "生命"}, pHeart},
        {{"jiantou", "arrow", "箭头"}, pArrow},
        {{"box", "gift", "libao", "baoxiang", "礼包", "宝箱"}, pGift},
        {{"jinggao", "warn", "警告"}, pWarning},
        {{"kapai", "card", "卡牌"}, pCard},
        {{"jingyan", "exp", "dengji", "等级", "升级"}, pStar},
    };
    return rules;
}

// Words of a file name ("ui_zhandou_dao1.png" -> ui, zhandou, dao): a key must begin a word, so
// "zhandou" never reads as "hand".
std::vector<std::string> nameWords(const std::string& name) {
    // Digits, underscores and non-Latin bytes all end a word: "boss2head" gives boss and head.
    std::vector<std::string> words;
    std::string cur;
    std::string n = lower(name);
    size_t dot = n.rfind('.');
    if (dot != std::string::npos) n = n.substr(0, dot);
    for (char c : n) {
        if (c >= 'a' && c <= 'z') {
            cur += c;
        } else if (!cur.empty()) {
            words.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) words.push_back(cur);
    return words;
}

// Returns null when no rule matches, and the caller chooses the fallback. Latin keys are never
// tried against the label: a button labelled "OK" gets no tick from its label.
const Pictogram* findPictogram(const std::string& name, const std::string& label) {
    std::vector<std::string> words = nameWords(name);
    for (const auto& r : pictogramRules())
        for (const char* k : r.keys) {
            // The cast matters because plain char may be signed, and the comparison with 0x80
            // would then never be true.
            if (static_cast<unsigned char>(k[0]) >= 0x80) {  // a Chinese key: anywhere in the label
                if (!label.empty() && has(label, k)) return &r.draw;
                continue;
            }
            // A test for "starts with", not for equality: the key "weapon" also takes the word
            // "weapons".
            for (const auto& w : words)
                if (w.rfind(k, 0) == 0) return &r.draw;
        }
    return nullptr;
}

// The pictogram scaled into a square of side s at (x, y).
std::string placed(Doc& d, const Pictogram& p, const RGBA& c, double x, double y, double s) {
    // Pictograms are 100 units wide, hence s / 100: with s 50 at (10, 20) the corner (100, 100)
    // lands at (60, 70). The document is passed on because drawings ask it for their gradients.
    return "<g transform=\"translate(" + n(x) + " " + n(y) + ") scale(" + n(s / 100) + ")\">" + p(d, c) +
           "</g>";
}

// ---------------------------------------------------------------------------------------------
// Kinds.

// `pictogramLabel` picks the pictogram (the base language's label, so that a translated button
// keeps its look); `lab` is drawn.
void button(Doc& d, const RGBA& col, const std::string& name, const std::string& lab,
            const std::string& pictogramLabel, ArtText& text) {
    double w = d.w, h = d.h;
    const Pictogram* pic = findPictogram(name, pictogramLabel);
    // the three blades each show their own look on their buttons
    Pictogram bladePic;
    // The dot closes the match, so "_dao1." is not found in a name ending in "_dao10.png".
    // bladePic is declared outside the loop because pic points at it until the end of the
    // function.
    for (int i = 1; i <= 3; ++i)
        if (has(lower(name), ("_dao" + std::to_string(i) + ".").c_str())) {
            bladePic = [i](Doc& dd, const RGBA&) { return bladePictogram(dd, i - 1); };
            pic = &bladePic;
        }
    // Nearly square and with a pictogram: at 100 x 90 the difference of 10 is within 15% of 90
    // (13.5), so the button is round. Without a pictogram a square button stays a rounded
    // rectangle and can still show its label; the round one draws no label.
    bool round = std::fabs(w - h) <= std::min(w, h) * 0.15 && pic;
    if (round) {
        // a round touch button: translucent, so the road behind it still shows
        double r = std::min(w, h) / 2 - 2, cx = w / 2, cy = h / 2;
        d.body += circle(cx, cy + 1.5, r, hx(darker(col, 0.6f)), "opacity=\"0.55\"");
        d.body += circle(cx, cy, r, d.vgrad(lighter(col, 0.3f), darker(col, 0.25f), 0.78, 0.78),
                         stroke("#ffffff", std::max(2.0, r * 0.07), 0.75));
        d.body += ellipse(cx, cy - r * 0.45, r * 0.62, r * 0.32, "#ffffff", "opacity=\"0.22\"");
        // The box is 1.24 r wide: its corners lie 0.62 * 1.41 = 0.88 r from the centre, so all of
        // it fits inside the circle.
        d.body += placed(d, *pic, col, cx - r * 0.62, cy - r * 0.62, r * 1.24);
        return;
    }
    double r = std::min(std::min(w, h) * 0.3, 18.0);
    // The height of the dark lip under the face. At h 100 it is 7: the base spans y 8 to 99 and
    // the face y 1 to 92, so 7 pixels of the base stay visible.
    double edge = std::max(2.0, h * 0.07);
    d.body += rect(1, 1 + edge, w - 2, h - 2 - edge, r, hx(darker(col, 0.55f)));
    d.body += rect(1, 1, w - 2, h - 2 - edge, r, d.vgrad(lighter(col, 0.35f), darker(col, 0.12f)),
                   stroke(hx(darker(col, 0.5f)), std::max(1.0, std::min(w, h) * 0.04)));
    d.body += rect(w * 0.07, h * 0.1, w * 0.86, (h - edge) * 0.36, r * 0.7, "#ffffff", "opacity=\"0.28\"");
    // The label has priority; the pictogram only appears on a button without one, and with neither
    // the face stays blank. Both are centred in h - edge, the height without the lip.
    if (!lab.empty()) {
        int px = fitPx(text, lab, 40, w * 0.82, (h - edge) * 0.58);
        d.body += label(text, lab, w / 2, (h - edge) / 2 + 1, px, rgb(255, 255, 255), darker(col, 0.65f),
                        std::max(2.0, px * 0.16));
    } else if (pic) {
        double s = std::min(w * 0.5, (h - edge) * 0.7);
        d.body += placed(d, *pic, col, (w - s) / 2, (h - edge - s) / 2, s);
    }
}

void panel(Doc& d, const RGBA& col) {
    double w = d.w, h = d.h, r = std::min(std::min(w, h) * 0.08, 18.0);
    // A colour without alpha gives an opaque panel (dialogs: nothing behind shows through); an
    // explicit alpha keeps the panel see-through by that much.
    double a = col.a;
    // A stroke straddles its outline, so the rectangle is set in by half the rim; otherwise the
    // outer half would be cut off at the picture's edge. At 500 x 400 the rim is 4.8 and the inset
    // 2.4.
    double rim = std::max(2.0, std::min(w, h) * 0.012);
    d.body +=
        rect(rim / 2, rim / 2, w - rim, h - rim, r, d.vgrad(lighter(col, 0.12f), darker(col, 0.25f), a, a),
             stroke(hx(rgb(120, 150, 220)), rim, 0.85));
    if (h > 40 && w > 40)
        d.body += rect(rim * 2.5, rim * 2.5, w - rim * 5, std::min(h * 0.2, 40.0), r * 0.6, "#ffffff",
                       "opacity=\"0.06\"");
}

void frame(Doc& d, const RGBA& col) {
    // a glowing outline for focus marks and bar sockets; the middle stays see-through
    double w = d.w, h = d.h, t = std::max(2.0, std::min(w, h) * 0.07),
           r = std::min(std::min(w, h) * 0.22, 20.0);
    // One outline stroked three times, from the widest and faintest to a thin white core. It is
    // set in by t because the glow reaches 1.1 t to each side.
    d.body += rect(t, t, w - 2 * t, h - 2 * t, r, "none", stroke(hx(col), t * 2.2, 0.25));
    d.body += rect(t, t, w - 2 * t, h - 2 * t, r, "none", stroke(hx(lighter(col, 0.25f)), t));
    d.body += rect(t, t, w - 2 * t, h - 2 * t, r, "none", stroke("#ffffff", std::max(1.0, t * 0.3), 0.7));
}

void bar(Doc& d, const RGBA& col) {
    // Half the height as corner radius makes the ends semicircles; the gloss below starts 0.6 r in
    // so that it stays inside the curve.
    double w = d.w, h = d.h, r = h / 2;
    d.body += rect(0.5, 0.5, w - 1, h - 1, r, d.vgrad(lighter(col, 0.45f), darker(col, 0.3f)),
                   stroke(hx(darker(col, 0.6f)), std::max(1.0, h * 0.08)));
    d.body += rect(r * 0.6, h * 0.14, w - r * 1.2, h * 0.28, h * 0.14, "#ffffff", "opacity=\"0.38\"");
}

void dimmer(Doc& d, const RGBA& col) {
    // an even veil: it is stretched over the whole screen, so it has no edge of its own
    d.body += rect(0, 0, d.w, d.h, 0, hx(col), "fill-opacity=\"" + n(col.a) + "\"");
}

void disc(Doc& d, const RGBA& col) {
    // a round veil, for cool-down overlays on round buttons
    d.body +=
        ellipse(d.w / 2, d.h / 2, d.w / 2 - 1, d.h / 2 - 1, hx(col), "fill-opacity=\"" + n(col.a) + "\"");
}

void starKind(Doc& d, const RGBA& col, const std::string& name) {
    double s = std::min(d.w, d.h);
    bool empty = has(lower(name), "empty") || has(lower(name), "hui") || has(lower(name), "dark");
    // The grey of an unlit star overrides even a colour given in the manifest.
    RGBA c = empty ? rgb(110, 110, 130) : col;
    d.body += placed(d, pStar, c, (d.w - s) / 2, (d.h - s) / 2, s);
}

void bullet(Doc& d, const RGBA& col, const std::string& name) {
    double w = d.w, h = d.h;
    if (has(lower(name), "missile")) {
        std::string metal = d.vgrad(rgb(240, 244, 250), rgb(120, 126, 140));
        d.body += poly({w * 0.1, h * 0.3, w * 0.02, h * 0.05, w * 0.22, h * 0.3}, hx(rgb(200, 50, 40)),
                       stroke(hx(kInk), 1.5));
        d.body += poly({w * 0.1, h * 0.7, w * 0.02, h * 0.95, w * 0.22, h * 0.7}, hx(rgb(200, 50, 40)),
                       stroke(hx(kInk), 1.5));
        d.body += path("M" + n(w * 0.06) + " " + n(h * 0.32) + " H" + n(w * 0.78) + " C" + n(w * 0.92) + " " +
                           n(h * 0.32) + " " + n(w * 0.99) + " " + n(h * 0.45) + " " + n(w * 0.99) + " " +
                           n(h * 0.5) + " C" + n(w * 0.99) + " " + n(h * 0.55) + " " + n(w * 0.92) + " " +
                           n(h * 0.68) + " " + n(w * 0.78) + " " + n(h * 0.68) + " H" + n(w * 0.06) + " Z",
                       metal, stroke(hx(kInk), 2));
        d.body += rect(w * 0.74, h * 0.32, w * 0.06, h * 0.36, 0, hx(rgb(210, 50, 40)));
        d.body += rect(w * 0.1, h * 0.37, w * 0.6, h * 0.06, 1, "#ffffff", "opacity=\"0.5\"");
        return;
    }
    // Halo, body and core. Their centres move from 0.5 to 0.55 and 0.62 of the width, so the
    // bright end leads to the right.
    d.body += ellipse(w / 2, h / 2, w / 2, h / 2, d.rgrad(col, 0.8, col, 0));
    d.body += ellipse(w * 0.55, h / 2, w * 0.36, h * 0.28, hx(col));
    d.body += ellipse(w * 0.62, h / 2, w * 0.18, h * 0.14, hx(rgb(255, 255, 240)));
}

// The name decides through a chain of substring tests, and the first hit returns. A name with two
// of the words gets the earlier drawing: "wave_flash" shows arcs, not a muzzle flash. A name with
// none of them ends in the burst at the bottom.
void effect(Doc& d, const RGBA& col, const std::string& name, ArtText& text, const std::string& lab) {
    double w = d.w, h = d.h, cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    std::string nm = lower(name);
    uint64_t seed = fnv1a(name);
    // Every call of unit() moves the sequence on, so a call added in the middle of a branch
    // changes the shapes drawn after it.
    ArtRandom rnd(seed);
    auto glow = [&](double op) {
        d.body += ellipse(cx, cy, w / 2, h / 2, d.rgrad(lighter(col, 0.3f), op, col, 0));
    };
    if (has(nm, "shoushang") || has(nm, "vignette")) {  // a red rim round a clear middle
        std::string i = d.id("v");
        // Clear up to 55% of the radius, then rising. With r 0.72 the corners, 0.71 from the
        // centre, get almost the full 0.85; the middle of a side, at 0.5 / 0.72 = 0.69, gets about
        // 0.27.
        d.defs += "<radialGradient id=\"" + i +
                  "\" cx=\"0.5\" cy=\"0.5\" r=\"0.72\"><stop offset=\"0.55\" stop-color=\"" + hx(col) +
                  "\" stop-opacity=\"0\"/><stop offset=\"1\" stop-color=\"" + hx(col) +
                  "\" stop-opacity=\"0.85\"/></radialGradient>";
        d.body += rect(0, 0, w, h, 0, "url(#" + i + ")");
        return;
    }
    if (has(nm, "slash")) {  // a crescent swipe
        glow(0.35);
        d.body += path("M" + n(w * 0.1) + " " + n(h * 0.85) + " C" + n(w * 0.4) + " " + n(h * 0.05) + " " +
                           n(w * 0.85) + " " + n(h * 0.0) + " " + n(w * 0.98) + " " + n(h * 0.2) + " C" +
                           n(w * 0.7) + " " + n(h * 0.2) + " " + n(w * 0.4) + " " + n(h * 0.4) + " " +
                           n(w * 0.1) + " " + n(h * 0.85) + " Z",
                       d.hgrad(withAlpha(col, 1), rgb(255, 255, 240)), "opacity=\"0.95\"");
        return;
    }
    if (has(nm, "bat")) {
        d.body += placed(d, pBat, col, cx - R, cy - R, 2 * R);
        return;
    }
    if (has(nm, "bolt")) {  // lightning from the top
        glow(0.3);
        d.body += path("M" + n(w * 0.6) + " 0 L" + n(w * 0.2) + " " + n(h * 0.5) + " H" + n(w * 0.5) + " L" +
                           n(w * 0.3) + " " + n(h) + " L" + n(w * 0.85) + " " + n(h * 0.38) + " H" +
                           n(w * 0.55) + " L" + n(w * 0.8) + " 0 Z",
                       d.vgrad(rgb(255, 255, 230), col), stroke(hx(rgb(255, 255, 255)), 2, 0.8));
        return;
    }
    if (has(nm, "wave")) {  // electric arcs
        glow(0.3);
        // The arcs thin out by 1.5 pixels each but not below 2: at h 64 the widths are 5.12, 3.62
        // and 2.12.
        for (int i = 0; i < 3; ++i) {
            double x = w * (0.3 + 0.2 * i);
            d.body += path("M" + n(x) + " " + n(h * 0.08) + " C" + n(x + w * 0.22) + " " + n(h * 0.3) + " " +
                               n(x + w * 0.22) + " " + n(h * 0.7) + " " + n(x) + " " + n(h * 0.92),
                           "none", stroke(hx(lighter(col, 0.2f * i)), std::max(2.0, h * 0.08 - i * 1.5)));
        }
        return;
    }
    if (has(nm, "cloud") || has(nm, "spray") || has(nm, "penwu") || has(nm, "smoke") || has(nm, "yanwu")) {
        int puffs = 7;
        for (int i = 0; i < puffs; ++i) {
            // Seven centres spread evenly from 15% to 85% of the width, each shifted by at most
            // 4%. The product starts with 0.7, so the division is not an integer one.
            double px = w * (0.15 + 0.7 * i / (puffs - 1)) + (rnd.unit() - 0.5) * w * 0.08;
            double py = h * (0.5 + (rnd.unit() - 0.5) * 0.3);
            double pr = std::min(w, h) * (0.22 + rnd.unit() * 0.12);
            d.body += circle(px, py, pr, d.rgrad(lighter(col, 0.35f), 0.85, col, 0.0));
        }
        for (int i = 0; i < 6; ++i)
            d.body += circle(w * rnd.unit(), h * (0.25 + 0.5 * rnd.unit()), R * 0.06, hx(lighter(col, 0.6f)),
                             "opacity=\"0.8\"");
        return;
    }
    if (has(nm, "aura")) {  // flames round the rider
        d.body += ellipse(cx, h * 0.55, w * 0.48, h * 0.45, d.rgrad(col, 0.0, col, 0.0));
        // All flames go into one path: as separate translucent shapes they would look denser where
        // they overlap.
        std::string tongues;
        for (int i = 0; i < 7; ++i) {
            double x = w * (0.1 + 0.8 * i / 6.0), top = h * (0.05 + 0.25 * rnd.unit());
            tongues += "M" + n(x - w * 0.09) + " " + n(h) + " C" + n(x - w * 0.1) + " " + n(h * 0.5) + " " +
                       n(x) + " " + n(top + h * 0.2) + " " + n(x) + " " + n(top) + " C" + n(x + w * 0.06) +
                       " " + n(top + h * 0.3) + " " + n(x + w * 0.12) + " " + n(h * 0.5) + " " +
                       n(x + w * 0.09) + " " + n(h) + " Z ";
        }
        d.body += path(tongues, d.vgrad(rgb(255, 240, 150), col, 0.75, 0.2));
        return;
    }
    if (has(nm, "flash")) {  // muzzle flash, pointing right
        d.body += poly({0, h * 0.35, w * 0.55, 0, w * 0.45, h * 0.35, w, h * 0.5, w * 0.45, h * 0.65,
                        w * 0.55, h, 0, h * 0.65},
                       d.hgrad(rgb(255, 255, 220), col));
        d.body += ellipse(w * 0.22, h / 2, w * 0.2, h * 0.22, "#ffffff");
        return;
    }
    if (has(nm, "tick") || has(nm, "duigou")) {
        d.body += placed(d, pTick, col, cx - R, cy - R, 2 * R);
        return;
    }
    if (has(nm, "hand")) {
        d.body += placed(d, pHand, col, cx - R, cy - R, 2 * R);
        return;
    }
    if (has(nm, "arrow") || has(nm, "jiantou")) {
        d.body += placed(d, pArrow, col, cx - R, cy - R, 2 * R);
        return;
    }
    if (has(nm, "spark")) {  // a fan of sparks
        glow(0.5);
        for (int i = 0; i < 12; ++i) {
            double a = rnd.unit() * 2 * kPi, len = R * (0.5 + 0.5 * rnd.unit());
            double sx = cx + std::cos(a) * len * 0.3, sy = cy + std::sin(a) * len * 0.3;
            // The end points are stretched by w / (2R) and h / (2R), so the fan fills a wide
            // picture: at 200 x 100, R is 50 and a spark of full length reaches 50 * 2 = 100
            // sideways, the picture's edge.
            d.body +=
                line(sx, sy, cx + std::cos(a) * len * (w / (2 * R)), cy + std::sin(a) * len * (h / (2 * R)),
                     hx(lighter(col, 0.5f)), std::max(1.5, R * 0.08));
        }
        d.body += circle(cx, cy, R * 0.22, hx(rgb(255, 255, 230)));
        return;
    }
    if (has(nm, "penxue") || has(nm, "blood")) {  // a red splash
        for (int i = 0; i < 9; ++i) {
            double a = rnd.unit() * 2 * kPi, dist = R * (0.25 + 0.6 * rnd.unit());
            d.body += circle(cx + std::cos(a) * dist, cy + std::sin(a) * dist, R * (0.08 + 0.12 * rnd.unit()),
                             hx(darker(col, i % 2 ? 0.15f : 0.0f)));
        }
        d.body += path(star(cx, cy, R * 0.7, R * 0.35, 7, rnd.unit() * 40), hx(col));
        return;
    }
    if (has(nm, "title") || has(nm, "text")) {  // a title picture in an effect's place
        int px = fitPx(text, lab, 60, w * 0.9, h * 0.7);
        d.body += label(text, lab, cx, cy, px, col, rgb(40, 20, 10), px * 0.14);
        return;
    }
    // Tested this late, so a name such as "glow_spark" is still a fan of sparks.
    bool soft = has(nm, "glow") || has(nm, "spot") || has(nm, "guang") || has(nm, "shine");
    if (soft) {  // a halo only: it sits behind buttons and titles, so it has no bright core
        d.body += ellipse(cx, cy, w / 2, h / 2, d.rgrad(lighter(col, 0.2f), 0.55, col, 0));
        return;
    }
    // a burst: glow, jagged star, bright core and flying sparks
    glow(0.75);
    // Between 9 and 12 points, fixed by the name; the two stars share the number but are turned by
    // different random angles.
    int points = 9 + int(seed % 4);
    d.body += "<path d=\"" + star(cx, cy, R * 0.92, R * 0.42, points, rnd.unit() * 30) + "\" fill=\"" +
              d.vgrad(lighter(col, 0.5f), col) + "\" opacity=\"0.92\"/>";
    d.body += path(star(cx, cy, R * 0.55, R * 0.28, points, rnd.unit() * 30), hx(lighter(col, 0.65f)));
    d.body += circle(cx, cy, R * 0.2, hx(rgb(255, 255, 235)));
    for (int i = 0; i < 6; ++i) {
        double a = rnd.unit() * 2 * kPi, dist = R * (0.75 + 0.2 * rnd.unit());
        d.body += circle(cx + std::cos(a) * dist, cy + std::sin(a) * dist, std::max(1.0, R * 0.05),
                         hx(rgb(255, 250, 210)));
    }
}

void textKind(Doc& d, const RGBA& col, const std::string& lab, ArtText& text) {
    if (lab.empty()) return;
    int px = fitPx(text, lab, 96, d.w * 0.94, d.h * 0.78);
    double rim = std::max(2.0, px * 0.12);
    std::string fill = d.vgrad(lighter(col, 0.45f), darker(col, 0.1f));
    // The same words are written twice: first a dark copy, 0.6 of the rim lower, as the shadow.
    // SVG places text by its baseline, so 0.36 px is added to the middle to centre the glyphs.
    // Escaping is needed for labels that hold & or <.
    d.body += "<text x=\"" + n(d.w / 2) + "\" y=\"" + n(d.h / 2 + px * 0.36 + rim * 0.6) +
              "\" font-family=\"" + xmlEscape(text.family()) + "\" font-size=\"" + std::to_string(px) +
              "\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" + hx(rgb(40, 16, 8)) +
              "\" opacity=\"0.6\">" + xmlEscape(lab) + "</text>";
    // paint-order puts the stroke under the fill; otherwise the thick outline would eat into the
    // strokes of the characters.
    d.body += "<text x=\"" + n(d.w / 2) + "\" y=\"" + n(d.h / 2 + px * 0.36) + "\" font-family=\"" +
              xmlEscape(text.family()) + "\" font-size=\"" + std::to_string(px) +
              "\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" + fill + "\" stroke=\"" +
              hx(rgb(50, 22, 10)) + "\" stroke-width=\"" + n(rim) +
              "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" + xmlEscape(lab) + "</text>";
}

void background(Doc& d, const RGBA& col, const std::string& name, const std::string& lab, ArtText& text) {
    double w = d.w, h = d.h;
    ArtRandom rnd(fnv1a(name));
    d.body += rect(0, 0, w, h, 0, d.vgrad(darker(col, 0.45f), lighter(col, 0.35f)));
    d.body += circle(w * 0.8, h * 0.2, h * 0.09, hx(rgb(255, 240, 200)), "opacity=\"0.85\"");
    for (int i = 0; i < 5; ++i) {
        double x = w * rnd.unit(), y = h * (0.08 + 0.3 * rnd.unit()), s = h * (0.04 + 0.04 * rnd.unit());
        d.body += "<g opacity=\"0.55\">" + ellipse(x, y, s * 2.2, s, "#ffffff") +
                  ellipse(x + s * 1.2, y - s * 0.6, s * 1.3, s * 0.9, "#ffffff") + "</g>";
    }
    std::string sky;
    // Each building takes 5% to 11% of the width plus a gap of 1%, so the loop ends after at most
    // 17. The last one may pass the right edge and is cut there.
    for (double x = 0; x < w;) {
        double bw = w * (0.05 + 0.06 * rnd.unit()), bh = h * (0.12 + 0.25 * rnd.unit());
        sky += rect(x, h * 0.68 - bh, bw, bh + 1, 2, hx(darker(col, 0.6f)));
        x += bw + w * 0.01;
    }
    d.body += sky + rect(0, h * 0.68, w, h * 0.32, 0, d.vgrad(rgb(70, 70, 80), rgb(40, 40, 48)));
    if (!lab.empty()) {
        int px = fitPx(text, lab, 96, w * 0.8, h * 0.22);
        d.body += label(text, lab, w / 2, h * 0.3, px, rgb(255, 236, 180), rgb(50, 24, 10), px * 0.12);
    }
}

// A layer of far silhouettes standing on the bottom edge, transparent above; shapes never
// cross the side edges, so copies placed side by side join without a seam.
void skyline(Doc& d, const RGBA& col, const std::string& name) {
    double w = d.w, h = d.h;
    ArtRandom rnd(fnv1a(name));
    std::string shapes;
    for (double x = 4; x < w - 40;) {
        double bw = 30 + 50 * rnd.unit(), bh = h * (0.3 + 0.6 * rnd.unit());
        // Cut so that no building passes w - 4. The loop stops when 40 pixels or fewer are left,
        // so the cut never makes one narrower than the minimum of 30.
        bw = std::min(bw, w - 4 - x);
        RGBA c = darker(col, 0.1f + 0.3f * rnd.unit());
        shapes += rect(x, h - bh, bw, bh, 2, hx(c));
        for (double wy = h - bh + 10; wy < h - 12; wy += 18)
            for (double wx = x + 6; wx < x + bw - 10; wx += 14)
                if (rnd.unit() < 0.5)
                    shapes += rect(wx, wy, 6, 8, 1, hx(rgb(255, 224, 140)), "opacity=\"0.8\"");
        x += bw + 6 + 20 * rnd.unit();
    }
    d.body += shapes;
}

// Pavement along the top, then the road with lane marks every 160 pixels (a divisor of the
// layer's width, so the marks run on across the seam).
void road(Doc& d, const RGBA& col) {
    double w = d.w, h = d.h, pave = std::min(32.0, h * 0.15);
    d.body += rect(0, 0, w, pave, 0, d.vgrad(rgb(196, 192, 184), rgb(150, 146, 140)));
    // Slab joints every 64 pixels: they run on evenly across the seam only when the layer's width
    // is also a multiple of 64.
    for (double x = 0; x < w; x += 64) d.body += rect(x, 0, 1.5, pave, 0, hx(rgb(120, 116, 110)));
    d.body += rect(0, pave - 4, w, 4, 0, hx(rgb(230, 226, 220)));
    d.body += rect(0, pave, w, h - pave, 0, d.vgrad(mix(rgb(70, 70, 80), col, 0.1f), rgb(44, 44, 52)));
    // Marks are 80 long with 80 between them. At width 640 the last runs from 500 to 580; the 60
    // left over and the 20 before the next copy's first mark make the same gap of 80.
    for (double x = 20; x < w; x += 160)
        d.body += rect(x, pave + (h - pave) * 0.45, 80, 6, 2, hx(rgb(240, 220, 120)), "opacity=\"0.9\"");
}

// Tiles: road, pavement, building, cycling; no marks on them.
void tileStrip(Doc& d, const ImageSpec& s) {
    // Without a column count all tiles share one row. With no tiles either, cols is 0, but the
    // loop then does not run, so nothing is divided by it.
    int cols = s.columns > 0 ? s.columns : s.tiles;
    RGBA tint = s.color ? *s.color : rgb(160, 120, 90);
    for (int i = 0; i < s.tiles; ++i) {
        double x = (i % cols) * s.tw, y = (i / cols) * s.th, w = s.tw, h = s.th;
        // The type follows the running index, not the column, so rows can be shifted against each
        // other: with 4 columns the first row starts with road (tile 0) and the second with
        // pavement (tile 4).
        switch (i % 3) {
            case 0:
                d.body += rect(x, y, w, h, 0, hx(rgb(62, 62, 72)));
                d.body += rect(x, y + h * 0.46, w * 0.5, std::max(2.0, h * 0.08), 0, hx(rgb(240, 210, 80)));
                break;
            case 1:
                d.body += rect(x, y, w, h, 0, hx(rgb(170, 166, 158)));
                d.body += rect(x, y, w, std::max(1.0, h * 0.12), 0, hx(rgb(210, 206, 198)));
                d.body += rect(x + w / 2 - 0.5, y, 1, h, 0, hx(rgb(130, 126, 120)));
                break;
            default:
                d.body += rect(x, y, w, h, 0, hx(darker(tint, 0.2f)));
                // Two rows and two columns of windows: wy takes 0.18 and 0.58 of h, wx 0.15 and
                // 0.6 of w; the next step would pass the limit of 0.8.
                for (double wy = h * 0.18; wy < h * 0.8; wy += h * 0.4)
                    for (double wx = w * 0.15; wx < w * 0.8; wx += w * 0.45)
                        d.body += rect(x + wx, y + wy, w * 0.25, h * 0.24, 1, hx(rgb(255, 226, 140)));
                break;
        }
    }
}

void iconKind(Doc& d, const RGBA& col, const std::string& name, const std::string& lab) {
    double s = std::min(d.w, d.h);
    if (const Pictogram* p = findPictogram(name, lab)) {
        // The longer side must exceed 1.25 times the shorter: 100 x 140 gets the plate and a
        // pictogram of 72, while 100 x 120 gets a bare pictogram of 100.
        if (std::max(d.w, d.h) > s * 1.25) {  // a card (reward, store item): the pictogram on a plate
            double r = std::min(s * 0.14, 14.0);
            d.body += rect(1.5, 1.5, d.w - 3, d.h - 3, r, d.vgrad(lighter(col, 0.35f), darker(col, 0.35f)),
                           stroke(hx(rgb(250, 226, 140)), std::max(2.0, s * 0.03)));
            d.body += rect(s * 0.08, s * 0.08, d.w - s * 0.16, (d.h - s * 0.16) * 0.45, r * 0.7, "#ffffff",
                           "opacity=\"0.14\"");
            s *= 0.72;
        }
        d.body += placed(d, *p, col, (d.w - s) / 2, (d.h - s) / 2, s);
        return;
    }
    // No rule matched: a gem on a coloured card, so such icons can still be told apart by hue.
    double r = s * 0.2;
    d.body += rect(1, 1, d.w - 2, d.h - 2, r, d.vgrad(lighter(col, 0.25f), darker(col, 0.25f)),
                   stroke(hx(darker(col, 0.5f)), std::max(1.0, s * 0.05)));
    d.body += placed(d, pGem, lighter(col, 0.2f), (d.w - s * 0.6) / 2, (d.h - s * 0.6) / 2, s * 0.6);
}

// Used only when the manifest names no colour. The fourth value, where given, is alpha: panel and
// dimmer are see-through by default.
RGBA defaultColor(const std::string& kind, const std::string& name) {
    if (kind == "rider") return rgb(40, 110, 230);
    if (kind == "enemy") return rgb(210, 50, 45);
    if (kind == "boss") return rgb(130, 50, 190);
    if (kind == "button") return rgb(230, 140, 30);
    if (kind == "panel") return rgb(24, 28, 44, 225);
    if (kind == "dimmer") return rgb(0, 0, 0, 160);
    if (kind == "bullet") return rgb(255, 210, 60);
    if (kind == "effect") return rgb(255, 150, 40);
    if (kind == "bar") return rgb(70, 200, 80);
    if (kind == "frame") return rgb(250, 220, 120);
    if (kind == "background") return rgb(40, 50, 100);
    if (kind == "text") return rgb(255, 230, 90);
    if (kind == "star") return rgb(255, 200, 40);
    // icons and unknown kinds: a hue from the name so neighbours differ
    static const RGBA palette[] = {rgb(60, 160, 200), rgb(200, 160, 50),  rgb(90, 180, 110),
                                   rgb(200, 90, 150), rgb(120, 120, 210), rgb(210, 110, 60)};
    // The 6 is the number of palette entries and has to change with them. The same name keeps its
    // colour, while different names may share one.
    return palette[fnv1a(name) % 6];
}

}  // namespace

const std::vector<std::string>& knownImageKinds() {
    // An icon has no branch of its own in templateSvg: it takes the last else, as an unknown kind
    // does. A kind added here needs a branch there to get its own look.
    static const std::vector<std::string> k = {"background", "button", "panel",  "icon", "rider",   "enemy",
                                               "boss",       "bullet", "effect", "bar",  "frame",   "tile",
                                               "text",       "dimmer", "disc",   "star", "skyline", "road"};
    return k;
}

// The order of the tests counts: those for the portrait and the joystick come before the one for
// "ui_", so such names keep their special drawing even with that prefix.
DrawRule drawRuleOf(const ImageSpec& s) {
    std::string name = s.path.substr(s.path.rfind('/') == std::string::npos ? 0 : s.path.rfind('/') + 1);
    const std::string& k = s.kind;
    if (k == "rider" && has(lower(name), "touxiang")) return DrawRule::Portrait;
    std::vector<std::string> words = nameWords(name);
    // Compared as a whole word; digits end a word, so "yaogan1.png" and "yaogan2.png" both match,
    // whatever the kind.
    if (std::find(words.begin(), words.end(), "yaogan") != words.end()) return DrawRule::Joystick;
    // Keeps names with this prefix out of the tests below: "ui_x_weapon.png" stays an ordinary
    // icon.
    if (name.rfind("ui_", 0) == 0) return DrawRule::Kind;
    auto endsWith = [&](const char* tail) {
        size_t n = std::char_traits<char>::length(tail);
        return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
    };
    if (k == "icon" && endsWith("_weapon.png")) return DrawRule::EnemyWeapon;
    if ((k == "icon" || k == "rider") && name.rfind("vantor_moto_", 0) == 0) return DrawRule::RiderPart;
    return DrawRule::Kind;
}

std::string templateSvg(const ImageSpec& s, ArtText& text) {
    Doc d;
    d.w = s.w;
    d.h = s.h;
    const std::string& k = s.kind;
    std::string name = s.path.substr(s.path.rfind('/') == std::string::npos ? 0 : s.path.rfind('/') + 1);
    RGBA col = s.color ? *s.color : defaultColor(k, name);
    DrawRule rule = drawRuleOf(s);
    if (rule == DrawRule::Portrait) {  // the head-up portrait: helmet on a badge
        double r = std::min(d.w, d.h) / 2 - 1;
        d.body += circle(d.w / 2, d.h / 2, r, d.vgrad(rgb(70, 96, 150), rgb(20, 28, 50)),
                         stroke("#ffffff", 2, 0.85));
        d.body += placed(d, pHelmet, col, d.w / 2 - r * 0.72, d.h / 2 - r * 0.72, r * 1.44);
        return d.str();
    }
    if (rule == DrawRule::Joystick) {  // the joystick, see-through
        double r = std::min(d.w, d.h) / 2 - 2, cx = d.w / 2, cy = d.h / 2;
        // This name gets the base plate with four arrowheads round its edge; other joystick names
        // get the glossy knob.
        if (has(name, "yaogan1")) {
            d.body += circle(cx, cy, r, d.rgrad(rgb(20, 30, 60), 0.2, rgb(20, 30, 60), 0.45),
                             stroke("#ffffff", std::max(2.0, r * 0.05), 0.55));
            for (int i = 0; i < 4; ++i)
                d.body += "<path d=\"M" + n(cx - r * 0.12) + " " + n(cy - r * 0.72) + " L" + n(cx) + " " +
                          n(cy - r * 0.9) + " L" + n(cx + r * 0.12) + " " + n(cy - r * 0.72) +
                          " Z\" fill=\"#ffffff\" opacity=\"0.6\" transform=\"rotate(" +
                          std::to_string(i * 90) + " " + n(cx) + " " + n(cy) + ")\"/>";
        } else {
            d.body += circle(cx, cy, r, d.vgrad(lighter(col, 0.4f), darker(col, 0.3f), 0.8, 0.8),
                             stroke("#ffffff", std::max(2.0, r * 0.08), 0.7));
            d.body += ellipse(cx, cy - r * 0.4, r * 0.55, r * 0.3, "#ffffff", "opacity=\"0.35\"");
        }
        return d.str();
    }
    if (rule == DrawRule::EnemyWeapon) {
        enemyWeaponSvg(d, s.label);
        return d.str();
    }
    // A true result ends the drawing here. After false the chain of kinds runs, where rider, enemy
    // and boss have no branch and so end as an icon. A part that riderPartSvg refuses is still
    // tried as a figure when its kind is rider.
    if ((rule == DrawRule::RiderPart && riderPartSvg(d, name, col)) ||
        ((k == "rider" || k == "enemy" || k == "boss") && figureSvg(d, name, k, col, s.label)))
        return d.str();
    // The last else takes icons and every kind without a branch. A text picture without a label
    // shows its file name.
    if (k == "tile")
        tileStrip(d, s);
    else if (k == "background")
        background(d, col, name, s.label, text);
    else if (k == "skyline")
        skyline(d, col, name);
    else if (k == "road")
        road(d, col);
    else if (k == "button")
        button(d, col, name, s.label, s.pictogramLabel.empty() ? s.label : s.pictogramLabel, text);
    else if (k == "panel")
        panel(d, col);
    else if (k == "frame")
        frame(d, col);
    else if (k == "bar")
        bar(d, col);
    else if (k == "dimmer")
        dimmer(d, col);
    else if (k == "disc")
        disc(d, col);
    else if (k == "star")
        starKind(d, col, name);
    else if (k == "bullet")
        bullet(d, col, name);
    else if (k == "effect")
        effect(d, col, name, text, s.label);
    else if (k == "text")
        textKind(d, col, s.label.empty() ? name : s.label, text);
    else
        iconKind(d, col, name, s.label);
    return d.str();
}

}  // namespace artgen
