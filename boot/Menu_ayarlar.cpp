/*
 * Moves the player's settings between the stored preferences and the widgets of the settings
 * screen. AyarlariYukle runs from OnStart, writes a 1 for each missing guide, music or sound key
 * and sets the widgets; the Ayaryap_ handlers carry a change the other way. While it sets the
 * dropdowns it holds ayarlaniyor true, which makes the language and quality handlers return at
 * once.
 */
#include "boot/Menu_ayarlar.h"

#include <string>

#include "boot/Dil.h"
#include "boot/Muzik.h"
#include "common/OyunAyarlari.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"

namespace {
const char* const kKaliteAnahtari[] = {"ayarkalite_0", "ayarkalite_1", "ayarkalite_2"};
}

// Option plus level is 3, so option 0 is level 3. KaliteSecenegi must stay the exact inverse.
int Menu_ayarlar::KaliteSeviyesi(int secenek) {
  switch (secenek) {
    case 0: return 3;
    case 1: return 2;
    case 2: return 1;
    default: return -1;
  }
}

int Menu_ayarlar::KaliteSecenegi(int seviye) {
  switch (seviye) {
    case 3: return 0;
    case 2: return 1;
    case 1: return 2;
    default: return -1;
  }
}

// Looks the object up on each call and may return null, so callers test the result.
Muzik* Menu_ayarlar::MuzikNesnesi() const {
  cp::SceneObject* o = engine().FindWithTag("Muzik");
  Muzik* m = o ? o->GetComponent<Muzik>() : nullptr;
  if (!m) engine().log().Warning("no music object tagged \"Muzik\"; the music setting is only stored");
  return m;
}

void Menu_ayarlar::AyarlariYukle() {
  // Guide.
  if (!Myprefs::HasKey(kayit::kAyarNvg)) {
    Myprefs::SetInt(kayit::kAyarNvg, 1);
    if (ayarla_klavuz) ayarla_klavuz->SetIsOn(true);
  } else if (Myprefs::GetInt(kayit::kAyarNvg) != 1) {
    // Only a stored "off" touches the toggle; a stored 1 relies on the state the scene gave it.
    if (ayarla_klavuz) ayarla_klavuz->SetIsOn(false);
  }

  // Music.
  if (!Myprefs::HasKey(kayit::kAyarMuzik)) {
    Myprefs::SetInt(kayit::kAyarMuzik, 1);
    if (ayarla_muzik) ayarla_muzik->SetIsOn(true);
    if (Muzik* m = MuzikNesnesi()) m->PlayMusic();
  } else if (Myprefs::GetInt(kayit::kAyarMuzik) == 1) {
    if (Muzik* m = MuzikNesnesi()) m->PlayMusic();
  } else {
    if (ayarla_muzik) ayarla_muzik->SetIsOn(false);
    if (Muzik* m = MuzikNesnesi()) m->StopMusic();
  }

  // Sound effects: a fresh install keeps the toggle as the scene set it.
  if (!Myprefs::HasKey(kayit::kAyarSes)) {
    Myprefs::SetInt(kayit::kAyarSes, 1);
  } else if (Myprefs::GetInt(kayit::kAyarSes) != 1) {
    if (ayarla_ses) ayarla_ses->SetIsOn(false);
  }

  // The dropdowns notify when set; their handlers stay quiet while this runs, so
  // filling the screen never reloads the boot scene.
  ayarlaniyor = true;
  // Any stored text other than "turkce", an empty one included, selects option 1.
  if (ayarla_dil) ayarla_dil->SetValue(Myprefs::GetString(kayit::kDil) == "turkce" ? 0 : 1);
  int secenek = KaliteSecenegi(Myprefs::GetInt(kayit::kAyarKalite));
  // A stored level outside 1 to 3 gives -1 and must not index the key table.
  if (secenek >= 0 && ayarla_kalite) {
    ayarla_kalite->SetValue(secenek);
    if (ayarla_kalite->captionText) ayarla_kalite->captionText->SetText(Dil::Al(kKaliteAnahtari[secenek]));
  }
  ayarlaniyor = false;

  if (ayarla_kalite) {
    // Guarantees three entries for the loop below; a longer list keeps its extra options.
    if (ayarla_kalite->options.size() < 3) ayarla_kalite->options.resize(3);
    for (int i = 0; i < 3; ++i) ayarla_kalite->options[static_cast<std::size_t>(i)].text = Dil::Al(kKaliteAnahtari[i]);
  }
}

void Menu_ayarlar::Ayaryap_dil() {
  if (ayarlaniyor) return;
  int secenek = ayarla_dil ? ayarla_dil->value() : -1;
  if (secenek == 0 || secenek == 1) {
    Myprefs::SetString(kayit::kDil, secenek == 0 ? "turkce" : "english");
    engine().log().Said("settings: the language is stored", "ayarlandı");
  }
  // Runs even when nothing was stored, for example with no dropdown attached.
  engine().LoadScene("Yukleyici");
}

void Menu_ayarlar::Ayaryap_kalite() {
  if (ayarlaniyor) return;
  int seviye = KaliteSeviyesi(ayarla_kalite ? ayarla_kalite->value() : -1);
  if (seviye > 0) {
    Myprefs::SetInt(kayit::kAyarKalite, seviye);
    engine().log().Said("settings: the quality level is stored", "ayarlandı");
  }
  engine().LoadScene("Yukleyici");
}

void Menu_ayarlar::Ayaryap_klavuz() {
  if (ayarla_klavuz) Myprefs::SetInt(kayit::kAyarNvg, ayarla_klavuz->isOn() ? 1 : 0);
}

void Menu_ayarlar::Ayaryap_ses() {
  if (ayarla_ses) Myprefs::SetInt(kayit::kAyarSes, ayarla_ses->isOn() ? 1 : 0);
}

void Menu_ayarlar::Ayaryap_muzik() {
  if (!ayarla_muzik) return;
  bool acik = ayarla_muzik->isOn();
  Myprefs::SetInt(kayit::kAyarMuzik, acik ? 1 : 0);
  Muzik* m = MuzikNesnesi();
  if (!m) return;
  // A missing audio source counts as not playing, so switching on still calls PlayMusic.
  bool caliyor = m->muzik && m->muzik->isPlaying();
  if (acik && !caliyor) m->PlayMusic();
  if (!acik && caliyor) m->StopMusic();
}

// With empty settings the address is empty, and OpenURL refuses it with a warning.
void Menu_ayarlar::GizlilikPolitikasi() { engine().app().OpenURL(OyunAyarlari::Al(engine()).privacyPolicyUrl); }
