#pragma once
// The level controller of the parking scene: one per visit of "Oyun_Park", on the main
// camera's object. It starts a level (panels, spawn, clock), watches for the car to
// stand wholly inside the bay, spends the collision allowance, shows the result,
// writes the progress record, and offers the ways out of a result (replay, next level,
// level selection, main menu, pause) and the doubled reward of a rewarded video.
//
// Its operations are spread by subject over Sistem_ParkEt.cpp (start, clock, park
// detection, damage), Sistem_ParkEt_sonuc.cpp (outcome, record, reward),
// Sistem_ParkEt_gezinme.cpp (navigation and the replay hand-off) and
// Sistem_ParkEt_reklam.cpp (the rewarded video).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/Deneme.h"
#include "menus/BolumBaslatici.h"
#include "platform/ads.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Arac_kontrol_parket;
class CarpmaEtkisi;
class Hasaralgilayici;
class IlkIpucu;
class Sistem_Sesler;

class Sistem_ParkEt : public cp::Component, public BolumBaslatici {
 public:
  // The running attempt: clock, allowance, park test, outcome. The fields below that
  // speak of the attempt (the clock, the allowance, the hits, the park test, the level
  // numbers) are its state under the names the level scene knows.
  Deneme deneme;

  // ---- fields, in the order the level scene knows them ----
  cp::SceneObject* arayuz_oyun = nullptr;        // HUD root; child "icerik" slides in and out
  cp::SceneObject* arayuz_hazirlik = nullptr;    // level selection
  cp::SceneObject* arayuz_yukleyici = nullptr;   // start cover, first 1.5 s of a level
  cp::SceneObject* arayuz_oyunsonu = nullptr;    // result panel root
  cp::SceneObject* arayuz_pausemenu = nullptr;
  cp::SceneObject* arayuz_yukleniyor = nullptr;  // loading overlay (reloads, replay start)
  // [0] success only; [1]..[3] first..third star; [4], [5] both outcomes.
  std::vector<cp::Animation*> animasyonlar;
  std::vector<cp::SceneObject*> yildizlar;  // the result panel's three star images
  cp::SceneObject* oyuncu = nullptr;        // the car
  cp::Collider* oyuncucol = nullptr;        // the car collider tested against the bay
  cp::Transform* parkpoint = nullptr;       // the running level's bay
  bool& parkkontrol = deneme.parkTesti;     // park detection armed
  cp::Text* t_sayac = nullptr;              // HUD clock label
  float& CarpmaHakki = deneme.hak;          // collision allowance: 3, 2, 1, 0
  cp::Slider* Slider_Hp = nullptr;          // HP bar, 0..1
  int& hasarsayaci = deneme.carpma;         // collisions counted in this level
  float SliderBolutu = 0;                   // HP step per collision
  int& GorevNo = deneme.gorev;
  int& BolumNo = deneme.bolum;
  bool SonrakiBolumMevcut = false;
  std::vector<cp::SceneObject*> oyunsonu;  // result panel elements [0]..[9]
  int Odul = 0;                            // kept for the scene; no operation uses it
  std::vector<cp::SceneObject*> bolumler;  // level objects of the current mission, by level number
  std::vector<cp::SceneObject*> gorev1;    // mission 1: element B is level B (element 0 unused)
  std::vector<cp::SceneObject*> gorev2;
  // The run of this attempt's park as the ghost keeps it (key, text), when it beat
  // the kept one; the win writes it with the rest of its result, in one transaction.
  std::optional<std::pair<std::string, std::string>> kazananYol;
  bool& zamanisleyici = deneme.saatIsliyor;  // the clock has been started
  float& zaman = deneme.saat;                // seconds since the level start
  float& dakika = deneme.dakika;
  float& saniye = deneme.saniye;
  bool& oyunakisi = deneme.akiyor;  // false while paused
  int hamodul = 0;        // reward of the level just won
  cp::RewardedAd* OdulluReklam = nullptr;
  std::string kimlik_odullu;  // rewarded-video ad-unit id (settings)
  // Parts of the result panel for one outcome only: after a win the time, rating and
  // reward, after a failure what ended the level. Either may be missing.
  cp::SceneObject* arayuz_basari = nullptr;
  cp::SceneObject* arayuz_basarisizlik = nullptr;
  // The look of a counted hit (flash, shake, sparks); a scene may have none.
  CarpmaEtkisi* carpma_etkisi = nullptr;
  // The first level's how-to-play card; the level waits while it is read.
  IlkIpucu* ipucu = nullptr;
  // The attempt just won was the first win with a star of its mission's last level.
  bool gorevTamamlandi = false;

