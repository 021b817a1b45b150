/*
 * Draws a level box from the saved record and hands a tap on to the level controller. On start the
 * box finds its children by name and refreshes: the record gives number, time, lock and stars, and
 * the status read there then picks the box's own colour. When the record holds no status for the
 * level, the refresh writes one and runs again to read it. A tap goes by the status of the last
 * refresh, so a changed record counts only once bolumdurumunuguncelle has run.
 */
#include "menus/Bolumkutusu.h"

#include <string>

#include "common/ZamanMetni.h"
#include "menus/BolumBaslatici.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

// Hides only the picture of an object that has an Image, leaving the object itself active; one
// without an Image is switched off whole.
void Goster(cp::SceneObject* o, bool on) {
  if (!o) return;
  if (auto* img = o->GetComponent<cp::Image>())
    img->SetShown(on);
  else
    o->SetActive(on);
}

void Boya(cp::SceneObject* o, cp::Color32 c) {
  if (!o) return;
  if (auto* img = o->GetComponent<cp::Image>()) img->color = c;
}

void Yaz(cp::SceneObject* o, const std::string& t) {
  if (!o) return;
  if (auto* l = o->GetComponent<cp::LabelBase>()) l->SetText(t);
}

}  // namespace

void Bolumkutusu::OnStart() {
  ch_kilit = sceneObject().FindChild("Kilit");
  ch_yildiz1 = sceneObject().FindChild("Yildiz1");
  ch_yildiz2 = sceneObject().FindChild("Yildiz2");
  ch_yildiz3 = sceneObject().FindChild("Yildiz3");
  ch_t_bolumno = sceneObject().FindChild("T_bolumno");
  ch_t_sure = sceneObject().FindChild("T_sure");
  bolumdurumunuguncelle();
}

Bolumkutusu::Hal Bolumkutusu::HalOf(int durum) {
  if (durum == kayit::kDurumKilitli) return Hal::Kilitli;
  if (durum >= 1 && durum <= 3) return Hal::Kazanildi;
  if (durum == kayit::kDurumAcik) return Hal::Siradaki;
  return Hal::Acik;
}

void Bolumkutusu::bolumdurumunuguncelle() {
  Guncelle();
  const Hal hal = HalOf(bolumdurumu);
  const cp::Color32 c = hal == Hal::Kilitli   ? zemin_kilitli
                        : hal == Hal::Kazanildi ? zemin_kazanildi
                        : hal == Hal::Siradaki  ? zemin_siradaki
                                                : zemin_acik;
  // A transparent colour paints nothing, so a box that was painted before keeps that earlier
  // colour when it moves to such a state.
  if (c.a > 0)
    if (auto* img = sceneObject().GetComponent<cp::Image>()) img->color = c;
}

void Bolumkutusu::Guncelle() {
  const std::string durumKey = kayit::BolumDurumu(gorevno, bolumno);
  const std::string sureKey = kayit::EnIyiSure(gorevno, bolumno);
  Yaz(ch_t_bolumno, std::to_string(bolumno));
  const float t = kayit::EnIyi(gorevno, bolumno);
  // A time of 0, which is what the first display stores, shows as an empty label.
  Yaz(ch_t_sure, t > 0 ? zaman::Sure(t) : std::string());
  if (Myprefs::HasKey(durumKey)) {
    bolumdurumu = kayit::Durum(gorevno, bolumno);
    // The keys' focus starts on the level to play next: open, not yet won.
    if (auto* b = sceneObject().GetComponent<cp::Button>()) b->preferFocus = bolumdurumu == kayit::kDurumAcik;
    if (bolumdurumu == kayit::kDurumKilitli) {
      Goster(ch_kilit, true);
      Goster(ch_yildiz1, false);
      Goster(ch_yildiz2, false);
      Goster(ch_yildiz3, false);
    } else if (bolumdurumu >= 0 && bolumdurumu <= 3) {
      Goster(ch_kilit, false);
      cp::SceneObject* yildiz[] = {ch_yildiz1, ch_yildiz2, ch_yildiz3};
      for (int k = 1; k <= 3; ++k) {
        Goster(yildiz[k - 1], true);
        // With status 2 the first two stars get renk_sari and the third renk_normal; with status 0
        // all three get renk_normal.
        Boya(yildiz[k - 1], k <= bolumdurumu ? renk_sari : renk_normal);
      }
    }
    return;
  }
  // First display of this level.
  const bool ilk = bolumno == 1;
  {
    Myprefs::Toplu ikisi;  // the level's entries come into being together
    Myprefs::SetInt(durumKey, ilk ? kayit::kDurumAcik : kayit::kDurumKilitli);
    Myprefs::SetFloat(sureKey, 0.f);
  }
  Goster(ch_kilit, !ilk);
  Goster(ch_yildiz1, ilk);
  Goster(ch_yildiz2, ilk);
  Goster(ch_yildiz3, ilk);
  // Runs once more to read back the status just written. Without the check, a store that did not
  // take the entry would make this call itself without end.
  if (Myprefs::HasKey(durumKey)) Guncelle();
}

void Bolumkutusu::oyna() {
  // Locked is 4, so only a status up to 3 starts the level.
  if (bolumdurumu > 3) return;
  cp::Camera* cam = engine().MainCamera();
  BolumBaslatici* kontrol = cam ? cam->sceneObject().GetComponent<BolumBaslatici>() : nullptr;
  if (!kontrol) {
    engine().log().Error("Bolumkutusu: no Sistem_ParkEt on the main camera");
    return;
  }
  kontrol->GorevKutusuDinleyici(gorevno, bolumno, sonrakibolummevcut);
}
