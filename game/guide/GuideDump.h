// The tutorial's part of the state dump and its place in the scene routing.
#pragma once
#include <nlohmann/json.hpp>

// The "guide" section: the running tutorial's stage, talk, enemies and what it waits for, or
// null when no tutorial runs.
nlohmann::ordered_json guideToJson();

// Installs the tutorial's and the start screen's scene factories and the "guide" dump section.
// Safe to call more than once.
void registerGuideModule();
