/*
 * Walks one top folder of a source tree, reads files into lines and formats findings for the rule
 * checks.
 */
#include "SourceTree.h"

#include <fstream>

namespace fs = std::filesystem;

namespace hygiene {

std::vector<SourceFile> sourceFiles(const fs::path& root, const std::string& top,
                                    std::initializer_list<const char*> extensions) {
    std::vector<SourceFile> out;
    std::error_code ec;
    if (!fs::is_directory(root / top, ec)) return out;
    // The error_code overloads report a failure through ec and leave an end iterator, so a folder
    // that cannot be opened ends the loop rather than throwing.
    for (auto it = fs::recursive_directory_iterator(root / top, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        for (const char* e : extensions)
            if (ext == e) {
                // The name is relative to root, not to root / top, so it keeps the layer in front:
                // engine/scene/Node.h.
                out.push_back({it->path(), fs::relative(it->path(), root).generic_string()});
                break;
            }
    }
    return out;
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

}  // namespace hygiene
