// quorvex-artgen as the build runs it (the real binary on a scratch asset pack), and what the
// engine's loaders make of its output.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>
#include <string>
#include <string_view>

#include "base/FileUtils.h"
#include "render/Image.h"
#include "scene/BMFont.h"
#include "scene/SpriteFrameCache.h"

namespace fs = std::filesystem;

namespace {

// Drives the quorvex-artgen binary through a shell and judges it by its exit code, its printed
// lines and the files it leaves in a pack. The fixture gives each test a fresh pack holding one
// manifest and one score; the tests change those inputs, run the tool again and compare bytes, or
// hand the output to the engine's loaders. Those loaders find files through a process-wide asset
// root, so a test sets it before using them and TearDown resets it. The tests repeat this
// manifest's names and sizes as expected values, and some edit its text by searching for it, so
// they have to change together.
const char* kManifest = R"({
  "images": [
    {"path": "publish/ui/bg.png", "w": 200, "h": 120, "kind": "background", "label": "QUORVEX"},
    {"path": "publish/ui/hand.png", "w": 10, "h": 10, "kind": "icon"},
    {"path": "map/tiles.png", "kind": "tile", "tiles": 3, "tw": 32, "th": 16}
  ],
  "sheets": [
    {"sheet": "publish/ui/ui_test.plist", "image": "publish/ui/ui_test.png", "frames": [
      {"name": "ui_a.png", "w": 40, "h": 30, "kind": "button", "label": "开始"},
      {"name": "ui_b.png", "w": 17, "h": 55, "kind": "enemy", "label": "小怪"},
      {"name": "ui_c.png", "w": 90, "h": 12, "kind": "bar"}]}
  ],
  "fonts": [{"fnt": "fonts/digits.fnt", "size": 20, "chars": "0123456789+", "color": "#ffd040", "outline": true}],
  "sounds": [
    {"path": "sound/alert_ big.mp3", "kind": "alarm", "seconds": 0.5, "loop": true},
    {"path": "sound/hit.mp3", "kind": "thud"},
    {"path": "sound/ui_bg.mp3", "kind": "score", "score": "music/loop.abc", "loop": true}
  ]
})";

// One bar at 120 beats a minute: a two-second loop of piano, bass and a hat.
const char* kScore = R"(X:1
T:loop
M:4/4
L:1/8
Q:1/4=120
K:C
V:1
%%MIDI program 0
c2 e2 g2 e2 |
V:2
%%MIDI program 32
C,4 G,,4 |
V:3
%%MIDI channel 10
^F,,2 ^F,,2 ^F,,2 ^F,,2 |
)";

// Binary mode keeps the bytes exact. A missing file gives an empty string just as an empty file
// does, so a test that needs the file to be there has to check for that separately.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates the parent folders first, so a test can name a path in a folder that does not exist yet.
// An existing file is replaced whole.
void writeAll(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test can start the tool on the file.
    std::ofstream(p, std::ios::binary) << s;
}

// The code stays -1 when the command could not be started or did not exit normally; otherwise it
// is the exit status the shell reports. The output holds the standard and error streams together.
struct ToolRun {
    int code = -1;
    std::string output;
};

// The test's own scratch folders only: the path is quoted and holds no quote itself.
ToolRun artgen(const fs::path& pack, const std::string& extra = "") {
    // The pack path is quoted here, but the extra text goes to the shell as it stands, so it can
    // carry several arguments and its caller quotes any path in it. Joining the error stream to
    // the output lets the tests search one string for errors and for counts.
    std::string cmd = std::string("'") + QUORVEX_BINARY_DIR + "/quorvex-artgen' --assets '" + pack.string() +
                      "' " + extra + " 2>&1";
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // fgets hands over at most 511 characters at a time; a longer line arrives in pieces that the
    // appending joins again.
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    // The pipe is read to its end before this call, so the tool cannot stall on a full pipe or be
    // cut off while printing. pclose gives a wait status, not an exit code, so the macros have to
    // unpack it.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Maps each regular file below the root to its contents. The keys are relative paths with forward
// slashes, so the trees of two packs in different folders can be compared directly. The inputs
// under art/ are included.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = readAll(e.path());
    return files;
}

