// Language files and their look-ups: the first line is the key, the rest the file. No
// file, however nested or broken, may crash a look-up, and a look-up gives a text no
// longer than the file.
#include "boot/Dil.h"
#include "fuzz/fuzz_destek.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string girdi = fuzz::Metin(data, size);
  const auto satir = girdi.find('\n');
  const std::string anahtar = satir == std::string::npos ? girdi : girdi.substr(0, satir);
  const std::string dosya = satir == std::string::npos ? std::string() : girdi.substr(satir + 1);
  Dil::IcerikAyarla(dosya);
  for (const std::string& k : {anahtar, std::string("kazanc"), std::string("dil")}) {
    const std::string metin = Dil::Al(k);
    if (metin.size() > dosya.size()) fuzz::Bozuk("a look-up gave more than the file holds");
  }
  if (Dil::Hazir) fuzz::Bozuk("a look-up left the ready flag set");
  return 0;
}
