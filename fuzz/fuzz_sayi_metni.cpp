// Number texts of the preference store: whatever a stored text holds, reading it gives a
// number or nothing, and a number read is written back to a text that reads the same.
#include <cmath>

#include "fuzz/fuzz_destek.h"
#include "persistence/SayiMetni.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string metin = fuzz::Metin(data, size);
  if (auto i = sayi::TamsayiOku(metin)) {
    if (sayi::TamsayiOku(sayi::Yaz(*i)) != *i) fuzz::Bozuk("an integer does not read back");
    if (sayi::TamsayiOkuSinirli(metin) != *i) fuzz::Bozuk("the bounded read differs where both read");
  }
  if (auto i = sayi::TamsayiOkuSinirli(metin))
    if (sayi::TamsayiOku(sayi::Yaz(*i)) != *i) fuzz::Bozuk("a bounded integer does not read back");
  if (auto f = sayi::OndalikOku(metin); f && std::isfinite(*f)) {
    const auto geri = sayi::OndalikOku(sayi::Yaz(*f));
    // Seven significant digits are written.
    if (!geri || std::fabs(*geri - *f) > 1e-6f * std::fabs(*f) + 1e-38f) fuzz::Bozuk("a float does not read back");
  }
  return 0;
}
