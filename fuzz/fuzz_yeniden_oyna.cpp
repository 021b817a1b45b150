// The replay hand-off read at the level scene's start: any stored text is a level to
// start or nothing, and what is read is what the hand-off's own writer would write.
#include "fuzz/fuzz_destek.h"
#include "levels/Sistem_ParkEt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bilgi = Sistem_ParkEt::YenidenOynaCoz(fuzz::Metin(data, size));
  if (!bilgi) return 0;
  const auto geri = Sistem_ParkEt::YenidenOynaCoz(Sistem_ParkEt::YenidenOynaMetni(bilgi->gorev, bilgi->bolum, bilgi->sonraki));
  if (!geri || geri->gorev != bilgi->gorev || geri->bolum != bilgi->bolum || geri->sonraki != bilgi->sonraki)
    fuzz::Bozuk("a hand-off read does not write back the same");
  return 0;
}
