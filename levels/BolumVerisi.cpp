/*
 * Turns the text of a mission file into level data, or throws BolumVerisiHatasi at the first thing
 * that is wrong, so a caller gets a whole mission or none. Yukle reads the file and hands its text
 * to Coz, which parses it, looks for names given twice and then builds the levels one by one. Each
 * level goes through field readers that check type and range as they copy, and ends with a check
 * of the finished layout, which needs all its parts. Nothing is kept between calls: the place for
 * error messages travels along as a Yer and a path string.
 */
#include "levels/BolumVerisi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/files.h"
#include "platform/json.h"

namespace bolumverisi {

namespace {

using nlohmann::json;

// Holds a reference to the file name, so it must not outlive the string it was made from. Hata
// never returns, which is why the readers below can use a value straight after their check and
// need no fallback result.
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

// Every field of an object is one the reader knows: a misspelt name ("engeler") would
// otherwise be passed over and the level run without what it names.
void Bilinen(const json& o, std::initializer_list<const char*> adlar, const std::string& yol, const Yer& yer) {
  // The accepted names are joined only once an unknown one turns up, for the message.
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool bilinir = false;
    for (const char* a : adlar) bilinir = bilinir || it.key() == a;
    if (bilinir) continue;
    std::string hepsi;
    for (const char* a : adlar) hepsi += std::string(hepsi.empty() ? "" : ", ") + a;
    // The name comes from the file and goes into a message: a name over 40 bytes is cut to 37 plus
    // "...", and control characters become '?', so it stays short and on one line.
    std::string ad = it.key().size() <= 40 ? it.key() : it.key().substr(0, 37) + "...";
    for (char& c : ad)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    yer.Hata(yol.empty() ? ad : yol + "." + ad, "unknown field (expected " + hepsi + ")");
  }
}

// The first name that occurs twice in one object of the text ("" for none), with its
// place ("bolumler[2].park"): the parser keeps the last and drops the first unseen.
std::string IkiKezGecen(const std::string& metin) {
  struct Bulucu : nlohmann::json_sax<json> {
    // One open object or array. For an array `sira` is the index of the element being read; for an
    // object `anahtar` is the latest key and `adlar` holds the keys seen so far.
    struct Kat {
      bool dizi = false;
      std::size_t sira = 0;
      std::string anahtar;
      std::set<std::string> adlar;
    };
    std::vector<Kat> katlar;
    std::string bulunan;
    // Joins the levels above the innermost one and then adds `son`, the key just met there. For a
    // second "park" in the third level, the root gives "bolumler", the array gives "[2]", and the
    // result is "bolumler[2].park".
    std::string Yol(const std::string& son) const {
      std::string y;
      for (std::size_t i = 0; i + 1 < katlar.size(); ++i) {
        const Kat& k = katlar[i];
        if (k.dizi)
          y += "[" + std::to_string(k.sira) + "]";
        else
          y += (y.empty() ? "" : ".") + k.anahtar;
      }
      return y.empty() ? son : y + "." + son;
    }
    // Runs when a value is complete, so `sira` still names the current element while its contents
    // are read. A closing object or array is popped first, so that the count moves on in the array
    // that holds it.
    void Deger() {
      if (!katlar.empty() && katlar.back().dizi) ++katlar.back().sira;
    }
    bool null() override { return Deger(), true; }
    bool boolean(bool) override { return Deger(), true; }
    bool number_integer(number_integer_t) override { return Deger(), true; }
    bool number_unsigned(number_unsigned_t) override { return Deger(), true; }
    bool number_float(number_float_t, const string_t&) override { return Deger(), true; }
    bool string(string_t&) override { return Deger(), true; }
    bool binary(binary_t&) override { return Deger(), true; }
    bool start_object(std::size_t) override { return katlar.push_back({}), true; }
    bool key(string_t& k) override {
      Kat& kat = katlar.back();
      kat.anahtar = k;
      // A failed insert means this object already had the key. Returning false stops the parser,
      // so the first repeat is the one reported.
      if (!kat.adlar.insert(k).second) {
        bulunan = Yol(k);
        return false;
      }
      return true;
    }
    bool end_object() override {
      katlar.pop_back();
      return Deger(), true;
    }
    bool start_array(std::size_t) override {
      Kat k;
      k.dizi = true;
      return katlar.push_back(std::move(k)), true;
    }
    bool end_array() override {
      katlar.pop_back();
      return Deger(), true;
    }
    // Broken text ends the walk with nothing found, which looks the same as no repeats; Coz
    // therefore calls this only after the text has parsed.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
  } b;
  json::sax_parse(metin, &b);
  return b.bulunan;
}

// Returns a reference into `o`, valid as long as that object is. `yol` is the full path of the
// wanted field, not of the object holding it.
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
// These are the first, wide limits, applied to each number as it is read. Konumda, Boyutta and
// ParkOku narrow them afterwards with messages of their own.
constexpr double kBoyutSiniri = 500;   // metres, an obstacle or a wall
constexpr double kCepSiniri = 50;      // metres, a bay's width or length
constexpr double kYonSiniri = 360;     // degrees either way

// The range is checked on the double before it is narrowed, so a huge number is refused and never
// reaches the cast to float.
float Sayi(const json& v, const std::string& yol, const Yer& yer, double alt, double ust, const char* birim) {
  const auto d = cp::JsonNumber(v, alt, ust);
  if (!d) yer.Hata(yol, "expected " + cp::JsonRange(alt, ust) + birim + ", not " + cp::JsonFound(v));
  return static_cast<float>(*d);
}

// A size: above 0 and at most `ust` metres.
float Boyut(const json& v, const std::string& yol, const Yer& yer, double ust) {
  // The test is on the float: a tiny positive number such as 1e-60 passes the range but becomes 0
  // when narrowed, and is refused here.
  const float b = Sayi(v, yol, yer, 0, ust, " (metres)");
  if (!(b > 0.f)) yer.Hata(yol, "expected a size above 0 (metres), not " + cp::JsonFound(v));
  return b;
}

// `yol` is the path of the object that holds the heading, unlike in the other readers, which get
// the path of the value itself. A missing heading means 0.
float Yon(const json& o, const std::string& yol, const Yer& yer) {
  auto it = o.find("yon");
  if (it == o.end()) return 0.f;
  return Sayi(*it, yol + ".yon", yer, -kYonSiniri, kYonSiniri, " (degrees)");
}

// `pozitif` chooses between sizes (above 0, at most 500) and signed values (-1000 to 1000).
// Colours are read as signed values too, and Sus then holds them to 0 to 1.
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

// A kind added to either list also needs its line in VarsayilanBoyut; without one, a piece that
// leaves out its size gets that of a wall.
const char* const kEngelTurleri[] = {"araba", "koni", "bariyer", "duvar", "kolon", "kaldirim", "rampa"};
const char* const kSusTurleri[] = {"bina", "agac", "lamba", "cit", "tavan", "ok", "cizgi"};

// N is deduced from the list passed in, so both tables share this reader. The result refers to the
// caller's `out`, which is filled before the comparison; a name that is not listed throws.
template <std::size_t N>
const std::string& Tur(const json& e, const std::string& yol, const Yer& yer, const char* const (&turler)[N],
                       std::string& out) {
  std::string liste;
  for (const char* t : turler) liste += (liste.empty() ? "" : ", ") + std::string(t);
  const json& tur = Alan(e, "tur", yol + ".tur", yer);
  if (!tur.is_string()) yer.Hata(yol + ".tur", "expected one of " + liste);
  out = tur.get<std::string>();
  for (const char* t : turler)
    if (out == t) return out;
  yer.Hata(yol + ".tur", "expected one of " + liste + ", not \"" + out + "\"");
}

// Positions stay on the lot's ground; sizes are those of things in a car park.
void Konumda(cp::Vec3 p, const std::string& yol, const Yer& yer) {
  // Tests the middle of a piece only: a wall centred at x = 180 is accepted although half of it
  // lies further out.
  if (std::fabs(p.x) > kSahaYaricapi || std::fabs(p.z) > kSahaYaricapi)
    yer.Hata(yol, "expected x and z within " + std::to_string(static_cast<int>(kSahaYaricapi)) + " m of the origin");
  if (p.y < -1.f || p.y > 10.f) yer.Hata(yol, "expected a height from -1 to 10 m");
}
// The lower limit of 5 mm leaves room for painted arrows and lines, whose usual height is 0.01 m.
void Boyutta(cp::Vec3 b, float enFazla, const std::string& yol, const Yer& yer) {
  for (int i = 0; i < 3; ++i)
    if (b[i] < 0.005f || b[i] > enFazla)
      yer.Hata(yol, "expected sizes from 0.005 to " + std::to_string(static_cast<int>(enFazla)) + " m");
}

// `sinir` selects a boundary wall: it must give its size and may not name a kind, so a "tur" there
// is an unknown field. Its kind is set to "sinir", which later keeps it from being taken for a
// kerb or ramp.
BolumEngeli Engel(const json& e, const std::string& yol, const Yer& yer, bool sinir) {
  if (!e.is_object()) yer.Hata(yol, "expected an object");
  if (sinir)
    Bilinen(e, {"konum", "boyut", "yon"}, yol, yer);
  else
    Bilinen(e, {"tur", "konum", "boyut", "yon"}, yol, yer);
  BolumEngeli r;
  if (sinir)
    r.tur = "sinir";
  else
    Tur(e, yol, yer, kEngelTurleri, r.tur);
  r.konum = Vektor3(Alan(e, "konum", yol + ".konum", yer), yol + ".konum", yer, false);
  Konumda(r.konum, yol + ".konum", yer);
  if (auto it = e.find("boyut"); it != e.end())
    r.boyut = Vektor3(*it, yol + ".boyut", yer, true);
  else if (sinir)
    yer.Hata(yol + ".boyut", "missing");
  else
    r.boyut = VarsayilanBoyut(r.tur);
  Boyutta(r.boyut, 2.f * kSahaYaricapi, yol + ".boyut", yer);
  // Checked once the size is settled, so usual sizes pass through here too. A ramp 3 m long may
  // rise 0.75 m, and the usual one rises 0.3 m.
  if (r.tur == "kaldirim" && r.boyut.y > 0.3f) yer.Hata(yol + ".boyut", "expected a kerb at most 0.3 m high");
  if (r.tur == "rampa" && r.boyut.y > 0.25f * r.boyut.z)
    yer.Hata(yol + ".boyut", "expected a ramp that rises at most 1 m in 4");
  r.yon = Yon(e, yol, yer);
  return r;
}

BolumSusu Sus(const json& e, const std::string& yol, const Yer& yer) {
  if (!e.is_object()) yer.Hata(yol, "expected an object");
  Bilinen(e, {"tur", "konum", "boyut", "yon", "renk"}, yol, yer);
  BolumSusu r;
  Tur(e, yol, yer, kSusTurleri, r.tur);
  r.konum = Vektor3(Alan(e, "konum", yol + ".konum", yer), yol + ".konum", yer, false);
  Konumda(r.konum, yol + ".konum", yer);
  if (auto it = e.find("boyut"); it != e.end())
    r.boyut = Vektor3(*it, yol + ".boyut", yer, true);
  else
    r.boyut = VarsayilanBoyut(r.tur);
  Boyutta(r.boyut, 2.f * kSahaYaricapi, yol + ".boyut", yer);
  r.yon = Yon(e, yol, yer);
  // Without a colour `renk` stays at -1, the mark for the kind's own colour. A given colour must
  // lie in 0 to 1, so the two cannot be confused.
  if (auto it = e.find("renk"); it != e.end()) {
    r.renk = Vektor3(*it, yol + ".renk", yer, false);
    for (int i = 0; i < 3; ++i)
      if (r.renk[i] < 0.f || r.renk[i] > 1.f) yer.Hata(yol + ".renk", "expected 3 numbers from 0 to 1");
  }
  return r;
}

// Axis-aligned footprint (x, z) of a box turned by `yon` about Y.
struct Taban {
  float x0, x1, z0, z1;
};
// Half sizes of the upright box round the turned one. The car, 1.9 x 4.8 m, has 0.95 by 2.4 at
// heading 0, 2.4 by 0.95 at 90, and about 2.37 both ways at 45, where the box is wider than the
// car itself.
Taban TabanOf(cp::Vec3 merkez, float en, float boy, float yon) {
  float r = yon * 3.14159265f / 180.f;
  float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  float hx = 0.5f * (en * c + boy * s), hz = 0.5f * (en * s + boy * c);
  return {merkez.x - hx, merkez.x + hx, merkez.z - hz, merkez.z + hz};
}
bool Kesisir(const Taban& a, const Taban& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1; }

// A box turned about Y, seen from above: middle, half sizes, heading in degrees.
struct Kutu2 {
  cp::Vec2 m;
  cp::Vec2 yari;
  float yon;
};
// `pay` is added to each half size, so the box grows by that much on all four sides: 0.1 turns the
// car's 1.9 x 4.8 m into 2.1 x 5.0 m.
Kutu2 KutuOf(cp::Vec3 merkez, float en, float boy, float yon, float pay = 0.f) {
  return {{merkez.x, merkez.z}, {0.5f * en + pay, 0.5f * boy + pay}, yon};
}
// Separating-axis test of two turned rectangles; touching edges do not overlap.
bool Kesisir(const Kutu2& a, const Kutu2& b) {
  auto eksenler = [](const Kutu2& k) {
    float r = k.yon * 3.14159265f / 180.f;
    // Local +X and +Z in world (x, z): a positive turn carries +Z towards +X.
    return std::pair<cp::Vec2, cp::Vec2>{{std::cos(r), -std::sin(r)}, {std::sin(r), std::cos(r)}};
  };
  auto [ax, az] = eksenler(a);
  auto [bx, bz] = eksenler(b);
  const cp::Vec2 d = b.m - a.m;
  // For two rectangles the side directions of both are all the axes that need testing, and one
  // axis with a gap proves them apart. With a 3 m bay and a 1.9 m wide car side by side, the half
  // widths add up to 2.45, so middles 2.5 m apart do not overlap.
  for (cp::Vec2 n : {ax, az, bx, bz}) {
    float ra = a.yari.x * std::fabs(glm::dot(ax, n)) + a.yari.y * std::fabs(glm::dot(az, n));
    float rb = b.yari.x * std::fabs(glm::dot(bx, n)) + b.yari.y * std::fabs(glm::dot(bz, n));
    if (std::fabs(glm::dot(d, n)) >= ra + rb) return false;
  }
  return true;
}

// True when boundary walls close the place `t` in on all four sides: looking from it
// along +X, -X, +Z and -Z, a wall crosses the line through its middle.
bool SinirlarIcinde(const Taban& t, const std::vector<BolumEngeli>& sinirlar) {
  // Each side may be closed by a different wall, and a turned wall counts by its upright box. A
  // wall must lie wholly beyond the place's edge, so one that reaches into the place does not
  // close that side. With no walls the answer is false.
  const float mx = 0.5f * (t.x0 + t.x1), mz = 0.5f * (t.z0 + t.z1);
  bool xArti = false, xEksi = false, zArti = false, zEksi = false;
  for (const BolumEngeli& s : sinirlar) {
    Taban w = TabanOf(s.konum, s.boyut.x, s.boyut.z, s.yon);
    if (w.z0 <= mz && mz <= w.z1) {
      if (w.x0 >= t.x1) xArti = true;
      if (w.x1 <= t.x0) xEksi = true;
    }
    if (w.x0 <= mx && mx <= w.x1) {
      if (w.z0 >= t.z1) zArti = true;
      if (w.z1 <= t.z0) zEksi = true;
    }
  }
  return xArti && xEksi && zArti && zEksi;
}

// The bay: its middle, its size (with room round the car inside it) and its heading.
void ParkOku(const json& b, BolumTanimi& r, const Yer& yer) {
  const json& pk = Alan(b, "park", "park", yer);
  if (!pk.is_object()) yer.Hata("park", "expected an object");
  Bilinen(pk, {"merkez", "boyut", "yon"}, "park", yer);
  r.parkMerkez = Vektor3(Alan(pk, "merkez", "park.merkez", yer), "park.merkez", yer, false);
  Konumda(r.parkMerkez, "park.merkez", yer);
  const json& boy = Alan(pk, "boyut", "park.boyut", yer);
  if (!boy.is_array() || boy.size() != 2) yer.Hata("park.boyut", "expected an array of 2 numbers (width, length)");
  r.parkBoyut = {Boyut(boy[0], "park.boyut[0]", yer, kCepSiniri), Boyut(boy[1], "park.boyut[1]", yer, kCepSiniri)};
  // Tighter than the 50 m accepted while reading: width and length have separate limits here.
  if (r.parkBoyut.x > 12.f || r.parkBoyut.y > 20.f) yer.Hata("park.boyut", "expected a bay at most 12 x 20 m");
  r.parkYon = Yon(pk, "park", yer);
  // Needs both the size and the heading read above. An unturned bay 2.1 m wide leaves 0.5 * (2.1 -
  // 1.9) = 0.10 m and is refused; for a bay smaller than the car the figure in the message is
  // negative.
  if (ParkPayi(r) < kParkPayi) {
    char m[160];
    std::snprintf(m, sizeof m, "leaves the car (%.1f x %.1f m) %.2f m on a side; at least %.2f m needed", kAracEni,
                  kAracBoyu, static_cast<double>(ParkPayi(r)), static_cast<double>(kParkPayi));
    yer.Hata("park.boyut", m);
  }
}

// A level must be playable: the bay and the car's starting place lie inside the walls,
// nothing stands in the bay, and the car is not placed into an obstacle (the level start
// puts it kBaslangicKaymasi along +Z from the spawn point); dressing stands where it may.
void OynanabilirligiDenetle(const BolumTanimi& r, const Yer& yer) {
  // The upright boxes serve the test against the walls, the turned ones the overlap tests: an
  // upright box round a slanted bay would also refuse obstacles that merely stand near its
  // corners.
  Taban bay = TabanOf(r.parkMerkez, r.parkBoyut.x, r.parkBoyut.y, r.parkYon);
  // The shift is along world Z whatever the car's heading, as at the level start: a spawn point at
  // z = 5 puts the car at z = 6.
  cp::Vec3 arac = r.oyuncuKonum + cp::Vec3(0.f, 0.f, kBaslangicKaymasi);
  Taban araba = TabanOf(arac, kAracEni, kAracBoyu, r.oyuncuYon);
  const Kutu2 bayKutu = KutuOf(r.parkMerkez, r.parkBoyut.x, r.parkBoyut.y, r.parkYon);
  // A little room round the car, so that it does not start touching anything.
  const Kutu2 arabaKutu = KutuOf(arac, kAracEni, kAracBoyu, r.oyuncuYon, 0.1f);
  if (!SinirlarIcinde(bay, r.sinirlar)) yer.Hata("park.merkez", "expected the bay inside the boundary walls");
  if (!SinirlarIcinde(araba, r.sinirlar))
    yer.Hata("oyuncu.konum", "expected the car's starting place inside the boundary walls");
  // The walls' outer box: tall dressing stands outside it.
  Taban saha{1e9f, -1e9f, 1e9f, -1e9f};
  for (const BolumEngeli& s : r.sinirlar) {
    Taban w = TabanOf(s.konum, s.boyut.x, s.boyut.z, s.yon);
    saha = {std::min(saha.x0, w.x0), std::max(saha.x1, w.x1), std::min(saha.z0, w.z0), std::max(saha.z1, w.z1)};
  }
  // Obstacles first, then walls, in one list for the same tests. The index is turned back into a
  // place in its own array for the message: with 3 obstacles, entry 4 is "sinirlar[1]".
  auto tum = r.engeller;
  tum.insert(tum.end(), r.sinirlar.begin(), r.sinirlar.end());
  std::size_t engelSayisi = r.engeller.size();
  for (std::size_t i = 0; i < tum.size(); ++i) {
    const BolumEngeli& e = tum[i];
    std::string yol = i < engelSayisi ? "engeller[" + std::to_string(i) + "]"
                                      : "sinirlar[" + std::to_string(i - engelSayisi) + "]";
    Kutu2 t = KutuOf(e.konum, e.boyut.x, e.boyut.z, e.yon);
    // A kerb may lie in the bay, since it is meant to be driven over, but a ramp may not. The
    // starting place must be free of both. Heights are not compared, so a piece high above the
    // ground counts as well.
    if (e.tur != "kaldirim" && Kesisir(t, bayKutu)) yer.Hata(yol, "stands in the bay");
    if (Kesisir(t, arabaKutu)) yer.Hata(yol, "stands where the car starts");
  }
  for (std::size_t i = 0; i < r.susler.size(); ++i) {
    const BolumSusu& s = r.susler[i];
    std::string yol = "susler[" + std::to_string(i) + "]";
    Taban t = TabanOf(s.konum, s.boyut.x, s.boyut.z, s.yon);
    // Paint may lie anywhere and a ceiling only has to hang high enough. The other kinds must not
    // overlap the walls' outer box; touching it is allowed.
    const bool yerde = s.tur == "ok" || s.tur == "cizgi";
    if (s.tur == "tavan" && s.konum.y < 2.6f) yer.Hata(yol + ".konum", "expected a ceiling at least 2.6 m up");
    if (!yerde && s.tur != "tavan" && Kesisir(t, saha)) yer.Hata(yol, "expected it outside the boundary walls");
  }
}

// `beklenen` is the level's number counted from 1, used in each message, while array places in
// paths count from 0.
BolumTanimi Bolum(const json& b, int beklenen, const std::string& dosya) {
  Yer yer{dosya, beklenen};
  if (!b.is_object()) yer.Hata("bolumler[" + std::to_string(beklenen - 1) + "]", "expected an object");
  Bilinen(b, {"bolum", "ad", "oyuncu", "park", "engeller", "sinirlar", "susler", "ortam"}, "", yer);
  BolumTanimi r;
  const json& no = Alan(b, "bolum", "bolum", yer);
  // The range holds a single number, so anything else, a fraction or a string included, fails the
  // comparison.
  if (cp::JsonInteger(no, beklenen, beklenen) != beklenen)
    yer.Hata("bolum", "expected " + std::to_string(beklenen) + " (levels are numbered 1, 2, ... in file order)");
  r.bolum = beklenen;
  if (auto it = b.find("ad"); it != b.end()) {
    if (!it->is_string()) yer.Hata("ad", "expected a string");
    r.ad = it->get<std::string>();
  }
  const json& oy = Alan(b, "oyuncu", "oyuncu", yer);
  if (!oy.is_object()) yer.Hata("oyuncu", "expected an object");
  Bilinen(oy, {"konum", "yon"}, "oyuncu", yer);
  r.oyuncuKonum = Vektor3(Alan(oy, "konum", "oyuncu.konum", yer), "oyuncu.konum", yer, false);
  Konumda(r.oyuncuKonum, "oyuncu.konum", yer);
  r.oyuncuYon = Yon(oy, "oyuncu", yer);

  ParkOku(b, r, yer);

  // Reads both lists. Missing obstacles mean an empty lot, missing walls refuse the level.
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
  // The layout check would refuse an empty list too, but would blame the bay's position; this
  // names the field that is really at fault.
  if (r.sinirlar.empty()) yer.Hata("sinirlar", "expected at least one boundary wall");
  if (auto it = b.find("susler"); it != b.end()) {
    if (!it->is_array()) yer.Hata("susler", "expected an array");
    for (std::size_t i = 0; i < it->size(); ++i) r.susler.push_back(Sus((*it)[i], "susler[" + std::to_string(i) + "]", yer));
  }
  if (auto it = b.find("ortam"); it != b.end()) {
    if (!it->is_object()) yer.Hata("ortam", "expected an object");
    Bilinen(*it, {"gece"}, "ortam", yer);
    if (auto g = it->find("gece"); g != it->end()) {
      if (!g->is_boolean()) yer.Hata("ortam.gece", "expected true or false");
      r.gece = g->get<bool>();
    }
  }

  // Comes last because it compares the bay, the car, the walls, the obstacles and the dressing
  // with one another.
  OynanabilirligiDenetle(r, yer);
  return r;
}

}  // namespace

