/*
 * Checks how tile maps are read, cached and turned into draw calls. Most tests write TMX text and
 * PNG images into a temporary asset folder, load a map from there and look at its layers, at the
 * captured log lines or at the vertices a RecordingRenderer collected. The drawing tests set the
 * renderer, run a scene, add the maps and render, then count quads as vertices / 6. The director,
 * the texture cache, the map cache and the asset root are shared by the whole process, so the
 * fixture resets them around a test, and tests that loop over cases also reset the director
 * between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "engine/scene/RecordingRenderer.h"
#include "render/Image.h"
#include "scene/Scene.h"
#include "scene/TextureCache.h"
#include "support/TestSupport.h"
#include "tiled/TMXTiledMap.h"

using namespace qv;

namespace {
// A map of w x h tiles of 32 x 32 whose "ground" layer holds the given CSV.
std::string mapXml(int w, int h, const std::string& csv, const std::string& extraLayer = "") {
    // Several tests edit this text by searching for exact pieces of it, spaces and line breaks
    // included, so a change of layout here has to be followed there. The map size appears again on
    // the layer; only the map's copy is followed by " tilewidth", which lets an edit hit the map
    // alone.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" tilewidth=\"32\" tileheight=\"32\">\n"
           " <properties><property name=\"speed\" type=\"int\" value=\"20\"/>"
           "<property name=\"title\" value=\"road\"/></properties>\n"
           " <tileset firstgid=\"1\" name=\"road\" tilewidth=\"32\" tileheight=\"32\">\n"
           "  <image source=\"tiles/road.png\" width=\"64\" height=\"64\"/>\n"
           " </tileset>\n"
           " <layer name=\"ground\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">\n  <data encoding=\"csv\">\n" + csv +
           "\n  </data>\n </layer>\n" + extraLayer + "</map>\n";
}

// Cells past the end of firstValues become 0. A line break follows the comma at the end of a row:
// csvOf(2, 2, {3}) gives "3,0," and then "0,0" on the next line.
std::string csvOf(int w, int h, const std::vector<uint32_t>& firstValues) {
    std::string s;
    for (int i = 0; i < w * h; ++i) {
        if (i) s += (i % w == 0) ? ",\n" : ",";
        s += std::to_string(i < (int)firstValues.size() ? firstValues[i] : 0u);
    }
    return s;
}

// All bytes are 255, so the image is white and wholly opaque; the tests about covered tiles depend
// on that. The ASSERT leaves just this helper, so after a failed write the calling test still runs
// on.
void writeImage(const std::string& path, int w, int h) {
    std::vector<uint8_t> px((size_t)w * h * 4, 255);
    ASSERT_TRUE(writePng(path, w, h, px.data()));
}
}  // namespace

class TiledTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance()->setRenderer(nullptr);
        TextureCache::purge();
        TMXTiledMap::purgeCache();
        FileUtils::setAssetRoot(assets.path());
        assets.write("map/tiles/.keep", "");
        writeImage(assets.path() + "/map/tiles/road.png", 64, 64);
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        sink = addLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        removeLogSink(sink);
        // The drawing tests pass the address of a local renderer, which is gone by the time
        // TearDown runs. The pointer is cleared first so that the reset has no renderer to reach.
        Director::getInstance()->setRenderer(nullptr);
        Director::reset();
        TextureCache::purge();
        TMXTiledMap::purgeCache();
    }
    // Counts the lines that contain the text, not its occurrences: a line that has it twice adds
    // one.
    int countLog(const std::string& part) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir assets;
    std::vector<std::string> logLines;
    int sink = 0;
};

TEST_F(TiledTest, SizesLayersAndPropertiesOfARoadMap) {
    // Row 0 holds 1 2 3 4, the last row ends with 4; everything else empty.
    std::vector<uint32_t> cells(40 * 15, 0);
    cells[0] = 1, cells[1] = 2, cells[2] = 3, cells[3] = 4;
    // Cells are stored row by row, index = y * 40 + x, so index 599 is column 39 of row 14.
    cells[40 * 15 - 1] = 4;
    std::string bg = " <layer name=\"sky\" width=\"40\" height=\"15\"><data encoding=\"csv\">" +
                     csvOf(40, 15, {3}) + "</data></layer>\n";
    // The sky layer goes in after the ground layer, which is why it is expected at index 1 of
    // getLayers().
    assets.write("map/scene1_4.tmx", mapXml(40, 15, csvOf(40, 15, cells), bg));

    TMXTiledMap* m = TMXTiledMap::create("map/scene1_4.tmx");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isLoaded());
    EXPECT_EQ(m->getMapSize(), Size(40, 15));
    EXPECT_EQ(m->getTileSize(), Size(32, 32));
    // 40 * 32 = 1280 and 15 * 32 = 480: the content size is in pixels, while the map size is in
    // tiles.
    EXPECT_EQ(m->getContentSize(), Size(1280, 480));
    EXPECT_EQ(m->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(m->getProperty("speed").asInt(), 20);
    EXPECT_EQ(m->getProperty("title").asString(), "road");
    EXPECT_TRUE(m->getProperty("missing").isNull());

    ASSERT_EQ(m->getLayers().size(), 2u);
    TMXLayer* ground = m->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(m->getLayer("sky"), m->getLayers()[1]);
    EXPECT_EQ(m->getLayer("nope"), nullptr);
    EXPECT_EQ(ground->getLayerSize(), Size(40, 15));
    EXPECT_EQ(ground->getContentSize(), Size(1280, 480));
    EXPECT_EQ(ground->getTileGIDAt(0, 0), 1u);
    EXPECT_EQ(ground->getTileGIDAt(3, 0), 4u);
    EXPECT_EQ(ground->getTileGIDAt(4, 0), 0u);
    EXPECT_EQ(ground->getTileGIDAt(39, 14), 4u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 0)), 2u);
    // Outside the layer: empty, never a read past the array.
    EXPECT_EQ(ground->getTileGIDAt(40, 0), 0u);
    EXPECT_EQ(ground->getTileGIDAt(0, 15), 0u);
    EXPECT_EQ(ground->getTileGIDAt(-1, 0), 0u);
    EXPECT_EQ(m->getLayer("sky")->getTileGIDAt(0, 0), 3u);

    // A second map of the same file (parallax copy) is an independent node with the same content.
    TMXTiledMap* copy = TMXTiledMap::create("map/scene1_4.tmx");
    EXPECT_NE(copy, m);
    EXPECT_EQ(copy->getContentSize(), Size(1280, 480));
    EXPECT_EQ(copy->getLayer("ground")->getTileGIDAt(3, 0), 4u);
}

TEST_F(TiledTest, FlipFlagsAreStrippedFromTileIds) {
    uint32_t flipped = 2u | kTMXFlippedHorizontally | kTMXFlippedVertically;
    // The flags sit in the high bits of the same 32-bit number as the id and go into the CSV as
    // one decimal value, which is too large for a signed 32-bit integer.
    assets.write("map/f.tmx", mapXml(2, 1, "1," + std::to_string(flipped)));
    TMXLayer* l = TMXTiledMap::create("map/f.tmx")->getLayer("ground");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getTileGIDAt(1, 0), 2u);
    EXPECT_EQ(l->getTileFlagsAt(1, 0), kTMXFlippedHorizontally | kTMXFlippedVertically);
    EXPECT_EQ(l->getTileFlagsAt(0, 0), 0u);
}

TEST_F(TiledTest, Base64AndXmlTileDataReadLikeCsv) {
    // Tiles 1, 2, 3, 0 as little-endian 32-bit words.
    std::string b64 = "AQAAAAIAAAADAAAAAAAAAA==";
    // The "x" is a placeholder for the tile data. It is part of the search text below, so the data
    // tag's encoding and its content are replaced together. The line break and spaces before the
    // closing tag stay, so the base64 reader has to put up with them.
    std::string xmlB64 = mapXml(2, 2, "x");
    xmlB64.replace(xmlB64.find("encoding=\"csv\">\nx"), std::string("encoding=\"csv\">\nx").size(),
                   "encoding=\"base64\">" + b64);
    // In this form each cell is an element of its own; the last one has no gid and has to read as
    // the empty tile 0.
    std::string xmlTiles = mapXml(2, 2, "x");
    xmlTiles.replace(xmlTiles.find("<data encoding=\"csv\">\nx"),
                     std::string("<data encoding=\"csv\">\nx").size(),
                     "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"3\"/><tile/>");
    for (const std::string& xml : {xmlB64, xmlTiles}) {
        // No file of this name is written: the XML comes from memory, and the path serves as the
        // map's name and place.
        TMXTiledMap* m = TMXTiledMap::createWithXML(xml, "map/mem.tmx");
        ASSERT_TRUE(m->isLoaded()) << xml;
        TMXLayer* l = m->getLayer("ground");
        EXPECT_EQ(l->getTileGIDAt(0, 0), 1u);
        EXPECT_EQ(l->getTileGIDAt(1, 0), 2u);
        EXPECT_EQ(l->getTileGIDAt(0, 1), 3u);
        EXPECT_EQ(l->getTileGIDAt(1, 1), 0u);
    }
}

TEST_F(TiledTest, MissingOrMalformedMapsAreEmptyAndLoggedOnce) {
    struct Case {
        const char* name;
        std::string text;  // "" with write=false: the file does not exist
        bool write;
        const char* reason;
    };
    std::string good = mapXml(2, 1, "1,2");
    // Replaces the first match in a copy of the good map, so a case differs from it in one spot.
    // If the text is not found, replace throws std::out_of_range and the test fails instead of
    // checking an unedited map.
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::vector<Case> cases = {
        {"missing", "", false, "missing"},
        {"not xml", "this is not a map", true, "XML"},
        {"truncated", good.substr(0, good.size() / 2), true, "XML"},
        {"no map element", "<?xml version=\"1.0\"?><plist/>", true, "no <map>"},
        {"isometric", edit("orthogonal", "isometric"), true, "orientation"},
        {"too wide", edit("width=\"2\" height=\"1\" tilewidth", "width=\"5000\" height=\"1\" tilewidth"),
         true, "width"},
        {"negative height", edit("width=\"2\" height=\"1\" tilewidth", "width=\"2\" height=\"-3\" tilewidth"),
         true, "height"},
        {"zero tile size",
         edit("tilewidth=\"32\" tileheight=\"32\">\n <prop", "tilewidth=\"0\" tileheight=\"32\">\n <prop"),
         true, "tile width"},
        {"too few tiles", edit("1,2", "1"), true, "expected 2"},
        {"too many tiles", edit("1,2", "1,2,3"), true, "expected 2"},
        {"garbage in csv", edit("1,2", "1,x"), true, "CSV"},
        {"tile id overflow", edit("1,2", "1,99999999999"), true, "range"},
        {"zlib", edit("encoding=\"csv\"", "encoding=\"base64\" compression=\"zlib\""), true, "compressed"},
        {"tileset without image", edit("<image source=\"tiles/road.png\" width=\"64\" height=\"64\"/>", ""),
         true, "no image"},
        {"external tileset missing",
         edit("<tileset firstgid=\"1\" name=\"road\"",
              "<tileset firstgid=\"1\" source=\"nope.tsx\" name=\"road\""),
         true, "nope.tsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index in the array gives each case its own file name, so a result remembered for one
        // case cannot answer for the next.
        std::string file = std::string("map/bad_") + std::to_string(&c - &cases[0]) + ".tmx";
        if (c.write) assets.write(file, c.text);
        logLines.clear();
        // Loading the same bad file three times must give an empty map each time but a single log
        // line in total, so the failure has to be remembered.
        for (int i = 0; i < 3; ++i) {
            TMXTiledMap* m = TMXTiledMap::create(file);
            ASSERT_NE(m, nullptr);
            EXPECT_FALSE(m->isLoaded());
            EXPECT_EQ(m->getContentSize(), Size(0, 0));
            EXPECT_EQ(m->getMapSize(), Size(0, 0));
            EXPECT_TRUE(m->getLayers().empty());
            EXPECT_EQ(m->getLayer("ground"), nullptr);
            EXPECT_TRUE(m->getProperties().empty());
        }
        EXPECT_EQ(countLog(file), 1) << "logged once with the path";
        // The reason is searched in every captured line and must be found in exactly one, so a new
        // case needs a word that no other message of the same load contains.
        EXPECT_EQ(countLog(c.reason), 1) << "the reason says: " << c.reason;
    }
}

TEST_F(TiledTest, TilesDrawAsQuadsWithRowZeroAtTheTop) {
    // Tileset image 2 x 2 tiles of 16 px with a 1 px margin and 2 px spacing: 36 x 36 pixels.
    writeImage(assets.path() + "/map/tiles/set.png", 36, 36);
    std::string xml =
        "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">"
        "<tileset firstgid=\"1\" name=\"set\" tilewidth=\"16\" tileheight=\"16\" spacing=\"2\" margin=\"1\">"
        "<image source=\"tiles/set.png\" width=\"36\" height=\"36\"/></tileset>"
        "<layer name=\"l\" width=\"3\" height=\"2\"><data "
        "encoding=\"csv\">4,0,99,\n0,2,0</data></layer></map>";
    assets.write("map/draw.tmx", xml);

    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    TMXTiledMap* m = TMXTiledMap::create("map/draw.tmx");
    // An offset that is not zero shows that the node's position reaches the vertices: the expected
    // corners below all include the 100 and the 50.
    m->setPosition(100, 50);
    scene->addChild(m);
    Director::getInstance()->render();

    // Gid 99 lies past the four tiles of the set: only tiles 4 and 2 are drawn, in one call.
    EXPECT_EQ(m->getLayer("l")->countDrawnTiles(), 2u);
    ASSERT_EQ(rec.draws.size(), 1u);
    const RecordedDraw& d = rec.draws[0];
    EXPECT_EQ(d.textureName, "map/tiles/set.png");
    // Two tiles of six vertices. Within a quad the checks take vertex 0 as the bottom left and
    // vertex 2 as the top right corner; the second tile starts at vertex 6.
    ASSERT_EQ(d.vertices.size(), 12u);
    // Tile (0, 0) is gid 4: the top row of the map, bottom-left at (100, 50 + 16).
    const Vertex& bl = d.vertices[0];
    const Vertex& tr = d.vertices[2];
    EXPECT_FLOAT_EQ(bl.x, 100);
    EXPECT_FLOAT_EQ(bl.y, 66);
    EXPECT_FLOAT_EQ(tr.x, 116);
    EXPECT_FLOAT_EQ(tr.y, 82);
    // Gid 4 is the set's bottom-right tile: pixels 19..35 in both directions (v from the top).
    EXPECT_FLOAT_EQ(bl.u, 19.0f / 36);
    EXPECT_FLOAT_EQ(bl.v, 35.0f / 36);
    EXPECT_FLOAT_EQ(tr.u, 35.0f / 36);
    EXPECT_FLOAT_EQ(tr.v, 19.0f / 36);
    // Tile (1, 1) is gid 2 (top-right tile of the set), on the bottom row.
    const Vertex& bl2 = d.vertices[6];
    // Column 1 starts at 100 + 1 * 16 = 116, and the last row lies on the map's own y of 50. In
    // the image this tile covers pixels 1 to 17 from the top, so its bottom edge has v = 17 / 36.
    EXPECT_FLOAT_EQ(bl2.x, 116);
    EXPECT_FLOAT_EQ(bl2.y, 50);
    EXPECT_FLOAT_EQ(bl2.u, 19.0f / 36);
    EXPECT_FLOAT_EQ(bl2.v, 17.0f / 36);
}

TEST_F(TiledTest, MissingTilesetImageDrawsNothing) {
    std::string xml = mapXml(2, 1, "1,2");
    // 14 is the length of "tiles/road.png".
    xml.replace(xml.find("tiles/road.png"), 14, "tiles/none.png");
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    TMXTiledMap* m = TMXTiledMap::createWithXML(xml, "map/x.tmx");
    // A missing image does not make the map invalid: its size and layers stay usable, and just the
    // drawing is left out.
    EXPECT_TRUE(m->isLoaded());
    EXPECT_EQ(m->getContentSize(), Size(64, 32));
    scene->addChild(m);
    Director::getInstance()->render();
    // The second frame shows that the missing image is reported once, not once per frame.
    Director::getInstance()->render();
    EXPECT_TRUE(rec.draws.empty());
    EXPECT_EQ(countLog("map/tiles/none.png"), 1);
}

TEST_F(TiledTest, TheBuiltRoadMapsLoad) {
    FileUtils::setAssetRoot(testsupport::assetPack());
    // One map stands for the whole pack: if it is there, all four parts are expected to load. The
    // next test's SetUp points the asset root back to its temporary folder.
    if (!FileUtils::exists("map/scene1_4.tmx")) GTEST_SKIP() << "asset pack has no map/scene1_4.tmx";
    for (const char* part : {"_1", "_2", "_3", "_4"}) {
        std::string file = std::string("map/scene1") + part + ".tmx";
        TMXTiledMap* m = TMXTiledMap::create(file);
        EXPECT_TRUE(m->isLoaded()) << file;
        EXPECT_GT(m->getContentSize().width, 0) << file;
        EXPECT_FALSE(m->getLayers().empty()) << file;
    }
}

// A wide road layer is mostly empty and partly off the screen: empty tiles and tiles outside the
// screen are not sent, and wholly opaque tiles go unblended unless the layer is faded.
TEST_F(TiledTest, EmptyAndOffScreenTilesAreLeftOutAndOpaqueOnesAreNotBlended) {
    // Tiles of the set: 1 transparent, 2 opaque, 3 half transparent.
    std::vector<uint8_t> px((size_t)96 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 96; ++x) {
            // The buffer starts as zeros, so the first 32 columns, which are skipped here, stay
            // transparent as tile 1. Columns 32 to 63 get alpha 255 and columns 64 to 95 alpha
            // 128.
            uint8_t* p = &px[((size_t)y * 96 + x) * 4];
            p[0] = p[1] = p[2] = 200;
            p[3] = x < 64 ? 255 : 128;
        }
    ASSERT_TRUE(writePng(assets.path() + "/map/tiles/cover.png", 96, 32, px.data()));
    // 30 columns of 32 px: the last five lie beyond the 800 px screen.
    std::vector<uint32_t> row(30, 0);
    row[0] = 1;
    row[1] = 2;
    row[2] = 3;
    row[3] = 2;
    // Column 27 starts at 27 * 32 = 864, so this tile and the next lie wholly beyond the screen.
    // They still belong to the layer and are included in its tile count.
    row[27] = 2;
    row[28] = 3;
    std::string csv;
    for (size_t i = 0; i < row.size(); ++i) csv += (i ? "," : "") + std::to_string(row[i]);
    assets.write(
        "map/cover.tmx",
        "<map orientation=\"orthogonal\" width=\"30\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
        "<tileset firstgid=\"1\" name=\"c\" tilewidth=\"32\" tileheight=\"32\">"
        "<image source=\"tiles/cover.png\" width=\"96\" height=\"32\"/></tileset>"
        "<layer name=\"l\" width=\"30\" height=\"1\"><data encoding=\"csv\">" +
            csv + "</data></layer></map>");

    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    TMXTiledMap* m = TMXTiledMap::create("map/cover.tmx");
    scene->addChild(m);
    // Six cells are filled and one of them is transparent, which leaves five. The count does not
    // depend on the screen, so it can be checked before the first frame.
    EXPECT_EQ(m->getLayer("l")->countDrawnTiles(), 5u) << "the transparent tile is not kept";
    Director::getInstance()->render();

    size_t blended = 0, unblended = 0;
    for (const RecordedDraw& d : rec.draws) {
        // The limit leaves room for one tile that hangs over the edge; the tile in column 27 would
        // have x = 864 and fail.
        for (const Vertex& v : d.vertices) EXPECT_LT(v.x, 800.0f + 32) << "a tile beyond the screen was sent";
        (d.blend == BlendMode::Opaque ? unblended : blended) += d.vertices.size() / 6;
    }
    // Columns 1 and 2 hold tiles 2 and 3, which follow each other in the tileset but need
    // different blending, so they must not be joined into one quad. The opaque tiles counted here
    // are those in columns 1 and 3.
    EXPECT_EQ(unblended, 2u) << "the two opaque tiles on the screen";
    EXPECT_EQ(blended, 1u) << "the half transparent tile on the screen";

    // Cleared so that the loop below sees the draws of the faded frame alone.
    rec.draws.clear();
    m->setOpacity(200);
    Director::getInstance()->render();
    for (const RecordedDraw& d : rec.draws) EXPECT_EQ(d.blend, BlendMode::Alpha) << "a faded layer blends";
}

// Neighbouring plain tiles that show neighbouring texels of the tileset are sent as one strip;
// any other neighbour (out of order, flipped) keeps its own quad. The tiles counted stay the same.
TEST_F(TiledTest, TilesContinuingTheirTilesetRowAreSentAsOneStrip) {
    // The top bit marks a horizontal flip, so the number written to the CSV is 2147483648 + 2 =
    // 2147483650.
    const std::string flipped2 = std::to_string(2u | 0x80000000u);
    struct Case {
        const char* what;
        std::string csv;  // 2 x 2 cells of the 2 x 2 tile set
        // Joining works along a row: "1,2" is one quad, "2,1" is two because the texture runs
        // backwards, and a flipped 2 does not continue the 1 either. Swapped rows still give one
        // quad each, since the order of rows plays no part.
        size_t quads;
    } cases[] = {
        {"the picture in order", "1,2,\n3,4", 2},
        {"each row reversed", "2,1,\n4,3", 4},
        {"the second tile flipped", "1," + flipped2 + ",\n3,4", 3},
        {"rows swapped", "3,4,\n1,2", 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed maps are cached by file and the reset at the end of a round does not purge that
        // cache here, so each case writes a file of its own.
        const std::string file = "map/strip" + std::to_string(n++) + ".tmx";
        assets.write(file, mapXml(2, 2, c.csv));
        RecordingRenderer rec;
        Director::getInstance()->setRenderer(&rec);
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        TMXTiledMap* m = TMXTiledMap::create(file);
        ASSERT_NE(m, nullptr);
        scene->addChild(m);
        Director::getInstance()->render();
        EXPECT_EQ(m->getLayer("ground")->countDrawnTiles(), 4u);
        // The ranges are taken over all quads of the map: two cells of 32 px must span 64 px, and
        // the two tiles of the 64 px image must span u from 0 to 1, whether or not they were
        // joined.
        size_t quads = 0;
        float minX = 1e9f, maxX = -1e9f, minU = 1e9f, maxU = -1e9f;
        for (const RecordedDraw& d : rec.draws) {
            quads += d.vertices.size() / 6;
            for (const Vertex& v : d.vertices) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minU = std::min(minU, v.u);
                maxU = std::max(maxU, v.u);
            }
        }
        EXPECT_EQ(quads, c.quads);
        EXPECT_FLOAT_EQ(maxX - minX, 64.0f) << "the strips cover the two cells of a row";
        EXPECT_FLOAT_EQ(minU, 0.0f);
        EXPECT_FLOAT_EQ(maxU, 1.0f);
        // The renderer is a local of this round, so it is taken out of the director before it goes
        // away; the reset then gives the next case a fresh start.
        Director::getInstance()->setRenderer(nullptr);
        Director::reset();
    }
}

// A scene change lets go of what only the scene that left used: its tileset textures and its
// parsed maps (read again from the file when shown again); what the new scene shows is kept.
TEST_F(TiledTest, ASceneChangeReleasesTheMapsAndTexturesOnlyTheOldSceneUsed) {
    writeImage(assets.path() + "/map/tiles/wall.png", 64, 64);
    const std::string road = mapXml(2, 1, "1,2");
    std::string wall = road;
    wall.replace(wall.find("tiles/road.png"), 14, "tiles/wall.png");
    assets.write("map/road.tmx", road);
    assets.write("map/wall.tmx", wall);

    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Scene* first = Scene::create();
    first->addChild(TMXTiledMap::create("map/road.tmx"));
    first->addChild(TMXTiledMap::create("map/wall.tmx"));
    Director::getInstance()->runWithScene(first);
    Director::getInstance()->render();
    // Kept as a plain pointer for comparing identity later; it is not dereferenced and does not
    // keep the texture alive.
    const Texture* wallTexture = TextureCache::getTextureForKey("map/tiles/wall.png").get();
    ASSERT_NE(TextureCache::getTextureForKey("map/tiles/road.png"), nullptr);
    ASSERT_NE(wallTexture, nullptr);

    // Both files now say something else: a map still cached keeps what it read.
    assets.write("map/road.tmx", mapXml(3, 1, "1,2,1"));
    assets.write("map/wall.tmx", mapXml(3, 1, "1,2,1"));
    Scene* second = Scene::create();
    // Created while the first scene is still running, so the wall map comes from the cache and is
    // in use by both scenes at the change.
    second->addChild(TMXTiledMap::create("map/wall.tmx"));
    Director::getInstance()->replaceScene(second);
    // The two checks enclose the moment of release: after the tick the road texture must still
    // exist, after the next render it must be gone.
    Director::getInstance()->tick();
    EXPECT_NE(TextureCache::getTextureForKey("map/tiles/road.png"), nullptr)
        << "kept until the new scene is drawn";
    Director::getInstance()->render();

    EXPECT_EQ(TextureCache::getTextureForKey("map/tiles/road.png"), nullptr) << "only the old scene used it";
    // The same address as before shows that the texture was kept, not released and loaded again.
    EXPECT_EQ(TextureCache::getTextureForKey("map/tiles/wall.png").get(), wallTexture)
        << "the new scene shows it";
    EXPECT_EQ(TMXTiledMap::create("map/road.tmx")->getMapSize(), Size(3, 1)) << "read again";
    EXPECT_EQ(TMXTiledMap::create("map/wall.tmx")->getMapSize(), Size(2, 1)) << "still cached";
    Director::getInstance()->setRenderer(nullptr);
}

// A backdrop of 25 x 3 single tiles drawn under two copies of a strip whose two lower rows are
// wholly opaque: of those rows, only the backdrop's tiles that the copies hide wholly, with a
// pixel to spare, are left out. A gap between the copies or a copy short of the screen's edge
// leaves the tiles there; a faded or hidden copy covers nothing.
TEST_F(TiledTest, TilesHiddenByLaterOpaqueStripsAreNotSent) {
    writeImage(assets.path() + "/map/tiles/back.png", 64, 64);
    // All 75 cells hold tile 1. A repeated tile does not continue its tileset row, so nothing is
    // joined and a full row is 25 quads, which lets the test count single tiles.
    std::string back = mapXml(25, 3, csvOf(25, 3, std::vector<uint32_t>(75, 1)));
    back.replace(back.find("tiles/road.png"), 14, "tiles/back.png");
    assets.write("map/back.tmx", back);
    // 20 columns: 640 px, the top row empty and two opaque rows below it.
    std::vector<uint32_t> strip(20, 0);
    // resize keeps the 20 zeros and fills the new cells with 1, giving one empty row and two full
    // ones.
    strip.resize(60, 1);
    assets.write("map/strip.tmx", mapXml(20, 3, csvOf(20, 3, strip)));
    struct Case {
        const char* what;
        float firstX, secondX;
        uint8_t opacity;  // and visibility of the second copy
        bool visible;
        // With a gap, the strips end at 630 and start again at 650, so columns 19 (608 to 640) and
        // 20 (640 to 672) stay in both rows: 25 + 4 = 29. With one strip out of play, the other
        // ends at 630 and hides columns 0 to 18, so 19 to 24 stay: 25 + 12 = 37.
        size_t backQuads;  // the top row's 25 and the tiles left in the two rows below
    } cases[] = {
        {"the copies overlap across the screen", -10, 620, 255, true, 25},
        {"a gap of 20 px between the copies", -10, 650, 255, true, 25 + 2 * 2},
        {"the first copy half a pixel short of the left edge", 0.5f, 620, 255, true, 25 + 2 * 1},
        {"the second copy 10 px short of the right edge", -10, 150, 255, true, 25 + 2 * 1},
        {"the second copy faded", -10, 620, 200, true, 25 + 2 * 6},
        {"the second copy hidden", -10, 620, 255, false, 25 + 2 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRenderer rec;
        Director::getInstance()->setRenderer(&rec);
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        TMXTiledMap* under = TMXTiledMap::create("map/back.tmx");
        TMXTiledMap* first = TMXTiledMap::create("map/strip.tmx");
        TMXTiledMap* second = TMXTiledMap::create("map/strip.tmx");
        // The backdrop has the lower order and is drawn first; a layer can be hidden just by what
        // is drawn after it.
        scene->addChild(under, 1);
        scene->addChild(first, 2);
        scene->addChild(second, 2);
        first->setPositionX(c.firstX);
        second->setPositionX(c.secondX);
        second->setOpacity(c.opacity);
        second->setVisible(c.visible);
        // Two opaque rows of 32 px; the empty top row is not part of the band. All maps stand at
        // the same height, so the band ends exactly where the backdrop's top row begins.
        EXPECT_EQ(first->getLayer("ground")->getOpaqueBand().size.height, 64.0f);
        under->getLayer("ground")->setCoveringLayers({first->getLayer("ground"), second->getLayer("ground")});
        Director::getInstance()->render();
        size_t quads = 0;
        // The strips are drawn from road.png, so the image name separates the backdrop's quads
        // from theirs.
        for (const RecordedDraw& d : rec.draws)
            if (d.textureName.find("back.png") != std::string::npos) quads += d.vertices.size() / 6;
        EXPECT_EQ(quads, c.backQuads);
        Director::getInstance()->setRenderer(nullptr);
        Director::reset();
    }
}

// A backdrop strip of four cells showing one picture in order, under a strip of opaque cells that
// reaches into it: the backdrop is cut at the cell edges where the cover begins and ends (a pixel
// to spare), each piece with the texture coordinates its own cells have.
TEST_F(TiledTest, AStripIsCutWhereACoverBeginsOrEnds) {
    writeImage(assets.path() + "/map/tiles/picture.png", 128, 32);
    // The four tiles follow each other in the image, so without a cover the whole row is a single
    // quad from 0 to 128.
    std::string back = mapXml(4, 1, "1,2,3,4");
    // The size is replaced along with the name: at 128 x 32 the image holds four tiles in one row,
    // where the 64 x 64 one has two rows of two.
    const std::string roadImage = "tiles/road.png\" width=\"64\" height=\"64\"";
    back.replace(back.find(roadImage), roadImage.size(), "tiles/picture.png\" width=\"128\" height=\"32\"");
    assets.write("map/picture.tmx", back);
    assets.write("map/cover3.tmx", mapXml(3, 1, "1,1,1"));
    assets.write("map/cover6.tmx", mapXml(6, 1, "1,1,1,1,1,1"));
    struct Piece {
        // The left and right edge of one quad on the screen and in the texture.
        float minX, maxX, minU, maxU;
    };
    struct Case {
        const char* what;
        const char* cover;
        float coverX;
        uint8_t opacity;
        // A cover at 16 reaches from 16 to 112 and hides cells 32 to 64 and 64 to 96, so the outer
        // two stay as separate pieces. At -10 it ends at 86 and hides the first two cells. At -32
        // it ends at 64, exactly on the second cell's edge, so just the first cell is left out.
        std::vector<Piece> pieces;  // left to right
    } cases[] = {
        {"the cover over the middle cells",
         "map/cover3.tmx",
         16,
         255,
         {{0, 32, 0, 0.25f}, {96, 128, 0.75f, 1}}},
        {"the cover over the left cells", "map/cover3.tmx", -10, 255, {{64, 128, 0.5f, 1}}},
        {"the cover ends on a cell edge: no pixel to spare",
         "map/cover3.tmx",
         -32,
         255,
         {{32, 128, 0.25f, 1}}},
        {"the cover beside the strip", "map/cover3.tmx", 200, 255, {{0, 128, 0, 1}}},
        {"the cover over the whole strip", "map/cover6.tmx", -10, 255, {}},
        {"the cover faded", "map/cover3.tmx", 16, 200, {{0, 128, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRenderer rec;
        Director::getInstance()->setRenderer(&rec);
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        TMXTiledMap* under = TMXTiledMap::create("map/picture.tmx");
        TMXTiledMap* over = TMXTiledMap::create(c.cover);
        scene->addChild(under, 1);
        scene->addChild(over, 2);
        over->setPositionX(c.coverX);
        // At 200 the backdrop shows through the cover, so nothing may be cut and the full strip is
        // expected.
        over->setOpacity(c.opacity);
        under->getLayer("ground")->setCoveringLayers({over->getLayer("ground")});
        Director::getInstance()->render();
        std::vector<Piece> pieces;
        for (const RecordedDraw& d : rec.draws)
            if (d.textureName.find("picture.png") != std::string::npos)
                for (size_t q = 0; q + 6 <= d.vertices.size(); q += 6) {
                    // Starts with the limits reversed so that the first vertex sets all four;
                    // taking minimum and maximum makes the result independent of the order of the
                    // corners.
                    Piece p{1e9f, -1e9f, 1e9f, -1e9f};
                    for (size_t i = q; i < q + 6; ++i) {
                        p.minX = std::min(p.minX, d.vertices[i].x);
                        p.maxX = std::max(p.maxX, d.vertices[i].x);
                        p.minU = std::min(p.minU, d.vertices[i].u);
                        p.maxU = std::max(p.maxU, d.vertices[i].u);
                    }
                    pieces.push_back(p);
                }
        // The expected pieces are listed from left to right, and sorting keeps the test
        // independent of the order in which they were drawn.
        std::sort(pieces.begin(), pieces.end(),
                  [](const Piece& a, const Piece& b) { return a.minX < b.minX; });
        // Has to be an ASSERT, because the loop below uses one index for both lists. If it leaves
        // the test early, TearDown clears the renderer.
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Compared exactly: the edges are whole pixels, which a float holds without rounding.
            EXPECT_EQ(pieces[i].minX, c.pieces[i].minX);
            EXPECT_EQ(pieces[i].maxX, c.pieces[i].maxX);
            // Exactly the quotients the cells' own corners have: nearest sampling stays exact.
            EXPECT_EQ(pieces[i].minU, c.pieces[i].minX / 128.0f);
            EXPECT_EQ(pieces[i].maxU, c.pieces[i].maxX / 128.0f);
            EXPECT_FLOAT_EQ(pieces[i].minU, c.pieces[i].minU);
            EXPECT_FLOAT_EQ(pieces[i].maxU, c.pieces[i].maxU);
        }
        Director::getInstance()->setRenderer(nullptr);
        Director::reset();
    }
}
