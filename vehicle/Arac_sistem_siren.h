#pragma once
// The police car's sounds from the siren panel: three siren tones of which at most
// one plays, a single whoop and the horn. While the horn or the whoop sounds, the
// tones are turned down to a quarter; a watch routine (every 1 s for the horn, every
// 3 s for the whoop) turns them back up once that sound has ended. The buttons show by
// a red tint what sounds.
#include "platform/audio.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Arac_sistem_siren : public cp::Component {
 public:
  cp::AudioSource* ses_korna = nullptr;
  cp::AudioSource* ses_teksiren = nullptr;
  cp::AudioSource* ses_siren1 = nullptr;
  cp::AudioSource* ses_siren2 = nullptr;
  cp::AudioSource* ses_siren3 = nullptr;
  cp::Button* b_korna = nullptr;
  cp::Button* b_teksiren = nullptr;
  cp::Button* b_siren1 = nullptr;
  cp::Button* b_siren2 = nullptr;
  cp::Button* b_siren3 = nullptr;

  // With the sound setting "ayar_ses" off, every sound here plays silent: the buttons
  // and the watches behave the same, nothing is heard.
  void OnStart() override;
  // While a panel covers the driving screen (the pause menu, a result, the level
  // choice) the sounds go on silently, and are heard again once it is gone.
  void Beklet(bool ortulu);

  // Button entries of the siren panel.
  void Siren1();
  void Siren2();
  void Siren3();
  void Korna();
  void Teksiren();

  // Which tone is on (0 none), for the keyboard and the tests.
  int calanSiren() const { return durum_siren1 ? 1 : durum_siren2 ? 2 : durum_siren3 ? 3 : 0; }

 private:
  cp::Routine Kornakontrolu();
  cp::Routine Teksirenkontrolu();
  // A watch: every `aralik` seconds until `ses` has ended, then the tones back to
  // full and `dugme` white.
  cp::Routine Bekci(cp::AudioSource* ses, cp::Button* dugme, double aralik);
  void SirenSesi(float ses);
  void Duyur();  // every source silent while the setting is off or a panel covers the screen
  void SirenDegistir(int n);  // tone n + 1

  bool durum_siren1 = false;
  bool durum_siren2 = false;
  bool durum_siren3 = false;
  bool sessiz = false;  // the sound setting is off
  bool ortulu = false;
};
