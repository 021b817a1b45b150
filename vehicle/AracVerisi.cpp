/*
 * Turns the JSON text of a car into an AracVerisi, or throws an AracVerisiHatasi at the first
 * problem it meets. Coz parses the text and hands the root to one reader per section; the readers
 * wrap JSON objects in a Nesne, take the fields with typed, range-checked calls and close with
 * Bitir, which refuses leftovers. Material and group names are gathered on the way, and the
 * references in parts and lights are checked against them, so those two sections have to be read
 * first. Polis keeps one parsed copy of the built-in text.
 */
#include "vehicle/AracVerisi.h"

#include <array>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/json.h"

namespace {

using nlohmann::json;

// Plausible values for a car: anything beyond is a typo that would reach the physics as a
// number it cannot use.
constexpr double kUzunlukSiniri = 20;      // metres, any position or size in the car's frame
constexpr double kBuyukSinir = 1e6;        // masses, spring rates, rpm
constexpr double kIsikSiniri = 1000;       // intensity, range
constexpr double kSesSiniri = 600;         // seconds of a clip

// Reads one object, field by field: each read field is taken, and Bitir refuses a field
// nobody took (a misspelt name is the likeliest fault).
class Nesne {
 public:
  // Keeps references to the JSON object and to the file name, so both must outlive the reader; the
  // path is its own copy. The object check comes first because Var, Al and Bitir look fields up by
  // key.
  Nesne(const json& o, std::string yol, const std::string& dosya) : o_(o), yol_(std::move(yol)), dosya_(dosya) {
    if (!o_.is_object()) Hata(yol_, "expected an object, not " + cp::JsonFound(o_));
  }
  // Takes the complete path, not the bare field name, so callers build it with Yol. It never
  // returns, which is why they can use the checked value on the next line without an else.
  [[noreturn]] void Hata(const std::string& alan, const std::string& ne) const {
    throw AracVerisiHatasi(dosya_ + ": field \"" + alan + "\": " + ne);
  }
  // The root's path is empty, so its fields get no leading dot: "govde" at the root, "govde.kutle"
  // one level down.
  std::string Yol(const char* ad) const { return yol_.empty() ? ad : yol_ + "." + ad; }
  // Does not mark the field as taken: an optional field that is present must still be read, or
  // Bitir refuses it.
  bool Var(const char* ad) const { return o_.contains(ad); }
  // The reads by name come through here, and this is what marks a name for Bitir. The reference
  // points into the parsed document and is good only as long as that lives.
  const json& Al(const char* ad) {
    auto it = o_.find(ad);
    if (it == o_.end()) Hata(Yol(ad), "missing");
    alinan_.insert(ad);
    return *it;
  }
  float Sayi(const char* ad, double alt, double ust) { return SayiOf(Al(ad), Yol(ad), alt, ust); }
  // Apart from Sayi so that an array element can be checked under its own path. The range is
  // applied in double, before the narrowing to float.
  float SayiOf(const json& v, const std::string& yol, double alt, double ust) const {
    const auto d = cp::JsonNumber(v, alt, ust);
    if (!d) Hata(yol, "expected " + cp::JsonRange(alt, ust) + ", not " + cp::JsonFound(v));
    return static_cast<float>(*d);
  }
  // Like Sayi but without the narrowing to float, for clip lengths, which are kept in double.
  double SayiD(const char* ad, double alt, double ust) {
    const json& v = Al(ad);
    const auto d = cp::JsonNumber(v, alt, ust);
    if (!d) Hata(Yol(ad), "expected " + cp::JsonRange(alt, ust) + ", not " + cp::JsonFound(v));
    return *d;
  }
  bool Bayrak(const char* ad) {
    const json& v = Al(ad);
    if (!v.is_boolean()) Hata(Yol(ad), "expected true or false, not " + cp::JsonFound(v));
    return v.get<bool>();
  }
  std::string Metin(const char* ad) {
    const json& v = Al(ad);
    // The type test has to come first: get<std::string>() on another type throws the library's own
    // exception, which names neither file nor field.
    if (!v.is_string() || v.get<std::string>().empty()) Hata(Yol(ad), "expected a name, not " + cp::JsonFound(v));
    return v.get<std::string>();
  }
  template <std::size_t N>
  std::array<float, N> Sayilar(const char* ad, double alt, double ust) {
    const json& v = Al(ad);
    // The length must match exactly. One range holds for all the elements, and a bad one is named
    // by its index, as in "govde.agirlikMerkezi[1]".
    if (!v.is_array() || v.size() != N)
      Hata(Yol(ad), "expected an array of " + std::to_string(N) + " numbers, not " + cp::JsonFound(v));
    std::array<float, N> r{};
    for (std::size_t i = 0; i < N; ++i) r[i] = SayiOf(v[i], Yol(ad) + "[" + std::to_string(i) + "]", alt, ust);
    return r;
  }
  cp::Vec3 Vektor3(const char* ad, double alt, double ust) {
    const auto r = Sayilar<3>(ad, alt, ust);
    return {r[0], r[1], r[2]};
  }
  cp::Vec4 Vektor4(const char* ad, double alt, double ust) {
    const auto r = Sayilar<4>(ad, alt, ust);
    return {r[0], r[1], r[2], r[3]};
  }
  const json& Dizi(const char* ad) {
    const json& v = Al(ad);
    if (!v.is_array()) Hata(Yol(ad), "expected an array, not " + cp::JsonFound(v));
    return v;
  }
  // Call it after the last read, since a field not read yet counts as unknown. It looks at this
  // object's own keys only, so a nested object needs a reader and a Bitir of its own.
  void Bitir() const {
    for (auto it = o_.begin(); it != o_.end(); ++it)
      if (!alinan_.count(it.key())) Hata(Yol(it.key().c_str()), "unknown field");
  }
  const std::string& yol() const { return yol_; }
  const std::string& dosya() const { return dosya_; }