// The sizes are x, y, z in metres and pass the same checks as sizes from a file, so a change here
// must stay within them: a kerb at most 0.3 m high, a ramp rising at most a quarter of its length.
// A kind not listed gets the wall's size.
cp::Vec3 VarsayilanBoyut(const std::string& tur) {
  if (tur == "araba") return {1.9f, 1.5f, 4.6f};
  if (tur == "koni") return {0.4f, 0.7f, 0.4f};
  if (tur == "bariyer") return {2.f, 1.f, 0.4f};
  if (tur == "kolon") return {0.6f, 3.f, 0.6f};
  if (tur == "kaldirim") return {2.f, 0.15f, 6.f};
  if (tur == "rampa") return {3.f, 0.3f, 3.f};
  if (tur == "bina") return {12.f, 9.f, 10.f};
  if (tur == "agac") return {2.4f, 5.f, 2.4f};
  if (tur == "lamba") return {0.3f, 5.f, 0.3f};
  if (tur == "cit") return {8.f, 1.8f, 0.1f};
  if (tur == "tavan") return {20.f, 0.3f, 30.f};
  if (tur == "ok") return {1.f, 0.01f, 2.5f};
  if (tur == "cizgi") return {0.12f, 0.01f, 5.f};
  return {4.f, 2.f, 0.4f};  // duvar
}

