// AssetCheck: `quorvex --check-assets`. Loads every content file of an asset root with the
// engine's own loaders — layouts, skeletal animations, sprite sheets, particle emitters, tiled
// maps, bitmap fonts, settings property lists, every picture decoded — and the images and sprite
// frames they name; then
// checks that everything the game names is there: the settings files, the loading scene's files,
// the screens' layouts and the pictures and sheets the code loads, every task's road maps and enemy kinds
// with their animations, the sound table's sounds (decoded), and that bitmap fonts hold the characters drawn
// with them. Prints one line per failing file with the reason and a summary.
#pragma once
#include <ostream>
#include <string>
#include <vector>

// The layouts the game's screens and panels load (asset names), each of which must exist.
const std::vector<std::string>& namedLayouts();

// The pictures and sprite sheets the game's code loads by file name beyond the loading scene's
// lists (asset names), each of which must exist and load.
const std::vector<std::string>& namedPictures();

// What a check covers: the content files present (each loads), or those and everything the game
// names (what --check-assets runs; a pack that is not the game's fails it).
enum class AssetScope { Files, Game };

// 0 when everything checked is there and loads, 1 when anything fails (or the root is no
// folder). Lines go to `out`.
int checkAllAssets(const std::string& root, std::ostream& out, AssetScope scope = AssetScope::Files);
// --check-assets: the whole game's check, printing to standard output.
int checkAllAssets(const std::string& root);
