/*
 * Loads one leaderboard at a time from the game services and lays it out over a fixed set of line
 * objects. Opening the panel, changing the board and a successful sign-in lead to Yenile, which
 * raises the request counter and leaves the rest to a callback. The callback picks a state, and
 * Goster shows or hides the parts of the panel to match. Each callback carries a weak reference to
 * canli_ and its own request number, so a board answer that arrives after the component is gone,
 * or after a newer request, changes nothing.
 */
#include "menus/LiderlikTablosu.h"

#include <algorithm>

#include "boot/Dil.h"
#include "common/ZamanMetni.h"
#include "menus/Gorevkutusu.h"
#include "platform/application.h"

namespace {

// Tied players share a rank, so the rank alone would not tell two rows apart.
bool AyniSatir(const cp::BoardRow& a, const cp::BoardRow& b) { return a.rank == b.rank && a.player == b.player; }

// The player's own row: gold on a lighter plate.
constexpr cp::Color32 kBenimZemin{250, 200, 40, 70};
constexpr cp::Color32 kSatirZemin{255, 255, 255, 10};
constexpr cp::Color32 kBenimYazi{255, 214, 90, 255};
constexpr cp::Color32 kYazi{255, 255, 255, 255};

}  // namespace

// With ranks 1 to 5 on top and 9, 10, 11 around the player, the result is five rows, a gap and
// three rows. With 5, 6, 7 around, row 5 is dropped as a repeat and 6 follows without a gap.
std::vector<LiderlikSatiri> SatirlariBirlestir(const cp::BoardView& v) {
  std::vector<LiderlikSatiri> out;
  for (const cp::BoardRow& r : v.top) out.push_back({false, r});
  bool ilk = true;
  for (const cp::BoardRow& r : v.around) {
    const bool zatenVar = std::any_of(v.top.begin(), v.top.end(), [&](const cp::BoardRow& t) { return AyniSatir(t, r); });
    if (zatenVar) continue;
    if (ilk && !v.top.empty()) {
      // The row after the last first row has the next rank, or the same one when tied.
      const int sonraki = static_cast<int>(v.top.size()) + 1;
      // With top ranks 1, 2, 3, 4, 4 the next row is 6 (five rows plus one), or 4 if it shares the
      // tie; neither gets a gap.
      if (r.rank != sonraki && r.rank != v.top.back().rank) out.push_back({true, {}});
    }
    ilk = false;
    out.push_back({false, r});
  }
  return out;
}

int LiderlikTablosu::gorev() const {
  const int g = Gorevkutusu::Oynanangorev;
  return g >= 1 && g <= static_cast<int>(bolumSayilari.size()) ? g : 1;
}

int LiderlikTablosu::SecimSayisi() const {
  const int g = gorev();
  // With no missions listed gorev() still returns 1, so the index is checked again before the
  // read.
  const int bolumler = g <= static_cast<int>(bolumSayilari.size()) ? std::max(0, bolumSayilari[g - 1]) : 0;
  return 1 + bolumler;
}

void LiderlikTablosu::Ac() {
  // The choice kept from last time may lie past the end when the current mission has fewer levels.
  if (secim_ >= SecimSayisi()) secim_ = 0;
  Yenile();
}

void LiderlikTablosu::Kapat() {
  // Makes an answer still on its way stale; otherwise it would set a new state on the closed
  // panel, and OnFrame would take the panel to be in view.
  ++istek_;
  durum_ = Durum::Kapali;
}

void LiderlikTablosu::Onceki() {
  const int n = SecimSayisi();
  // Adding n first keeps the remainder from going negative: with 11 boards, stepping back from 0
  // gives 10.
  secim_ = (secim_ + n - 1) % n;
  Yenile();
}

void LiderlikTablosu::Sonraki() {
  secim_ = (secim_ + 1) % SecimSayisi();
  Yenile();
}

