/*
 * Gives today's date as eight digits, from the override or the local clock.
 */
#include "screenkit/Today.h"

#include <cctype>
#include <cstdio>
#include <ctime>

std::string todayOverride;

namespace {
bool isEightDigits(const std::string& s) {
    if (s.size() != 8) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

std::string todayDate() {
    if (isEightDigits(todayOverride)) return todayOverride;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[40];
    // tm_year counts from 1900 and tm_mon from 0, so 130 and 0 print as 203001.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return buf;
}
