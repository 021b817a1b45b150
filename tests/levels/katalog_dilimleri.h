#pragma once
// The levels of the catalogue in slices of a few each, one test apiece, so that the
// test runner plays the slices side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "levels/BolumKatalogu.h"
#include "support/test_engine.h"

namespace cptest {

struct Dilim {
  int gorev = 0, ilk = 0, son = 0;  // levels ilk..son of the mission
  std::string hata;                 // the catalogue did not read
};
inline void PrintTo(const Dilim& d, std::ostream* os) {
  *os << "mission " << d.gorev << ", levels " << d.ilk << " to " << d.son << d.hata;
}
inline std::vector<Dilim> Dilimler() {
  constexpr int kDilim = 5;
  const BolumKatalogu k = BolumKatalogu::Oku(AssetDir() + "/levels");
  if (!k.hatalar().empty()) return {Dilim{0, 0, 0, k.hatalar().front()}};
  std::vector<Dilim> out;
  for (int g : k.Gorevler())
    for (int b = 1; b <= k.BolumSayisi(g); b += kDilim) out.push_back({g, b, std::min(b + kDilim - 1, k.BolumSayisi(g)), ""});
  if (out.empty()) out.push_back({0, 0, 0, "the catalogue has no levels"});
  return out;
}
// The slice's test name: "Gorev2_Bolum6_10"; "Okunamadi" when the catalogue did not read.
inline std::string DilimAdi(const ::testing::TestParamInfo<Dilim>& i) {
  if (i.param.gorev == 0) return "Okunamadi";
  return "Gorev" + std::to_string(i.param.gorev) + "_Bolum" + std::to_string(i.param.ilk) + "_" + std::to_string(i.param.son);
}

}  // namespace cptest
