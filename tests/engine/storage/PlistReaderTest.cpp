/*
 * Checks that property lists turn into the expected Value trees, and that unusable, missing or
 * partly translated input still gives a result, with a log line that is not repeated. Documents
 * are built as strings by plist and nested and parsed directly, or written under a TempFolder that
 * serves as the asset root and read back by relative path. LogCapture registers a log sink, so it
 * has to exist before the calls whose messages are counted. The asset root, the language and the
 * record of what was already reported outlive a single test, so tests put the first two back and
 * give bad documents fresh origin names.
 */
#include "storage/PlistReader.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileUtils.h"
#include "base/Language.h"
#include "base/Log.h"
#include "engine/storage/TempFolder.h"

using qv::PlistReader;
using qv::Value;
using qv::ValueMap;

namespace {

// Collects the log lines written while it lives.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the object must stay at one address until the
    // destructor removes the sink.
    LogCapture() {
        id_ = qv::addLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { qv::removeLogSink(id_); }
    int countContaining(const std::string& text) const {
        int n = 0;
        // Adds 0 or 1 per line, so a line holding the text twice still counts once.
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

// The body goes in unescaped, so callers write entities such as &lt; themselves and can also pass
// broken markup.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// Repeats open and close depth times around inner: "<array>", "</array>", 2 and "x" give
// <array><array>x</array></array>. The opening part may hold more than a tag, such as a dict
// together with the key its child belongs to.
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

}  // namespace

TEST(PlistReader, ConvertsEveryValueKind) {
    const std::string xml = plist(R"(<dict>
        <key>INT</key><integer>42</integer>
        <key>NEG</key><integer> -7 </integer>
        <key>BIG</key><integer>9000000000</integer>
        <key>REAL</key><real>2.75</real>
        <key>TEXT</key><string>a &lt;b&gt; &amp; c</string>
        <key>EMPTY</key><string/>
        <key>UNICODE</key><string>获取</string>
        <key>YES</key><true/>
        <key>NO</key><false/>
        <key>WHEN</key><date>2014-01-02T03:04:05Z</date>
        <key>BYTES</key><data>AAEC</data>
        <key>LIST</key><array><integer>1</integer><string>two</string><dict><key>x</key><real>-0.5</real></dict></array>
        <key>HERO1</key><dict><key>HP</key><string>120</string><key>SPEED</key><real>3.9</real></dict>
    </dict>)");
    ValueMap m = PlistReader::parseDictionary(xml, "kinds");

    EXPECT_EQ(m["INT"].getType(), Value::Type::Integer);
    EXPECT_EQ(m["INT"].asInt(), 42);
    // The source text is " -7 ", so spaces around a number must not spoil the conversion.
    EXPECT_EQ(m["NEG"].asInt(), -7);
    // 9000000000 is above 4294967295, the largest unsigned 32-bit value, so this fails if the
    // parser narrows integers on the way.
    EXPECT_EQ(m["BIG"].asInt64(), 9000000000LL);
    EXPECT_EQ(m["REAL"].getType(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(m["REAL"].asDouble(), 2.75);
    EXPECT_EQ(m["TEXT"].getType(), Value::Type::String);
    EXPECT_EQ(m["TEXT"].asString(), "a <b> & c");
    EXPECT_EQ(m["EMPTY"].getType(), Value::Type::String);
    EXPECT_EQ(m["EMPTY"].asString(), "");
    EXPECT_EQ(m["UNICODE"].asString(), "获取");
    EXPECT_EQ(m["YES"].getType(), Value::Type::Bool);
    EXPECT_TRUE(m["YES"].asBool());
    EXPECT_EQ(m["NO"].getType(), Value::Type::Bool);
    EXPECT_FALSE(m["NO"].asBool());
    // Dates and data have no value kind of their own here: both come back as the text between the
    // tags, with the base64 left undecoded.
    EXPECT_EQ(m["WHEN"].asString(), "2014-01-02T03:04:05Z");
    EXPECT_EQ(m["BYTES"].asString(), "AAEC");

    const auto& list = m["LIST"].asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_DOUBLE_EQ(list[2]["x"].asDouble(), -0.5);

    // Settings entries are read through the value conversions: text as integer, real truncated.
    const Value& hero = m["HERO1"];
    EXPECT_EQ(hero["HP"].asInt(), 120);
    EXPECT_EQ(hero["SPEED"].asInt(), 3);
    // A lookup through a const Value cannot add the key, so an absent one reads as a null value.
    EXPECT_TRUE(hero["MISSING"].isNull());
}

TEST(PlistReader, KeysWithoutValuesAndStrayValuesAreSkipped) {
    ValueMap m = PlistReader::parseDictionary(
        plist("<dict><integer>5</integer><key>A</key><key>B</key><integer>2</integer><key>C</key></dict>"),
        "stray");
    // Only B survives: 5 has no key before it, A is followed by another key instead of a value,
    // and C is the last thing in the dictionary.
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m["B"].asInt(), 2);
}

TEST(PlistReader, RootWithoutPlistWrapperAndArrayRoot) {
    EXPECT_EQ(
        PlistReader::parseDictionary("<dict><key>k</key><integer>3</integer></dict>", "bare")["k"].asInt(),
        3);
    // parse accepts an array as root, while parseDictionary reports the same kind of document as
    // not a dictionary.
    Value v =
        PlistReader::parse(plist("<array><integer>1</integer><integer>2</integer></array>"), "array-root");
    EXPECT_EQ(v.asValueVector().size(), 2u);
}

TEST(PlistReader, NestingUpToTheLimitIsRead) {
    // 60 dictionaries deep, each under key "d", holding one integer at the bottom.
    std::string xml = plist(nested("<dict><key>d</key>", "</dict>", 60, "<integer>9</integer>"));
    Value v = PlistReader::parse(xml, "deep-ok");
    // Each pass steps one dictionary down, so 60 passes end at the integer. The new Value is
    // complete before v is assigned, so v is not overwritten from an entry inside itself.
    for (int i = 0; i < 60; ++i) v = Value(v["d"]);
    EXPECT_EQ(v.asInt(), 9);
}

// Every unusable document reads as empty and is reported once, naming where it came from.
struct BadDocument {
    // Becomes part of the origin string that the log line is searched for.
    const char* name;
    std::string xml;
    // Text expected within the logged message, not the whole message.
    const char* reason;
};

TEST(PlistReader, UnusableDocumentsAreEmptyAndLoggedOnce) {
    // The XML declaration with its newline takes 39 characters and the opening plist tag 21, so
    // cutting at 60 leaves a plist element that is never closed and none of its body. The two
    // 100000-level documents are well formed and must be refused for their depth alone, before
    // recursion could exhaust the stack.
    const std::vector<BadDocument> cases = {
        {"truncated", plist("<dict><key>a</key><integer>1</integer>").substr(0, 60), "malformed"},
        {"empty", "", "malformed"},
        {"not-xml", "\x01\x02 this is not xml {]", "malformed"},
        {"mismatched", plist("<dict><key>a</key><string>x</integer></dict>"), "malformed"},
        {"array-root", plist("<array><integer>1</integer></array>"), "not a dictionary"},
        {"empty-plist", plist(""), "empty property list"},
        {"deep-dicts", plist(nested("<dict><key>d</key>", "</dict>", 100000, "<true/>")), "nested deeper"},
        {"deep-arrays", plist(nested("<array>", "</array>", 100000, "")), "nested deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "Once" holds for the whole process, so every run of this test needs names of its own.
        static int run = 0;
        // The counter runs on across cases and repeats: the first pass uses bad-truncated-0 to
        // bad-deep-arrays-7, and a repeat in the same process starts at bad-truncated-8.
        const std::string origin = std::string("bad-") + c.name + "-" + std::to_string(run++);
        LogCapture log;
        EXPECT_TRUE(PlistReader::parseDictionary(c.xml, origin).empty());
        // The second parse must be just as empty but silent, which the count of 1 below confirms.
        EXPECT_TRUE(PlistReader::parseDictionary(c.xml, origin).empty());
        ASSERT_EQ(log.countContaining(origin), 1) << "logged lines: " << log.lines.size();
        EXPECT_EQ(log.countContaining(c.reason), 1);
    }
}

TEST(PlistReader, ReadsAssetFilesAndReportsMissingOnesOnce) {
    TempFolder assets;
    // The root is process-wide. The checks here are all EXPECT, which carry on after a failure, so
    // the restore at the end is still reached.
    const std::string oldRoot = qv::FileUtils::getAssetRoot();
    qv::FileUtils::setAssetRoot(assets.path());
    std::filesystem::create_directories(assets.file("setting"));
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(assets.file("setting/hero.xml"))
        << plist("<dict><key>HERO1</key><dict><key>HP</key><integer>100</integer></dict></dict>");

    EXPECT_EQ(PlistReader::readDictionary("setting/hero.xml")["HERO1"]["HP"].asInt(), 100);

    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlistReader::readDictionary("setting/nothing.xml").empty());
    // Three reads give one line, and that line names the full path under the asset root, not just
    // the relative name.
    EXPECT_EQ(log.countContaining(assets.file("setting/nothing.xml")), 1);
    EXPECT_TRUE(PlistReader::readDictionary("../setting/hero.xml").empty());
    EXPECT_TRUE(PlistReader::readDictionary("/etc/passwd").empty());

    qv::FileUtils::setAssetRoot(oldRoot);
}

// The English overlay of a settings file: texts replaced key by key, the rest of the base kept,
// one log line for each text the overlay lacks.
TEST(PlistReader, TheLanguageOverlayReplacesTextsKeyByKeyAndNamesEachMissingOne) {
    TempFolder dir;
    const std::string previous = qv::FileUtils::getAssetRoot();
    qv::FileUtils::setAssetRoot(dir.path());
    std::filesystem::create_directories(dir.file("en/setting"));
    std::filesystem::create_directories(dir.file("setting"));
    std::ofstream(dir.file("setting/t.xml")) << plist(R"(<dict>
        <key>TALK1</key><dict><key>MAX</key><integer>2</integer>
            <key>TEXT1</key><string>你好</string><key>TEXT2</key><string>再见</string></dict>
        <key>LIST</key><array><string>一</string><string>二</string></array>
        <key>ID</key><string>0102</string>
    </dict>)");
    // The overlay sits at the same relative path under en/. It lacks TALK1/TEXT2 and the second
    // LIST item, which must fall back to the base, and its MAX, ID and EXTRA entries must not
    // reach the result.
    std::ofstream(dir.file("en/setting/t.xml")) << plist(R"(<dict>
        <key>TALK1</key><dict><key>MAX</key><integer>9</integer><key>TEXT1</key><string>Hello</string></dict>
        <key>LIST</key><array><string>one</string></array>
        <key>ID</key><string>9999</string>
        <key>EXTRA</key><string>never read</string>
    </dict>)");

    qv::setCurrentLanguage(qv::Language::Chinese);
    EXPECT_EQ(PlistReader::readLocalizedDictionary("setting/t.xml")["TALK1"]["TEXT1"].asString(), "你好");

    // The same path was just read in Chinese, so the switch has to take effect on the next read.
    qv::setCurrentLanguage(qv::Language::English);
    // Both rounds must give the same merged values, but only the first may log the missing texts.
    for (int round = 0; round < 2; ++round) {
        LogCapture log;
        ValueMap m = PlistReader::readLocalizedDictionary("setting/t.xml");
        EXPECT_EQ(m["TALK1"]["TEXT1"].asString(), "Hello");
        EXPECT_EQ(m["TALK1"]["TEXT2"].asString(), "再见");
        // numbers and other strings only ever come from the base
        EXPECT_EQ(m["TALK1"]["MAX"].asInt(), 2);
        EXPECT_EQ(m["ID"].asString(), "0102");
        EXPECT_EQ(m.count("EXTRA"), 0u);
        EXPECT_EQ(m["LIST"].asValueVector()[0].asString(), "one");
        EXPECT_EQ(m["LIST"].asValueVector()[1].asString(), "二");
        // once per missing key for the whole run
        EXPECT_EQ(log.countContaining("TALK1/TEXT2"), round == 0 ? 1 : 0);
        // Array items are named by their index from zero, so LIST/1 is the second item.
        EXPECT_EQ(log.countContaining("LIST/1"), round == 0 ? 1 : 0);
        EXPECT_EQ(log.countContaining("TEXT1"), 0);
    }
    // The language is process-wide too, so later tests would otherwise read the English overlay.
    qv::setCurrentLanguage(qv::Language::Chinese);
    qv::FileUtils::setAssetRoot(previous);
}
