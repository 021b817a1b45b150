/*
 * Switches three exclusive siren tones and lays the horn and whoop over them. Both overlays lower
 * the tones' volume and start a watch that restores it, while muting is kept apart from volume and
 * playback. Unset sources are skipped.
 */
#include "vehicle/Arac_sistem_siren.h"

#include <initializer_list>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "vehicle/Renk_degistir.h"

namespace {
void Cal(cp::AudioSource* s) {
  if (s) s->Play();
}
void Sustur(cp::AudioSource* s) {
  if (s) s->Stop();
}
bool Caliyor(const cp::AudioSource* s) { return s && s->isPlaying(); }
}  // namespace

void Arac_sistem_siren::OnStart() {
  // Tools that drive the scene without a store hear everything.
  sessiz = Myprefs::Bagli() && Myprefs::GetInt(kayit::kAyarSes) != 1;
  Duyur();
}

void Arac_sistem_siren::Beklet(bool kapali) {
  ortulu = kapali;
  Duyur();
}

// Two independent causes share one mute, so uncovering the screen does not unmute anything while
// the setting is off.
void Arac_sistem_siren::Duyur() {
  for (cp::AudioSource* s : {ses_korna, ses_teksiren, ses_siren1, ses_siren2, ses_siren3})
    if (s) s->mute = sessiz || ortulu;
}

void Arac_sistem_siren::Siren1() { SirenDegistir(0); }
void Arac_sistem_siren::Siren2() { SirenDegistir(1); }
void Arac_sistem_siren::Siren3() { SirenDegistir(2); }

// Pressing the active tone's button turns it off; pressing another moves the on state to it. The
// index must be 0 to 2, as it is used unchecked.
void Arac_sistem_siren::SirenDegistir(int n) {
  cp::AudioSource* const ses[3] = {ses_siren1, ses_siren2, ses_siren3};
  bool* const durum[3] = {&durum_siren1, &durum_siren2, &durum_siren3};
  cp::Button* const dugme[3] = {b_siren1, b_siren2, b_siren3};
  if (*durum[n]) {
    Sustur(ses[n]);
    *durum[n] = false;
    Renk_degistir(dugme[n], "beyaz");
    return;
  }
  // The order in which each tone's switch-on plays its own sound and stops the others.
  static constexpr int kSira[3][3] = {{0, 1, 2}, {0, 1, 2}, {2, 0, 1}};
  // Tone 2 stops tone 1, plays, then stops tone 3; tone 3 plays first and then stops the others.
  // The flags end with just one set.
  for (int i : kSira[n]) {
    if (i == n)
      Cal(ses[i]);
    else
      Sustur(ses[i]);
    *durum[i] = i == n;
  }
  for (int i = 0; i < 3; ++i) Renk_degistir(dugme[i], i == n ? "kirmizi" : "beyaz");
}

void Arac_sistem_siren::Korna() {
  Cal(ses_korna);
  // If the horn did not start, as with no source assigned, the tones stay loud and no watch is
  // needed.
  if (!Caliyor(ses_korna)) return;
  Renk_degistir(b_korna, "kirmizi");
  SirenSesi(0.25f);
  StartRoutine(Kornakontrolu());
}

cp::Routine Arac_sistem_siren::Kornakontrolu() { return Bekci(ses_korna, b_korna, 1.0); }
cp::Routine Arac_sistem_siren::Teksirenkontrolu() { return Bekci(ses_teksiren, b_teksiren, 3.0); }

cp::Routine Arac_sistem_siren::Bekci(cp::AudioSource* ses, cp::Button* dugme, double aralik) {
  co_await cp::Wait(aralik);
  if (Caliyor(ses)) {
    // Checks again by starting a fresh watch and ending this one. A 2.5 s horn is found playing at
    // 1 s and 2 s, and the volume returns at 3 s.
    StartRoutine(Bekci(ses, dugme, aralik));
    co_return;
  }
  SirenSesi(1.f);
  Renk_degistir(dugme, "beyaz");
}

void Arac_sistem_siren::Teksiren() {
  Cal(ses_teksiren);
  Renk_degistir(b_teksiren, "kirmizi");
  SirenSesi(0.25f);
  StartRoutine(Teksirenkontrolu());
}

void Arac_sistem_siren::SirenSesi(float ses) {
  // Applies to all three tones, playing or not, so a tone switched on during the horn starts quiet
  // too.
  for (cp::AudioSource* s : {ses_siren1, ses_siren2, ses_siren3})
    if (s) s->SetVolume(ses);
}
