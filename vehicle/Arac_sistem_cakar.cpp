/*
 * Runs the light bar as a chain of routines: each run plays one cycle of phases, then starts the
 * next and records its id, so that switching off can stop the current one. Phases drive the lights
 * and lenses, while the panel's buttons change the flags, mode and step time that the running
 * pattern reads. Lights, lenses and the two panel objects may be unset and are then skipped.
 */
#include "vehicle/Arac_sistem_cakar.h"

#include "vehicle/Renk_degistir.h"

void Arac_sistem_cakar::kumanda_ac() {
  if (B_kumanda_ac) B_kumanda_ac->SetActive(false);
  if (kumanda_opened) kumanda_opened->SetActive(true);
}

void Arac_sistem_cakar::kumanda_kapat() {
  if (B_kumanda_ac) B_kumanda_ac->SetActive(true);
  if (kumanda_opened) kumanda_opened->SetActive(false);
}

void Arac_sistem_cakar::cakarsistemi_ackapat() {
  if (durum_sistem) {
    durum_sistem = false;
    StopRoutine(desen);
    desen = 0;
    // Stopping the pattern leaves the lamps in their last phase, so a separate routine has to
    // darken them.
    StartRoutine(cakarlarisifirla());
    Renk_degistir(b_sistemonof, "beyaz");
  } else {
    durum_sistem = true;
    desen = StartRoutine(projektorler());
    Renk_degistir(b_sistemonof, "kirmizi");
  }
}

cp::Routine Arac_sistem_cakar::projektorler() {
  if (!durum_sistem) co_return;
  // The cycle keeps the sequence of the mode it began in; each wait takes the step
  // time of the moment.
  static constexpr Faz kMod1[] = {Faz::Sol, Faz::Sag};
  static constexpr Faz kMod2[] = {Faz::Sol, Faz::Karanlik, Faz::Sol, Faz::Karanlik,
                                  Faz::Sag, Faz::Karanlik, Faz::Sag, Faz::Karanlik};
  // Read once per cycle. A full cycle lasts 2 x 0.3 = 0.6 s in mode 1 and 8 x 0.1 = 0.8 s in mode
  // 2.
  const bool ikinci = mod == 2;
  const Faz* sira = ikinci ? kMod2 : kMod1;
  const int adim = ikinci ? 8 : 2;
  for (int i = 0; i < adim; ++i) {
    FazUygula(sira[i]);
    co_await cp::Wait(hiz);
  }
  // The successor's id must replace the old one, or switching off would try to stop a run that has
  // already ended.
  desen = StartRoutine(projektorler());
}

cp::Routine Arac_sistem_cakar::cakarlarisifirla() {
  // The last phase stays lit for one more step before everything goes dark, whatever the rear and
  // side flags say.
  co_await cp::Wait(hiz);
  Sondur(c_light_onsol, c_obj_onsol);
  Sondur(c_light_onsag, c_obj_onsag);
  Sondur(c_light_arkasol, c_obj_arkasol);
  Sondur(c_light_arkasag, c_obj_arkasag);
  Lens(c_obj_yancakar_sol, cakar_beyaz);
  Lens(c_obj_yancakar_sag, cakar_beyaz);
}

// Applies one phase to every lamp still in the pattern. The dark phase equals neither side, so
// both sides go out.
void Arac_sistem_cakar::FazUygula(Faz faz) {
  auto uygula = [this](bool yanik, cp::Light* isik, cp::MeshRenderer* lens) {
    if (yanik)
      Yak(isik, lens);
    else
      Sondur(isik, lens);
  };
  uygula(faz == Faz::Sol, c_light_onsol, c_obj_onsol);
  uygula(faz == Faz::Sag, c_light_onsag, c_obj_onsag);
  // Rear lamps outside the pattern are not touched here; they stay as the toggle left them, dark.
  if (arkacakarlar) {
    uygula(faz == Faz::Sol, c_light_arkasol, c_obj_arkasol);
    uygula(faz == Faz::Sag, c_light_arkasag, c_obj_arkasag);
  }
  if (durum_yancakar_sol) Lens(c_obj_yancakar_sol, faz == Faz::Sol ? cakar_mavi : cakar_beyaz);
  if (durum_yancakar_sag) Lens(c_obj_yancakar_sag, faz == Faz::Sag ? cakar_mavi : cakar_beyaz);
}

void Arac_sistem_cakar::arkacakarlar_ackapat() {
  if (arkacakarlar) {
    arkacakarlar = false;
    Sondur(c_light_arkasol, c_obj_arkasol);
    Sondur(c_light_arkasag, c_obj_arkasag);
    Renk_degistir(b_arkaisiklar, "kirmizi");
  } else {
    // Nothing lights up at once: the rear pair joins at the next phase, if the pattern is running.
    arkacakarlar = true;
    Renk_degistir(b_arkaisiklar, "beyaz");
  }
}

void Arac_sistem_cakar::yancakarlar_ackapat(int yon) {
  if (yon != 1 && yon != 2) return;
  // A reference, so the change below lands in the chosen side's member.
  bool& durum = yon == 1 ? durum_yancakar_sol : durum_yancakar_sag;
  cp::MeshRenderer* lens = yon == 1 ? c_obj_yancakar_sol : c_obj_yancakar_sag;
  cp::Button* buton = yon == 1 ? b_yancakar_sol : b_yancakar_sag;
  if (durum) {
    durum = false;
    Lens(lens, cakar_beyaz);
    Renk_degistir(buton, "kirmizi");
  } else {
    durum = true;
    Renk_degistir(buton, "beyaz");
  }
}

void Arac_sistem_cakar::moddegistir() {
  if (mod == 1) {
    // A wait already under way keeps its length; later steps use the new time, even while the old
    // mode's sequence finishes.
    mod = 2;
    hiz = 0.1f;
  } else {
    mod = 1;
    hiz = 0.3f;
  }
}

void Arac_sistem_cakar::projektor_ackapat(int yon) {
  if (yon != 1 && yon != 2) return;
  cp::Light* isik = yon == 1 ? projektor_sol : projektor_sag;
  // With no light assigned the button keeps its tint.
  if (!isik) return;
  isik->SetEnabled(!isik->enabled());
  Renk_degistir(yon == 1 ? b_solprojektor : b_sagprojektor, isik->enabled() ? "kirmizi" : "beyaz");
}

void Arac_sistem_cakar::Yak(cp::Light* isik, cp::MeshRenderer* lens) {
  if (isik) isik->SetEnabled(true);
  Lens(lens, cakar_mavi);
}

void Arac_sistem_cakar::Sondur(cp::Light* isik, cp::MeshRenderer* lens) {
  if (isik) isik->SetEnabled(false);
  Lens(lens, cakar_beyaz);
}

void Arac_sistem_cakar::Lens(cp::MeshRenderer* lens, const std::shared_ptr<cp::Material>& m) {
  if (lens) lens->SetMaterial(m);
}
