// The source walk the tree's rule checks share: which files they read and how they report.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace hygiene {

struct SourceFile {
    std::filesystem::path path;  // as found on disk
    std::string name;            // relative to the tree's root, '/'-separated
};

// The files under root/top whose extension is one of `extensions` (".cpp", …), in walk order;
// none when top is missing.
std::vector<SourceFile> sourceFiles(const std::filesystem::path& root, const std::string& top,
                                    std::initializer_list<const char*> extensions);

// A file's lines, without their line ends.
std::vector<std::string> linesOf(const std::filesystem::path& file);

// The findings of a check, one to a line, for a failure message.
std::string joined(const std::vector<std::string>& lines);

}  // namespace hygiene