// A 3 x 6 m bay at heading 0 leaves 1.1 m across and 1.2 m along, so the result is 0.55. At a
// slanted heading spare width and spare length both count on each axis. The result is negative
// when the car's box is larger than the bay's.
float ParkPayi(const BolumTanimi& b) {
  float r = b.parkYon * 3.14159265f / 180.f;
  float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  float bayX = b.parkBoyut.x * c + b.parkBoyut.y * s, bayZ = b.parkBoyut.x * s + b.parkBoyut.y * c;
  float carX = kAracEni * c + kAracBoyu * s, carZ = kAracEni * s + kAracBoyu * c;
  return 0.5f * std::min(bayX - carX, bayZ - carZ);
}

GorevVerisi Coz(const std::string& metin, const std::string& dosya) {
  json j;
  try {
    j = cp::ParseJson(metin);
  } catch (const cp::JsonError& e) {
    throw BolumVerisiHatasi(dosya + ": not valid JSON: " + e.what());
  }
  // Level 0 keeps the level number out of messages about the file as a whole.
  Yer yer{dosya, 0};
  if (!j.is_object()) yer.Hata("(top)", "expected an object");
  // Walks the text itself, since the parsed value no longer shows that a name was repeated. It
  // comes before any field is read, so that no value is taken from an object that gives it twice.
  if (std::string iki = IkiKezGecen(metin); !iki.empty()) yer.Hata(iki, "given twice");
  Bilinen(j, {"gorev", "bolumler"}, "", yer);
  GorevVerisi g;
  const json& gorev = Alan(j, "gorev", "gorev", yer);
  const auto no = cp::JsonInteger(gorev, 1, 1000);
  if (!no) yer.Hata("gorev", "expected a mission number, " + cp::JsonIntegerRange(1, 1000) + ", not " + cp::JsonFound(gorev));
  g.gorev = static_cast<int>(*no);
  const json& bl = Alan(j, "bolumler", "bolumler", yer);
  if (!bl.is_array() || bl.empty()) yer.Hata("bolumler", "expected a non-empty array of levels");
  // Levels get their numbers from their place in the array. The first bad one throws out of the
  // loop, and the levels already read are dropped with it.
  for (std::size_t i = 0; i < bl.size(); ++i) g.bolumler.push_back(Bolum(bl[i], static_cast<int>(i) + 1, dosya));
  return g;
}

// A read failure is thrown as the same type as a bad field, so a caller can handle both in one
// place.
GorevVerisi Yukle(const std::string& dosya) {
  cp::TextRead r = cp::Files::ReadText(dosya);
  if (!r.error.empty()) throw BolumVerisiHatasi(dosya + ": cannot be read: " + r.error);
  return Coz(r.text, dosya);
}

}  // namespace bolumverisi
