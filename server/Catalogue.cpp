/*
 * Reads the level catalogue under an assets folder and returns its stamp with the set of (mission,
 * level) pairs; the first load error or an empty stamp ends it before levels are filled.
 */
#include "server/Catalogue.h"

#include "levels/BolumKatalogu.h"
#include "platform/files.h"
#include "sim/catalogue_stamp.h"

namespace cps {

CatalogueInfo ReadCatalogue(const std::string& assetDir) {
  CatalogueInfo info;
  const BolumKatalogu k = BolumKatalogu::Oku(cp::Files::PathJoin(assetDir, "levels"));
  if (!k.hatalar().empty()) {
    info.error = k.hatalar().front();
    return info;
  }
  info.version = cp::sim::CatalogueStamp(k, assetDir, info.error);
  if (info.version.empty()) return info;
  for (const kayit::BolumNo& b : k.Bolumler()) info.levels.emplace(b.gorev, b.bolum);
  return info;
}

}  // namespace cps
