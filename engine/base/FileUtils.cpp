#include "base/FileUtils.h"

#include <fstream>
#include <sstream>

namespace qv {
namespace {
std::string& root() {
    static std::string r = "assets";
    return r;
}
}  // namespace

void FileUtils::setAssetRoot(const std::string& dir) { root() = dir; }
const std::string& FileUtils::getAssetRoot() { return root(); }

std::string FileUtils::fullPath(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return "";
    // Refuse any ".." segment so content can never reach outside the asset root.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return "";
        start = end + 1;
    }
    return root().empty() ? name : root() + "/" + name;
}

bool FileUtils::exists(const std::string& name) {
    std::string p = fullPath(name);
    if (p.empty()) return false;
    std::ifstream f(p, std::ios::binary);
    return (bool)f;
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    if (f.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> FileUtils::readAsset(const std::string& name) {
    std::string p = fullPath(name);
    if (p.empty()) return std::nullopt;
    return readFile(p);
}

std::string FileUtils::directoryOf(const std::string& name) {
    size_t s = name.rfind('/');
    return s == std::string::npos ? "" : name.substr(0, s);
}

std::string FileUtils::join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir + "/" + name;
}

}  // namespace qv
