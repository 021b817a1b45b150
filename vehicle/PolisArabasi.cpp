/*
 * Builds a police car in the scene from the data in AracVerisi and later passes its pieces on. Kur
 * creates the root object, then runs the builder steps, which all fill the same PolisArabasi; the
 * materials come first because wheels and parts look theirs up by name. The tables pair names in
 * the data with fields of the car, so a lens, light, material or sound reaches its field only when
 * the names match. After Kur, the Ver methods copy those handles into the equipment components,
 * and DonanimiTak adds the components and calls them.
 */
#include "vehicle/PolisArabasi.h"

#include "vehicle/Arac_sistem_cakar.h"
#include "vehicle/Arac_sistem_far.h"
#include "vehicle/Arac_sistem_siren.h"

#include <map>
#include <memory>
#include <string>

#include "vehicle/AracVerisi.h"
#include "vehicle/DireksiyonKlavye.h"

namespace {

using cp::MeshRenderer;
using cp::SceneObject;
using cp::Vec3;

// Where the scene-facing handles of the car come from: the parts, lights and materials of
// the vehicle file that the lamp controller, the beacon system and the siren are handed,
// by their names in the file.
struct Mercek {
  const char* ad;
  MeshRenderer*& (*yer)(PolisArabasi&);
};
// The handles sit inside the nested lamba and cakar structs, which a pointer to member of
// PolisArabasi can't reach, so each row carries a small function instead. Its return type is
// spelled out to give back a reference to the field; without it the lambda would return a copy of
// the pointer.
#define CP_MERCEK(ad, alan) \
  Mercek { ad, [](PolisArabasi& a) -> MeshRenderer*& { return a.alan; } }
const Mercek kMercekler[] = {
    CP_MERCEK("far_arka_sol", lamba.far_arka_sol),     CP_MERCEK("far_arka_sag", lamba.far_arka_sag),
    CP_MERCEK("stop_sol", lamba.stop_sol),             CP_MERCEK("stop_sag", lamba.stop_sag),
    CP_MERCEK("stop_ust", lamba.stop_ust),             CP_MERCEK("sinyal_arka_sol", lamba.sinyal_arka_sol),
    CP_MERCEK("sinyal_arka_sag", lamba.sinyal_arka_sag), CP_MERCEK("far_on_sol1", lamba.far_on_sol1),
    CP_MERCEK("far_on_sol2", lamba.far_on_sol2),       CP_MERCEK("far_on_sag1", lamba.far_on_sag1),
    CP_MERCEK("far_on_sag2", lamba.far_on_sag2),       CP_MERCEK("sinyal_on_sol", lamba.sinyal_on_sol),
    CP_MERCEK("sinyal_on_sag", lamba.sinyal_on_sag),   CP_MERCEK("c_obj_onsol", cakar.obj_onsol),
    CP_MERCEK("c_obj_onsag", cakar.obj_onsag),         CP_MERCEK("c_obj_arkasol", cakar.obj_arkasol),
    CP_MERCEK("c_obj_arkasag", cakar.obj_arkasag),     CP_MERCEK("c_obj_yancakar_sol", cakar.obj_yancakar_sol),
    CP_MERCEK("c_obj_yancakar_sag", cakar.obj_yancakar_sag),
};
#undef CP_MERCEK
struct IsikYuvasi {
  const char* ad;
  cp::Light*& (*yer)(PolisArabasi&);
};
#define CP_ISIK(ad, alan) \
  IsikYuvasi { ad, [](PolisArabasi& a) -> cp::Light*& { return a.alan; } }
const IsikYuvasi kIsiklar[] = {
    CP_ISIK("light_onsol", lamba.light_onsol), CP_ISIK("light_onsag", lamba.light_onsag),
    CP_ISIK("c_light_onsol", cakar.onsol),     CP_ISIK("c_light_onsag", cakar.onsag),
    CP_ISIK("c_light_arkasol", cakar.arkasol), CP_ISIK("c_light_arkasag", cakar.arkasag),
};
#undef CP_ISIK
struct MalzemeYuvasi {
  const char* ad;
  std::shared_ptr<cp::Material>& (*yer)(PolisArabasi&);
};
#define CP_MALZEME(ad, alan) \
  MalzemeYuvasi { ad, [](PolisArabasi& a) -> std::shared_ptr<cp::Material>& { return a.alan; } }
const MalzemeYuvasi kMalzemeler[] = {
    CP_MALZEME("lamba_fren", lamba.kirmizi),  CP_MALZEME("lamba_sinyal", lamba.sari),
    CP_MALZEME("lamba_beyaz", lamba.beyaz),   CP_MALZEME("lamba_acikbeyaz", lamba.acikbeyaz),
    CP_MALZEME("cakar_mavi", cakar.mavi),     CP_MALZEME("cakar_beyaz", cakar.beyaz),
};
#undef CP_MALZEME
struct SesYuvasi {
  const char* ad;
  cp::AudioSource* PolisArabasi::*yer;
};
const SesYuvasi kSesler[] = {
    {"ses_mars", &PolisArabasi::ses_mars},         {"ses_bekleme", &PolisArabasi::ses_bekleme},
    {"ses_korna", &PolisArabasi::ses_korna},       {"ses_teksiren", &PolisArabasi::ses_teksiren},
    {"ses_siren1", &PolisArabasi::ses_siren1},     {"ses_siren2", &PolisArabasi::ses_siren2},
    {"ses_siren3", &PolisArabasi::ses_siren3},
};

// Stores `nesne` in the field whose row bears the name `ad`. A name without a row changes nothing,
// so callers can pass every part and light without checking first; a row whose name never turns up
// leaves its field at nullptr.
template <class Tablo, class T>
void Bagla(const Tablo& tablo, PolisArabasi& a, const std::string& ad, T* nesne) {
  for (const auto& y : tablo)
    if (ad == y.ad) y.yer(a) = nesne;
}

using Malzemeler = std::map<std::string, std::shared_ptr<cp::Material>>;

// The file's materials by name; those the lamp and beacon systems switch between are
// handed to the car too.
Malzemeler MalzemeleriYap(const AracVerisi& v, PolisArabasi& a) {
  Malzemeler malzeme;
  for (const AracVerisi::Malzeme& m : v.malzemeler) {
    auto mat = cp::Material::Make(m.ad, m.renk, m.isima);
    mat->roughness = m.puruz;
    mat->metallic = m.metal;
    // The map and the car's field share one Material object, so a change to it shows through both.
    // If a name comes twice, the later entry wins in both places.
    malzeme[m.ad] = mat;
    for (const MalzemeYuvasi& y : kMalzemeler)
      if (m.ad == y.ad) y.yer(a) = mat;
  }
  return malzeme;
}

// Body: a rigid body, its centre of mass low between the axles, one box around it all.
void GovdeYap(SceneObject& kok, const AracVerisi& v, PolisArabasi& a) {
  auto& rb = kok.AddComponent<cp::Rigidbody>();
  rb.mass = v.govde.kutle;
  rb.centerOfMass = v.govde.agirlikMerkezi;
  // The data holds the opposite flag: `uyumaz` true means the body must stay awake.
  rb.canSleep = !v.govde.uyumaz;
  rb.angularDamping = v.govde.acisalSonum;
  rb.airDrag = v.govde.havaDirenci;
  a.govde = &rb;
  kok.AddComponent<DireksiyonKlavye>().govde = &rb;
  auto& box = kok.AddComponent<cp::BoxCollider>();
  box.size = v.govde.kutuBoyut;
  box.center = v.govde.kutuMerkez;
  box.friction = v.govde.kutuSurtunme;
  a.carpisma = &box;
}

// Physics wheels: the top of each wheel's travel sits so that the wheel rests at half
// travel with its centre one radius above the ground. Each has its model beside it.
void TekerleriYap(cp::Engine& engine, SceneObject& kok, const AracVerisi& v, const Malzemeler& malzeme, PolisArabasi& a) {
  const AracVerisi::Teker& t = v.teker;
  // With a radius of 0.35 and a travel of 0.2, the top is at 0.35 + 0.1 = 0.45; hanging half the
  // travel below that, the wheel's centre is at 0.35, one radius up.
  const float ust = t.yaricap + t.suspansiyon * 0.5f;
  // The order is front-left, front-right, rear-left, rear-right, with left at negative x and front
  // at positive z. The name arrays are read with the same index and TekerleriVer hands the wheels
  // out by it, so all must change together.
  const Vec3 yerler[4] = {{-t.iz / 2, ust, t.dingilArasi / 2},
                          {t.iz / 2, ust, t.dingilArasi / 2},
                          {-t.iz / 2, ust, -t.dingilArasi / 2},
                          {t.iz / 2, ust, -t.dingilArasi / 2}};
  for (std::size_t i = 0; i < 4; ++i) {
    SceneObject& to = engine.CreateObject(t.carpismaAdlari[i], &kok);
    to.transform().SetLocalPosition(yerler[i]);
    auto& wc = to.AddComponent<cp::WheelCollider>();
    wc.radius = t.yaricap;
    wc.mass = t.kutle;
    wc.suspensionDistance = t.suspansiyon;
    wc.spring = t.yay;
    wc.damper = t.sonum;
    wc.targetPosition = t.hedefKonum;
    wc.forwardFriction = t.ileriSurtunme;
    wc.sidewaysFriction = t.yanSurtunme;
    wc.driveRatio = t.aktarmaOrani;
    wc.rollingResistance = t.yuvarlanmaDirenci;
    wc.motorRpmLimit = t.motorDevirSiniri;
    wc.antiLock = t.kilitlenmez;
    a.tekerler[i] = &wc;
    // The model hangs on the car's root, not on the collider's object, and its height is the
    // radius rather than `ust`, because it is placed at the wheel's resting centre. A material
    // name missing from the map makes at() throw std::out_of_range.
    a.modeller[i] = &cp::AddMeshPart(engine, &kok,
                                     {t.modelAdlari[i], cp::MeshShape::Wheel, Vec3(t.genislik, t.yaricap * 2, t.yaricap * 2),
                                      Vec3(yerler[i].x, t.yaricap, yerler[i].z), malzeme.at(t.malzeme)});
  }
}

// The body's parts, the lamp lenses and the beacon bar, each in its group; then the
// headlight spots (aimed a little down) and the beacons' lights, all off at first.
void ParcalariYap(cp::Engine& engine, SceneObject& kok, const AracVerisi& v, const Malzemeler& malzeme, PolisArabasi& a) {
  std::map<std::string, SceneObject*> grup;
  for (const AracVerisi::Grup& g : v.gruplar) {
    SceneObject& o = engine.CreateObject(g.ad, &kok);
    o.transform().SetLocalPosition(g.yer);
    grup[g.ad] = &o;
  }
  // The groups have to exist before parts and lights are hung in them; at() throws when one is
  // missing, these two included.
  a.lambalar = grup.at("lambalar");
  a.cakarlar = grup.at("cakarlar");
  for (const AracVerisi::Parca& p : v.parcalar) {
    SceneObject& o =
        cp::AddMeshPart(engine, grup.at(p.grup), {p.ad, p.sekil, p.boyut, p.yer, malzeme.at(p.malzeme), p.golge});
    Bagla(kMercekler, a, p.ad, o.GetComponent<MeshRenderer>());
  }
  for (const AracVerisi::Isik& l : v.isiklar) {
    SceneObject& o = engine.CreateObject(l.ad, grup.at(l.grup));
    o.transform().SetLocalPosition(l.yer);
    if (l.egim != 0.f) o.transform().SetLocalRotation(cp::AngleAxis(l.egim, cp::kRight));
    auto& light = o.AddComponent<cp::Light>();
    light.type = l.tur;
    light.color = l.renk;
    light.intensity = l.guc;
    light.range = l.menzil;
    if (l.tur == cp::Light::Type::Spot) light.spotAngle = l.aci;
    light.SetEnabled(false);
    Bagla(kIsiklar, a, l.ad, &light);
  }
}

// Sound sources: starter and idle for the drive controller, the siren tones, the whoop
// and the horn for the siren panel.
void SesleriYap(cp::Engine& engine, SceneObject& kok, const AracVerisi& v, PolisArabasi& a) {
  SceneObject& sesler = engine.CreateObject("sesler", &kok);
  for (const AracVerisi::Ses& s : v.sesler) {
    auto& src = sesler.AddComponent<cp::AudioSource>();
    src.clip = std::make_shared<cp::AudioClip>(cp::AudioClip{s.klip, s.sure});
    src.loop = s.dongu;
    // Only a volume other than 1 is set; otherwise the source keeps the one it starts with.
    if (s.ses != 1.f) src.SetVolume(s.ses);
    // A sound whose name has no row still becomes a source on the object, but the car holds no
    // handle to it.
    for (const SesYuvasi& y : kSesler)
      if (s.ad == y.ad) a.*(y.yer) = &src;
  }
}

}  // namespace

