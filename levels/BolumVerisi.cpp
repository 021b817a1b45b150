#include "levels/BolumVerisi.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/json.h"

namespace bolumverisi {

namespace {

using nlohmann::json;

struct Yer {
  const std::string& dosya;
  int bolum;  // 0: the file as a whole
  [[noreturn]] void Hata(const std::string& alan, const std::string& beklenen) const {
    std::string m = dosya + ": ";
    if (bolum > 0) m += "level " + std::to_string(bolum) + ": ";
    m += "field \"" + alan + "\": " + beklenen;
    throw BolumVerisiHatasi(m);
  }
};

const json& Alan(const json& o, const char* ad, const std::string& yol, const Yer& yer) {
  auto it = o.find(ad);
  if (it == o.end()) yer.Hata(yol, "missing");
  return *it;
}

// Plausible values: a lot is a few hundred metres across, nothing on it is bigger than
// the lot, a bay holds one car. Anything beyond is a typo or a hostile file, and would
// reach the physics and the park check as a number they cannot use (a bay 1e39 m wide
// holds the car wherever it stands).
constexpr double kKonumSiniri = 1000;  // metres from the origin, each axis
constexpr double kBoyutSiniri = 500;   // metres, an obstacle or a wall
constexpr double kCepSiniri = 50;      // metres, a bay's width or length
constexpr double kYonSiniri = 360;     // degrees either way

float Sayi(const json& v, const std::string& yol, const Yer& yer, double alt, double ust, const char* birim) {
  const auto d = cp::JsonNumber(v, alt, ust);
  if (!d) yer.Hata(yol, "expected " + cp::JsonRange(alt, ust) + birim + ", not " + cp::JsonFound(v));
  return static_cast<float>(*d);
}

// A size: above 0 and at most `ust` metres.
float Boyut(const json& v, const std::string& yol, const Yer& yer, double ust) {
  const float b = Sayi(v, yol, yer, 0, ust, " (metres)");
  if (!(b > 0.f)) yer.Hata(yol, "expected a size above 0 (metres), not " + cp::JsonFound(v));
  return b;
}

float Yon(const json& o, const std::string& yol, const Yer& yer) {
  auto it = o.find("yon");
  if (it == o.end()) return 0.f;
  return Sayi(*it, yol + ".yon", yer, -kYonSiniri, kYonSiniri, " (degrees)");
}

cp::Vec3 Vektor3(const json& v, const std::string& yol, const Yer& yer, bool pozitif) {
  if (!v.is_array() || v.size() != 3) yer.Hata(yol, "expected an array of 3 numbers");
  cp::Vec3 r;
  for (int i = 0; i < 3; ++i) {
    const json& e = v[static_cast<std::size_t>(i)];
    const std::string ad = yol + "[" + std::to_string(i) + "]";
    r[i] = pozitif ? Boyut(e, ad, yer, kBoyutSiniri) : Sayi(e, ad, yer, -kKonumSiniri, kKonumSiniri, " (metres)");
  }
  return r;
}

BolumEngeli Engel(const json& e, const std::string& yol, const Yer& yer, bool sinir) {
  if (!e.is_object()) yer.Hata(yol, "expected an object");
  BolumEngeli r;
  if (sinir) {
    r.tur = "sinir";
  } else {
    const json& tur = Alan(e, "tur", yol + ".tur", yer);
    if (!tur.is_string()) yer.Hata(yol + ".tur", "expected one of araba, koni, bariyer, duvar");
    r.tur = tur.get<std::string>();
    if (r.tur != "araba" && r.tur != "koni" && r.tur != "bariyer" && r.tur != "duvar")
      yer.Hata(yol + ".tur", "expected one of araba, koni, bariyer, duvar, not \"" + r.tur + "\"");
  }
  r.konum = Vektor3(Alan(e, "konum", yol + ".konum", yer), yol + ".konum", yer, false);
  if (auto it = e.find("boyut"); it != e.end())
    r.boyut = Vektor3(*it, yol + ".boyut", yer, true);
  else if (sinir)
    yer.Hata(yol + ".boyut", "missing");
  else
    r.boyut = VarsayilanBoyut(r.tur);
  r.yon = Yon(e, yol, yer);
  return r;
}

// Axis-aligned footprint (x, z) of a box turned by `yon` about Y.
struct Taban {
  float x0, x1, z0, z1;
};
Taban TabanOf(cp::Vec3 merkez, float en, float boy, float yon) {
  float r = yon * 3.14159265f / 180.f;
  float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  float hx = 0.5f * (en * c + boy * s), hz = 0.5f * (en * s + boy * c);
  return {merkez.x - hx, merkez.x + hx, merkez.z - hz, merkez.z + hz};
}
bool Kesisir(const Taban& a, const Taban& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1; }

BolumTanimi Bolum(const json& b, int beklenen, const std::string& dosya) {
  Yer yer{dosya, beklenen};
  if (!b.is_object()) yer.Hata("bolumler[" + std::to_string(beklenen - 1) + "]", "expected an object");
  BolumTanimi r;
  const json& no = Alan(b, "bolum", "bolum", yer);
  if (cp::JsonInteger(no, beklenen, beklenen) != beklenen)
    yer.Hata("bolum", "expected " + std::to_string(beklenen) + " (levels are numbered 1, 2, ... in file order)");
  r.bolum = beklenen;
  if (auto it = b.find("ad"); it != b.end()) {
    if (!it->is_string()) yer.Hata("ad", "expected a string");
    r.ad = it->get<std::string>();
  }
  const json& oy = Alan(b, "oyuncu", "oyuncu", yer);
  if (!oy.is_object()) yer.Hata("oyuncu", "expected an object");
  r.oyuncuKonum = Vektor3(Alan(oy, "konum", "oyuncu.konum", yer), "oyuncu.konum", yer, false);
  r.oyuncuYon = Yon(oy, "oyuncu", yer);

  const json& pk = Alan(b, "park", "park", yer);
  if (!pk.is_object()) yer.Hata("park", "expected an object");
  r.parkMerkez = Vektor3(Alan(pk, "merkez", "park.merkez", yer), "park.merkez", yer, false);
  const json& boy = Alan(pk, "boyut", "park.boyut", yer);
  if (!boy.is_array() || boy.size() != 2) yer.Hata("park.boyut", "expected an array of 2 numbers (width, length)");
  r.parkBoyut = {Boyut(boy[0], "park.boyut[0]", yer, kCepSiniri), Boyut(boy[1], "park.boyut[1]", yer, kCepSiniri)};
  r.parkYon = Yon(pk, "park", yer);

  auto liste = [&](const char* ad, bool sinir, std::vector<BolumEngeli>& out) {
    auto it = b.find(ad);
    if (it == b.end()) {
      if (sinir) yer.Hata(ad, "missing (a level needs its boundary walls)");
      return;
    }
    if (!it->is_array()) yer.Hata(ad, "expected an array");
    for (std::size_t i = 0; i < it->size(); ++i)
      out.push_back(Engel((*it)[i], std::string(ad) + "[" + std::to_string(i) + "]", yer, sinir));
  };
  liste("engeller", false, r.engeller);
  liste("sinirlar", true, r.sinirlar);
  if (r.sinirlar.empty()) yer.Hata("sinirlar", "expected at least one boundary wall");

  // A level must be playable: nothing stands in the bay, and the car is not placed
  // into an obstacle (the level start puts it 1 m along +Z from the spawn point).
  Taban bay = TabanOf(r.parkMerkez, r.parkBoyut.x, r.parkBoyut.y, r.parkYon);
  cp::Vec3 arac = r.oyuncuKonum + cp::Vec3(0.f, 0.f, 1.f);
  Taban araba = TabanOf(arac, 1.9f, 4.8f, r.oyuncuYon);
  auto tum = r.engeller;
  tum.insert(tum.end(), r.sinirlar.begin(), r.sinirlar.end());
  std::size_t engelSayisi = r.engeller.size();
  for (std::size_t i = 0; i < tum.size(); ++i) {
    const BolumEngeli& e = tum[i];
    std::string yol = i < engelSayisi ? "engeller[" + std::to_string(i) + "]"
                                      : "sinirlar[" + std::to_string(i - engelSayisi) + "]";
    Taban t = TabanOf(e.konum, e.boyut.x, e.boyut.z, e.yon);
    if (Kesisir(t, bay)) yer.Hata(yol, "stands in the bay");
    if (Kesisir(t, araba)) yer.Hata(yol, "stands where the car starts");
  }
  return r;
}

}  // namespace

cp::Vec3 VarsayilanBoyut(const std::string& tur) {
  if (tur == "araba") return {1.9f, 1.5f, 4.6f};
  if (tur == "koni") return {0.4f, 0.7f, 0.4f};
  if (tur == "bariyer") return {2.f, 1.f, 0.4f};
  return {4.f, 2.f, 0.4f};  // duvar
}

GorevVerisi Coz(const std::string& metin, const std::string& dosya) {
  json j;
  try {
    j = cp::ParseJson(metin);
  } catch (const cp::JsonError& e) {
    throw BolumVerisiHatasi(dosya + ": not valid JSON: " + e.what());
  }
  Yer yer{dosya, 0};
  if (!j.is_object()) yer.Hata("(top)", "expected an object");
  GorevVerisi g;
  const json& gorev = Alan(j, "gorev", "gorev", yer);
  const auto no = cp::JsonInteger(gorev, 1, 1000);
  if (!no) yer.Hata("gorev", "expected a mission number, " + cp::JsonIntegerRange(1, 1000) + ", not " + cp::JsonFound(gorev));
  g.gorev = static_cast<int>(*no);
  const json& bl = Alan(j, "bolumler", "bolumler", yer);
  if (!bl.is_array() || bl.empty()) yer.Hata("bolumler", "expected a non-empty array of levels");
  for (std::size_t i = 0; i < bl.size(); ++i) g.bolumler.push_back(Bolum(bl[i], static_cast<int>(i) + 1, dosya));
  return g;
}

GorevVerisi Yukle(const std::string& dosya) {
  cp::TextRead r = cp::Files::ReadText(dosya);
  if (!r.error.empty()) throw BolumVerisiHatasi(dosya + ": cannot be read: " + r.error);
  return Coz(r.text, dosya);
}

}  // namespace bolumverisi
