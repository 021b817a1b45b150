/*
 * Carries the driving-aid settings between their store and the panel's controls, pairing switch i
 * with entry i of yardim::kAyarlar.
 */
#include "boot/MenuYardimlar.h"

#include <cstddef>

#include "persistence/SurusYardimlari.h"

void MenuYardimlar::YardimlariYukle() {
  // The shorter list ends the loop. Setting without notifying keeps the fill from being stored
  // again as a change.
  for (std::size_t i = 0; i < ayarla_yardimlar.size() && i < std::size(yardim::kAyarlar); ++i)
    if (ayarla_yardimlar[i]) ayarla_yardimlar[i]->SetIsOnWithoutNotify(yardim::Acik(yardim::kAyarlar[i].anahtar));
  if (ayarla_direksiyon) ayarla_direksiyon->SetValueWithoutNotify(yardim::DireksiyonHizi());
}

void MenuYardimlar::Ayaryap_yardim(int i) {
  if (i < 0 || std::size_t(i) >= ayarla_yardimlar.size() || std::size_t(i) >= std::size(yardim::kAyarlar)) return;
  if (cp::Toggle* t = ayarla_yardimlar[std::size_t(i)]) yardim::Ayarla(yardim::kAyarlar[i].anahtar, t->isOn());
}

void MenuYardimlar::Ayaryap_direksiyon() {
  if (ayarla_direksiyon) yardim::DireksiyonHiziAyarla(ayarla_direksiyon->value());
}
