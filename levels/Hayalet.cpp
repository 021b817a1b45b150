/*
 * Records the car's path during an attempt and replays a kept path as a ghost on the same clock. A
 * level start clears the recording and loads the kept run; frames then add samples and place the
 * ghost; a win closes the recording and hands it to the controller if it beats the kept one. The
 * text form written by Yaz is checked strictly by Oku, and Konum relies on what Oku guarantees: at
 * least one sample, with times strictly rising.
 */
#include "levels/Hayalet.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "levels/Sistem_ParkEt.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "persistence/SurusYardimlari.h"
#include "platform/application.h"

std::string HayaletYolu::Yaz() const {
  std::string out;
  char b[160];
  std::snprintf(b, sizeof b, "hayalet 1 %.3f\n", double(sure));
  out += b;
  for (const Ornek& o : ornekler) {
    std::snprintf(b, sizeof b, "%.3f %.3f %.3f %.3f %.5f %.5f %.5f %.5f\n", double(o.t), double(o.konum.x),
                  double(o.konum.y), double(o.konum.z), double(o.donus.w), double(o.donus.x), double(o.donus.y),
                  double(o.donus.z));
    out += b;
  }
  return out;
}

std::optional<HayaletYolu> HayaletYolu::Oku(const std::string& metin) {
  std::istringstream in(metin);
  // The classic locale reads the point as the decimal sign whatever the global locale is.
  in.imbue(std::locale::classic());
  std::string ad;
  int surum = 0;
  HayaletYolu y;
  if (!(in >> ad >> surum >> y.sure) || ad != "hayalet" || surum != 1 || !std::isfinite(y.sure) || y.sure <= 0)
    return std::nullopt;
  std::string satir;
  // Takes the rest of the header line, so the loop starts at the first sample.
  std::getline(in, satir);
  while (std::getline(in, satir)) {
    if (satir.empty()) continue;
    std::istringstream s(satir);
    s.imbue(std::locale::classic());
    Ornek o;
    std::string fazla;
    // A sample line must hold exactly eight numbers; one missing or anything extra rejects the
    // whole path.
    if (!(s >> o.t >> o.konum.x >> o.konum.y >> o.konum.z >> o.donus.w >> o.donus.x >> o.donus.y >> o.donus.z) ||
        (s >> fazla))
      return std::nullopt;
    // The length is checked before normalizing, because a rotation near zero length has no usable
    // direction.
    float q = glm::length(glm::vec4(o.donus.w, o.donus.x, o.donus.y, o.donus.z));
    // One sum tests three coordinates: an infinity or NaN in any of them leaves the sum
    // non-finite.
    if (!std::isfinite(o.t) || !std::isfinite(o.konum.x + o.konum.y + o.konum.z) || !std::isfinite(q) || q < 0.5f)
      return std::nullopt;
    // Equal or falling times would break the bisection in Konum and could make it divide by zero.
    if (!y.ornekler.empty() && o.t <= y.ornekler.back().t) return std::nullopt;
    o.donus = glm::normalize(o.donus);
    y.ornekler.push_back(o);
  }
  if (y.ornekler.empty()) return std::nullopt;
  return y;
}

HayaletYolu::Ornek HayaletYolu::Konum(float t) const {
  if (ornekler.empty()) return {};
  // Outside the recorded span the ghost stands at its first or last sample.
  if (t <= ornekler.front().t) return ornekler.front();
  if (t >= ornekler.back().t) return ornekler.back();
  std::size_t lo = 0, hi = ornekler.size() - 1;
  // Throughout, sample lo is at or before t and sample hi after it; the loop ends when they are
  // neighbours.
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    (ornekler[mid].t <= t ? lo : hi) = mid;
  }
  const Ornek &a = ornekler[lo], &b = ornekler[hi];
  // Between samples at 1.0 s and 1.2 s, t = 1.05 gives u = 0.25, a quarter of the way.
  float u = (t - a.t) / (b.t - a.t);
  Ornek o;
  o.t = t;
  o.konum = glm::mix(a.konum, b.konum, u);
  o.donus = glm::slerp(a.donus, b.donus, u);
  return o;
}

void Hayalet::OnStart() {
  acik = yardim::Acik(kayit::kYardimHayalet);
  if (golge) golge->SetActive(false);
  if (park)
    abonelik_ = park->deneme.Dinle([this](Deneme::Olay olay, const Deneme& d) {
      if (olay == Deneme::Olay::Basladi) BolumBasladi(d);
      if (olay == Deneme::Olay::ParkEtti) ParkEtti(d);
    });
}

void Hayalet::BolumBasladi(const Deneme& d) {
  kayitta = true;
  kayit = HayaletYolu{};
  // Dropped before loading, so a level with no readable run does not show the previous level's
  // ghost.
  oynanan.reset();
  if (d.gorev > 0 && d.bolum > 0) {
    std::string metin = Myprefs::GetString(kayit::Hayalet(d.gorev, d.bolum));
    if (!metin.empty()) {
      oynanan = HayaletYolu::Oku(metin);
      if (!oynanan)
        engine().log().Warning("hayalet: the kept run of level " + std::to_string(d.gorev) + "-" +
                               std::to_string(d.bolum) + " does not read; it is set aside");
    }
  }
}

void Hayalet::ParkEtti(const Deneme& d) {
  if (!kayitta || !arac) return;
  const float z = d.saat;
  // Ends the recording, so frames after the win add nothing to the path.
  kayitta = false;
  kayit.sure = z;
  // The closing sample is added only if it is later than the last one, which keeps the times
  // strictly rising for Oku.
  if (kayit.ornekler.empty() || kayit.ornekler.back().t < z)
    kayit.ornekler.push_back({z, arac->transform().position(), arac->transform().rotation()});
  const std::string anahtar = kayit::Hayalet(d.gorev, d.bolum);
  auto eski = HayaletYolu::Oku(Myprefs::GetString(anahtar));
  // A missing or unreadable kept run counts as beaten, and a tie keeps the old one. The path is
  // left with the controller; nothing is stored here.
  if (!eski || z < eski->sure) park->kazananYol = std::make_pair(anahtar, kayit.Yaz());
}

void Hayalet::OnFrame() {
  if (!park || !arac) return;
  const Deneme& d = park->deneme;
  const float z = d.saat;
  if (kayitta) {
    // The first sample is due at 0 and each later one kAralik after the last actually taken, so a
    // long frame delays the following samples too. The small slack below keeps rounding from
    // costing a frame.
    const float sonraki = kayit.ornekler.empty() ? 0.f : kayit.ornekler.back().t + kAralik;
    if (z >= sonraki - 1e-4f)
      kayit.ornekler.push_back({z, arac->transform().position(), arac->transform().rotation()});
  }

  bool goster = acik && oynanan && golge && d.saatIsliyor;
  if (golge && golge->activeSelf() != goster) golge->SetActive(goster);
  if (goster) {
    // The ghost follows the attempt's clock, so it stands still while that clock is paused.
    HayaletYolu::Ornek o = oynanan->Konum(z);
    golge->transform().SetPosition(o.konum);
    golge->transform().SetRotation(o.donus);
  }
}
