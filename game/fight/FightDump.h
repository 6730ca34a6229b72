// The fight's part of the state dump and its place in the loading gate.
#pragma once
#include <nlohmann/json.hpp>

// The "fight" section: the running fight's state, or null when no fight runs.
nlohmann::ordered_json fightToJson();

// Installs the fight factory of the loading gate (--start-fight) and the "fight" dump section.
// Safe to call more than once.
void registerFightModule();