 private:
  const json& o_;
  std::string yol_;
  const std::string& dosya_;
  std::set<std::string> alinan_;
};

// The five numbers go into cp::FrictionCurve by position, so the array in the file must follow the
// order of that struct's members.
cp::FrictionCurve Egri(Nesne& n, const char* ad) {
  const std::array<float, 5> v = n.Sayilar<5>(ad, 0, 10);
  return {v[0], v[1], v[2], v[3], v[4]};
}

// Position alone ties a name to its wheel, so the file must keep the order given in the message.
std::array<std::string, 4> DortAd(Nesne& n, const char* ad) {
  const json& v = n.Al(ad);
  if (!v.is_array() || v.size() != 4) n.Hata(n.Yol(ad), "expected 4 names (front-left, front-right, rear-left, rear-right)");
  std::array<std::string, 4> r;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!v[i].is_string() || v[i].get<std::string>().empty()) n.Hata(n.Yol(ad) + "[" + std::to_string(i) + "]", "expected a name");
    r[i] = v[i].get<std::string>();
  }
  return r;
}

using Adlar = std::set<std::string>;

// The body: mass, centre of mass, damping, drag, and its box.
AracVerisi::Govde GovdeOku(Nesne& n, const std::string& dosya) {
  AracVerisi::Govde b;
  Nesne g(n.Al("govde"), "govde", dosya);
  b.kutle = g.Sayi("kutle", 1, 1e5);
  b.agirlikMerkezi = g.Vektor3("agirlikMerkezi", -kUzunlukSiniri, kUzunlukSiniri);
  b.acisalSonum = g.Sayi("acisalSonum", 0, 100);
  b.havaDirenci = g.Sayi("havaDirenci", 0, 100);
  b.uyumaz = g.Bayrak("uyumaz");
  // The path is spelt out in full because a Nesne knows nothing of its parent; a bad width then
  // reads "govde.kutu.boyut[0]".
  Nesne k(g.Al("kutu"), "govde.kutu", dosya);
  b.kutuBoyut = k.Vektor3("boyut", 0.01, kUzunlukSiniri);
  b.kutuMerkez = k.Vektor3("merkez", -kUzunlukSiniri, kUzunlukSiniri);
  b.kutuSurtunme = k.Sayi("surtunme", 0, 10);
  k.Bitir();
  g.Bitir();
  return b;
}

// The wheels and their tuning, and the names of their objects.
AracVerisi::Teker TekerOku(Nesne& n, const std::string& dosya) {
  AracVerisi::Teker w;
  Nesne t(n.Al("teker"), "teker", dosya);
  w.dingilArasi = t.Sayi("dingilArasi", 0.1, kUzunlukSiniri);
  w.iz = t.Sayi("iz", 0.1, kUzunlukSiniri);
  w.yaricap = t.Sayi("yaricap", 0.05, 5);
  w.genislik = t.Sayi("genislik", 0.01, 5);
  w.kutle = t.Sayi("kutle", 0.1, 1e4);
  w.suspansiyon = t.Sayi("suspansiyon", 0.001, 5);
  w.yay = t.Sayi("yay", 1, kBuyukSinir);
  w.sonum = t.Sayi("sonum", 0, kBuyukSinir);
  w.hedefKonum = t.Sayi("hedefKonum", 0, 1);
  w.ileriSurtunme = Egri(t, "ileriSurtunme");
  w.yanSurtunme = Egri(t, "yanSurtunme");
  w.aktarmaOrani = t.Sayi("aktarmaOrani", 0.01, 100);
  w.yuvarlanmaDirenci = t.Sayi("yuvarlanmaDirenci", 0, 1);
  w.motorDevirSiniri = t.Sayi("motorDevirSiniri", 1, kBuyukSinir);
  w.kilitlenmez = t.Bayrak("kilitlenmez");
  w.malzeme = t.Metin("malzeme");
  w.carpismaAdlari = DortAd(t, "carpismaAdlari");
  w.modelAdlari = DortAd(t, "modelAdlari");
  t.Bitir();
  return w;
}

