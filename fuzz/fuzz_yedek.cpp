// The cloud backup text: whatever the cloud gives back, restoring it onto a fresh record
// never crashes, writes nothing when it is refused, and never opens a level whose level
// before it was not won.
#include "fuzz/fuzz_destek.h"
#include "persistence/DriveSave.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "common/OyunAyarlari.h"
#include "platform/settings.h"

namespace {
constexpr int kEnCokBolum = 40;  // levels looked at per mission
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cp::SettingsFile dosya = cp::SettingsFile::Load(std::string(CP_SOURCE_ASSETS) + "/settings.json");
  const OyunAyarlari s = OyunAyarlari::Oku(dosya);
  Myprefs::Bagla(nullptr, s.prefsPassword, s.prefsSalt);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Myprefs::DeleteAll();
  const bool alindi = DriveSave::GeriYukle(fuzz::Metin(data, size));
  if (!alindi) {
    if (Myprefs::HasKey(kayit::kKupa) || Myprefs::HasKey(kayit::BolumDurumu(1, 1)))
      fuzz::Bozuk("a refused backup wrote to the record");
    return 0;
  }
  for (int g = 1; g <= 2; ++g)
    for (int b = 2; b <= kEnCokBolum; ++b)
      if (Myprefs::HasKey(kayit::BolumDurumu(g, b)) && kayit::Durum(g, b) == kayit::kDurumAcik &&
          !(kayit::Durum(g, b - 1) >= 1 && kayit::Durum(g, b - 1) <= 3))
        fuzz::Bozuk("level " + std::to_string(g) + "/" + std::to_string(b) + " opened without the one before won");
  if (kayit::Toplam(kayit::kKupa) < 0) fuzz::Bozuk("a negative trophy total restored");
  return 0;
}
