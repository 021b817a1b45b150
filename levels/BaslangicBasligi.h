#pragma once
// The start cover's title: which level is starting, by number and name ("Level 5:
// Left turn"), in the current language. It writes at each start of the attempt, so a
// next-level start within the same visit shows its own level.
#include "levels/Deneme.h"
#include "platform/scene.h"
#include "platform/ui.h"

class BolumKatalogu;

class BaslangicBasligi : public cp::Component {
 public:
  Deneme* deneme = nullptr;  // the attempt whose starts it names
  const BolumKatalogu* katalog = nullptr;
  cp::Text* yazi = nullptr;

  void OnStart() override;
  static std::string Metin(const BolumKatalogu& katalog, int gorev, int bolum);

 private:
  void Yaz(const Deneme& d);
  Deneme::Abonelik abonelik_;
  // The level the title was written for: it is looked up again only when another starts
  // (a look-up reads the language file anew).
  int yazilanGorev = -1, yazilanBolum = -1;
};
