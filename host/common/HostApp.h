// The host loop shared by the desktop and headless forms of the program: sets up the engine
// services from the command line, starts the game, runs frames, writes the dumps on exit.
#pragma once
#include <nlohmann/json.hpp>

#include "common/HostOptions.h"

// Runs the whole program; returns the process exit code.
int runHost(const HostOptions& options);

// The state dump: running scene, visible widgets, game sections.
nlohmann::ordered_json stateDump();
// Writes the state dump (running scene, visible widgets, game sections) to `path`.
bool writeStateDump(const std::string& path);
