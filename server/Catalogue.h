#pragma once
// What the server knows of the game it verifies: the level catalogue of its assets
// folder and the version stamp that a drive must have been made on.
#include <set>
#include <string>
#include <utility>

namespace cps {

struct CatalogueInfo {
  std::string version;  // 16 hex digits of SHA-256 over the mission files, in order
  std::string error;    // why the catalogue cannot be used; empty when it can
  std::set<std::pair<int, int>> levels;  // (mission, level) of every level it has
};

// The stamp of the assets folder's level catalogue (levels/gorev1.json, gorev2.json).
// A game computes the same over its own files: a drive made on other level data
// replays differently, so the server refuses it by this stamp.
CatalogueInfo ReadCatalogue(const std::string& assetDir);

}  // namespace cps
