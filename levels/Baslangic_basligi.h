#pragma once
// The start cover's title: which level is starting, by number and name ("Level 5:
// Left turn"), in the current language. It sits on the cover and writes while the cover
// shows, so a next-level start within the same visit shows its own level.
#include "platform/scene.h"
#include "platform/ui.h"

class BolumKatalogu;
class Sistem_ParkEt;

class Baslangic_basligi : public cp::Component {
 public:
  Sistem_ParkEt* kontrol = nullptr;
  const BolumKatalogu* katalog = nullptr;
  cp::Text* yazi = nullptr;

  void OnFrame() override;
  static std::string Metin(const BolumKatalogu& katalog, int gorev, int bolum);

 private:
  // The level the title was written for: it is looked up again only when another starts
  // (a look-up reads the language file anew).
  int yazilanGorev = -1, yazilanBolum = -1;
};
