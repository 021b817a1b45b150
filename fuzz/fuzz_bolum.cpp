// Level files: any text is either a mission whose numbers the game can use, or a refusal
// that names the file.
#include <cmath>

#include "fuzz/fuzz_destek.h"
#include "levels/BolumVerisi.h"

namespace {

// NaN and the infinities fail; both ends, -1000 and 1000, pass.
bool Makul(float v) { return std::isfinite(v) && std::fabs(v) <= 1000.f; }
bool Makul(cp::Vec3 v) { return Makul(v.x) && Makul(v.y) && Makul(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    // Coz refuses by throwing BolumVerisiHatasi. Nothing else is caught here, so an exception of
    // another type ends the run as a crash.
    const GorevVerisi g = bolumverisi::Coz(fuzz::Metin(data, size), "gorev.json");
    if (g.gorev < 1 || g.bolumler.empty()) fuzz::Bozuk("a mission without a number or levels passed");
    for (const BolumTanimi& b : g.bolumler) {
      if (!Makul(b.oyuncuKonum) || !Makul(b.parkMerkez) || !Makul(b.oyuncuYon) || !Makul(b.parkYon))
        fuzz::Bozuk("a position or heading beyond the lot passed");
      // Written as a negated whole so that a NaN size, for which every comparison is false, is
      // reported too.
      if (!(b.parkBoyut.x > 0.f && b.parkBoyut.y > 0.f && b.parkBoyut.x <= 50.f && b.parkBoyut.y <= 50.f))
        fuzz::Bozuk("a bay of no size or of any size passed");
      for (const auto* liste : {&b.engeller, &b.sinirlar})
        for (const BolumEngeli& e : *liste)
          if (!Makul(e.konum) || !Makul(e.boyut) || !(e.boyut.x > 0.f && e.boyut.y > 0.f && e.boyut.z > 0.f))
            fuzz::Bozuk("an obstacle beyond the lot or of no size passed");
    }
  } catch (const BolumVerisiHatasi& h) {
    // The prefix is the name handed to Coz above, so the two strings must change together.
    if (!fuzz::BasliyorMu(h.what(), "gorev.json: ")) fuzz::Bozuk(std::string("a refusal without the file: ") + h.what());
  }
  return 0;
}
