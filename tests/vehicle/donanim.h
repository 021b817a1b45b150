#pragma once
// The police car with its equipment and the driving screen on a bare canvas, on the
// simulated clock, with a store whose sound setting the case chooses. Cases press the
// panel's buttons by name, run to moments after a start and read the lenses, lights,
// tints and sounds.
#include <string>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/surus_kontrolleri.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"
#include "vehicle/Arac_sistem_cakar.h"
#include "vehicle/Arac_sistem_far.h"
#include "vehicle/Arac_sistem_siren.h"
#include "vehicle/PolisArabasi.h"
#include "vehicle/Renk_degistir.h"

namespace donanim {

struct Donanim {
  cp::test::MemoryPrefs prefs;
  cptest::TestEngine te;
  PolisArabasi araba;
  Arac_sistem_far* far = nullptr;
  Arac_sistem_cakar* cakar = nullptr;
  Arac_sistem_siren* siren = nullptr;
  surus_kontrolleri::SurusEkrani ekran;
  double t0 = 0;

  // `dt` divides every step time of the equipment (0.1, 0.3, 0.7 s), so the moments
  // of the tables fall on frames.
  explicit Donanim(double dt = 0.05, int ayarSes = 1) : te(dt) {
    Myprefs::SetInt(kayit::kAyarSes, ayarSes);
    araba = PolisArabasi::Kur(te.engine(), "polis", cp::Vec3(0.f), 0.f);
    araba.govde->isKinematic = true;  // no ground: the car stays where it is
    const PolisArabasi::Donanim donanim = araba.DonanimiTak();
    far = donanim.far;
    cakar = donanim.cakar;
    siren = donanim.siren;
    cp::SceneObject& canvas = te->CreateObject("Canvas");
    canvas.AddComponent<cp::Canvas>();
    surus_kontrolleri::Tanim t;
    t.far = far;
    t.cakar = cakar;
    t.siren = siren;
    ekran = surus_kontrolleri::Kur(te.engine(), canvas, t);
    te.Step();  // start hooks
    t0 = te->time();
  }

  // Presses the active button by that name, as a tap would; false when it cannot.
  bool Bas(const std::string& ad) { return te->ui().PressButton(ad); }
  // Opens both panels.
  void PanelleriAc() {
    Bas("B_kumanda_ac");
    Bas("B_siren_ac");
  }
  // Runs frames until `t` seconds after the start.
  void Kadar(double t) {
    while (te->time() < t0 + t - 1e-9) te.Step();
  }
  double Simdi() const { return const_cast<Donanim*>(this)->te->time() - t0; }
  // The tint a button shows now: "kirmizi", "beyaz" or what else its colours say.
  static std::string Renk(const cp::Button* b) {
    if (b->colors.normalColor != b->colors.highlightedColor) return "karisik";
    if (b->colors.normalColor == kKirmizi) return "kirmizi";
    if (b->colors.normalColor == cp::Color32{255, 255, 255, 255}) return "beyaz";
    return "baska";
  }
};

}  // namespace donanim
