#pragma once
// The menu's leaderboard panel: the overall trophy board or one level's board of the
// current mission, as the game services hold them. It shows the first rows, the
// player's own row (highlighted) with its neighbours, and what stands in their way:
// loading, nothing yet, an error with a retry, or a sign-in the panel can do itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"

// One line of the list: a board row, or the gap ("…") between the first rows and the
// player's neighbours when they do not touch.
struct LiderlikSatiri {
  bool bosluk = false;
  cp::BoardRow satir;
};

// The first rows, then the player's neighbours that are not among them, with a gap
// before them unless the first of them comes right after the last first row (its rank
// is the next one, or shares the last one's).
std::vector<LiderlikSatiri> SatirlariBirlestir(const cp::BoardView& v);

class LiderlikTablosu : public cp::Component {
 public:
  enum class Durum { Kapali, Yukleniyor, Liste, Bos, Hata, Girissiz, GirisYapiliyor };

  // One line of the list as the scene made it.
  struct SatirNesnesi {
    cp::SceneObject* kok = nullptr;
    cp::Image* zemin = nullptr;
    cp::LabelBase* sira = nullptr;
    cp::LabelBase* ad = nullptr;
    cp::LabelBase* deger = nullptr;   // trophies, or the level time
    cp::LabelBase* carpma = nullptr;  // a level's hits
  };
  std::vector<SatirNesnesi> satirlar;  // top to bottom
  cp::SceneObject* arayuz_liste = nullptr;  // the column heads and the lines
  cp::LabelBase* T_secim = nullptr;         // which board: overall, or mission and level
  cp::LabelBase* T_degerBasligi = nullptr;  // "trophies" or "time"
  cp::LabelBase* T_carpmaBasligi = nullptr;
  cp::LabelBase* T_durum = nullptr;         // loading, empty, error, sign-in texts
  cp::LabelBase* T_siran = nullptr;         // the player's rank under the list
  cp::Button* b_tekrar = nullptr;           // retry after an error
  cp::Button* b_giris = nullptr;            // sign in
  int EnUstSayisi = 5;
  int CevreSayisi = 2;
  // Levels per mission (index 0 is mission 1): the boards the panel can switch to.
  std::vector<int> bolumSayilari;
  // Brings the panel into view (the menu moves to it) when the platform is asked for
  // the leaderboard screen.
  std::function<void()> goster;

  // The panel comes into view: the board chosen last (at first the overall one) loads.
  void Ac();
  // The panel goes out of view; answers still on their way are dropped.
  void Kapat();
  // Loads the board shown again.
  void Yenile();
  // The previous and the next board: overall, then each level of the current mission.
  void Onceki();
  void Sonraki();
  // Signs the player in; the board loads once that has succeeded.
  void GirisYap();

  // The mission whose levels the panel offers: the mission last chosen, else the first.
  int gorev() const;
  // 0: the overall board; else the level of gorev().
  int bolum() const { return secim_; }
  Durum durum() const { return durum_; }

  void OnFrame() override;

 private:
  int SecimSayisi() const;
  std::string TabloAdi() const;  // for the log
  void Goster(Durum d, const std::string& durumAnahtari);
  void Listele(const cp::BoardView& v);
  void SecimiYaz();

  Durum durum_ = Durum::Kapali;
  int secim_ = 0;
  int istek_ = 0;  // answers of an older request are dropped
  std::shared_ptr<bool> canli_ = std::make_shared<bool>(true);
};