// Gives each test its own scratch pack with the standard manifest and score in place. Nothing is
// generated yet: each test runs the tool itself, often after changing the inputs.
class ArtgenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        base_ = fs::temp_directory_path() / ("artgen_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run may have left a folder of the same name, and its files would look
        // like earlier output or hand-made art.
        fs::remove_all(base_);
        // The pack sits one level below the scratch folder, so a second pack can stand beside it,
        // and a file written to "../" of the pack still lands where TearDown removes it.
        pack_ = base_ / "pack";
        writeAll(pack_ / "art/test.json", kManifest);
        writeAll(pack_ / "art/music/loop.abc", kScore);
    }
    void TearDown() override {
        // The asset root outlives the test, so it is reset before its folder disappears. This runs
        // after a failed ASSERT too, which is why the tests need not reset it themselves.
        qv::FileUtils::setAssetRoot("");
        fs::remove_all(base_);
    }
    fs::path base_, pack_;
};

TEST_F(ArtgenTest, SameManifestGivesSameBytesInEveryRunAndFolder) {
    fs::path other = base_ / "other";
    writeAll(other / "art/test.json", kManifest);
    writeAll(other / "art/music/loop.abc", kScore);
    ToolRun a = artgen(pack_), b = artgen(other);
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    // Whole trees are compared, so a folder name, a time or anything else that varies between runs
    // would show up in whichever file the tool wrote it to.
    auto ta = tree(pack_), tb = tree(other);
    EXPECT_EQ(ta, tb);
    // Two packs holding nothing but the two input files would also be equal; the count shows that
    // output was made.
    EXPECT_GT(ta.size(), 10u);
    // A second run over its own output rewrites nothing.
    ToolRun again = artgen(pack_);
    // The leading space matters: without it "10 written" would match as well.
    EXPECT_NE(again.output.find(" 0 written"), std::string::npos) << again.output;
    EXPECT_EQ(tree(pack_), ta);
}

TEST_F(ArtgenTest, HandMadeFilesAreNeverReplacedNorRemoved) {
    // This file is there before the tool's first run, so it was never generated; bg.png below
    // covers the other case, a generated file that is overwritten later.
    writeAll(pack_ / "publish/ui/hand.png", "real art");
    ASSERT_EQ(artgen(pack_).code, 0);
    EXPECT_EQ(readAll(pack_ / "publish/ui/hand.png"), "real art");

    // Real art dropped over a generated file wins from then on, even when the manifest changes;
    // the generator's other files follow the manifest.
    writeAll(pack_ / "publish/ui/bg.png", "real background");
    std::string changed = kManifest;
    // Both replaced texts are 8 characters long. If the manifest's wording changes, find returns
    // npos and replace throws, so the test fails instead of running on an unchanged manifest. The
    // two edits give both hand-made pictures a changed entry, so the tool has a reason to draw
    // them again.
    changed.replace(changed.find("\"w\": 200"), 8, "\"w\": 300");
    changed.replace(changed.find("\"w\": 10,"), 8, "\"w\": 12,");
    writeAll(pack_ / "art/test.json", changed);
    ASSERT_EQ(artgen(pack_).code, 0);
    EXPECT_EQ(readAll(pack_ / "publish/ui/bg.png"), "real background");
    EXPECT_EQ(readAll(pack_ / "publish/ui/hand.png"), "real art");

    // Entries dropped from the manifest take their generated files with them, never hand-made ones.
    writeAll(pack_ / "art/test.json", R"({"images": [{"path": "publish/ui/only.png", "w": 8, "h": 8}]})");
    ASSERT_EQ(artgen(pack_).code, 0);
    // The earlier runs generated this sound and the sheet below; with their entries gone they must
    // go too. bg.png also lost its entry but now holds hand-made bytes, so it stays.
    EXPECT_FALSE(fs::exists(pack_ / "sound/hit.mp3"));
    EXPECT_FALSE(fs::exists(pack_ / "publish/ui/ui_test.plist"));
    EXPECT_TRUE(fs::exists(pack_ / "publish/ui/only.png"));
    EXPECT_EQ(readAll(pack_ / "publish/ui/bg.png"), "real background");
    EXPECT_EQ(readAll(pack_ / "publish/ui/hand.png"), "real art");
}

