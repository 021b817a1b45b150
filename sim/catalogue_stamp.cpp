/*
 * Reads a level catalogue from the asset folder, joins the raw text of its mission files and
 * hashes that into a short stamp.
 */
#include "sim/catalogue_stamp.h"

#include "levels/BolumKatalogu.h"
#include "platform/crypto.h"
#include "platform/files.h"

namespace cp::sim {

std::string CatalogueStamp(const std::string& assetDir, std::string& error) {
  const BolumKatalogu k = BolumKatalogu::Oku(Files::PathJoin(assetDir, "levels"));
  if (!k.hatalar().empty()) {
    error = k.hatalar().front();
    return {};
  }
  return CatalogueStamp(k, assetDir, error);
}

std::string CatalogueStamp(const BolumKatalogu& k, const std::string& assetDir, std::string& error) {
  std::string all;
  for (int g : k.Gorevler()) {
    const TextRead t = Files::ReadText(Files::PathJoin(assetDir, "levels/gorev" + std::to_string(g) + ".json"));
    if (!t.error.empty()) {
      error = t.error;
      return {};
    }
    all += t.text;
    // Marks where each file ends: without it "ab" then "c" would hash the same as "a" then "bc".
    all += '\0';
  }
  // 16 hex digits keep the first 64 bits of the digest.
  return crypto::Sha256Hex(all).substr(0, 16);
}

}  // namespace cp::sim
