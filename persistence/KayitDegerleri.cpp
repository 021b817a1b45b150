#include "persistence/KayitDegerleri.h"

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

int Toplam(const std::string& anahtar) {
  const int t = sayi::TamsayiOkuSinirli(Myprefs::GetString(anahtar)).value_or(0);
  return t > 0 ? t : 0;
}

int DoygunTopla(int a, int b) {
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

}  // namespace kayit