TEST_F(ArtgenTest, ImagesHaveTheRequestedSize) {
    ASSERT_EQ(artgen(pack_).code, 0);
    // The tile entry gives no w or h: its size follows from 3 tiles of 32 x 16 side by side, which
    // makes 96 x 16.
    struct Case {
        const char* path;
        int w, h;
    } cases[] = {{"publish/ui/bg.png", 200, 120}, {"publish/ui/hand.png", 10, 10}, {"map/tiles.png", 96, 16}};
    for (const auto& c : cases) {
        qv::Image img;
        ASSERT_TRUE(img.loadFile((pack_ / c.path).string())) << c.path;
        EXPECT_EQ(img.width, c.w) << c.path;
        EXPECT_EQ(img.height, c.h) << c.path;
    }
    // The background is opaque and actually drawn, not an empty canvas.
    qv::Image bg;
    ASSERT_TRUE(bg.loadFile((pack_ / "publish/ui/bg.png").string()));
    // Pixels are four bytes each, so index 3 is the alpha of the top left pixel.
    EXPECT_EQ(bg.pixels[3], 255);
    // Compares the red byte of the first pixel in the top row with that in the bottom row: row 119
    // of a picture 200 wide starts at byte 119 * 200 * 4 = 95200. A flat fill would make them
    // equal.
    EXPECT_NE(bg.pixels[0 * 4], bg.pixels[(119 * 200) * 4]);
}