// Returns handles only: raw pointers to objects and components in the engine, plus shared
// materials. Copying the struct does not copy the car, and the pointers are good only as long as
// those objects live.
PolisArabasi PolisArabasi::Kur(cp::Engine& engine, const std::string& name, cp::Vec3 position, float headingDegrees) {
  const AracVerisi& v = AracVerisi::Polis();
  PolisArabasi a;
  SceneObject& kok = engine.CreateObject(name);
  a.kok = &kok;
  kok.transform().SetPosition(position);
  kok.transform().SetRotation(cp::AngleAxis(headingDegrees, cp::kUp));
  const Malzemeler malzeme = MalzemeleriYap(v, a);
  GovdeYap(kok, v, a);
  TekerleriYap(engine, kok, v, malzeme, a);
  ParcalariYap(engine, kok, v, malzeme, a);
  SesleriYap(engine, kok, v, a);
  return a;
}

// Copies the handles as they are, so it must run after Kur; a lens or light the data doesn't name
// arrives as nullptr.
void PolisArabasi::LambalariVer(Arac_sistem_far& k) const {
  k.m_kirmizi = lamba.kirmizi;
  k.m_sari = lamba.sari;
  k.m_beyaz = lamba.beyaz;
  k.m_acikbeyaz = lamba.acikbeyaz;
  k.far_arka_sol = lamba.far_arka_sol;
  k.far_arka_sag = lamba.far_arka_sag;
  k.sinyal_arka_sol = lamba.sinyal_arka_sol;
  k.sinyal_arka_sag = lamba.sinyal_arka_sag;
  k.stop_sol = lamba.stop_sol;
  k.stop_sag = lamba.stop_sag;
  k.stop_ust = lamba.stop_ust;
  k.far_on_sag1 = lamba.far_on_sag1;
  k.far_on_sag2 = lamba.far_on_sag2;
  k.far_on_sol1 = lamba.far_on_sol1;
  k.far_on_sol2 = lamba.far_on_sol2;
  k.sinyal_on_sag = lamba.sinyal_on_sag;
  k.sinyal_on_sol = lamba.sinyal_on_sol;
  k.light_onsag = lamba.light_onsag;
  k.light_onsol = lamba.light_onsol;
}

