#pragma once
// A mission box of the main menu: locked until the overall stars reach its
// requirement; otherwise its title, stars, progress and average time. A tap on an
// open box records the mission and loads the level scene.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class Gorevkutusu : public cp::Component {
 public:
  int GorevNo = 1;
  int MaxYildiz = 0;
  int GerekenYildiz = 0;
  int BolumSayisi = 0;
  std::string spr_kilitli;
  cp::SceneObject* KilitliIcerik = nullptr;
  cp::SceneObject* KilitsizIcerik = nullptr;
  cp::SceneObject* T_mevcutyildiz = nullptr;
  cp::SceneObject* T_gerekenyildiz = nullptr;
  cp::SceneObject* T_baslik = nullptr;
  cp::SceneObject* T_sure = nullptr;
  cp::Slider* Slider = nullptr;

  // The mission last chosen; 0 until one is. Outlives scene loads.
  static int Oynanangorev;

  void OnStart() override;
  // Shows the box for the record as it stands now (after a restore, say): a box that
  // its stars keep locked opens once the stars are there.
  void Guncelle();
  void OrtalamaSureHesapla();
  void GoreveGit();
  bool kilitli() const { return Kilitli; }

 private:
  bool Kilitli = false;
  bool kilitliSahnede_ = false;  // locked by the scene, whatever the stars
  std::string acikResim_;        // the tile's sprite while open
};