TEST_F(ArtgenTest, SheetFramesLoadInTheSpriteFrameCacheWithTheirSizes) {
    ASSERT_EQ(artgen(pack_).code, 0);
    qv::FileUtils::setAssetRoot(pack_.string());
    auto* cache = qv::SpriteFrameCache::getInstance();
    // The cache is shared by the whole process, so frames left by another test could answer for
    // these names.
    cache->removeSpriteFrames();
    cache->addSpriteFramesWithFile("publish/ui/ui_test.plist");
    qv::Image sheet;
    ASSERT_TRUE(sheet.loadAsset("publish/ui/ui_test.png"));
    struct Case {
        const char* name;
        float w, h;
    } cases[] = {{"ui_a.png", 40, 30}, {"ui_b.png", 17, 55}, {"ui_c.png", 90, 12}};
    // Collects the frames already checked. Each new frame is compared with the earlier ones, so
    // the three frames give 0 + 1 + 2 = 3 comparisons, one for each pair.
    std::vector<qv::Rect> rects;
    for (const auto& c : cases) {
        qv::SpriteFrame* f = cache->getSpriteFrameByName(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_FALSE(f->isRotated());
        // The rectangle in the sheet and the original size must both equal the manifest's size, so
        // a frame whose empty margins were trimmed off would fail here.
        EXPECT_EQ(f->getRect().size, qv::Size(c.w, c.h)) << c.name;
        EXPECT_EQ(f->getOriginalSize(), qv::Size(c.w, c.h)) << c.name;
        EXPECT_EQ(f->getTextureName(), "publish/ui/ui_test.png");
        const qv::Rect& r = f->getRect();
        EXPECT_LE(r.getMaxX(), sheet.width);
        EXPECT_LE(r.getMaxY(), sheet.height);
        // The comparisons are strict, so frames may share an edge: one that ends at x = 40 does
        // not overlap one that starts at 40.
        for (const auto& o : rects)
            EXPECT_FALSE(r.getMaxX() > o.getMinX() && o.getMaxX() > r.getMinX() &&
                         r.getMaxY() > o.getMinY() && o.getMaxY() > r.getMinY())
                << c.name << " overlaps another frame";
        rects.push_back(r);
    }
    cache->removeSpriteFrames();
}

TEST_F(ArtgenTest, BitmapFontLoadsWithTheEnginesReader) {
    ASSERT_EQ(artgen(pack_).code, 0);
    qv::FileUtils::setAssetRoot(pack_.string());
    // Drops fonts loaded earlier, so that the load below reads this pack's file and not a font
    // kept under the same name.
    qv::BMFont::purgeCache();
    auto font = qv::BMFont::load("fonts/digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size, 20);
    EXPECT_GT(font->lineHeight, 20);
    ASSERT_EQ(font->pages.size(), 1u);
    qv::Image page;
    ASSERT_TRUE(page.loadAsset(font->pages[0])) << font->pages[0];
    // The space is not among the manifest's chars, yet the font must have it. The view leaves out
    // the literal's closing null, which a loop over the bare literal would visit as one more
    // character.
    for (char32_t c : std::u32string_view(U"0123456789+ ")) {
        const qv::BMFontGlyph* g = font->glyph(c);
        ASSERT_NE(g, nullptr) << int(c);
        EXPECT_GT(g->xadvance, 0);
        EXPECT_LE(g->x + g->width, page.width);
        EXPECT_LE(g->y + g->height, page.height);
        // A space needs only an advance; the other characters must have a visible width.
        if (c != U' ') {
            EXPECT_GT(g->width, 0);
        }
    }
    EXPECT_EQ(font->glyph(U'A'), nullptr);
    qv::BMFont::purgeCache();
}

// Walks every MPEG-1 Layer III frame: a decoder would stop at the first broken header.
int countMp3Frames(const std::string& b, int& sampleRate) {
    // Bitrates in kbit/s by the header's four-bit index. The first and last entries are not usable
    // rates; the 0 makes the walk reject them.
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    size_t pos = 0;
    int frames = 0;
    while (pos + 4 <= b.size()) {
        auto u = [&](size_t i) { return static_cast<unsigned char>(b[pos + i]); };
        // The mask drops the lowest bit, which only tells whether a checksum follows, so 0xfa and
        // 0xfb both pass. A tag before or after the frames is refused here as well.
        if (u(0) != 0xff || (u(1) & 0xfe) != 0xfa) return -1;  // sync, MPEG-1, Layer III
        int bitrate = kBitrates[u(2) >> 4], rate = kRates[(u(2) >> 2) & 3], pad = (u(2) >> 1) & 1;
        if (!bitrate || !rate) return -1;
        sampleRate = rate;
        // A frame's length in bytes follows from its header: 128 kbit/s at 44100 Hz gives 144 *
        // 128000 / 44100 = 417, or 418 with the padding bit. The zero check above has to come
        // first, as the rate is the divisor.
        pos += size_t(144 * bitrate * 1000 / rate + pad);
        ++frames;
    }
    // The last step must land exactly on the end. A frame cut short overshoots it and one to three
    // stray bytes leave a rest; both give -1. An empty string gives 0 frames.
    return pos == b.size() ? frames : -1;
}

TEST_F(ArtgenTest, SoundsAreWholeMp3StreamsOfTheRequestedLength) {
    ASSERT_EQ(artgen(pack_).code, 0);
    // The thud's entry names no length, so 0.22 is what the tool is expected to choose for that
    // kind. The score is one bar of four beats at 120 a minute, which makes 2 seconds.
    struct Case {
        const char* path;
        double seconds;
    } cases[] = {{"sound/alert_ big.mp3", 0.5}, {"sound/hit.mp3", 0.22}, {"sound/ui_bg.mp3", 2}};
    std::set<std::string> distinct;
    for (const auto& c : cases) {
        std::string b = readAll(pack_ / c.path);
        ASSERT_FALSE(b.empty()) << c.path;
        int rate = 0;
        int frames = countMp3Frames(b, rate);
        ASSERT_GT(frames, 0) << c.path;
        EXPECT_EQ(rate, 44100);
        // Each frame carries 1152 samples, so a stream can only be a whole number of frames long:
        // half a second is 22050 samples, which takes 20 frames or about 0.52 seconds. The upper
        // bound of 0.2 seconds more leaves room for this rounding and some padding.
        double seconds = frames * 1152.0 / rate;
        EXPECT_GE(seconds, c.seconds) << c.path;
        EXPECT_LT(seconds, c.seconds + 0.2) << c.path;
        distinct.insert(b);
    }
    EXPECT_EQ(distinct.size(), 3u);
}

// A solid square in one colour: whatever size it is drawn at, every pixel shows that colour.
std::string solidSvg(const char* colour) {
    return std::string(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)") +
           R"(<rect width="10" height="10" fill=")" + colour + R"("/></svg>)";
}

// The pixel (x, y) of a picture as 0xRRGGBBAA.
uint32_t pixelAt(const qv::Image& img, int x, int y) {
    // Rows follow each other without gaps, four bytes a pixel. The point must lie inside the
    // picture.
    const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 4];
    // Each byte is widened to unsigned first; shifted as a plain int, a red of 128 or more would
    // run into the sign bit. Opaque red comes out as 0xff0000ff.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST_F(ArtgenTest, HandSourcesRenderAtTheSizeTheManifestAsks) {
    // The source is 10 x 10; the entries ask for other sizes and shapes.
    writeAll(pack_ / "art/svg/publish/ui/bg.svg", solidSvg("#ff0000"));
    // A source lies under art/svg by its entry's own name with .svg for .png: an image keeps its
    // folders, while a sheet frame has only its bare name.
    writeAll(pack_ / "art/svg/ui_b.svg", solidSvg("#00ff00"));
    ToolRun r = artgen(pack_);
    ASSERT_EQ(r.code, 0) << r.output;
    qv::Image bg;
    ASSERT_TRUE(bg.loadFile((pack_ / "publish/ui/bg.png").string()));
    EXPECT_EQ(bg.width, 200);
    EXPECT_EQ(bg.height, 120);
    // drawn into the middle of the requested box, keeping its own proportions
    EXPECT_EQ(pixelAt(bg, 100, 60), 0xff0000ffu);
    // The square grows by the smaller of 200 / 10 and 120 / 10, so it becomes 120 x 120 and covers
    // x from 40 to 159. The top middle is therefore red, while the left edge stays transparent
    // although the entry is a background.
    EXPECT_EQ(pixelAt(bg, 100, 0), 0xff0000ffu);
    EXPECT_EQ(pixelAt(bg, 0, 60) & 0xff, 0u);

    // A sheet frame from a hand source: its rectangle in the sheet holds exactly that picture.
    qv::FileUtils::setAssetRoot(pack_.string());
    auto* cache = qv::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    cache->addSpriteFramesWithFile("publish/ui/ui_test.plist");
    qv::SpriteFrame* f = cache->getSpriteFrameByName("ui_b.png");
    ASSERT_NE(f, nullptr);
    qv::Image sheet;
    ASSERT_TRUE(sheet.loadAsset("publish/ui/ui_test.png"));
    const qv::Rect& rc = f->getRect();
    int x0 = int(rc.getMinX()), y0 = int(rc.getMinY()), w = int(rc.size.width), h = int(rc.size.height);
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 55);
    // 17 x 55 shows the square 17 x 17 in its middle
    EXPECT_EQ(pixelAt(sheet, x0 + w / 2, y0 + h / 2), 0x00ff00ffu);
    // The square is 17 high in a box of 55, so it starts (55 - 17) / 2 = 19 rows down, and row 1
    // must still be transparent.
    EXPECT_EQ(pixelAt(sheet, x0 + w / 2, y0 + 1) & 0xff, 0u);
    cache->removeSpriteFrames();
}

