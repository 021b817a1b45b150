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
  const bool sessiz = Myprefs::Bagli() && Myprefs::GetInt(kayit::kAyarSes) != 1;
  for (cp::AudioSource* s : {ses_korna, ses_teksiren, ses_siren1, ses_siren2, ses_siren3})
    if (s) s->mute = sessiz;
}

void Arac_sistem_siren::Siren1() {
  if (durum_siren1) {
    Sustur(ses_siren1);
    durum_siren1 = false;
    Renk_degistir(b_siren1, "beyaz");
    return;
  }
  Cal(ses_siren1);
  durum_siren1 = true;
  Sustur(ses_siren2);
  durum_siren2 = false;
  Sustur(ses_siren3);
  durum_siren3 = false;
  Renk_degistir(b_siren1, "kirmizi");
  Renk_degistir(b_siren2, "beyaz");
  Renk_degistir(b_siren3, "beyaz");
}

void Arac_sistem_siren::Siren2() {
  if (durum_siren2) {
    Sustur(ses_siren2);
    durum_siren2 = false;
    Renk_degistir(b_siren2, "beyaz");
    return;
  }
  Sustur(ses_siren1);
  durum_siren1 = false;
  Cal(ses_siren2);
  durum_siren2 = true;
  Sustur(ses_siren3);
  durum_siren3 = false;
  Renk_degistir(b_siren1, "beyaz");
  Renk_degistir(b_siren2, "kirmizi");
  Renk_degistir(b_siren3, "beyaz");
}

void Arac_sistem_siren::Siren3() {
  if (durum_siren3) {
    Sustur(ses_siren3);
    durum_siren3 = false;
    Renk_degistir(b_siren3, "beyaz");
    return;
  }
  Cal(ses_siren3);
  durum_siren3 = true;
  Sustur(ses_siren1);
  durum_siren1 = false;
  Sustur(ses_siren2);
  durum_siren2 = false;
  Renk_degistir(b_siren1, "beyaz");
  Renk_degistir(b_siren2, "beyaz");
  Renk_degistir(b_siren3, "kirmizi");
}

void Arac_sistem_siren::Korna() {
  Cal(ses_korna);
  if (!Caliyor(ses_korna)) return;
  Renk_degistir(b_korna, "kirmizi");
  SirenSesi(0.25f);
  StartRoutine(Kornakontrolu());
}

cp::Routine Arac_sistem_siren::Kornakontrolu() {
  co_await cp::Wait(1.0);
  if (Caliyor(ses_korna)) {
    StartRoutine(Kornakontrolu());
    co_return;
  }
  SirenSesi(1.f);
  Renk_degistir(b_korna, "beyaz");
}

void Arac_sistem_siren::Teksiren() {
  Cal(ses_teksiren);
  Renk_degistir(b_teksiren, "kirmizi");
  SirenSesi(0.25f);
  StartRoutine(Teksirenkontrolu());
}

cp::Routine Arac_sistem_siren::Teksirenkontrolu() {
  co_await cp::Wait(3.0);
  if (Caliyor(ses_teksiren)) {
    StartRoutine(Teksirenkontrolu());
    co_return;
  }
  SirenSesi(1.f);
  Renk_degistir(b_teksiren, "beyaz");
}

void Arac_sistem_siren::SirenSesi(float ses) {
  for (cp::AudioSource* s : {ses_siren1, ses_siren2, ses_siren3})
    if (s) s->SetVolume(ses);
}