  // ---- hooks ----
  void OnAwake() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // ---- level start and clock (Sistem_ParkEt.cpp) ----
  void GorevKutusuDinleyici(int gorevno, int bolumno, bool sonrakibolumvarmi) override;
  cp::Routine Baslat(int bolum);
  cp::Routine ZamanGostergesi();
  // Spends one unit of the allowance, or fails the level when none is left.
  void HasarAlindi();
  // The park rule (the attempt's): the car's box strictly inside the bay's on both
  // horizontal axes.
  static bool ParkIcinde(const cp::Bounds& araba, const cp::Bounds& bay) { return Deneme::ParkIcinde(araba, bay); }

  // ---- outcome (Sistem_ParkEt_sonuc.cpp) ----
  cp::Routine Basarili();
  cp::Routine Basarisiz();
  void BolumSonuKaydi();
  void OdulVer();
  void LiderTablosunaKaydet();
  void YildizKonumlariniSifirla();

  // ---- navigation (Sistem_ParkEt_gezinme.cpp) ----
  void YenidenOyna();
  cp::Routine YenidenOynamaKontrolu();
  void SonrakiBolum();
  void MenuyeDon();
  void AnaMenuyeDon();
  void OyunuDurdur();
  void OyunaDevamEt();

  // ---- double reward (Sistem_ParkEt_reklam.cpp) ----
  void OdulluReklam_yukle();
  void SansliOdul();
  void OdulluReklam_goster();
  void OdulluReklam_odulver(const void* sender, const cp::Reward& odul);
  void OdulluReklam_kapatildi(const void* sender, const void* args);
  // The payout of a video whose scene visit has ended: the record gets 2 × h all the
  // same (the panel that showed h is gone).
  static void CiftOdulKaydet(cp::Engine& motor, int h);

  // ---- helpers shared by the files above ----
  // The replay hand-off "g:<G>:b:<B>:sb:<true|false>".
  struct YenidenOynaBilgisi {
    int gorev = 0;
    int bolum = 0;
    bool sonraki = false;
  };
  static std::string YenidenOynaMetni(int gorev, int bolum, bool sonraki);
  // Reads a pending hand-off; nullopt when it does not split into six pieces or a
  // number does not parse (the caller then logs it and drops it).
  static std::optional<YenidenOynaBilgisi> YenidenOynaCoz(const std::string& metin);
  // The first random draw of the start hook (1..9); tests read it.
  int sonCekilis() const { return cekilis_; }

 private:
  // What a level start needs from the scene and is missing, or empty when all is there.
  std::string EksikSahneParcasi(int bolum) const;
  Arac_kontrol_parket* AracKontrol() const;  // on the car found by the tag "oyuncu"
  void BeklemeSesiniDurdur() const;
  cp::SceneObject* Icerik() const;  // the HUD content panel
  void IcerikKonumu(cp::Vec2 p) const;
  void KlavuzGoster(bool on) const;
  void AnimasyonOynat(std::size_t i) const;
  cp::SceneObject* Oge(std::size_t i) const;  // oyunsonu[i] or nullptr
  void OgeGoster(std::size_t i, bool on) const;
  void SonrakiButonu(bool etkin) const;
  void SonucParcalari(bool basari, bool basarisizlik) const;
  static void EtiketYaz(cp::SceneObject* o, const std::string& text);
  Sistem_Sesler* Sesler() const;
  bool SesAcik() const;
  void OlayArttir(const std::string& eventId) const;

  // Each level start begins a new attempt; leaving it (next level, replay, level
  // selection, main menu) ends it. A start or outcome routine that waits across the end
  // of its attempt does nothing more when it resumes: it would write the record of a
  // level it never saw.
  int deneme_ = 0;
  // The game time at which the running attempt started: where its drive begins.
  double baslangicAni_ = 0;
  void DenemeyiBitir() { ++deneme_; }
  // A result panel shows only its own attempt: what an earlier result left on it
  // (banner, stars in flight, markers, labels, the double-reward offer) goes at a start.
  void SonucPaneliniTemizle();

  int cekilis_ = 0;
  // Cleared when this controller goes: a payout that still arrives for a video shown in
  // this scene visit goes to the record directly, not to a destroyed controller.
  std::shared_ptr<bool> canli_ = std::make_shared<bool>(true);
};
