/*
 * Keeps the path-to-hash record as text lines; the file is replaced whole on each write, and a
 * missing file reads as an empty map.
 */
#include "artgen/ArtStamp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace artgen {

StampMap readStamp(const std::string& file) {
    StampMap m;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Paths may hold spaces ("sound/alert_ big.mp3"): the hash is the first word, the path the rest.
        size_t sp = line.find(' ');
        // A hash is exactly 16 characters; this also skips the heading line, whose first space is
        // at index 1.
        if (sp != 16 || sp + 1 >= line.size()) continue;
        m[line.substr(sp + 1)] = line.substr(0, sp);
    }
    return m;
}

bool writeStamp(const std::string& file, const StampMap& stamp) {
    std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << "# quorvex-artgen: files made by the placeholder generator (hash path)\n";
        for (const auto& [path, hash] : stamp) out << hash << ' ' << path << '\n';
        if (!out.flush()) return false;
    }
    // The block above has closed the stream; a failed write returns before the old record is
    // replaced.
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace artgen
