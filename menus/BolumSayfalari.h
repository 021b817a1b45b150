#pragma once
// Turns the pages of a mission's level panel. Each page holds a few level boxes; the
// page shown stands in its place and the others wait far off the screen with their
// buttons switched off, so that every level box exists (and keeps its record entries)
// while only the boxes in view can be tapped. The panel opens on the page with the
// furthest open level; the back and forward buttons turn one page.
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class BolumSayfalari : public cp::Component {
 public:
  int gorevno = 1;
  int sayfaBasina = 10;                  // level boxes per page
  std::vector<cp::SceneObject*> sayfalar;  // the pages, each with a UIRect
  cp::Button* b_geri = nullptr;
  cp::Button* b_ileri = nullptr;
  cp::Text* T_sayfa = nullptr;  // "2 / 4"

  void OnStart() override;
  void SayfaGoster(int sayfa);  // 0-based; clamped to the pages there are
  void Ileri() { SayfaGoster(sayfa_ + 1); }
  void Geri() { SayfaGoster(sayfa_ - 1); }
  int sayfa() const { return sayfa_; }
  // The page that holds level `bolum` (from 1).
  int SayfasiOf(int bolum) const { return sayfaBasina > 0 ? (bolum - 1) / sayfaBasina : 0; }

  // Where a page waits while it is not shown, in canvas units.
  static constexpr float kUzak = 100000.f;

 private:
  int sayfa_ = 0;
};
