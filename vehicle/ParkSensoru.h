#pragma once
// Parking sensors: the gap from each bumper to the nearest obstacle, measured with
// rays from the front and back faces of the car's body box (across its width, at two
// heights, and out at the corners), as the distance along the car from the bumper.
//
// The HUD shows three arcs before and behind a small car: the nearer the obstacle,
// the more of them light, in green, yellow, orange and then red; the gap is written
// beside them in centimetres. The beeps follow the nearer gap: they come quicker as
// it closes and turn into a steady tone under 30 cm. Above walking pace (20 km/h) the
// sensors rest, as a car's do. Off (the setting), nothing shows and nothing sounds.
//
// The rays are cast only as often as the display and the beeps can tell: when the car
// has moved or turned a little since the last measurement, and otherwise every tenth of
// a second (for what moves around a car that stands).
#include <array>
#include <limits>
#include <vector>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"

class ParkSensoru : public cp::Component {
 public:
  static constexpr float kYok = std::numeric_limits<float>::infinity();
  static constexpr float kSurekli = 0.3f;  // under this the tone is steady

  cp::SceneObject* arac = nullptr;    // the car: its own colliders are passed over
  cp::BoxCollider* govde = nullptr;   // the car's body box: its faces are the bumpers
  cp::Rigidbody* rb = nullptr;
  float menzil = 2.f;                 // metres ahead of a bumper that count
  float enYuksekHiz = 20.f / 3.6f;    // m/s above which the sensors rest

  // HUD: the arcs from the car outwards, the gap labels, the panel holding them.
  cp::SceneObject* pano = nullptr;
  std::array<cp::Image*, 3> onYaylar{}, arkaYaylar{};
  cp::Text* onYazi = nullptr;  // the gap in centimetres
  cp::Text* arkaYazi = nullptr;
  cp::Text* onBirim = nullptr;  // its unit, shown with it
  cp::Text* arkaBirim = nullptr;
  // While any of these is open (a panel where the display sits) the display makes way.
  std::vector<cp::SceneObject*> gizleyenler;
  cp::AudioSource* bip = nullptr;  // one beep
  cp::AudioSource* ton = nullptr;  // the steady tone (looping)

  void OnStart() override;
  void OnFrame() override;

  // The last measured gaps, metres; kYok when nothing is in range or the sensors rest.
  float On() const { return on; }
  float Arka() const { return arka; }
  bool Acik() const { return acik; }

  // The colour of a gap, and how many arcs it lights (0 to 3).
  static cp::Color32 Renk(float gap);
  static int YaySayisi(float gap, float menzil);
  // Seconds between beeps at a gap within range (above the steady tone).
  static double BipAraligi(float gap, float menzil);

 private:
  float Olc(bool onde) const;
  void Goster(std::array<cp::Image*, 3>& yaylar, cp::Text* yazi, cp::Text* birim, float gap);
  void Sesler(float gap);

  bool OlcmeZamani() const;

  bool acik = true;
  bool sesAcik = false;
  float on = kYok, arka = kYok;
  // Where the car stood at the last measurement, and when it was made.
  bool olculdu = false;
  cp::Vec3 olcumYeri{0.f};
  cp::Quat olcumYonu{1.f, 0.f, 0.f, 0.f};
  double olcumZamani = 0;
  double sonBip = -1e9;
};
