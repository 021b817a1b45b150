#pragma once
// The store notice: a band at the top of the screen that tells the player when the
// progress cannot be saved (and why), and when a damaged save file was repaired or
// the game services had to start afresh, and what the game-services server turned
// down (a drive it did not count, a backup it kept aside). Every scene carries one.
//
// While changes wait to be written, it asks the store to try again every
// `yenidenDeneme` seconds of game time; the notice goes once a write succeeds. A
// repair notice stays until the player taps the band; after that tap no scene shows
// it again in this run.
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"

class KayitUyarisi : public cp::Component {
 public:
  cp::SceneObject* arayuz = nullptr;  // the band, shown only with a message
  cp::LabelBase* T_uyari = nullptr;   // its text
  cp::Image* zemin = nullptr;         // its background: catches taps only while a tap closes it
  float yenidenDeneme = 2.f;          // seconds of game time between tries
  bool tekParagraf = false;           // a narrow band: the text's lines run on as one paragraph

  void OnStart() override;
  void OnFrame() override;
  // Button entry of the band: the repair notices shown so far are read.
  void Kapat();

  // The text for a store state, in the current language (English while no language
  // file is loaded); empty when there is nothing to tell. `servisNotu`: the game
  // services' note about their own data; `bildirimler`: what the services have to tell
  // the player (the newest is shown; a tap dismisses them all).
  static std::string Metin(const cp::PrefStoreStatus& durum, const std::string& servisNotu,
                           const std::vector<cp::ServiceNotice>& bildirimler = {});
  // Forgets which notices the player has read (tests, a fresh run).
  static void Sifirla();

 private:
  void Guncelle();
  std::string ServisNotu() const {
    return engine().services() ? engine().services()->recoveryNote() : std::string();
  }
  double sonDeneme_ = 0;
};
