// Sections of the state dump: each subsystem registers a function that describes its state as
// JSON; the host writes them all, with the running scene and its widgets, on exit.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class StateDump {
public:
    using Section = std::function<nlohmann::ordered_json()>;
    static void addSection(const std::string& name, Section fn);
    // Every registered section, in registration order, as members of `out`.
    static void writeSections(nlohmann::ordered_json& out);
};