TEST_F(ArtgenTest, AVariantDrawsAnotherPicturesSourceUnderItsTint) {
    // a night copy of the background: the same drawing, every colour multiplied by the tint
    writeAll(pack_ / "art/svg/publish/ui/bg.svg", solidSvg("#ff8040"));
    // This second manifest is read along with test.json. Its "source" names a drawing by its place
    // under art/svg, without the extension.
    writeAll(pack_ / "art/night.json", R"({"images": [
      {"path": "publish/ui/bg_night.png", "w": 20, "h": 20, "kind": "background", "source": "publish/ui/bg",
       "tint": "#8080ff"},
      {"path": "publish/ui/bg_copy.png", "w": 20, "h": 20, "source": "publish/ui/bg"}]})");
    ToolRun r = artgen(pack_);
    ASSERT_EQ(r.code, 0) << r.output;
    qv::Image night, copy;
    ASSERT_TRUE(night.loadFile((pack_ / "publish/ui/bg_night.png").string()));
    ASSERT_TRUE(copy.loadFile((pack_ / "publish/ui/bg_copy.png").string()));
    EXPECT_EQ(pixelAt(copy, 10, 10), 0xff8040ffu);
    // Channel by channel, ff8040 times 8080ff: ff * 80 / ff = 80, 80 * 80 / ff = 40 and 40 * ff /
    // ff = 40, all in hex. Alpha is not tinted, as the black tint below shows too.
    EXPECT_EQ(pixelAt(night, 10, 10), 0x804040ffu);
    // a changed tint is a changed recipe: the picture is made again
    writeAll(pack_ / "art/night.json", R"({"images": [
      {"path": "publish/ui/bg_night.png", "w": 20, "h": 20, "source": "publish/ui/bg", "tint": "#000000"}]})");
    ASSERT_EQ(artgen(pack_).code, 0);
    ASSERT_TRUE(night.loadFile((pack_ / "publish/ui/bg_night.png").string()));
    EXPECT_EQ(pixelAt(night, 10, 10), 0x000000ffu);
    // an unsafe source or a malformed tint is named, and the entry is left out
    writeAll(pack_ / "art/night.json", R"({"images": [
      {"path": "publish/ui/x.png", "source": "../secret"}, {"path": "publish/ui/y.png", "tint": "blue"}]})");
    r = artgen(pack_);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("\"source\" must be a relative picture name"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"tint\" must be"), std::string::npos) << r.output;
}

