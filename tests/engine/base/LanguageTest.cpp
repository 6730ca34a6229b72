// The language the player reads: how it is chosen, and which file holds an asset in it.
#include "base/Language.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "base/FileUtils.h"

using qv::Language;

namespace {

// Sets the four locale variables for one case and puts them back afterwards.
class LocaleEnvironment {
public:
    // The order matters twice: it is the order in which the expected results give the variables
    // precedence, and it matches the columns of env in the test table.
    static constexpr const char* kNames[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Takes exactly four values, in the order of kNames. A null pointer removes the variable,
    // while an empty string sets it to empty.
    explicit LocaleEnvironment(const char* const (&values)[4]) {
        for (int i = 0; i < 4; ++i) {
            const char* old = std::getenv(kNames[i]);
            // The value is copied because the pointer from getenv may no longer hold once setenv
            // or unsetenv has run.
            saved_[i] = old ? old : "";
            had_[i] = old != nullptr;
            if (values[i])
                ::setenv(kNames[i], values[i], 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    // Puts back a variable that was empty as empty and one that was unset as unset, which the
    // saved text alone could not tell apart.
    ~LocaleEnvironment() {
        for (int i = 0; i < 4; ++i)
            if (had_[i])
                ::setenv(kNames[i], saved_[i].c_str(), 1);
            else
                ::unsetenv(kNames[i]);
    }

private:
    std::string saved_[4];
    bool had_[4] = {};
};

TEST(Language, TheDesktopLocaleIsTheFirstSetVariableAndOnlyEnglishLocalesGiveEnglish) {
    struct Case {
        const char* env[4];  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        Language want;
    };
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, Language::Chinese},
        {{nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, Language::Chinese},
        {{nullptr, nullptr, nullptr, "en_US.UTF-8"}, Language::English},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, Language::Chinese},
        {{"en_GB:en", nullptr, nullptr, "zh_CN.UTF-8"}, Language::English},
        {{nullptr, "zh_TW.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, Language::Chinese},
        {{nullptr, nullptr, "en", "zh_CN.UTF-8"}, Language::English},
        {{"", "", "", "en_AU.UTF-8"}, Language::English},  // set but empty counts as unset
        {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, Language::Chinese},
        {{nullptr, nullptr, nullptr, "eng"}, Language::English},
        {{nullptr, nullptr, nullptr, "EN_US"}, Language::Chinese},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts from the real environment again. It
        // must be built before localeFromEnvironment is called.
        LocaleEnvironment env(c.env);
        SCOPED_TRACE(qv::localeFromEnvironment());
        // For example, LANGUAGE "en_GB:en" beats LANG "zh_CN.UTF-8" and gives English, while
        // LC_ALL "zh_TW.UTF-8" hides the two English values after it. The match is case-sensitive,
        // as "EN_US" gives Chinese.
        EXPECT_EQ(qv::languageOfLocale(qv::localeFromEnvironment()), c.want);
    }
}

TEST(Language, TheCommandLineWinsThenTheStoredChoiceThenTheHost) {
    struct Case {
        const char *commandLine, *stored, *host;
        Language want;
    };
    const Case cases[] = {
        {"", "", "", Language::Chinese},
        {"", "", "en", Language::English},
        {"", "zh", "en_US.UTF-8", Language::Chinese},
        {"", "en", "zh", Language::English},
        {"zh", "en", "en", Language::Chinese},
        {"en", "zh", "zh", Language::English},
        // what is no known code is passed over, never used
        {"../../etc", "fr", "en", Language::English},
        {"EN", "en-US", "", Language::Chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + " / " + c.stored + " / " + c.host);
        // The first two arguments count only as exact codes, but the host may be a full locale. So
        // "EN" and "en-US" are both passed over, and with an empty host the result is Chinese.
        EXPECT_EQ(qv::chooseLanguage(c.commandLine, c.stored, c.host), c.want);
    }
}

TEST(Language, AnAssetIsItsOverlayInEnglishWhenThereIsOneAndItselfOtherwise) {
    // The asset root is shared by the whole process, so it is remembered here and put back at the
    // end.
    const std::string previous = qv::FileUtils::getAssetRoot();
    std::string templ = (std::filesystem::temp_directory_path() / "qv-language-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the string's own writable
    // buffer, and templ holds the real path only afterwards.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const std::filesystem::path root = templ;
    std::filesystem::create_directories(root / "en/publish/ui");
    std::filesystem::create_directories(root / "publish/ui");
    // Only title.png gets an English copy; plain.png exists just in the base tree and shows the
    // fallback. Each stream is a temporary, so the file is closed before it is looked up.
    for (const char* f : {"publish/ui/title.png", "en/publish/ui/title.png", "publish/ui/plain.png"})
        std::ofstream(root / f) << "x";
    qv::FileUtils::setAssetRoot(root.string());

    qv::setCurrentLanguage(Language::Chinese);
    EXPECT_EQ(qv::localizedAsset("publish/ui/title.png"), "publish/ui/title.png");
    EXPECT_EQ(qv::overlayAsset("setting/talk.xml"), "");

    qv::setCurrentLanguage(Language::English);
    EXPECT_EQ(qv::localizedAsset("publish/ui/title.png"), "en/publish/ui/title.png");
    EXPECT_EQ(qv::localizedAsset("publish/ui/plain.png"), "publish/ui/plain.png");
    EXPECT_EQ(qv::localizedAsset("en/publish/ui/title.png"), "en/publish/ui/title.png");
    // overlayAsset only forms the name: this file was never created, yet its path comes back.
    // localizedAsset is the one that falls back when there is no overlay.
    EXPECT_EQ(qv::overlayAsset("setting/talk.xml"), "en/setting/talk.xml");
    // an unsafe name never gets a prefix that could make it look safe
    EXPECT_EQ(qv::overlayAsset("../x.png"), "");
    EXPECT_EQ(qv::localizedAsset("../x.png"), "../x.png");

    // The language is shared as well, so it is set back along with the root before the directory
    // goes.
    qv::setCurrentLanguage(Language::Chinese);
    qv::FileUtils::setAssetRoot(previous);
    std::filesystem::remove_all(root);
}

}  // namespace
