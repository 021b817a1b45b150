#pragma once
// The stamp of a level catalogue: 16 hex digits of SHA-256 over the mission files
// (levels/gorev<N>.json, in mission order, each followed by a NUL byte). A drive replays
// the same only on the same level data, so the game sends the stamp of its catalogue
// with every drive and the server refuses a drive made on another.
#include <string>

class BolumKatalogu;

namespace cp::sim {

// Empty, with `error` set, when the catalogue or one of its files cannot be read.
std::string CatalogueStamp(const std::string& assetDir, std::string& error);
// The same for a catalogue already read from `assetDir` (its mission files are read).
std::string CatalogueStamp(const ::BolumKatalogu& catalogue, const std::string& assetDir, std::string& error);

}  // namespace cp::sim
