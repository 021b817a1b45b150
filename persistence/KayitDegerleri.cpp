/*
 * Turns whatever text the store holds for a status, a time or a total into a value in range, so
 * callers need no checks of their own. Additions read a total through the same path, cap the sum
 * and write it back. The repair opens levels first, then raises mission totals, and last the
 * overall total built from them.
 */
#include "persistence/KayitDegerleri.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "persistence/SayiMetni.h"

namespace kayit {

int Durum(int gorev, int bolum) {
  const int d = Myprefs::GetInt(BolumDurumu(gorev, bolum));
  if (d >= kDurumAcik && d <= kDurumKilitli) return d;
  // What the level box writes first: a number the game never writes opens nothing.
  return bolum == 1 ? kDurumAcik : kDurumKilitli;
}

float EnIyi(int gorev, int bolum) {
  const float s = Myprefs::GetFloat(EnIyiSure(gorev, bolum));
  return std::isfinite(s) && s > 0.f ? s : 0.f;
}

float KayitliSure(float saniye) { return sayi::OndalikOku(sayi::Yaz(saniye)).value_or(0.f); }

int Toplam(const std::string& anahtar) {
  // Parses the stored text directly instead of using GetInt, because the bounded parse turns
  // digits past the int range into the largest int.
  const int t = sayi::TamsayiOkuSinirli(Myprefs::GetString(anahtar)).value_or(0);
  return t > 0 ? t : 0;
}

int DoygunTopla(int a, int b) {
  // Summed in 64 bits so the cap is tested before narrowing: 2147483647 and 5 give 2147483647, -3
  // and 4 give 4.
  const long long toplam = static_cast<long long>(a > 0 ? a : 0) + (b > 0 ? b : 0);
  return toplam > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(toplam);
}

int ToplamaEkle(const std::string& anahtar, int miktar) {
  const int eski = Toplam(anahtar);
  if (miktar <= 0) return eski;
  // Written even when the sum stays at the limit: a stored text the game never
  // wrote ("99999999999") becomes the number it reads as.
  const int yeni = DoygunTopla(eski, miktar);
  Myprefs::SetInt(anahtar, yeni);
  return yeni;
}

std::vector<std::string> YirtikKaydiOnar(const std::vector<BolumNo>& bolumler) {
  std::vector<std::string> onarilan;
  Myprefs::Toplu toplu;
  auto var = [&](int g, int b) { return std::find(bolumler.begin(), bolumler.end(), BolumNo{g, b}) != bolumler.end(); };
  auto yildizli = [](int g, int b) {
    const int d = Durum(g, b);
    return Myprefs::HasKey(BolumDurumu(g, b)) && d >= kDurumBirYildiz && d <= kDurumUcYildiz;
  };
  // An opened level gets status 0, which yildizli rejects, so openings do not cascade: statuses 3,
  // 4, 4 become 3, 0, 4 whatever the order of the list.
  for (const BolumNo& n : bolumler) {
    if (!yildizli(n.gorev, n.bolum) || !var(n.gorev, n.bolum + 1)) continue;
    const int sonraki = n.bolum + 1;
    // An absent status reads as open already.
    if (!Myprefs::HasKey(BolumDurumu(n.gorev, sonraki)) || Durum(n.gorev, sonraki) != kDurumKilitli) continue;
    Myprefs::SetInt(BolumDurumu(n.gorev, sonraki), kDurumAcik);
    onarilan.push_back("level " + std::to_string(n.gorev) + "-" + std::to_string(sonraki) +
                       " is opened: the level before it is won");
  }
  int hepsi = 0;
  for (int g : kGorevler) {
    int yildiz = 0;
    for (const BolumNo& n : bolumler)
      if (n.gorev == g && yildizli(g, n.bolum)) yildiz = DoygunTopla(yildiz, Durum(g, n.bolum));
    const int kayitli = Toplam(GorevYildiz(g));
    if (yildiz > kayitli) {
      Myprefs::SetInt(GorevYildiz(g), yildiz);
      onarilan.push_back("the star total of mission " + std::to_string(g) + " is " + std::to_string(yildiz) +
                         ", the sum of its levels' stars (was " + std::to_string(kayitli) + ")");
    }
    // Adds the stored total read back after any raise, not yildiz: with 7 stored against 5 counted
    // in mission 1, and mission 2 raised from 2 to 4, hepsi is 11.
    hepsi = DoygunTopla(hepsi, Toplam(GorevYildiz(g)));
  }
  const int kayitli = Toplam(kTumYildiz);
  if (hepsi > kayitli) {
    Myprefs::SetInt(kTumYildiz, hepsi);
    onarilan.push_back("the overall star total is " + std::to_string(hepsi) + " (was " + std::to_string(kayitli) +
                       ")");
  }
  return onarilan;
}

}  // namespace kayit