// The two spotlights are the same Light objects that LambalariVer hands over as headlights, so
// both components act on one pair and a change by either shows in the other.
void PolisArabasi::CakarlariVer(Arac_sistem_cakar& k) const {
  k.c_light_onsol = cakar.onsol;
  k.c_light_onsag = cakar.onsag;
  k.c_light_arkasol = cakar.arkasol;
  k.c_light_arkasag = cakar.arkasag;
  k.c_obj_onsol = cakar.obj_onsol;
  k.c_obj_onsag = cakar.obj_onsag;
  k.c_obj_arkasol = cakar.obj_arkasol;
  k.c_obj_arkasag = cakar.obj_arkasag;
  k.c_obj_yancakar_sol = cakar.obj_yancakar_sol;
  k.c_obj_yancakar_sag = cakar.obj_yancakar_sag;
  k.cakar_mavi = cakar.mavi;
  k.cakar_beyaz = cakar.beyaz;
  // The headlight spots serve as the spotlights.
  k.projektor_sol = lamba.light_onsol;
  k.projektor_sag = lamba.light_onsag;
}

void PolisArabasi::SirenleriVer(Arac_sistem_siren& k) const {
  k.ses_korna = ses_korna;
  k.ses_teksiren = ses_teksiren;
  k.ses_siren1 = ses_siren1;
  k.ses_siren2 = ses_siren2;
  k.ses_siren3 = ses_siren3;
}

// Needs `kok` set, so it comes after Kur, and once per car: each call asks for all three
// components again. It can be const because it changes the scene object behind `kok`, not the
// handles themselves.
PolisArabasi::Donanim PolisArabasi::DonanimiTak() const {
  Donanim d;
  d.far = &kok->AddComponent<Arac_sistem_far>();
  LambalariVer(*d.far);
  d.cakar = &kok->AddComponent<Arac_sistem_cakar>();
  CakarlariVer(*d.cakar);
  d.siren = &kok->AddComponent<Arac_sistem_siren>();
  SirenleriVer(*d.siren);
  return d;
}
