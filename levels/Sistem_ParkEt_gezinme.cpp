// Level controller: the ways out of a result and the pause — replay (through the
// hand-off in the preference store), next level, level selection, main menu.
#include <charconv>
#include <string>
#include <vector>

#include "levels/Sistem_ParkEt.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "vehicle/Arac_kontrol_parket.h"

namespace {

std::vector<std::string> Parcala(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ':') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::optional<int> Tamsayi(const std::string& s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string Sistem_ParkEt::YenidenOynaMetni(int gorev, int bolum, bool sonraki) {
  return "g:" + std::to_string(gorev) + ":b:" + std::to_string(bolum) + ":sb:" + (sonraki ? "true" : "false");
}

std::optional<Sistem_ParkEt::YenidenOynaBilgisi> Sistem_ParkEt::YenidenOynaCoz(const std::string& metin) {
  auto p = Parcala(metin);
  if (p.size() != 6) return std::nullopt;
  auto g = Tamsayi(p[1]);
  auto b = Tamsayi(p[3]);
  if (!g || !b) return std::nullopt;
  return YenidenOynaBilgisi{*g, *b, p[5] == "true"};
}

void Sistem_ParkEt::YenidenOyna() {
  DenemeyiBitir();
  if (arayuz_yukleniyor) arayuz_yukleniyor->SetActive(true);
  BeklemeSesiniDurdur();
  Myprefs::SetString(kayit::kParkYenidenOyna, YenidenOynaMetni(GorevNo, BolumNo, SonrakiBolumMevcut));
  SonrakiButonu(false);
  engine().LoadScene("Oyun_Park");
}

cp::Routine Sistem_ParkEt::YenidenOynamaKontrolu() {
  const std::string bekleyen = Myprefs::GetString(kayit::kParkYenidenOyna);
  if (bekleyen.size() < 4) co_return;
  auto bilgi = YenidenOynaCoz(bekleyen);
  if (!bilgi) {
    // Only this controller writes the hand-off; anything else is damage. Starting a
    // guessed level would be worse than staying on the level selection.
    // Quoted short and with control characters shown as "?": the value comes from the
    // file and reaches the terminal and the log.
    std::string gorunen = bekleyen.size() <= 40 ? bekleyen : bekleyen.substr(0, 37) + "...";
    for (char& c : gorunen)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    engine().log().Warning("Sistem_ParkEt: a damaged replay hand-off \"" + gorunen + "\" was dropped");
    Myprefs::SetString(kayit::kParkYenidenOyna, "0");
    co_return;
  }
  if (arayuz_yukleniyor) arayuz_yukleniyor->SetActive(true);
  co_await cp::Wait(0.2);
  GorevKutusuDinleyici(bilgi->gorev, bilgi->bolum, bilgi->sonraki);
  Myprefs::SetString(kayit::kParkYenidenOyna, "0");
  // A level that could not start (no such level in this scene) leaves the overlay up;
  // the level selection stays usable under it only when the overlay goes.
  if (arayuz_yukleniyor && arayuz_hazirlik && arayuz_hazirlik->activeSelf()) arayuz_yukleniyor->SetActive(false);
}

void Sistem_ParkEt::SonrakiBolum() {
  BeklemeSesiniDurdur();
  if (!SonrakiBolumMevcut) return;
  engine().log().Said("Sistem_ParkEt: on to the next level", "1");
  if (arayuz_hazirlik) arayuz_hazirlik->SetActive(true);
  if (static_cast<std::size_t>(BolumNo) < bolumler.size() && bolumler[static_cast<std::size_t>(BolumNo)])
    bolumler[static_cast<std::size_t>(BolumNo)]->SetActive(false);
  std::string kutuAdi = "B_G" + std::to_string(GorevNo) + "_B" + std::to_string(BolumNo + 1);
  cp::SceneObject* kutuNesnesi = engine().Find(kutuAdi);
  Bolumkutusu* kutu = kutuNesnesi ? kutuNesnesi->GetComponent<Bolumkutusu>() : nullptr;
  if (!kutu) {
    // A scene without the next level's box cannot say whether a level follows that
    // one: stay on the level selection instead of guessing.
    engine().log().Error("Sistem_ParkEt: the next level's box \"" + kutuAdi + "\" is not in the scene");
    if (arayuz_oyunsonu) arayuz_oyunsonu->SetActive(false);
    return;
  }
  DenemeyiBitir();
  deneme.HakYenile();
  SonrakiBolumMevcut = kutu->sonrakibolummevcut;
  BolumNo = BolumNo + 1;
  StartRoutine(Baslat(BolumNo));
  YildizKonumlariniSifirla();
  SonrakiButonu(false);
}

void Sistem_ParkEt::MenuyeDon() {
  DenemeyiBitir();
  if (arayuz_yukleniyor) arayuz_yukleniyor->SetActive(true);
  BeklemeSesiniDurdur();
  engine().LoadScene("Oyun_Park");
}

void Sistem_ParkEt::AnaMenuyeDon() {
  DenemeyiBitir();
  engine().LoadScene("Menu");
}

void Sistem_ParkEt::OyunuDurdur() {
  if (Arac_kontrol_parket* arac = AracKontrol()) arac->kontroller = false;
  oyunakisi = false;
  IcerikKonumu({0.f, 550.f});
  if (arayuz_pausemenu) arayuz_pausemenu->SetActive(true);
}

void Sistem_ParkEt::OyunaDevamEt() {
  if (Arac_kontrol_parket* arac = AracKontrol()) arac->kontroller = true;
  oyunakisi = true;
  IcerikKonumu({0.f, 0.f});
  if (arayuz_pausemenu) arayuz_pausemenu->SetActive(false);
}
