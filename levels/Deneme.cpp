/*
 * Applies the rules of one attempt as plain state changes and announces them to its subscribers.
 * Each announcing method writes its state first and calls Bildir afterwards, so a listener reads
 * the new values. Baslat disarms the park test and SurusBasladi arms it, so ParkDene can succeed
 * only after both have run in that order. Subscriptions hold the listener list weakly, which lets
 * either side be destroyed first.
 */
#include "levels/Deneme.h"

#include <cmath>

struct Deneme::Dinleyiciler {
  std::vector<std::pair<int, Dinleyici>> hepsi;
  int sonKimlik = 0;
};

void Deneme::Baslat(int gorevNo, int bolumNo, const BolumYerleri& yerler) {
  gorev = gorevNo;
  bolum = bolumNo;
  yer = yerler;
  carpma = 0;
  saat = 0;
  saatToplami_ = 0;
  dakika = 0;
  saniye = 0;
  saatIsliyor = true;
  parkTesti = false;
  sonuc = Sonuc::Yok;
  Bildir(Olay::Basladi);
}

void Deneme::SurusBasladi() {
  parkTesti = true;
  Bildir(Olay::Suruluyor);
}

void Deneme::Ilerle(double s) {
  if (!saatIsliyor || !akiyor) return;
  saatToplami_ += s;
  saat = static_cast<float>(saatToplami_);
  // The label refreshes on whole seconds of game time, where the clock can sit a hair
  // below the second; half a millisecond of slack keeps it from showing the one before.
  const float gosterilen = saat + 5e-4f;
  // At 59.9997 s the slack gives 60.0002, shown as 1 minute 0 seconds instead of 0 minutes 59.
  dakika = std::floor(gosterilen / 60.f);
  saniye = std::floor(std::fmod(gosterilen, 60.f));
}

bool Deneme::ParkDene(const cp::Bounds& araba, const cp::Bounds& bay) {
  if (!parkTesti || !ParkIcinde(araba, bay)) return false;
  // Disarmed before the event goes out, so one arming yields at most one win.
  parkTesti = false;
  sonuc = Sonuc::Park;
  Bildir(Olay::ParkEtti);
  return true;
}

Deneme::Carpma Deneme::Carp() {
  // From a full allowance of 3, three calls return Sayildi and the fourth finds 0 and returns
  // Bitirdi, leaving `carpma` at 3.
  if (hak > 0) {
    carpma += 1;
    hak -= 1;
    Bildir(Olay::Carpti);
    return Carpma::Sayildi;
  }
  sonuc = Sonuc::Basarisiz;
  Bildir(Olay::Basarisiz);
  return Carpma::Bitirdi;
}

void Deneme::HakYenile() {
  // No event tells of this change. Listeners that copy the allowance at Basladi see the full one
  // only if this runs before Baslat.
  hak = kTamHak;
  carpma = 0;
}

bool Deneme::ParkIcinde(const cp::Bounds& car, const cp::Bounds& b) {
  return car.min.x > b.min.x && car.max.x < b.max.x && car.min.z > b.min.z && car.max.z < b.max.z;
}

int Deneme::YildizSayisi(float h) {
  if (h >= 3) return 3;
  // Exact comparison works because the allowance starts whole and is spent in whole units.
  if (h == 2) return 2;
  if (h == 1) return 1;
  return 0;
}

Deneme::Odul Deneme::OdulHesapla(int bolumNo, bool ilk, int carpmaSayisi, float s, float enIyi) {
  Odul o;
  if (ilk) {
    o.ilkKazanc = true;
    // First win of level 4 with no hit in 41.5 s: 12 + 50, then 50 more, then 1500 / 42 = 35 in
    // whole numbers, 147 in all.
    o.toplam = 3 * bolumNo + 50;
    if (carpmaSayisi == 0) {
      o.carpmasizPrim = true;
      o.carpmasizMiktar = 50;
      o.toplam += 50;
    }
    const int r = cp::RoundHalfEven(s);
    // A time of half a second or less rounds to 0 and gets no time bonus, which avoids a division
    // by zero.
    if (r != 0) o.toplam += 1500 / r;
  } else if (s < enIyi) {
    o.rekorPrim = true;
    o.toplam = 60;
    if (carpmaSayisi == 0) {
      o.carpmasizPrim = true;
      o.carpmasizMiktar = 40;
      o.toplam += 40;
    }
  }
  return o;
}

Deneme::Abonelik Deneme::Dinle(Dinleyici d) {
  if (!dinleyiciler_) dinleyiciler_ = std::make_shared<Dinleyiciler>();
  // Identities start at 1 and are not reused, so an old subscription cannot remove a newer
  // listener.
  const int kimlik = ++dinleyiciler_->sonKimlik;
  dinleyiciler_->hepsi.emplace_back(kimlik, std::move(d));
  return Abonelik(dinleyiciler_, kimlik);
}

Deneme::Abonelik& Deneme::Abonelik::operator=(Abonelik&& o) noexcept {
  if (this != &o) {
    // Leaves the old list first; otherwise the listener held until now would stay subscribed with
    // nothing left to remove it.
    Birak();
    liste_ = std::move(o.liste_);
    kimlik_ = o.kimlik_;
    o.liste_.reset();
  }
  return *this;
}

void Deneme::Abonelik::Birak() {
  if (auto l = liste_.lock())
    std::erase_if(l->hepsi, [this](const auto& d) { return d.first == kimlik_; });
  liste_.reset();
}

void Deneme::Bildir(Olay olay) {
  if (!dinleyiciler_) return;
  // A listener may subscribe or leave while it is told: the ones of this moment hear it.
  const auto anlik = dinleyiciler_->hepsi;
  for (const auto& [kimlik, d] : anlik) d(olay, *this);
}
