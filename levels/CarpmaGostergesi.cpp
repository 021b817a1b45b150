/*
 * Remembers the car's latest solid contact and, when the detector turns from armed to immune,
 * shows which part of the car met what kind of obstacle. The contact callback just stores the
 * obstacle, the point and the physics step; the frame callback decides whether that contact was a
 * counted hit and then starts, animates and ends the marks. Settings for the marks and for the
 * rumble are read once at start, so a change takes effect with the next OnStart.
 */
#include "levels/CarpmaGostergesi.h"

#include <cctype>
#include <cmath>

#include "boot/Dil.h"
#include "levels/Hasaralgilayici.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/SurusYardimlari.h"
#include "platform/input.h"

void CarpmaGostergesi::OnStart() {
  goster = yardim::Acik(kayit::kYardimCarpma);
  titret = yardim::Acik(kayit::kYardimTitresim);
  if (isaret) isaret->SetActive(false);
  if (pano) pano->SetActive(false);
  // Starts from the detector's present state, so that being immune from the outset is not taken
  // for a hit on the first frame. A missing detector reads as immune.
  onceki = !algilayici || algilayici->dokunulmaz;
}

void CarpmaGostergesi::OnContactAt(cp::SceneObject& other, cp::Vec3 point) {
  if (other.CompareTag("bolumsiniri")) return;  // never counted
  sonEngel = &other;
  sonNokta = point;
  sonAdim = engine().physicsStepCount();
}

std::string CarpmaGostergesi::KoseAnahtari(cp::Vec3 p) const {
  const cp::Vec3 c = govde ? govde->center : cp::Vec3(0.f), h = govde ? govde->size * 0.5f : cp::Vec3(1.f);
  // Position in the body box, scaled so its faces lie at -1 and 1. A point at u = -0.8, v = 0.9
  // gives "carpma_on_sol"; at v = 0.5 it counts as the side and gives "carpma_sol".
  float u = (p.x - c.x) / h.x, v = (p.z - c.z) / h.z;
  const char* yan = u < 0 ? "sol" : "sag";
  if (std::fabs(v) <= 0.6f) return std::string("carpma_") + yan;
  std::string uc = v > 0 ? "carpma_on" : "carpma_arka";
  return std::fabs(u) > 0.5f ? uc + "_" + yan : uc;
}

std::string CarpmaGostergesi::EngelAnahtari(const cp::SceneObject& o) {
  // The level's obstacles are named "engel_" + their kind + their number.
  for (const cp::SceneObject* a = &o; a; a = a->parent()) {
    const std::string& n = a->name();
    if (n.rfind("engel_", 0) != 0) continue;
    // "engel_koni12" loses its prefix and trailing digits and leaves "koni". An unknown kind does
    // not end the search: a parent further up may still carry a known one.
    std::string tur = n.substr(6);
    while (!tur.empty() && std::isdigit(static_cast<unsigned char>(tur.back()))) tur.pop_back();
    if (tur == "koni" || tur == "araba" || tur == "bariyer" || tur == "duvar") return "engel_" + tur;
  }
  return "engel_diger";
}

void CarpmaGostergesi::OnFrame() {
  bool simdi = !algilayici || algilayici->dokunulmaz;
  bool sayildi = algilayici && !onceki && simdi;
  onceki = simdi;
  double t = engine().time();
  // A counted hit: the detector turned immune in this frame's steps, on the contact it
  // was told of last (at most one frame's steps ago).
  if (sayildi && sonEngel && engine().physicsStepCount() - sonAdim < 50) {
    if (titret) engine().input().Rumble(titresim, titresimSuresi);
    if (goster) {
      cp::Vec3 yerel = transform().InverseTransformPoint(sonNokta);
      if (yazi) yazi->SetText(Dil::Al(KoseAnahtari(yerel)) + ": " + Dil::Al(EngelAnahtari(*sonEngel)));
      if (isaret) {
        // Over the spot, above the car's roof, where the chase camera sees it.
        isaret->transform().SetPosition(cp::Vec3(sonNokta.x, transform().position().y + yukseklik, sonNokta.z));
        isaret->SetActive(true);
      }
      if (pano) pano->SetActive(true);
      gosteriyor = true;
      // A new hit while the marks show moves the end time on, so they stay the full `sure` from
      // the latest hit.
      bitis = t + sure;
    }
  }
  if (gosteriyor && t >= bitis - 1e-9) {
    gosteriyor = false;
    if (isaret) isaret->SetActive(false);
    if (pano) pano->SetActive(false);
  }
  // The ring pulses while it shows.
  if (gosteriyor && isaret)
    if (auto* sr = isaret->GetComponent<cp::SpriteRenderer>()) {
      // k runs from 0 at the hit to 1 at the end; the alpha falls with it from 1 to 0.4, and the
      // size swings between 0.75 and 1.45.
      float k = float(1.0 - (bitis - t) / sure);
      float s = 1.1f + 0.35f * std::sin(k * 18.f);
      sr->size = cp::Vec2(s);
      sr->color.a = std::max(0.f, 1.f - k * 0.6f);
    }
}
