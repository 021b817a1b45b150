/*
 * Decides from the star total whether a mission box is open, and fills its widgets to match.
 * OnStart first saves what the scene set up, then Guncelle works from those saved values, so it
 * can be called again whenever the record changes. A tap leaves the mission number in a static
 * that Hazirlik reads once the level scene starts.
 */
#include "menus/Gorevkutusu.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "boot/Dil.h"
#include "common/ZamanMetni.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "platform/render.h"

namespace {

void EtiketYaz(cp::SceneObject* o, const std::string& metin) {
  if (!o) return;
  if (auto* etiket = o->GetComponent<cp::LabelBase>()) etiket->SetText(metin);
}

}  // namespace

void Gorevkutusu::OnStart() {
  // Guncelle overwrites Kilitli, so the scene's own lock is kept apart; otherwise a box once
  // locked for lack of stars could never open.
  kilitliSahnede_ = Kilitli;
  // Saved before the first Guncelle, which may put spr_kilitli in its place.
  if (auto* resim = sceneObject().GetComponent<cp::Image>()) acikResim_ = resim->sprite;
  Guncelle();
}

void Gorevkutusu::Guncelle() {
  int tumYildiz = kayit::Toplam(kayit::kTumYildiz);
  Kilitli = kilitliSahnede_ || tumYildiz < GerekenYildiz;

  if (Kilitli) {
    if (KilitsizIcerik) KilitsizIcerik->SetActive(false);
    if (KilitliIcerik) KilitliIcerik->SetActive(true);
    if (auto* resim = sceneObject().GetComponent<cp::Image>()) resim->sprite = spr_kilitli;
    EtiketYaz(T_gerekenyildiz, std::to_string(GerekenYildiz));
    return;
  }

  if (KilitliIcerik) KilitliIcerik->SetActive(false);
  if (KilitsizIcerik) KilitsizIcerik->SetActive(true);
  if (auto* resim = sceneObject().GetComponent<cp::Image>()) resim->sprite = acikResim_;
  EtiketYaz(T_baslik, Dil::Al("gorevname_" + std::to_string(GorevNo)));

  int yildiz = kayit::Toplam(kayit::GorevYildiz(GorevNo));
  EtiketYaz(T_mevcutyildiz, std::to_string(yildiz) + "/" + std::to_string(MaxYildiz));

  OrtalamaSureHesapla();

  // Single precision, in this order.
  float deger = static_cast<float>(MaxYildiz) / 100.f;
  deger = deger * static_cast<float>(yildiz);
  deger = deger / 10.f;
  if (Slider) Slider->SetValue(deger);
}

void Gorevkutusu::OrtalamaSureHesapla() {
  // Levels 1, 2, 3, ... count while they hold stars; the first without stars (open
  // and unplayed, or locked) ends the scan.
  std::vector<float> sureler;
  int bolum = 1;
  for (int tur = 0; tur < BolumSayisi + 1; ++tur) {
    int durum = kayit::Durum(GorevNo, bolum);
    // The level number does not advance here, so the remaining turns read the same level again and
    // add nothing. With levels 1 and 2 won in 20 and 30 seconds and level 3 unplayed, the average
    // is 25.
    if (durum == kayit::kDurumKilitli || durum < kayit::kDurumBirYildiz) continue;
    sureler.push_back(kayit::EnIyi(GorevNo, bolum));
    ++bolum;
  }
  if (sureler.empty()) return;  // no average: the label keeps its scene text
  float toplam = 0.f;
  for (float s : sureler) toplam += s;
  float ortalama = toplam / static_cast<float>(sureler.size());
  if (ortalama > 0.f) EtiketYaz(T_sure, zaman::Sure(ortalama));
}

void Gorevkutusu::GoreveGit() {
  if (Kilitli) return;
  if (cp::Camera* kamera = engine().MainCamera()) kamera->transform().SetPosition(cp::Vec3(-2015.f, 0.f, -10.f));
  // Set before the load, because the level scene picks its panel from this number.
  Oynanangorev = GorevNo;
  engine().LoadScene("Oyun_Park");
}
