/*
 * Compares the controller's mission and level numbers each frame with the pair last written, and
 * composes a new title only when they differ.
 */
#include "levels/Baslangic_basligi.h"

#include <string>

#include "boot/Dil.h"
#include "levels/BolumKatalogu.h"
#include "levels/Sistem_ParkEt.h"

std::string Baslangic_basligi::Metin(const BolumKatalogu& katalog, int gorev, int bolum) {
  std::string s = Dil::Al("park_bolum") + " " + std::to_string(bolum);
  const std::string ad = katalog.Ad(gorev, bolum);
  return ad.empty() ? s : s + ": " + ad;
}

void Baslangic_basligi::OnFrame() {
  // Nothing is recorded while a pointer is missing, so the title follows later.
  if (!kontrol || !katalog || !yazi) return;
  if (kontrol->GorevNo == yazilanGorev && kontrol->BolumNo == yazilanBolum) return;
  yazilanGorev = kontrol->GorevNo;
  yazilanBolum = kontrol->BolumNo;
  std::string m = Metin(*katalog, yazilanGorev, yazilanBolum);
  if (yazi->text != m) yazi->SetText(m);
}
