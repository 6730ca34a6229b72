// The "progress" section of --dump-state: every progress variable by name, the weapon and
// motorbike levels, and the values of every stat operation at the current levels.
#pragma once
#include <nlohmann/json.hpp>

nlohmann::json progressToJson();
