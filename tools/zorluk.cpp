#include "tools/zorluk.h"

#include <algorithm>
#include <cstdio>

#include "tools/park_planlayici.h"

namespace zorluk {

Olcu Olc(const BolumTanimi& b) {
  Olcu o;
  o.pay = bolumverisi::ParkPayi(b);
  // From roomy to tight, as the drive writer tries them: of the ways found, the one with
  // the fewest changes of direction, the roomiest of those.
  struct Deneme {
    float pay, kilit;
  } const denemeler[] = {{0.35f, 0.75f}, {0.25f, 0.8f}, {0.18f, 0.85f}, {0.12f, 0.88f}, {0.08f, 0.92f}};
  for (const Deneme& d : denemeler) {
    planlayici::Ayarlar a;
    a.pay = d.pay;
    a.direksiyon = d.kilit * kTamKilit;
    planlayici::Sonuc s = planlayici::Planla(b, a);
    if (!s.bulundu || (o.bulundu && s.yonDegisimi() >= o.yonDegisimi)) continue;
    o.bulundu = true;
    o.yonDegisimi = s.yonDegisimi();
    // 2 m/s forward and 1.5 m/s in reverse, a second for each stop to change direction,
    // the 1.5-s start cover and the 2-s wait for the result.
    o.sure = 3.5f + static_cast<float>(o.yonDegisimi);
    o.yol = 0;
    for (const planlayici::Parca& p : s.parcalar) {
      o.yol += p.uzunluk();
      o.sure += p.uzunluk() / (p.geri ? 1.5f : 2.f);
    }
    o.yolu = std::move(s.parcalar);
    if (o.yonDegisimi == 0) break;
  }
  o.puan = o.yol + 10.f * static_cast<float>(o.yonDegisimi) + 4.f / std::max(o.pay, 0.05f);
  return o;
}

std::string Tablo(const BolumKatalogu& k, const std::vector<std::vector<Olcu>>& olculer) {
  std::string t =
      "| level | name | room (m) | direction changes | way (m) | time (s) | score |\n"
      "| --- | --- | --- | --- | --- | --- | --- |\n";
  for (std::size_t gi = 0; gi < k.Gorevler().size() && gi < olculer.size(); ++gi) {
    const int g = k.Gorevler()[gi];
    for (std::size_t i = 0; i < olculer[gi].size(); ++i) {
      const BolumTanimi* b = k.Bolum(g, static_cast<int>(i) + 1);
      const Olcu& o = olculer[gi][i];
      char satir[256];
      if (!o.bulundu)
        std::snprintf(satir, sizeof satir, "| %d-%zu | %s | %.2f | no way found | | | |\n", g, i + 1,
                      b ? b->ad.c_str() : "", static_cast<double>(o.pay));
      else
        std::snprintf(satir, sizeof satir, "| %d-%zu | %s | %.2f | %d | %.1f | %.1f | %.1f |\n", g, i + 1,
                      b ? b->ad.c_str() : "", static_cast<double>(o.pay), o.yonDegisimi, static_cast<double>(o.yol),
                      static_cast<double>(o.sure), static_cast<double>(o.puan));
      t += satir;
    }
  }
  return t;
}

}  // namespace zorluk
