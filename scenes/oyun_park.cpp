// The level scene "Oyun_Park": ground and light, the level objects of both missions,
// the police car, the main camera with the level controller and its sounds, the guide
// marker, and the canvas.
#include "scenes/oyun_park.h"

#include <memory>
#include <string>

#include "levels/BaslangicGorusu.h"
#include "levels/BolumKatalogu.h"
#include "levels/Hasaralgilayici.h"
#include "levels/KameraSiniri.h"
#include "levels/Parkklavuzu.h"
#include "levels/CarpmaGostergesi.h"
#include "levels/Duraklatici.h"
#include "levels/Hayalet.h"
#include "levels/ParkCercevesi.h"
#include "levels/ParkUyarisi.h"
#include "levels/Sistem_ParkEt.h"
#include "levels/Sistem_Sesler.h"
#include "menus/Gorevkutusu.h"
#include "menus/Hazirlik.h"
#include "menus/MenuGezgini.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/arayuz.h"
#include "scenes/oyun_park_parcalar.h"
#include "scenes/reklam_perdesi.h"
#include "scenes/surus_kontrolleri.h"
#include "scenes/surus_yardimlari.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/Arac_kontrol_parket.h"
#include "vehicle/PolisArabasi.h"

namespace oyunpark {

namespace {

using cp::Vec3;
using cp::Vec4;

cp::AudioSource& Ses(cp::SceneObject& o, const char* clip, double length) {
  auto& s = o.AddComponent<cp::AudioSource>();
  s.clip = std::make_shared<cp::AudioClip>(cp::AudioClip{clip, length});
  return s;
}

// The ground and the sun; hands back the sun.
cp::SceneObject& Zemin(cp::Engine& e) {
  cp::SceneObject& zemin = e.CreateObject("zemin");
  zemin.transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
  auto& col = zemin.AddComponent<cp::BoxCollider>();
  col.size = Vec3(400.f, 1.f, 400.f);
  col.friction = 1.f;
  auto& mr = zemin.AddComponent<cp::MeshRenderer>();
  mr.shape = cp::MeshShape::Box;
  mr.size = Vec3(400.f, 1.f, 400.f);
  auto asfalt = cp::Material::Make("asfalt", Vec4(0.22f, 0.23f, 0.25f, 1.f));
  asfalt->texture = "asphalt";
  asfalt->roughness = 0.9f;
  mr.material = asfalt;
  mr.castShadows = false;

  cp::SceneObject& gunes = e.CreateObject("gunes");
  gunes.transform().SetRotation(cp::FromEuler(Vec3(50.f, 30.f, 0.f)));
  auto& l = gunes.AddComponent<cp::Light>();
  l.type = cp::Light::Type::Directional;
  l.intensity = 1.1f;
  l.castShadows = true;
  gunes.AddComponent<cp::Environment>();  // a clear day
  return gunes;
}

// The car on the first spawn point of the chosen mission, with its drive controller,
// its damage counter and its equipment.
struct Araba {
  PolisArabasi govde;
  Vec3 bas{0.f};  // where it waits
  Arac_kontrol_parket* kontrol = nullptr;
  Hasaralgilayici* algilayici = nullptr;
  PolisArabasi::Donanim donanim;
};

Araba ArabaKur(cp::Engine& e, const BolumKatalogu& katalog) {
  const BolumTanimi* ilk = katalog.Bolum(Gorevkutusu::Oynanangorev == 2 ? 2 : 1, 1);
  Vec3 bas = ilk ? ilk->oyuncuKonum + Vec3(0.f, 0.f, bolumverisi::kBaslangicKaymasi) : Vec3(0.f);
  float basYon = ilk ? ilk->oyuncuYon : 0.f;
  Araba a{PolisArabasi::Kur(e, "polis_arabasi", bas, basYon), bas, nullptr, nullptr, {}};
  a.govde.kok->SetTag("oyuncu");
  a.kontrol = &a.govde.kok->AddComponent<Arac_kontrol_parket>();
  a.govde.TekerleriVer(*a.kontrol);
  a.kontrol->ses_mars = a.govde.ses_mars;
  a.kontrol->ses_bekleme = a.govde.ses_bekleme;
  a.algilayici = &a.govde.kok->AddComponent<Hasaralgilayici>();
  // The car's equipment, worked from the driving screen.
  a.donanim = a.govde.DonanimiTak();
  return a;
}

// The guide marker hovers over the car and points at the bay: a flat arrow (a shaft,
// its head a flattened cone laid along it), readable from behind and from above, and
// over it how far the bay lies.
Parkklavuzu& ParkYonu(cp::Engine& e, cp::SceneObject& araba) {
  cp::SceneObject& isaret = e.CreateObject("park_yonu", &araba);
  isaret.transform().SetLocalPosition(Vec3(0.f, 1.95f, 0.f));
  auto okMalzemesi = cp::Material::Make("park_yonu", Vec4(1.f, 0.85f, 0.1f, 1.f), Vec4(0.4f, 0.3f, 0.f, 1.f));
  auto& imr = isaret.AddComponent<cp::MeshRenderer>();
  imr.shape = cp::MeshShape::Box;
  imr.size = Vec3(0.3f, 0.07f, 0.8f);
  imr.material = okMalzemesi;
  imr.castShadows = false;
  cp::SceneObject& uc = e.CreateObject("park_yonu_ucu", &isaret);
  uc.transform().SetLocalPosition(Vec3(0.f, 0.f, 0.7f));
  uc.transform().SetLocalRotation(cp::AngleAxis(90.f, Vec3(1.f, 0.f, 0.f)));  // the cone's tip (+Y) ahead (+Z)
  auto& umr = uc.AddComponent<cp::MeshRenderer>();
  umr.shape = cp::MeshShape::Cone;
  umr.size = Vec3(0.8f, 0.6f, 0.08f);
  umr.material = okMalzemesi;
  umr.castShadows = false;
  auto& klavuzu = isaret.AddComponent<Parkklavuzu>();
  cp::SceneObject& mesafe = e.CreateObject("park_mesafesi", &araba);
  mesafe.transform().SetLocalPosition(Vec3(0.f, 2.35f, 0.f));
  auto& mt = mesafe.AddComponent<cp::WorldText>();
  mt.fontSize = 0.34f;
  mt.bold = true;
  mt.align = cp::TextAlign::Center;
  mt.color = cp::Color32{255, 222, 60, 255};
  klavuzu.mesafe = &mt;
  return klavuzu;
}

// The main camera: the chase view, the level controller and its sounds, and the aids
// that live on it and follow the attempt (the bay's outline, the ghost).
struct Kamera {
  cp::SceneObject* nesne = nullptr;
  Arac_kamera* takip = nullptr;
  Sistem_ParkEt* park = nullptr;
};

Kamera KameraKur(cp::Engine& e, const Araba& araba, std::vector<cp::SceneObject*> gorev1,
                 std::vector<cp::SceneObject*> gorev2) {
  cp::SceneObject& kamera = e.CreateObject("Main Camera");
  kamera.transform().SetPosition(araba.bas + Vec3(0.f, 5.f, -10.f));
  auto& cam = kamera.AddComponent<cp::Camera>();
  cam.isMain = true;
  cam.fieldOfView = 60.f;
  auto& takip = kamera.AddComponent<Arac_kamera>();
  takip.Hedef = &araba.govde.kok->transform();
  takip.uzaklik = 9.f;
  takip.yukseklik = 6.f;
  auto& sesler = kamera.AddComponent<Sistem_Sesler>();
  sesler.kazandin = &Ses(kamera, "kazandin", 2.0);
  sesler.kaybettin = &Ses(kamera, "kaybettin", 2.0);
  sesler.carpma = &Ses(kamera, "carpma", 0.6);
  auto& park = kamera.AddComponent<Sistem_ParkEt>();
  park.oyuncu = araba.govde.kok;
  park.oyuncucol = araba.govde.carpisma;
  park.gorev1 = std::move(gorev1);
  park.gorev2 = std::move(gorev2);
  // Driving aid: the bay's outline turns green while the car counts as parked.
  auto& cerceve = kamera.AddComponent<ParkCercevesi>();
  cerceve.deneme = &park.deneme;
  cerceve.arabaKutusu = araba.govde.carpisma;
  // Driving aid: the ghost of the level's best run, a see-through car on its path.
  auto& hayalet = kamera.AddComponent<Hayalet>();
  hayalet.park = &park;
  hayalet.arac = araba.govde.kok;
  hayalet.golge = &surus_yardimlari::HayaletAraba(e);
  return {&kamera, &takip, &park};
}

// The driving screen: the drive sliders publish the axes the drive controller reads.
// The middle of the screen is the car's and the bay's: the small buttons sit in the top
// bar, where the view never puts the bay, the indicators right of the allowance and
// the view's buttons (camera, overhead) left of the speed. The keys rest while a panel
// is up. Then the aids on it, and the view each level starts with.
void SurusEkraniKur(cp::Engine& e, cp::SceneObject& hud, const Araba& araba, const Kamera& k, KameraSiniri& sinir,
                    cp::SceneObject& reklamPerdesi) {
  Sistem_ParkEt& park = *k.park;
  surus_kontrolleri::Tanim surus;
  surus.kamera = k.takip;
  surus.far = araba.donanim.far;
  surus.cakar = araba.donanim.cakar;
  surus.siren = araba.donanim.siren;
  surus.direksiyonBoyu = cp::Vec2(480.f, 140.f);  // clear of a car seen from close by a wall
  surus.kameraYeri = arayuz::Kose(cp::Vec2(1.f, 1.f), cp::Vec2(-644.f, -30.f), cp::Vec2(220.f, 110.f));
  surus.sinyalSolYeri = arayuz::Kose(cp::Vec2(0.f, 1.f), cp::Vec2(650.f, -30.f), cp::Vec2(130.f, 110.f));
  surus.sinyalSagYeri = arayuz::Kose(cp::Vec2(0.f, 1.f), cp::Vec2(800.f, -30.f), cp::Vec2(130.f, 110.f));
  surus.ortuler = {park.arayuz_hazirlik, park.arayuz_yukleyici, park.arayuz_oyunsonu, park.arayuz_pausemenu,
                   park.arayuz_yukleniyor, &reklamPerdesi};
  surus_kontrolleri::SurusEkrani ekran = surus_kontrolleri::Kur(e, hud, surus);
  // The keys and the gamepad pause the level and work its panels; while no panel is up
  // they drive.
  auto& duraklatici = k.nesne->AddComponent<Duraklatici>();
  duraklatici.park = &park;
  duraklatici.ortuler = {park.arayuz_hazirlik, park.arayuz_yukleyici, park.arayuz_oyunsonu, park.arayuz_yukleniyor,
                         &reklamPerdesi};
  auto& gezgin = hud.AddComponent<MenuGezgini>();
  gezgin.etkin = [ortuler = surus.ortuler] {
    for (const cp::SceneObject* o : ortuler)
      if (o && o->activeInHierarchy()) return true;
    return false;
  };
  // The result comes up under the brake: a brake press just then is not a "Next".
  gezgin.kendiligindenAcilanlar = {park.arayuz_oyunsonu};
  // The aids: the overhead view's button between the camera button and the speed.
  surus_yardimlari::Tanim yardim;
  yardim.kamera = k.takip;
  yardim.usttenYeri = arayuz::Kose(cp::Vec2(1.f, 1.f), cp::Vec2(-404.f, -30.f), cp::Vec2(220.f, 110.f));
  yardim.ortuler = surus.ortuler;
  yardim.sensorGizleyenler = {ekran.kumanda.panel};
  surus_yardimlari::Yardimlar yardimlar = surus_yardimlari::Kur(e, hud, araba.govde, yardim);
  // Each level starts with the car seen from behind as it faces its bay.
  auto& baslangic = k.nesne->AddComponent<BaslangicGorusu>();
  baslangic.deneme = &park.deneme;
  baslangic.ortu = park.arayuz_yukleyici;
  baslangic.takip = k.takip;
  baslangic.ustten = yardimlar.ustten;
  baslangic.sinir = &sinir;
}

// Two lines under the top bar, one under the other: a counted hit marks where the car
// touched and names its corner and what it hit (a ring on the spot, a line), and rumbles
// the pad; a car standing with a part over the bay's line hears which part and how far.
// While either shows, the view keeps the goal below it too.
void UstSatirlarKur(cp::Engine& e, cp::SceneObject& hud, const Araba& araba, const Kamera& k, KameraSiniri& sinir) {
  auto& carpma = araba.govde.kok->AddComponent<CarpmaGostergesi>();
  carpma.algilayici = araba.algilayici;
  carpma.govde = araba.govde.carpisma;
  cp::SceneObject& halka = e.CreateObject("carpma_isareti");
  auto& sr = halka.AddComponent<cp::SpriteRenderer>();
  sr.sprite = "ring";
  sr.color = Vec4(1.f, 0.15f, 0.1f, 1.f);
  sr.size = cp::Vec2(1.2f);
  carpma.isaret = &halka;
  auto ustSatir = [&](const char* ad, float asagi, auto renk) -> cp::Text& {
    return arayuz::Yazi(e, &hud, {.ad = ad,
                                  .yer = arayuz::Bagli(cp::Vec2(0.5f, 1.f), cp::Vec2(0.5f, 1.f), cp::Vec2(0.f, -asagi),
                                                       cp::Vec2(760.f, 64.f)),
                                  .punto = 36.f,
                                  .kalin = true,
                                  .renk = renk,
                                  .plaka = {arayuz::Renk(10, 14, 26, 190), "rounded"}});
  };
  cp::Text& satir = ustSatir("carpma_yazi", 160.f, arayuz::Renk(255, 120, 100));
  carpma.yazi = &satir;
  carpma.pano = &satir.sceneObject();
  auto& uyari = k.nesne->AddComponent<ParkUyarisi>();
  uyari.deneme = &k.park->deneme;
  uyari.araba = araba.govde.kok;
  uyari.arabaKutusu = araba.govde.carpisma;
  cp::Text& uyariSatiri = ustSatir("park_uyari", 236.f, arayuz::Renk(255, 214, 90));
  uyari.yazi = &uyariSatiri;
  uyari.pano = &uyariSatiri.sceneObject();
  sinir.ustPaneller = {&satir.sceneObject(), &uyariSatiri.sceneObject()};
}

}  // namespace

void Kur(cp::Engine& e) {
  const BolumKatalogu& katalog = BolumKatalogu::Ortak(e);
  cp::SceneObject& gunes = Zemin(e);
  // Level objects, all inactive until a level starts.
  std::vector<cp::SceneObject*> gorev1 = BolumleriKur(e, *katalog.Gorev(1), gunes);
  std::vector<cp::SceneObject*> gorev2 = BolumleriKur(e, *katalog.Gorev(2), gunes);
  Araba araba = ArabaKur(e, katalog);
  Parkklavuzu& klavuzu = ParkYonu(e, *araba.govde.kok);
  const Kamera kamera = KameraKur(e, araba, std::move(gorev1), std::move(gorev2));
  Sistem_ParkEt& park = *kamera.park;
  klavuzu.deneme = &park.deneme;

  cp::SceneObject& hazirlikNesnesi = e.CreateObject("Hazirlik");
  auto& hazirlik = hazirlikNesnesi.AddComponent<Hazirlik>();
  const ArayuzParcalari arayuzu = ArayuzKur(e, park, hazirlik, katalog);
  // The view stays on the car's side of the walls and shakes with a hit.
  auto& sinir = kamera.nesne->AddComponent<KameraSiniri>();
  sinir.hedef = &araba.govde.kok->transform();
  sinir.etki = park.carpma_etkisi;
  sinir.deneme = &park.deneme;
  cp::SceneObject& reklamPerdesi = sahneler::ReklamPerdesiKur(e);
  araba.kontrol->text_hiz = arayuzu.hiz;

  SurusEkraniKur(e, *arayuzu.hud, araba, kamera, sinir, reklamPerdesi);
  UstSatirlarKur(e, *arayuzu.hud, araba, kamera, sinir);
}

}  // namespace oyunpark
