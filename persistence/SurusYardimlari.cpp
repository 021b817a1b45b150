/*
 * Thin wrappers over Myprefs that keep no copy of a setting; the readers check Bagli() first and
 * fall back to a default.
 */
#include "persistence/SurusYardimlari.h"

#include <algorithm>
#include <cmath>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"

namespace yardim {

// The length is repeated in the header's extern declaration, so adding an aid means changing both.
const Ayar kAyarlar[7] = {
    {kayit::kYardimSensor, "yardim_sensor"},     {kayit::kYardimGeriCizgi, "yardim_geri_cizgi"},
    {kayit::kYardimUstten, "yardim_ustten"},     {kayit::kYardimParkCerceve, "yardim_park_cerceve"},
    {kayit::kYardimHayalet, "yardim_hayalet"},   {kayit::kYardimCarpma, "yardim_carpma"},
    {kayit::kYardimTitresim, "yardim_titresim"},
};

// The short circuit skips GetInt when no store is attached; any nonzero number counts as on.
bool Acik(const std::string& anahtar) { return !Myprefs::Bagli() || Myprefs::GetInt(anahtar, 1, true) != 0; }

void Ayarla(const std::string& anahtar, bool acik) { Myprefs::SetInt(anahtar, acik ? 1 : 0); }

float DireksiyonHizi() {
  if (!Myprefs::Bagli()) return 1.f;
  float v = Myprefs::GetFloat(kayit::kYardimDireksiyon, 1.f, true);
  // A value the game never wrote (0, negative, out of range) is brought back in.
  if (!std::isfinite(v) || v <= 0) return 1.f;
  // A stored 3 gives 2 and 0.2 gives 0.5.
  return std::clamp(v, kDireksiyonEnAz, kDireksiyonEnCok);
}

void DireksiyonHiziAyarla(float carpan) {
  // Clamping first means a carpan of 0 is saved as 0.5, whereas a 0 already in the store reads as
  // 1.
  Myprefs::SetFloat(kayit::kYardimDireksiyon, std::clamp(carpan, kDireksiyonEnAz, kDireksiyonEnCok));
}

}  // namespace yardim
