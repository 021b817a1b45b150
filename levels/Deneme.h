#pragma once
// One attempt at a level: its clock, its collision allowance, the park test and the
// outcome, as plain state and rules with no scene objects. The level controller
// (Sistem_ParkEt) drives it: starts it, runs its clock, hands it the car's and the bay's
// boxes and the counted hits. Whatever shows something of it (the HUD, the aids, the
// ghost) listens to its events instead of reading the controller every frame. The
// level's places (its bay, the guide ring, the spawn) come with the start and are carried
// for the aids: `yer` is the running level's bay, and the "started" event tells an aid
// that keeps something of it that it changed. The attempt itself never looks into them.
//
// The rules of the level scene as they stand: the park test stays armed after a failure
// and every hit with no allowance left fails again (at most one per immunity), and hits
// during a win's wait still spend the allowance. `sonuc` is the last outcome.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "levels/BolumYerleri.h"
#include "platform/math.h"
#include "platform/physics.h"

class Deneme {
 public:
  enum class Olay {
    Basladi,    // a level started: the clock from nought, no hit counted yet
    Suruluyor,  // the start cover lifted: the car is driven, the park test is armed
    Carpti,     // a counted hit spent one unit of the allowance
    ParkEtti,   // the car stood wholly inside the bay: won
    Basarisiz,  // a hit came with no allowance left: failed
  };
  enum class Sonuc { Yok, Park, Basarisiz };
  using Dinleyici = std::function<void(Olay, const Deneme&)>;

  static constexpr float kTamHak = 3;  // the allowance of a fresh scene visit and of the next level

  // ---- state; the level controller's fields of the same meaning are these ----
  int gorev = 0;
  int bolum = 0;
  bool saatIsliyor = false;  // the clock has been started
  bool akiyor = true;        // false while paused: the clock stands
  float saat = 0;            // seconds since the level start
  float dakika = 0;          // the clock as the HUD shows it
  float saniye = 0;
  float hak = kTamHak;       // collision allowance: 3, 2, 1, 0
  int carpma = 0;            // hits counted in this level
  bool parkTesti = false;    // the park test is armed
  Sonuc sonuc = Sonuc::Yok;
  BolumYerleri yer;          // the running level's bay and spawn; empty before the first start

  // A level starts: the clock from nought, no hit counted, on the level whose places are
  // `yerler`. The allowance is what the scene visit left (a visit starts with the full
  // one; the next level gives it back).
  void Baslat(int gorevNo, int bolumNo, const BolumYerleri& yerler = {});
  // The start cover has lifted: the car may park from now on.
  void SurusBasladi();
  // A frame of `saniye` seconds: the clock runs while it is started and the game flows.
  void Ilerle(double saniye);
  // The park test on this frame's boxes: true when the car just parked (the outcome).
  bool ParkDene(const cp::Bounds& araba, const cp::Bounds& bay);
  enum class Carpma { Sayildi, Bitirdi };
  // A hit against the allowance: counted (one unit spent), or a failure (none was left).
  Carpma Carp();
  // The full allowance again, no hit counted (the next level).
  void HakYenile();

  // The park rule: the car's box strictly inside the bay's on both horizontal axes.
  static bool ParkIcinde(const cp::Bounds& araba, const cp::Bounds& bay);
  // Stars for the allowance left: 3 with none spent, then 2, 1, 0.
  static int YildizSayisi(float hak);

  // The trophies of a win. A first win pays 3 per level number and 50, 50 more with no
  // hit, and 1500 over the clock rounded half to even; any other win pays only for
  // beating the best time: 60, and 40 more with no hit. Which win is a first one is the
  // record's answer; `saat` is the clock as the record keeps it, so the bonus rounds the
  // time the record shows and a tie with the best time is no record.
  struct Odul {
    int toplam = 0;
    bool ilkKazanc = false;      // the first-win payout
    bool carpmasizPrim = false;  // the no-hit bonus was paid
    int carpmasizMiktar = 0;
    bool rekorPrim = false;      // a replay beat the best time
  };
  static Odul OdulHesapla(int bolum, bool ilkKazanc, int carpma, float saat, float enIyiSure);

  // A listener's place, called in the order they came, right when the event happens.
  // It leaves when the subscription goes (with the component that holds it), and a
  // subscription that outlives the attempt does nothing.
  struct Dinleyiciler;
  class Abonelik {
   public:
    Abonelik() = default;
    Abonelik(std::weak_ptr<Dinleyiciler> liste, int kimlik) : liste_(std::move(liste)), kimlik_(kimlik) {}
    Abonelik(Abonelik&& o) noexcept { *this = std::move(o); }
    Abonelik& operator=(Abonelik&& o) noexcept;
    Abonelik(const Abonelik&) = delete;
    Abonelik& operator=(const Abonelik&) = delete;
    ~Abonelik() { Birak(); }
    void Birak();

   private:
    std::weak_ptr<Dinleyiciler> liste_;
    int kimlik_ = 0;
  };
  [[nodiscard]] Abonelik Dinle(Dinleyici dinleyici);

 private:
  void Bildir(Olay olay);
  // The clock's running sum in double precision; `saat` is its single-precision value.
  // Summing frame lengths into a float drifts by hundredths of a second over a minute.
  double saatToplami_ = 0;
  std::shared_ptr<Dinleyiciler> dinleyiciler_;
};
