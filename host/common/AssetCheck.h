// AssetCheck: `quorvex --check-assets`. Loads every content file of an asset root with the
// engine's own loaders — layouts, skeletal animations, sprite sheets, particle emitters, tiled
// maps, bitmap fonts, settings property lists — and the images and sprite frames they name,
// then prints one line per failing file with the reason and a summary.
#pragma once
#include <ostream>
#include <string>

// 0 when every file loads, 1 when any fails (or the root is no folder). Lines go to `out`.
int checkAllAssets(const std::string& root, std::ostream& out);
// The same, printing to standard output.
int checkAllAssets(const std::string& root);