TEST_F(ArtgenTest, AHandMadePictureWinsOverItsSvgSource) {
    writeAll(pack_ / "publish/ui/hand.png", "real art");
    writeAll(pack_ / "art/svg/publish/ui/hand.svg", solidSvg("#123456"));
    ASSERT_EQ(artgen(pack_).code, 0);
    EXPECT_EQ(readAll(pack_ / "publish/ui/hand.png"), "real art");
    // a later change of the source still leaves the hand-made file alone
    writeAll(pack_ / "art/svg/publish/ui/hand.svg", solidSvg("#654321"));
    ToolRun r = artgen(pack_);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(readAll(pack_ / "publish/ui/hand.png"), "real art");
}

TEST_F(ArtgenTest, ABrokenSourceIsNamedWithItsReasonAndTheRestIsStillMade) {
    struct Case {
        const char* source;
        const char* text;
    } cases[] = {
        {"art/svg/publish/ui/bg.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width="},  // cut off
        {"art/svg/ui_a.svg", "not an svg at all"},  // a sheet frame
    };
    for (const auto& c : cases) writeAll(pack_ / c.source, c.text);
    ToolRun r = artgen(pack_);
    EXPECT_NE(r.code, 0) << "a broken source must fail the build";
    for (const auto& c : cases) {
        // The source is named relative to the pack, so the message does not depend on where the
        // scratch folder lies.
        size_t at = r.output.find(std::string("error: ") + c.source + ": cannot be drawn: ");
        ASSERT_NE(at, std::string::npos) << c.source << "\n" << r.output;
        // the reason follows the name
        size_t eol = r.output.find('\n', at);
        // The fixed words around the name, "error: " and ": cannot be drawn: ", take 7 + 19 = 26
        // characters, so a line more than 30 longer than the name has at least 5 characters of
        // reason.
        EXPECT_GT(eol - at, std::strlen(c.source) + 30) << r.output.substr(at, eol - at);
    }
    // The pictures still exist (drawn from their templates), and so does everything else.
    qv::Image bg;
    ASSERT_TRUE(bg.loadFile((pack_ / "publish/ui/bg.png").string()));
    EXPECT_EQ(bg.width, 200);
    for (const char* p : {"publish/ui/ui_test.plist", "publish/ui/ui_test.png", "publish/ui/hand.png",
                          "map/tiles.png", "fonts/digits.fnt", "sound/hit.mp3"})
        EXPECT_TRUE(fs::exists(pack_ / p)) << p;
    // Mended, the sources are used and the build passes again.
    writeAll(pack_ / "art/svg/publish/ui/bg.svg", solidSvg("#ff0000"));
    // This source is removed, not mended: without one the frame is drawn from its template again,
    // and that is no error.
    fs::remove(pack_ / "art/svg/ui_a.svg");
    ToolRun again = artgen(pack_);
    EXPECT_EQ(again.code, 0) << again.output;
    ASSERT_TRUE(bg.loadFile((pack_ / "publish/ui/bg.png").string()));
    EXPECT_EQ(pixelAt(bg, 100, 60), 0xff0000ffu);
}

