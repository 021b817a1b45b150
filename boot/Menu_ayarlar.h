#pragma once
// The settings screen: language, quality, parking guide, music and sound effects.
// Language and quality are stored and the boot scene is loaded again to apply them;
// music acts at once; the guide and sound effects are only stored, for the parts that
// read them.
#include "platform/scene.h"
#include "platform/ui.h"

class Muzik;

class Menu_ayarlar : public cp::Component {
 public:
  cp::Dropdown* ayarla_dil = nullptr;     // option 0 Turkish, 1 English
  cp::Dropdown* ayarla_kalite = nullptr;  // options 0..2 = quality 3..1
  cp::Toggle* ayarla_klavuz = nullptr;
  cp::Toggle* ayarla_muzik = nullptr;
  cp::Toggle* ayarla_ses = nullptr;

  void OnStart() override { AyarlariYukle(); }

  // Fills the screen from the stored settings.
  void AyarlariYukle();
  void Ayaryap_dil();
  void Ayaryap_kalite();
  void Ayaryap_klavuz();
  void Ayaryap_muzik();
  void Ayaryap_ses();
  void GizlilikPolitikasi();

  bool ayarlaniyorMu() const { return ayarlaniyor; }

  // The stored quality level of each option, and back (-1 for anything else).
  static int KaliteSeviyesi(int secenek);
  static int KaliteSecenegi(int seviye);

 private:
  // The first object tagged "Muzik", its component (null when there is none).
  Muzik* MuzikNesnesi() const;

  bool ayarlaniyor = false;  // true while the dropdowns are being filled
};
