#pragma once
// Keeps the drawn view of the level camera on the car's side of the lot's walls: when
// the line from the car to the camera passes through an obstacle, or beyond the lot's
// boundary at any height, the view moves in along that line to just in front of it,
// and eases back out once the way is clear. It also lays the hit shake (CarpmaEtkisi) over the view.
// And it keeps the goal in sight: when the running level's bay or the guide ring over
// it would be drawn under the top bar or off the screen, the view turns (up, and aside
// if it must) by the least angle that shows them below the bar while the car stays in
// view; a goal behind the camera or too far aside is left to the guide arrow. It works
// only on the camera's view offset and turn: the chase camera keeps its own position
// and its smoothing. The goal is the bay the attempt's start hands over, which it also
// gives the overhead view on the same camera.
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "levels/Deneme.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"

class CarpmaEtkisi;

class KameraSiniri : public cp::Component {
 public:
  cp::Transform* hedef = nullptr;  // the car
  CarpmaEtkisi* etki = nullptr;    // optional
  float pay = 0.45f;               // how far in front of a wall the view stops, metres
  float bakisYuksekligi = 0.6f;    // the point above the car that must stay in view
  float acilmaHizi = 4.f;          // metres a second the view eases back out
  Deneme* deneme = nullptr;        // the attempt whose bay the view keeps in sight; optional
  float ustBant = 150.f;           // canvas units under the window's top the goal stays below (the top bar)
  float enFazlaEgim = 20.f;        // degrees the view may tilt up for the goal
  float enFazlaDonus = 15.f;       // degrees it may turn aside
  // Panels that hang from the window's top under the bar (the hit's caption): while one
  // shows, the goal stays below it too.
  std::vector<cp::SceneObject*> ustPaneller;
  float cerceveHizi = 2.f;         // how fast the turn eases back when the goal needs less, per second

  void OnStart() override;
  void OnFrame() override;

  // How far in a view from `goz` (world) would be moved to keep the walls out of it.
  float CekmeIcin(cp::Vec3 goz) const;
  // Where the view is drawn from now (world).
  cp::Vec3 gorusNoktasi() const;
  // The drawn view's turn (degrees up and to the right) the goal asks for now.
  float egim() const { return egim_; }
  float donus() const { return donus_; }
  // Where a world point is drawn in the current view: -1 to 1 across the window on
  // both axes (up and right positive), beyond that off screen; nullopt behind the eye.
  std::optional<cp::Vec2> EkranKonumu(cp::Vec3 p) const;
  // The goal's points the view keeps in sight, first the most needed: the bay's middle
  // and, while it shows, the guide ring over it (its middle and its top). Empty when no
  // level runs.
  std::vector<cp::Vec3> HedefNoktalari() const;
  // The highest a goal point may be drawn (the lower edge of the top bar, or of a panel
  // under it that shows), in the same units.
  float UstSinir() const;

 private:
  void Cercevele(float dt);
  void Ara(const cp::Quat& q, const std::vector<cp::Vec3>& goreli, cp::Vec3 arabaGoreli, float t, float en, float ust,
           float& istenenEgim, float& istenenDonus) const;
  // A level started on `yer`: its bay is the goal, here and in the overhead view.
  void BayDegisti(const BolumYerleri& yer);
  Deneme::Abonelik abonelik_;
  BolumYerleri yer_;  // the running level's bay, as its start handed it over
  float cekme_ = 0.f;
  float egim_ = 0.f, donus_ = 0.f;
  // What the framing search was last asked (the view, the lens, the points as seen from
  // the eye, bit for bit) and what it answered (tilt, turn).
  struct Soru {
    std::array<float, 24> degerler{};
    std::size_t n = 0;
    bool tamam = true;  // every value fitted
    void Ekle(float v) {
      if (n < degerler.size())
        degerler[n++] = v;
      else
        tamam = false;
    }
    bool operator==(const Soru& o) const {
      return tamam && o.tamam && n > 0 && n == o.n && std::memcmp(degerler.data(), o.degerler.data(), n * sizeof(float)) == 0;
    }
  };
  Soru sonSoru_;
  cp::Vec2 sonCevap_{0.f};
};
