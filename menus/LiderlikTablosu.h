#pragma once
// The menu's leaderboard panel: the best trophy totals of the trophy leaderboard, as
// the game services hold them.
#include <memory>

#include "platform/scene.h"
#include "platform/ui.h"

class LiderlikTablosu : public cp::Component {
 public:
  cp::LabelBase* T_liste = nullptr;
  int EnFazlaSatir = 10;

  // Asks for the scores; the list fills when they arrive.
  void Yenile();

 private:
  std::shared_ptr<bool> canli_ = std::make_shared<bool>(true);
};
