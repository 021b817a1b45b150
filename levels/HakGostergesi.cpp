/*
 * Paints the allowance segments from a copy of the allowance that the attempt's events keep up to
 * date. Every frame Boya compares that copy with the segments, notes when one goes out and derives
 * its colour from the time passed since, so the fade needs no state beyond that time.
 */
#include "levels/HakGostergesi.h"

#include <algorithm>
#include <cmath>

#include "levels/Sistem_ParkEt.h"

namespace {
cp::Color32 Karistir(cp::Color32 a, cp::Color32 b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  auto k = [t](unsigned char x, unsigned char y) {
    return static_cast<unsigned char>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return {k(a.r, b.r), k(a.g, b.g), k(a.b, b.b), k(a.a, b.a)};
}
}  // namespace

void HakGostergesi::OnStart() {
  sondu_.assign(dilimler.size(), -1.0);
  if (kontrol) {
    // Read directly as well, since the attempt may have started before this subscription existed.
    hak_ = kontrol->CarpmaHakki;
    abonelik_ = kontrol->deneme.Dinle([this](Deneme::Olay olay, const Deneme& d) {
      if (olay == Deneme::Olay::Basladi || olay == Deneme::Olay::Carpti) hak_ = d.hak;
    });
  }
  Boya(engine().time());
}

void HakGostergesi::OnFrame() { Boya(engine().time()); }

void HakGostergesi::Boya(double simdi) {
  if (!kontrol) return;
  const int n = static_cast<int>(dilimler.size());
  const int hak = std::clamp(static_cast<int>(hak_), 0, n);
  // A changed number of segments resets all times to lit; segments already spent then flash once
  // more.
  if (sondu_.size() != dilimler.size()) sondu_.assign(dilimler.size(), -1.0);
  for (int i = 0; i < n; ++i) {
    bool yanik = i < hak;
    // The time is stored just on the first frame a segment is out, so later frames do not restart
    // its fade.
    double& t0 = sondu_[static_cast<std::size_t>(i)];
    if (yanik)
      t0 = -1.0;  // a new level gives the segment back
    else if (t0 < 0.0)
      t0 = simdi;
  }
  yanan_ = hak;
  for (int i = 0; i < n; ++i) {
    cp::Image* img = dilimler[static_cast<std::size_t>(i)];
    if (!img) continue;
    double t0 = sondu_[static_cast<std::size_t>(i)];
    if (t0 < 0.0) {
      img->color = hak == 1 ? renkSon : renkDolu;
    } else {
      // Lost: white at once, then down to the spent colour.
      float u = static_cast<float>((simdi - t0) / kSonmeSuresi);
      // Squaring holds the white longer: after 0.3 s u is 0.5, the mix 0.25, and the alpha has
      // gone from 255 to 201 on its way to 38.
      img->color = u < 1.f ? Karistir(cp::Color32{255, 255, 255, 255}, renkBos, u * u) : renkBos;
    }
  }
  if (sonSans) {
    bool goster = hak == 0;
    if (sonSans->activeSelf() != goster) sonSans->SetActive(goster);
    if (goster)
      if (auto* l = sonSans->GetComponent<cp::LabelBase>()) {
        // A slow pulse, twice a second, never fading out entirely.
        float p = 0.5f + 0.5f * static_cast<float>(std::cos(simdi * 4.0 * 3.14159265));
        // p runs from 0 to 1, so the alpha stays between 150 and 255.
        l->color.a = static_cast<unsigned char>(std::lround(150.f + 105.f * p));
      }
  }
}
