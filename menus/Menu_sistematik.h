#pragma once
// The main menu: the star and trophy totals, the rating prompt now and then, the
// leaderboard screen, scene changes and the moves of the menu view between its
// panels. It sits on the menu camera; moving the camera in X and Y shows another
// panel. The back key on the home panel asks whether to quit the game.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class Menu_sistematik : public cp::Component {
 public:
  cp::LabelBase* T_toplamyildiz = nullptr;
  cp::LabelBase* T_kupa = nullptr;
  cp::SceneObject* arayuz_cikis = nullptr;  // the question whether to quit

  void OnStart() override;
  // Writes the star and trophy totals of the record into their labels.
  void ToplamlariGoster();

  // Shows the rating prompt on about 39 of 99 menu starts once level 3 of mission 1
  // holds a star, unless the player declined for good.
  void PuanlamaArayuzu();
  void Puanla_asla();
  void Puanla_oyver();
  void LeaderboardShow();
  // Loads a registered scene; any other name is logged and ignored.
  void SahneDegistir(const std::string& sahne);
  void KameraKonum_X(float x);
  void KameraKonum_Y(float y);
  // The back key where no panel has a way back: on the home panel, the quit question.
  void CikisSor();
  // Button entries of the question: quit, or stay.
  void Cik();
  void CikisIptal();

  // Where the rating prompt sits in the menu layout.
  static constexpr float kPuanlamaX = -2015.f;
  static constexpr float kPuanlamaY = -1170.f;
};