// The named materials; their names go into `adlar`.
std::vector<AracVerisi::Malzeme> MalzemeleriOku(Nesne& n, const std::string& dosya, Adlar& adlar) {
  std::vector<AracVerisi::Malzeme> out;
  // Taken with Al and not wrapped in a Nesne: the keys here are free names, not a fixed list of
  // fields, so Bitir would have nothing to compare them with.
  const json& m = n.Al("malzemeler");
  if (!m.is_object()) n.Hata("malzemeler", "expected an object of named materials");
  // A nlohmann::json object iterates in key order, so the vector comes out sorted by name,
  // whatever the order in the file.
  for (auto it = m.begin(); it != m.end(); ++it) {
    Nesne o(it.value(), "malzemeler." + it.key(), dosya);
    AracVerisi::Malzeme x;
    x.ad = it.key();
    x.renk = o.Vektor4("renk", 0, 1);
    x.isima = o.Vektor4("isima", 0, 100);
    x.puruz = o.Sayi("puruz", 0, 1);
    x.metal = o.Sayi("metal", 0, 1);
    o.Bitir();
    adlar.insert(x.ad);
    out.push_back(std::move(x));
  }
  return out;
}

// The three groups the pieces hang from, with their places; their names go into `adlar`.
std::vector<AracVerisi::Grup> GruplariOku(Nesne& n, const std::string& dosya, Adlar& adlar) {
  std::vector<AracVerisi::Grup> out;
  Nesne g(n.Al("gruplar"), "gruplar", dosya);
  // A fixed list: each of the three must be present, Bitir refuses a fourth, and the vector keeps
  // this order.
  for (const char* ad : {"kasa", "lambalar", "cakarlar"}) {
    out.push_back({ad, g.Vektor3(ad, -kUzunlukSiniri, kUzunlukSiniri)});
    adlar.insert(ad);
  }
  g.Bitir();
  return out;
}

// The reader serves only to raise the error, so any one on the same file will do; yol must be the
// complete path.
void MalzemeVar(Nesne& n, const Adlar& malzemeler, const std::string& ad, const std::string& yol) {
  if (!malzemeler.count(ad)) n.Hata(yol, "no material named \"" + ad + "\"");
}

void GrupVar(Nesne& n, const Adlar& gruplar, const std::string& ad, const std::string& yol) {
  if (!gruplar.count(ad)) n.Hata(yol, "no group named \"" + ad + "\" (kasa, lambalar or cakarlar)");
}

// Every body part, lamp and beacon lens: a box of a group, in a material.
std::vector<AracVerisi::Parca> ParcalariOku(Nesne& n, const std::string& dosya, const Adlar& gruplar,
                                            const Adlar& malzemeler) {
  std::vector<AracVerisi::Parca> out;
  const json& parcalar = n.Dizi("parcalar");
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    // The index counts from 0, so a bad width in the third part reads "parcalar[2].boyut[0]".
    Nesne p(parcalar[i], "parcalar[" + std::to_string(i) + "]", dosya);
    AracVerisi::Parca x;
    x.ad = p.Metin("ad");
    x.grup = p.Metin("grup");
    GrupVar(n, gruplar, x.grup, p.Yol("grup"));
    const std::string sekil = p.Metin("sekil");
    // The box is the one shape known here; another word is refused rather than quietly built as a
    // box.
    if (sekil != "kutu") p.Hata(p.Yol("sekil"), "expected \"kutu\", not \"" + sekil + "\"");
    x.sekil = cp::MeshShape::Box;
    x.boyut = p.Vektor3("boyut", 0.001, kUzunlukSiniri);
    x.yer = p.Vektor3("yer", -kUzunlukSiniri, kUzunlukSiniri);
    x.malzeme = p.Metin("malzeme");
    MalzemeVar(n, malzemeler, x.malzeme, p.Yol("malzeme"));
    // Left out, the field keeps the struct's default, true.
    if (p.Var("golge")) x.golge = p.Bayrak("golge");
    p.Bitir();
    out.push_back(std::move(x));
  }
  return out;
}