TEST_F(ArtgenTest, OnlyPicturesWhoseSourceChangedAreRenderedAgain) {
    ASSERT_EQ(artgen(pack_).code, 0);
    auto before = tree(pack_);
    ToolRun idle = artgen(pack_);
    // The leading space keeps a count such as "10 pictures rendered" from matching.
    EXPECT_NE(idle.output.find(" 0 pictures rendered"), std::string::npos) << idle.output;
    EXPECT_EQ(tree(pack_), before);
    // one new source: that picture alone is drawn again
    writeAll(pack_ / "art/svg/publish/ui/hand.svg", solidSvg("#0000ff"));
    ToolRun one = artgen(pack_);
    EXPECT_NE(one.output.find(" 1 pictures rendered"), std::string::npos) << one.output;
    EXPECT_NE(readAll(pack_ / "publish/ui/hand.png"), before["publish/ui/hand.png"]);
    EXPECT_EQ(readAll(pack_ / "publish/ui/bg.png"), before["publish/ui/bg.png"]);
    // a generated file edited by hand since is the artist's now, even with its recipe unchanged
    writeAll(pack_ / "publish/ui/bg.png", "retouched");
    ASSERT_EQ(artgen(pack_).code, 0);
    EXPECT_EQ(readAll(pack_ / "publish/ui/bg.png"), "retouched");
}

TEST_F(ArtgenTest, PartsTilesAndEffectsCarryNoMarks) {
    // A label on a picture that is not text changes nothing: no digits or names are stamped
    // into parts, tiles, effects, figures, panels, frames or bars. Buttons and text keep theirs.
    struct Case {
        const char* kind;
        bool shows;
    } cases[] = {{"icon", false},  {"effect", false}, {"enemy", false}, {"boss", false},
                 {"rider", false}, {"panel", false},  {"frame", false}, {"bar", false},
                 {"tile", false},  {"bullet", false}, {"button", true}, {"text", true}};
    // Each of the 12 kinds is made twice, from entries that differ only in folder and label. Every
    // entry carries both the w and h of a picture and the measures of a tile strip, so one text
    // serves all the kinds.
    std::string images;
    for (const auto& c : cases)
        for (int labelled = 0; labelled < 2; ++labelled) {
            if (!images.empty()) images += ",";
            // same file name in two folders, as the name may shape the picture
            images += std::string(R"({"path": "t)") + (labelled ? "1/" : "0/") + c.kind +
                      R"(.png", "kind": ")" + c.kind +
                      R"(", "w": 96, "h": 64, "tiles": 3, "tw": 32, "th": 32)" +
                      (labelled ? R"(, "label": "8号")" : "") + "}";
        }
    writeAll(pack_ / "art/test.json", "{\"images\": [" + images + "]}");
    ToolRun r = artgen(pack_);
    ASSERT_EQ(r.code, 0) << r.output;
    for (const auto& c : cases) {
        std::string plain = readAll(pack_ / "t0" / (std::string(c.kind) + ".png"));
        std::string labelled = readAll(pack_ / "t1" / (std::string(c.kind) + ".png"));
        // Two missing files would read as equal empty strings and pass for an unmarked kind.
        ASSERT_FALSE(plain.empty()) << c.kind;
        EXPECT_EQ(plain != labelled, c.shows) << c.kind;
    }
}

