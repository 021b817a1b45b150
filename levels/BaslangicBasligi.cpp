/*
 * Subscribes to the attempt's events at scene start and sets the title on each Basladi, composing
 * it from a translated word, the level number and, where there is one, the name.
 */
#include "levels/BaslangicBasligi.h"

#include <string>

#include "boot/Dil.h"
#include "levels/BolumKatalogu.h"

std::string BaslangicBasligi::Metin(const BolumKatalogu& katalog, int gorev, int bolum) {
  std::string s = Dil::Al("park_bolum") + " " + std::to_string(bolum);
  const std::string ad = katalog.Ad(gorev, bolum);
  return ad.empty() ? s : s + ": " + ad;
}

void BaslangicBasligi::OnStart() {
  if (!deneme) return;
  if (deneme->saatIsliyor) Yaz(*deneme);  // a level that started before this hook
  abonelik_ = deneme->Dinle([this](Deneme::Olay olay, const Deneme& d) {
    if (olay == Deneme::Olay::Basladi) Yaz(d);
  });
}

// Returning before the numbers are stored lets a later start still write.
void BaslangicBasligi::Yaz(const Deneme& d) {
  if (!katalog || !yazi) return;
  if (d.gorev == yazilanGorev && d.bolum == yazilanBolum) return;
  yazilanGorev = d.gorev;
  yazilanBolum = d.bolum;
  std::string m = Metin(*katalog, yazilanGorev, yazilanBolum);
  if (yazi->text != m) yazi->SetText(m);
}
