/*
 * Formats the 64-bit FNV-1a hash as sixteen lowercase hex digits, zero-padded.
 */
#include "artgen/ArtHash.h"

#include <cstdio>

namespace artgen {

std::string hashHex(std::string_view data) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a(data)));
    return buf;
}

}  // namespace artgen