// The headlight spots and beacon lights.
std::vector<AracVerisi::Isik> IsiklariOku(Nesne& n, const std::string& dosya, const Adlar& gruplar) {
  std::vector<AracVerisi::Isik> out;
  const json& isiklar = n.Dizi("isiklar");
  for (std::size_t i = 0; i < isiklar.size(); ++i) {
    Nesne l(isiklar[i], "isiklar[" + std::to_string(i) + "]", dosya);
    AracVerisi::Isik x;
    x.ad = l.Metin("ad");
    x.grup = l.Metin("grup");
    GrupVar(n, gruplar, x.grup, l.Yol("grup"));
    const std::string tur = l.Metin("tur");
    if (tur == "spot")
      x.tur = cp::Light::Type::Spot;
    else if (tur == "nokta")
      x.tur = cp::Light::Type::Point;
    else
      l.Hata(l.Yol("tur"), "expected \"spot\" or \"nokta\", not \"" + tur + "\"");
    x.yer = l.Vektor3("yer", -kUzunlukSiniri, kUzunlukSiniri);
    // Left out, the tilt stays at 0 degrees.
    if (l.Var("egim")) x.egim = l.Sayi("egim", -90, 90);
    x.renk = l.Vektor4("renk", 0, 1);
    x.guc = l.Sayi("guc", 0, kIsikSiniri);
    x.menzil = l.Sayi("menzil", 0.01, kIsikSiniri);
    // Needs x.tur set above. Only a spot reads its angle, so a "nokta" light that carries "aci" is
    // refused by Bitir as an unknown field.
    if (x.tur == cp::Light::Type::Spot) x.aci = l.Sayi("aci", 1, 179);
    l.Bitir();
    out.push_back(std::move(x));
  }
  return out;
}

// The sound sources and their clips.
std::vector<AracVerisi::Ses> SesleriOku(Nesne& n, const std::string& dosya) {
  std::vector<AracVerisi::Ses> out;
  const json& sesler = n.Dizi("sesler");
  for (std::size_t i = 0; i < sesler.size(); ++i) {
    Nesne s(sesler[i], "sesler[" + std::to_string(i) + "]", dosya);
    AracVerisi::Ses x;
    x.ad = s.Metin("ad");
    x.klip = s.Metin("klip");
    x.sure = s.SayiD("sure", 0.01, kSesSiniri);
    x.dongu = s.Bayrak("dongu");
    // Left out, the volume stays at 1, the top of the range allowed here.
    if (s.Var("ses")) x.ses = s.Sayi("ses", 0, 1);
    s.Bitir();
    out.push_back(std::move(x));
  }
  return out;
}

}  // namespace

// All or nothing: a fault in any section throws before anything is returned, so a caller never
// holds a half-filled car.
AracVerisi AracVerisi::Coz(const std::string& metin, const std::string& dosya) {
  json kok;
  try {
    kok = cp::ParseJson(metin);
  } catch (const cp::JsonError& e) {
    // Text that does not parse has no field to name, so the message is the file and the parser's
    // own words.
    throw AracVerisiHatasi(dosya + ": " + e.what());
  }
  AracVerisi a;
  Nesne n(kok, "", dosya);
  // In the file's order, so that the first problem named is the first in the file.
  a.govde = GovdeOku(n, dosya);
  a.teker = TekerOku(n, dosya);
  Adlar malzemeler, gruplar;
  a.malzemeler = MalzemeleriOku(n, dosya, malzemeler);
  // TekerOku cannot check this name itself, because the materials are read after the wheels.
  MalzemeVar(n, malzemeler, a.teker.malzeme, "teker.malzeme");
  a.gruplar = GruplariOku(n, dosya, gruplar);
  a.parcalar = ParcalariOku(n, dosya, gruplar, malzemeler);
  a.isiklar = IsiklariOku(n, dosya, gruplar);
  a.sesler = SesleriOku(n, dosya);
  // Has to stay last: the root's section names count as taken only once their readers have run.
  n.Bitir();
  return a;
}

const AracVerisi& AracVerisi::Polis() {
  // Parsed on the first call and kept until the program ends, so the reference may be held. If Coz
  // throws, the static stays unset and the next call parses again.
  static const AracVerisi polis = Coz(kPolisArabasiVerisi, kDosya);
  return polis;
}
