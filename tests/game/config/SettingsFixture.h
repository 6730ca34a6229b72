// A throw-away asset root with small settings files, and helpers to write property lists.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "progress/ProgressData.h"

// Property-list fragments: plist({entry("HERO1", {integer("HP", 5), text("NAME", "x")})}).
inline std::string xmlEscape(const std::string& s) {
    // Each character is replaced in a single pass, so the ampersand of an inserted entity is not
    // escaped again. Quotes stay, as the text goes between tags.
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}
inline std::string integer(const std::string& key, long long v) {
    return "<key>" + key + "</key><integer>" + std::to_string(v) + "</integer>";
}
// Takes the number as text, so a test decides its exact spelling, such as "1e12" or "-3.9".
inline std::string real(const std::string& key, const std::string& v) {
    return "<key>" + key + "</key><real>" + v + "</real>";
}
// Only the value is escaped; keys are written as given. Other bytes pass unchanged, even invalid
// UTF-8.
inline std::string text(const std::string& key, const std::string& v) {
    return "<key>" + key + "</key><string>" + xmlEscape(v) + "</string>";
}
inline std::string entry(const std::string& key, const std::vector<std::string>& fields) {
    std::string s = "<key>" + key + "</key><dict>";
    for (const auto& f : fields) s += f;
    return s + "</dict>";
}
inline std::string plist(const std::vector<std::string>& entries) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (const auto& e : entries) s += e;
    return s + "</dict></plist>\n";
}

// Each test starts with zeroed global tables and its own empty asset root, and gives the previous
// root back.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the string holds the real path
        // afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        std::filesystem::create_directories(root_ + "/setting");
        previousRoot_ = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(root_);
        resetConfigData();
        resetProgressData();
        // The sink captures this fixture, so TearDown must remove it before the object goes away.
        sink_ = qv::addLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        qv::removeLogSink(sink_);
        qv::FileUtils::setAssetRoot(previousRoot_);
        std::filesystem::remove_all(root_);
        resetConfigData();
        resetProgressData();
    }
    void write(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of the statement, so a loader called next sees
        // the whole file.
        std::ofstream(root_ + "/setting/" + name, std::ios::binary) << content;
    }
    // Looks for `part` anywhere within a line logged since SetUp.
    bool logged(const std::string& part) const {
        for (const auto& l : logLines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string root_;
    std::string previousRoot_;
    std::vector<std::string> logLines_;
    int sink_ = -1;
};
