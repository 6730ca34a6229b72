// ArtStamp: the generator's record of the files it made (".artgen-stamp" in the asset pack, one
// line per file: content hash, a space, the asset-relative path). A file counts as the
// generator's own only while its bytes still hash to the recorded value; anything else found
// under a wanted name is hand-made and is never touched.
#pragma once
#include <map>
#include <string>

namespace artgen {

constexpr const char* kStampName = ".artgen-stamp";

using StampMap = std::map<std::string, std::string>;  // path -> hash

StampMap readStamp(const std::string& file);
bool writeStamp(const std::string& file, const StampMap& stamp);

}  // namespace artgen