TEST_F(ArtgenTest, BadEntriesAreNamedAndTheRestIsStillMade) {
    // The name sorts after test.json. The check at the end that bg.png is still 200 wide relies on
    // test.json's entry being the first to claim that path.
    writeAll(pack_ / "art/zy_broken.json", R"({"images": [
        {"path": "../outside.png", "w": 8, "h": 8},
        {"path": "publish/ui/bg.png", "w": 8, "h": 8},
        {"path": "publish/ui/huge.png", "w": 100000, "h": 8}],
        "sounds": [
        {"path": "sound/noscore.mp3", "kind": "score"},
        {"path": "sound/outside.mp3", "kind": "score", "score": "../../secret.abc"},
        {"path": "sound/deafening.mp3", "kind": "thud", "loudness": 3}]})");
    writeAll(pack_ / "art/zz_notjson.json", "{ nope");
    ToolRun r = artgen(pack_);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("zy_broken.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("../outside.png"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("already made by another entry"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("zz_notjson.json"), std::string::npos) << r.output;
    // Seen from the pack, "../outside.png" is this place in the scratch folder, so a file written
    // there would be found.
    EXPECT_FALSE(fs::exists(base_ / "outside.png"));
    EXPECT_FALSE(fs::exists(pack_ / "publish/ui/huge.png"));
    EXPECT_NE(r.output.find("a score needs \"score\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"loudness\" must be a number above -60 and at most -3"), std::string::npos)
        << r.output;
    for (const char* p : {"sound/noscore.mp3", "sound/outside.mp3", "sound/deafening.mp3"})
        EXPECT_FALSE(fs::exists(pack_ / p)) << p;
    qv::Image bg;
    ASSERT_TRUE(bg.loadFile((pack_ / "publish/ui/bg.png").string()));
    EXPECT_EQ(bg.width, 200);  // the first claim wins
    EXPECT_TRUE(fs::exists(pack_ / "sound/hit.mp3"));
}

TEST_F(ArtgenTest, AScoreIsPlayedAgainOnlyWhenItChanges) {
    ToolRun first = artgen(pack_);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("1 scores played"), std::string::npos) << first.output;
    std::string before = readAll(pack_ / "sound/ui_bg.mp3");
    ToolRun idle = artgen(pack_);
    // An idle run does not mention scores at all, unlike the pictures, whose count is printed even
    // when it is 0.
    EXPECT_EQ(idle.output.find("scores played"), std::string::npos) << idle.output;
    EXPECT_EQ(readAll(pack_ / "sound/ui_bg.mp3"), before);
    // a changed note is a changed score
    std::string score = kScore;
    // The old and the new notes are both 11 characters and the same length in time, so only the
    // pitches change. Should the score above lose these notes, replace throws.
    score.replace(score.find("c2 e2 g2 e2"), 11, "c2 f2 a2 f2");
    writeAll(pack_ / "art/music/loop.abc", score);
    ToolRun changed = artgen(pack_);
    ASSERT_EQ(changed.code, 0) << changed.output;
    EXPECT_NE(changed.output.find("1 scores played"), std::string::npos) << changed.output;
    EXPECT_NE(readAll(pack_ / "sound/ui_bg.mp3"), before);
}

TEST_F(ArtgenTest, ABrokenScoreOrAMissingSoundFontIsNamedAndTheRestIsStillMade) {
    // The extra text goes on the tool's command line, and the named text is what its output must
    // contain.
    struct Case {
        const char* what;
        std::string score, extra, named;
    } cases[] = {
        {"malformed note", std::string(kScore) + "V:1\nc2 qq ~~ |\n", "",
         "art/music/loop.abc: abc2midi: Error"},
        {"no tune", "T:no tune here\n", "", "art/music/loop.abc: abc2midi: Error"},
        {"no sound font", kScore, "--soundfont '" + (base_ / "missing.sf2").string() + "'", "missing.sf2"},
    };
    for (const auto& c : cases) {
        // Clears the sounds of the previous case, so that a music file found below could only come
        // from this run, and hit.mp3 must have been made again despite the error.
        fs::remove_all(pack_ / "sound");
        writeAll(pack_ / "art/music/loop.abc", c.score);
        ToolRun r = artgen(pack_, c.extra);
        EXPECT_NE(r.code, 0) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_FALSE(fs::exists(pack_ / "sound/ui_bg.mp3")) << c.what;
        EXPECT_TRUE(fs::exists(pack_ / "sound/hit.mp3")) << c.what;
        EXPECT_TRUE(fs::exists(pack_ / "publish/ui/bg.png")) << c.what;
    }
    // mended, the music is made and the run is clean again
    writeAll(pack_ / "art/music/loop.abc", kScore);
    // This run also leaves out the --soundfont argument of the last case, so the tool is back on
    // its own default.
    ToolRun again = artgen(pack_);
    EXPECT_EQ(again.code, 0) << again.output;
    EXPECT_TRUE(fs::exists(pack_ / "sound/ui_bg.mp3"));
}

}  // namespace