void LiderlikTablosu::SecimiYaz() {
  if (T_secim) {
    T_secim->SetText(secim_ == 0 ? Dil::Al("liderlik_genel")
                                 : Dil::Al("gorevname_" + std::to_string(gorev())) + ", " + Dil::Al("park_bolum") +
                                       " " + std::to_string(secim_));
  }
  if (T_degerBasligi) T_degerBasligi->SetText(Dil::Al(secim_ == 0 ? "menu_kupa" : "sure"));
  if (T_carpmaBasligi) T_carpmaBasligi->SetText(secim_ == 0 ? std::string() : Dil::Al("liderlik_carpma"));
}

void LiderlikTablosu::Goster(Durum d, const std::string& durumAnahtari) {
  durum_ = d;
  // Indexed by Durum, so the names must stay in the order of the enum.
  static constexpr const char* kAdlar[] = {"closed", "loading", "list", "empty", "could not be loaded", "signed out",
                                           "signing in"};
  // The list is left out here because Listele logs a fuller line of its own.
  if (d != Durum::Liste && d != Durum::Yukleniyor)
    engine().log().Info("leaderboard: " + TabloAdi() + ": " + kAdlar[static_cast<int>(d)]);
  const bool liste = d == Durum::Liste;
  if (arayuz_liste) arayuz_liste->SetActive(liste);
  if (T_durum) {
    T_durum->sceneObject().SetActive(!liste);
    T_durum->SetText(durumAnahtari.empty() ? std::string() : Dil::Al(durumAnahtari));
  }
  if (T_siran) {
    T_siran->sceneObject().SetActive(liste);
    if (!liste) T_siran->SetText("");
  }
  if (b_tekrar) b_tekrar->sceneObject().SetActive(d == Durum::Hata);
  if (b_giris) b_giris->sceneObject().SetActive(d == Durum::Girissiz);
  // What the panel asks of the player takes the keys' focus, so that Enter answers it.
  cp::Button* istenen = d == Durum::Hata ? b_tekrar : d == Durum::Girissiz ? b_giris : nullptr;
  if (istenen) engine().ui().Focus(istenen);
}

void LiderlikTablosu::Yenile() {
  const int istek = ++istek_;
  SecimiYaz();
  cp::GameServices* s = engine().services();
  if (!s) {
    Goster(Durum::Hata, "liderlik_hata");
    return;
  }
  // Set before the request goes out, so that an answer given within the call itself is not covered
  // by the loading text.
  Goster(Durum::Yukleniyor, "liderlik_yukleniyor");
  std::weak_ptr<bool> canli = canli_;
  const int g = secim_ == 0 ? 0 : gorev();
  s->LoadBoard(g, secim_, EnUstSayisi, CevreSayisi,
               [this, canli, istek](cp::ServiceStatus durum, cp::BoardView v) {
                 // The life check has to come first, since istek_ belongs to the component and
                 // cannot be read once that is gone.
                 if (canli.expired() || istek != istek_) return;
                 // A successful answer without a signed-in player also leads to the sign-in
                 // prompt, even if it carries rows.
                 if (durum == cp::ServiceStatus::NotAuthorized || (durum == cp::ServiceStatus::Success && !v.signedIn)) {
                   Goster(Durum::Girissiz, "liderlik_girisyok");
                 } else if (durum != cp::ServiceStatus::Success) {
                   Goster(Durum::Hata, "liderlik_hata");
                 } else if (v.top.empty() && v.around.empty()) {
                   Goster(Durum::Bos, secim_ == 0 ? "liderlik_bos" : "liderlik_bos_bolum");
                 } else {
                   Listele(v);
                 }
               });
}

