// The English content beside the Chinese in the built pack: every text has its English, every
// English text is English (no Chinese character or mark left in it), no translation is left over
// for a text that is gone, and every English picture stands exactly where its base picture does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "base/FileUtils.h"
#include "render/Image.h"
#include "storage/PlistReader.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Code points of the Chinese script and its punctuation (full-width forms, CJK marks, corner
// quotes): what an English text must not hold.
bool hasChinese(const std::string& s) {
    // Decodes the UTF-8 by hand, one character per turn. The bytes E4 B8 AD, for instance, give 4,
    // then 0x138, then 0x4E2D, which falls in the first range tested below.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        // The high bits of the lead byte give the length of the sequence: 110 means two bytes,
        // 1110 three, and what is left counts as four.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The bound on i + k keeps a sequence cut off at the end of the string from being read
        // past it.
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
        // Curly quotes, the long dash and the ellipsis lie below 0x2E80, so an English text may
        // use them.
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
            (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000)
            return true;
        i += n;
    }
    return false;
}

// Looser than hasChinese: one byte outside ASCII makes a string a text to translate, while
// numbers, file names and other plain ASCII values need no English.
bool isText(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

std::string pack() { return testsupport::assetPack(); }

// The names are relative to the pack and use forward slashes, so they serve both as asset names
// and as the tail of an "en/" path. A missing folder gives an empty list, and sorting makes the
// order of failures independent of the file system.
std::vector<std::string> filesUnder(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    const fs::path root = fs::path(pack()) / folder;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().extension() == ext) out.push_back(fs::relative(e.path(), pack()).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// Key path -> string, for every string of a settings file.
std::map<std::string, std::string> strings(const std::string& file) {
    std::map<std::string, std::string> out;
    // Map keys and array indices are joined with slashes, so the first element of list B in map A
    // gets the path "A/B/0". Numbers and other values that are not strings are passed over.
    std::function<void(const qv::Value&, const std::string&)> walk = [&](const qv::Value& v,
                                                                         const std::string& p) {
        if (v.getType() == qv::Value::Type::Map)
            for (const auto& [k, c] : v.asValueMap()) walk(c, p.empty() ? k : p + "/" + k);
        else if (v.getType() == qv::Value::Type::Vector)
            for (size_t i = 0; i < v.asValueVector().size(); ++i)
                walk(v.asValueVector()[i], p + "/" + std::to_string(i));
        else if (v.getType() == qv::Value::Type::String)
            out[p] = v.asString();
    };
    walk(qv::Value(qv::PlistReader::readDictionary(file)), "");
    return out;
}

class TextsContentTest : public ::testing::Test {
protected:
    // The asset root is shared by the whole process, so the earlier one is kept here and put back
    // in TearDown for the tests that follow.
    void SetUp() override {
        previous_ = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(pack());
    }
    void TearDown() override { qv::FileUtils::setAssetRoot(previous_); }

private:
    std::string previous_;
};

TEST_F(TextsContentTest, EverySettingsTextHasItsEnglishAndNothingElseIsTranslated) {
    const std::vector<std::string> files = filesUnder("setting", ".xml");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        // Both maps use the same key paths, so a translated list must keep each text at the index
        // it has in the base file.
        const auto base = strings(file), en = strings("en/" + file);
        for (const auto& [key, text] : base)
            if (isText(text)) {
                auto it = en.find(key);
                EXPECT_TRUE(it != en.end() && !it->second.empty()) << file << " " << key << ": no English";
            }
        // The opposite direction to the loop above: with both, the English file holds exactly the
        // keys whose base text is not plain ASCII. An ASCII value copied into it fails here.
        for (const auto& [key, text] : en) {
            auto it = base.find(key);
            EXPECT_TRUE(it != base.end() && isText(it->second))
                << "en/" << file << " " << key << ": translates no text of " << file;
            EXPECT_FALSE(hasChinese(text)) << "en/" << file << " " << key << ": \"" << text << "\"";
        }
    }
}

nlohmann::json readJson(const std::string& file) {
    std::ifstream in(fs::path(pack()) / file);
    // With exceptions off, a missing or malformed file gives a discarded value, which is neither
    // object nor array; the is_object check in the layout test catches that for the English side.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST_F(TextsContentTest, EveryLayoutTextHasItsEnglishUnderItsWidgetName) {
    const std::vector<std::string> files = filesUnder("publish", ".json");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        std::map<std::string, std::string> texts;  // widget -> Chinese text
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                // Texts are keyed by widget name alone, not by path, so of two widgets with one
                // name the text visited last is kept.
                if (j.contains("name") && j["name"].is_string() && j.contains("text") &&
                    j["text"].is_string())
                    texts[j["name"]] = j["text"];
                for (const auto& [k, v] : j.items()) walk(v);
            } else if (j.is_array()) {
                for (const auto& v : j) walk(v);
            }
        };
        walk(readJson(file));
        const nlohmann::json en = readJson("en/" + file);
        // A layout without Chinese text still needs its English file, if only an empty object.
        ASSERT_TRUE(en.is_object()) << "en/" << file;
        for (const auto& [name, text] : texts)
            if (hasChinese(text)) {
                EXPECT_TRUE(en.contains(name)) << file << " " << name << ": no English";
            }
        for (const auto& [name, text] : en.items()) {
            // The count comes first because operator[] would add an empty entry for an unknown
            // name.
            EXPECT_TRUE(texts.count(name) && hasChinese(texts[name]))
                << "en/" << file << " " << name << ": translates no text of " << file;
            EXPECT_FALSE(hasChinese(text.get<std::string>())) << "en/" << file << " " << name << ": " << text;
        }
    }
}

// The game loads a base sheet's property list and, in English, the English image in place of
// the base image: the two images must hold every frame at the same place.
TEST_F(TextsContentTest, EveryEnglishPictureHasTheShapeOfItsBasePicture) {
    const std::vector<std::string> sheets = filesUnder("en", ".plist");
    ASSERT_FALSE(sheets.empty());
    for (const std::string& en : sheets) {
        // Drops the leading "en/", so "en/a/b.plist" is compared with "a/b.plist".
        const std::string base = en.substr(3);
        qv::ValueMap e = qv::PlistReader::readDictionary(en), b = qv::PlistReader::readDictionary(base);
        ASSERT_FALSE(b.empty()) << en << ": no base sheet " << base;
        const qv::ValueMap &ef = e["frames"].asValueMap(), &bf = b["frames"].asValueMap();
        // Equal counts, together with finding each base frame by name below, prove that the two
        // sets of names are the same.
        ASSERT_EQ(ef.size(), bf.size()) << en;
        for (const auto& [name, frame] : bf) {
            auto it = ef.find(name);
            ASSERT_NE(it, ef.end()) << en << " lacks " << name;
            // The rectangles are compared as strings, so even a difference in spacing counts.
            EXPECT_EQ(it->second["frame"].asString(), frame["frame"].asString()) << en << " " << name;
        }
        EXPECT_EQ(e["metadata"]["textureFileName"].asString(), b["metadata"]["textureFileName"].asString())
            << en;
    }
    // Covers single pictures as well as sheet images. Frame rectangles are positions within the
    // image, so its size has to agree too.
    for (const std::string& en : filesUnder("en", ".png")) {
        qv::Image ei, bi;
        ASSERT_TRUE(ei.loadAsset(en)) << en;
        ASSERT_TRUE(bi.loadAsset(en.substr(3))) << en << ": no base picture";
        EXPECT_EQ(ei.width, bi.width) << en;
        EXPECT_EQ(ei.height, bi.height) << en;
    }
}

}  // namespace
