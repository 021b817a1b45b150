#pragma once
// A level box on a mission's level panel: the level's number, its best time and a lock
// or three stars coloured by the best result; a tap starts the level. The first time a
// level is shown it creates the level's record entries (level 1 open, the rest locked).
// Its object is named "B_G<G>_B<B>". The box's own colour tells its state at a glance:
// locked, open, won, or the next to play (open and not yet won).
#include "platform/math.h"
#include "platform/scene.h"

class Bolumkutusu : public cp::Component {
 public:
  int gorevno = 1;
  int bolumno = 1;
  bool sonrakibolummevcut = false;

  cp::SceneObject* ch_kilit = nullptr;
  cp::SceneObject* ch_yildiz1 = nullptr;
  cp::SceneObject* ch_yildiz2 = nullptr;
  cp::SceneObject* ch_yildiz3 = nullptr;
  cp::SceneObject* ch_t_bolumno = nullptr;
  cp::SceneObject* ch_t_sure = nullptr;
  cp::Color32 renk_normal{114, 187, 182, 255};
  cp::Color32 renk_sari{222, 210, 49, 255};
  int bolumdurumu = 0;
  // The box's own image in each state; what the scene built stays when a state's colour
  // is fully transparent.
  cp::Color32 zemin_kilitli{0, 0, 0, 0};
  cp::Color32 zemin_acik{0, 0, 0, 0};
  cp::Color32 zemin_kazanildi{0, 0, 0, 0};
  cp::Color32 zemin_siradaki{0, 0, 0, 0};

  enum class Hal { Kilitli, Acik, Kazanildi, Siradaki };
  // The state shown for a level status: 4 locked, 1 to 3 won, 0 next to play; anything
  // else open.
  static Hal HalOf(int durum);

  void OnStart() override;
  void bolumdurumunuguncelle();
  void oyna();

 private:
  void Guncelle();  // the record's part: labels, lock, stars, the entries on first display
};