void LiderlikTablosu::Listele(const cp::BoardView& v) {
  Goster(Durum::Liste, "");
  const std::vector<LiderlikSatiri> liste = SatirlariBirlestir(v);
  // Points into `liste` or `v`, which both last until the end of this function.
  const cp::BoardRow* ben = nullptr;
  // Goes through the line objects rather than the rows: spare lines are hidden, and rows beyond
  // the last line are not drawn.
  for (std::size_t i = 0; i < satirlar.size(); ++i) {
    const SatirNesnesi& n = satirlar[i];
    const bool var = i < liste.size();
    if (n.kok) n.kok->SetActive(var);
    if (!var) continue;
    // The lines are reused from board to board, so colour and weight are set each time; otherwise
    // the highlight would stay on a line that now holds someone else.
    auto yaz = [](cp::LabelBase* l, std::string t, cp::Color32 renk, bool kalin) {
      if (!l) return;
      l->SetText(std::move(t));
      l->color = renk;
      l->bold = kalin;
    };
    const LiderlikSatiri& s = liste[i];
    if (s.bosluk) {
      if (n.zemin) n.zemin->color = cp::Color32{0, 0, 0, 0};
      yaz(n.sira, "", kYazi, false);
      yaz(n.ad, "…", kYazi, true);
      yaz(n.deger, "", kYazi, false);
      yaz(n.carpma, "", kYazi, false);
      continue;
    }
    const cp::BoardRow& r = s.satir;
    if (r.me) ben = &r;
    const cp::Color32 renk = r.me ? kBenimYazi : kYazi;
    if (n.zemin) n.zemin->color = r.me ? kBenimZemin : kSatirZemin;
    yaz(n.sira, std::to_string(r.rank) + ".", renk, r.me);
    yaz(n.ad, r.player, renk, r.me);
    yaz(n.deger, secim_ == 0 ? std::to_string(r.score) : zaman::Sure(r.time), renk, true);
    yaz(n.carpma, secim_ == 0 ? std::string() : std::to_string(r.hits), renk, r.me);
  }
  // The player's row may lie beyond the last line object, so it is looked up among the neighbours
  // before the panel says there is none.
  if (!ben)
    for (const cp::BoardRow& r : v.around)
      if (r.me) ben = &r;
  if (T_siran)
    T_siran->SetText(ben ? Dil::Al("liderlik_siran") + ": " + std::to_string(ben->rank) : Dil::Al("liderlik_yerinyok"));
  std::string satir = "leaderboard: " + TabloAdi() + ": " + std::to_string(liste.size()) + " lines; ";
  if (ben)
    satir += "your row " + std::to_string(ben->rank) + ". " + ben->player + " " +
             (secim_ == 0 ? std::to_string(ben->score) : zaman::Sure(ben->time) + " " + std::to_string(ben->hits) + " hits");
  else
    satir += "you are not on it";
  engine().log().Info(satir);
}

std::string LiderlikTablosu::TabloAdi() const {
  return secim_ == 0 ? "overall" : "mission " + std::to_string(gorev()) + " level " + std::to_string(secim_);
}

void LiderlikTablosu::GirisYap() {
  cp::GameServices* s = engine().services();
  if (!s || durum_ == Durum::GirisYapiliyor) return;
  // Also drops a board answer still on its way, which would otherwise replace the signing-in text.
  const int istek = ++istek_;
  Goster(Durum::GirisYapiliyor, "liderlik_giriliyor");
  std::weak_ptr<bool> canli = canli_;
  s->Authenticate([this, canli, istek](bool basarili) {
    if (canli.expired()) return;
    // Signed in while the player looked at another board: that one loads again too.
    if (basarili && durum_ != Durum::Kapali)
      Yenile();
    else if (!basarili && istek == istek_)
      Goster(Durum::Girissiz, "liderlik_girisolmadi");
  });
}

void LiderlikTablosu::OnFrame() {
  // The platform's leaderboard screen is this panel: a request for it brings the panel
  // into view with the overall board, unless it is in view already.
  cp::GameServices* s = engine().services();
  if (!s || s->pendingLeaderboardScreen().empty()) return;
  // Dismissed even when the panel is already in view, so that a request met then does not wait and
  // reopen the panel after it is closed.
  s->DismissLeaderboardScreen();
  if (durum_ != Durum::Kapali) return;
  if (goster) goster();
  secim_ = 0;
  Ac();
}
