// The hub's part of the state dump ("hub"): null unless the running scene is the hub.
#pragma once
#include <nlohmann/json.hpp>

nlohmann::ordered_json hubToJson();
// Adds the "hub" section once per process.
void registerHubModule();
