/*
 * Keeps named state functions in one list and calls them when the dump is written.
 */
#include "screenkit/StateDump.h"

namespace {
std::vector<std::pair<std::string, StateDump::Section>>& sections() {
    static std::vector<std::pair<std::string, StateDump::Section>> s;
    return s;
}
}  // namespace

void StateDump::addSection(const std::string& name, Section fn) {
    for (auto& s : sections())
        if (s.first == name) {
            // A name registered again gets the new function but keeps its place in the list.
            s.second = std::move(fn);
            return;
        }
    sections().emplace_back(name, std::move(fn));
}

void StateDump::writeSections(nlohmann::ordered_json& out) {
    for (auto& [name, fn] : sections())
        if (fn) out[name] = fn();
}
