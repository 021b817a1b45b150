#pragma once
// The rewarded video as the player sees it. While the ad platform's shared video plays,
// a cover over the whole screen shows the clip (a police car driving into its bay under
// flashing beacons), the seconds left until the reward with a progress bar, and a close
// control: closing early ends the video without the reward. The cover takes every tap,
// so nothing of the game underneath can be pressed while the clip plays.
//
// One per run: its object is kept across scene loads, so a clip that is playing when the
// scene changes goes on to its end (and its payout) over the next scene.
#include <string>
#include <utility>
#include <vector>

#include "platform/ads.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

class ReklamPerdesi : public cp::Component {
 public:
  cp::SceneObject* arayuz_reklam = nullptr;  // the cover; shown exactly while a video plays
  cp::Text* t_kalan = nullptr;               // "Reward in 4 s"
  cp::Slider* ilerleme = nullptr;            // how much of the clip has played, 0..1
  // Labels whose text comes from the language file, refreshed at every opening (the
  // cover outlives the scene whose language it was built in).
  std::vector<std::pair<cp::LabelBase*, std::string>> metinler;
  // The clip: lamps flashing red and blue in turn, and the car that drives into the bay
  // over the first part of the clip.
  std::vector<cp::Image*> kirmiziIsiklar;
  std::vector<cp::Image*> maviIsiklar;
  cp::UIRect* araba = nullptr;
  cp::Vec2 arabaBasi{0.f}, arabaSonu{0.f};

  void OnFrame() override;
  // The close control: ends the video early, without the reward.
  void Kapat();

  // The countdown text for `saniye` seconds left (whole seconds, rounded up).
  static std::string KalanMetni(const std::string& onEk, const std::string& birim, double saniye);
  // Lamp step and car position at `gecen` seconds into a clip of `uzunluk`.
  static bool KirmiziYanar(double gecen);
  static float ArabaYolu(double gecen, double uzunluk);  // 0 at the start .. 1 in the bay

 private:
  cp::RewardedAd* Reklam() const;
  void Ac(double uzunluk);
  void Ciz(double gecen, double kalan);
  double uzunluk_ = 0;
  std::string kalanOnEk_, birim_;
};
