#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testsupport {
namespace {
// The game takes its language from the locale variables: the programs a test starts run in a
// neutral locale on any machine, so they play in Chinese unless the test asks otherwise.
const bool kNeutralLocale = [] {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    return true;
}();
}  // namespace

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    path_ = p ? p : tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& contents) const {
    std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream f(full, std::ios::binary | std::ios::trunc);
    f << contents;
    return full.string();
}

std::string assetPack() { return QUORVEX_ASSET_DIR; }

}  // namespace testsupport
