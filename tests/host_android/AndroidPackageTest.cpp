// The Android package as far as this machine can build it: the manifest and resources linked by
// aapt2 against the platform's framework resources, with the name, version and SDK levels the
// app's build file gives (as the Android plugin's manifest merger inserts them), read back from
// the linked package against what a phone and a TV launcher need; and the launcher art at the
// sizes Android asks for. Without aapt2 or the framework resources the link checks skip, naming
// the package to install.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAndroid = fs::path(QUORVEX_SOURCE_DIR) / "android";
const fs::path kRes = kAndroid / "app/src/main/res";
constexpr const char* kFramework = "/usr/share/android-framework-res/framework-res.apk";

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs a program (no shell) and returns its exit code; standard output and error in `out`.
int run(const std::vector<std::string>& args, std::string& out) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    out.clear();
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, (size_t)n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool onPath(const std::string& tool) {
    std::string out;
    return run({"sh", "-c", "command -v " + tool}, out) == 0;
}

// A setting of the app's build file: `name value` or `name 'value'`.
std::string gradleSetting(const std::string& gradle, const std::string& name) {
    std::smatch m;
    const std::regex re("\\n\\s*" + name + "\\s+'?([^'\\s]+)'?");
    return std::regex_search(gradle, m, re) ? m[1].str() : "";
}

class AndroidPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!onPath("aapt2")) {
            skipWhy = "aapt2 is not installed (Debian package aapt): the package is not linked";
            return;
        }
        if (!fs::exists(kFramework)) {
            skipWhy = std::string("no ") + kFramework + " (Debian package android-framework-res)";
            return;
        }
        dir = new testsupport::TempDir();
        const std::string gradle = slurp(kAndroid / "app/build.gradle");
        for (const char* key : {"namespace", "minSdk", "targetSdk", "versionCode", "versionName"}) {
            settings.push_back(gradleSetting(gradle, key));
            ASSERT_FALSE(settings.back().empty()) << "app/build.gradle names no " << key;
        }
        std::string manifest = slurp(kAndroid / "app/src/main/AndroidManifest.xml");
        const size_t at = manifest.find("<manifest ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(manifest.find("package="), std::string::npos) << "the package name belongs in build.gradle";
        manifest.insert(at + 10, "package=\"" + settings[0] + "\" ");
        const std::string merged = dir->path() + "/AndroidManifest.xml", flat = dir->path() + "/res.zip";
        std::ofstream(merged, std::ios::binary) << manifest;
        apk = dir->path() + "/quorvex.apk";
        ASSERT_EQ(run({"aapt2", "compile", "--dir", kRes.string(), "-o", flat}, linkOutput), 0) << linkOutput;
        linkStatus = run({"aapt2", "link", "-o", apk, "-I", kFramework, "--manifest", merged, flat,
                          "--min-sdk-version", settings[1], "--target-sdk-version", settings[2],
                          "--version-code", settings[3], "--version-name", settings[4]},
                         linkOutput);
        if (linkStatus == 0) {
            run({"aapt2", "dump", "badging", apk}, badging);
            run({"aapt2", "dump", "xmltree", "--file", "AndroidManifest.xml", apk}, xmltree);
        }
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (!skipWhy.empty()) GTEST_SKIP() << skipWhy;
        ASSERT_EQ(linkStatus, 0) << "aapt2 link failed:\n" << linkOutput;
    }

    static inline std::string skipWhy;
    static inline testsupport::TempDir* dir = nullptr;
    static inline std::vector<std::string> settings;
    static inline std::string apk, linkOutput, badging, xmltree;
    static inline int linkStatus = -1;
};

TEST_F(AndroidPackage, BadgingShowsAPackageForPhonesAndTvs) {
    const char* const required[] = {
        "package: name='com.nuv.tavk'",
        "sdkVersion:'21'",
        "targetSdkVersion:'34'",
        "application-label:'Quorvex'",
        "application-isGame",
        "banner='res/drawable-xhdpi-v4/banner.png'",
        "launchable-activity: name='com.nuv.tavk.tavk'",
        "leanback-launchable-activity: name='com.nuv.tavk.tavk'",
        "uses-feature-not-required: name='android.software.leanback'",
        "uses-feature-not-required: name='android.hardware.touchscreen'",
        "uses-feature-not-required: name='android.hardware.gamepad'",
        "application-icon-160:'res/mipmap-mdpi-v4/ic_launcher.png'",
        "application-icon-240:'res/mipmap-hdpi-v4/ic_launcher.png'",
        "application-icon-320:'res/mipmap-xhdpi-v4/ic_launcher.png'",
        "application-icon-480:'res/mipmap-xxhdpi-v4/ic_launcher.png'",
        "application-icon-640:'res/mipmap-xxxhdpi-v4/ic_launcher.png'",
    };
    for (const char* line : required)
        EXPECT_NE(badging.find(line), std::string::npos) << line << "\n" << badging;
    // A required feature a TV box or a phone lacks would hide the game from it in the store.
    std::istringstream lines(badging);
    for (std::string l; std::getline(lines, l);) {
        if (l.find("uses-feature: name=") == std::string::npos) continue;
        EXPECT_NE(l.find("android.hardware.screen.landscape"), std::string::npos) << "required: " << l;
    }
}

TEST_F(AndroidPackage, TheActivityKeepsLandscapeAndItsWindowAcrossConfigurationChanges) {
    // Values of the linked manifest: android:screenOrientation 0 is landscape; configChanges is
    // keyboard|keyboardHidden|navigation|orientation|screenSize|screenLayout|uiMode.
    const char* const attributes[] = {
        "android:screenOrientation(0x0101001e)=0",
        "android:configChanges(0x0101001f)=0x000007f0",
        "android:isGame(0x010103f4)=true",
        "android:name(0x01010003)=\"android.intent.category.LEANBACK_LAUNCHER\"",
        "android:name(0x01010003)=\"android.intent.category.LAUNCHER\"",
        "android:exported(0x01010010)=true",
    };
    for (const char* a : attributes) EXPECT_NE(xmltree.find(a), std::string::npos) << a << "\n" << xmltree;
}

// ---- the art ----

struct PngSize {
    int width = 0, height = 0;
};

PngSize pngSize(const fs::path& p) {
    const std::string b = slurp(p);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return {};
    auto be32 = [&](size_t at) {
        return (int)((unsigned char)b[at] << 24 | (unsigned char)b[at + 1] << 16 |
                     (unsigned char)b[at + 2] << 8 | (unsigned char)b[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(AndroidArt, LauncherIconsAtEveryDensityAndTheTvBanner) {
    struct Case {
        const char* file;
        int width, height;
    };
    // 48 dp icons at 1x, 1.5x, 2x, 3x and 4x; the TV banner is 320 x 180 pixels at xhdpi.
    const Case cases[] = {
        {"mipmap-mdpi/ic_launcher.png", 48, 48},      {"mipmap-hdpi/ic_launcher.png", 72, 72},
        {"mipmap-xhdpi/ic_launcher.png", 96, 96},     {"mipmap-xxhdpi/ic_launcher.png", 144, 144},
        {"mipmap-xxxhdpi/ic_launcher.png", 192, 192}, {"drawable-xhdpi/banner.png", 320, 180},
    };
    for (const Case& c : cases) {
        const PngSize s = pngSize(kRes / c.file);
        EXPECT_EQ(s.width, c.width) << c.file;
        EXPECT_EQ(s.height, c.height) << c.file;
    }
}

}  // namespace
