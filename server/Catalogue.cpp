#include "server/Catalogue.h"

#include "levels/BolumKatalogu.h"
#include "platform/files.h"
#include "server/Tokens.h"

namespace cps {

CatalogueInfo ReadCatalogue(const std::string& assetDir) {
  CatalogueInfo info;
  const BolumKatalogu k = BolumKatalogu::Oku(cp::Files::PathJoin(assetDir, "levels"));
  if (!k.hatalar().empty()) {
    info.error = k.hatalar().front();
    return info;
  }
  std::string all;
  for (int g : k.Gorevler()) {
    const std::string path = cp::Files::PathJoin(assetDir, "levels/gorev" + std::to_string(g) + ".json");
    const cp::TextRead t = cp::Files::ReadText(path);
    if (!t.error.empty()) {
      info.error = t.error;
      return info;
    }
    all += t.text;
    all += '\0';
  }
  info.version = Sha256Hex(all).substr(0, 16);
  for (const kayit::BolumNo& b : k.Bolumler()) info.levels.emplace(b.gorev, b.bolum);
  return info;
}

}  // namespace cps
