// The level scene "Oyun_Park": ground and light, the level objects of both missions,
// the police car, the main camera with the level controller and its sounds, the guide
// marker, and the canvas.
#include "scenes/oyun_park.h"

#include <memory>
#include <string>

#include "levels/BolumKatalogu.h"
#include "levels/Hasaralgilayici.h"
#include "levels/KameraSiniri.h"
#include "levels/Parkklavuzu.h"
#include "levels/Carpma_gostergesi.h"
#include "levels/Hayalet.h"
#include "levels/Park_cercevesi.h"
#include "levels/Park_uyarisi.h"
#include "levels/Sistem_ParkEt.h"
#include "levels/Sistem_Sesler.h"
#include "menus/Gorevkutusu.h"
#include "menus/Hazirlik.h"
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

void Zemin(cp::Engine& e) {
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
}

}  // namespace

void Kur(cp::Engine& e) {
  const BolumKatalogu& katalog = BolumKatalogu::Ortak(e);
  Zemin(e);

  // Level objects, all inactive until a level starts.
  std::vector<cp::SceneObject*> gorev1 = BolumleriKur(e, *katalog.Gorev(1));
  std::vector<cp::SceneObject*> gorev2 = BolumleriKur(e, *katalog.Gorev(2));

  // The car waits at the first spawn point of the chosen mission.
  const BolumTanimi* ilk = katalog.Bolum(Gorevkutusu::Oynanangorev == 2 ? 2 : 1, 1);
  Vec3 bas = ilk ? ilk->oyuncuKonum + Vec3(0.f, 0.f, bolumverisi::kBaslangicKaymasi) : Vec3(0.f);
  float basYon = ilk ? ilk->oyuncuYon : 0.f;
  PolisArabasi araba = PolisArabasi::Kur(e, "polis_arabasi", bas, basYon);
  araba.kok->SetTag("oyuncu");
  auto& kontrol = araba.kok->AddComponent<Arac_kontrol_parket>();
  araba.TekerleriVer(kontrol);
  kontrol.ses_mars = araba.ses_mars;
  kontrol.ses_bekleme = araba.ses_bekleme;
  auto& algilayici = araba.kok->AddComponent<Hasaralgilayici>();
  // The car's equipment, worked from the driving screen.
  const PolisArabasi::Donanim donanim = araba.DonanimiTak();

  // The guide marker hovers over the car and points at the bay.
  cp::SceneObject& isaret = e.CreateObject("park_yonu", araba.kok);
  isaret.transform().SetLocalPosition(Vec3(0.f, 2.4f, 0.f));
  auto& imr = isaret.AddComponent<cp::MeshRenderer>();
  imr.shape = cp::MeshShape::Box;
  imr.size = Vec3(0.25f, 0.12f, 1.4f);
  imr.material = cp::Material::Make("park_yonu", Vec4(1.f, 0.85f, 0.1f, 1.f), Vec4(0.4f, 0.3f, 0.f, 1.f));
  imr.castShadows = false;
  isaret.AddComponent<Parkklavuzu>();

  // The main camera carries the level controller and its sounds.
  cp::SceneObject& kamera = e.CreateObject("Main Camera");
  kamera.transform().SetPosition(bas + Vec3(0.f, 5.f, -10.f));
  auto& cam = kamera.AddComponent<cp::Camera>();
  cam.isMain = true;
  cam.fieldOfView = 60.f;
  auto& takip = kamera.AddComponent<Arac_kamera>();
  takip.Hedef = &araba.kok->transform();
  takip.uzaklik = 9.f;
  takip.yukseklik = 6.f;
  auto& sesler = kamera.AddComponent<Sistem_Sesler>();
  sesler.kazandin = &Ses(kamera, "kazandin", 2.0);
  sesler.kaybettin = &Ses(kamera, "kaybettin", 2.0);
  sesler.carpma = &Ses(kamera, "carpma", 0.6);
  auto& park = kamera.AddComponent<Sistem_ParkEt>();
  park.oyuncu = araba.kok;
  park.oyuncucol = araba.carpisma;
  park.gorev1 = gorev1;
  park.gorev2 = gorev2;
  // Driving aid: the bay's outline turns green while the car counts as parked.
  kamera.AddComponent<Park_cercevesi>().park = &park;
  // Driving aid: the ghost of the level's best run, a see-through car on its path.
  auto& hayalet = kamera.AddComponent<Hayalet>();
  hayalet.park = &park;
  hayalet.arac = araba.kok;
  hayalet.golge = &surus_yardimlari::HayaletAraba(e);

  cp::SceneObject& hazirlikNesnesi = e.CreateObject("Hazirlik");
  auto& hazirlik = hazirlikNesnesi.AddComponent<Hazirlik>();
  cp::SceneObject& hud = ArayuzKur(e, park, hazirlik, katalog);
  // The view stays on the car's side of the walls and shakes with a hit.
  auto& sinir = kamera.AddComponent<KameraSiniri>();
  sinir.hedef = &araba.kok->transform();
  sinir.etki = park.carpma_etkisi;
  sinir.park = &park;
  cp::SceneObject& reklamPerdesi = sahneler::ReklamPerdesiKur(e);
  kontrol.text_hiz = e.Find("text_hiz")->GetComponent<cp::Text>();

  // The driving screen: the drive sliders publish the axes the drive controller reads;
  // the camera button sits in the bottom middle between the indicators, since the top
  // bar and the siren panel take the right edge. The keys rest while a panel is up.
  surus_kontrolleri::Tanim surus;
  surus.kamera = &takip;
  surus.far = donanim.far;
  surus.cakar = donanim.cakar;
  surus.siren = donanim.siren;
  surus.kameraYeri =
      arayuz::Bagli(cp::Vec2(0.5f, 0.f), cp::Vec2(0.5f, 0.f), cp::Vec2(0.f, 80.f), cp::Vec2(200.f, 100.f));
  surus.ortuler = {park.arayuz_hazirlik, park.arayuz_yukleyici, park.arayuz_oyunsonu, park.arayuz_pausemenu,
                   park.arayuz_yukleniyor, &reklamPerdesi};
  surus_kontrolleri::SurusEkrani ekran = surus_kontrolleri::Kur(e, hud, surus);
  // The aids: the overhead view's button right above the camera button.
  surus_yardimlari::Tanim yardim;
  yardim.kamera = &takip;
  yardim.usttenYeri = arayuz::Bagli(cp::Vec2(0.5f, 0.f), cp::Vec2(0.5f, 0.f), cp::Vec2(0.f, 200.f), cp::Vec2(200.f, 100.f));
  yardim.ortuler = surus.ortuler;
  yardim.sensorGizleyenler = {ekran.kumanda.panel};
  surus_yardimlari::Kur(e, hud, araba, yardim);

  // Driving aid: a counted hit marks where the car touched and names its corner and
  // what it hit (a ring on the spot, a line under the top bar), and rumbles the pad.
  auto& carpma = araba.kok->AddComponent<Carpma_gostergesi>();
  carpma.algilayici = &algilayici;
  carpma.govde = araba.carpisma;
  cp::SceneObject& halka = e.CreateObject("carpma_isareti");
  auto& sr = halka.AddComponent<cp::SpriteRenderer>();
  sr.sprite = "ring";
  sr.color = Vec4(1.f, 0.15f, 0.1f, 1.f);
  sr.size = cp::Vec2(1.2f);
  carpma.isaret = &halka;
  cp::Text& satir = arayuz::Yazi(e, &hud, {.ad = "carpma_yazi",
                                           .yer = arayuz::Bagli(cp::Vec2(0.5f, 1.f), cp::Vec2(0.5f, 1.f), cp::Vec2(0.f, -160.f),
                                                                cp::Vec2(760.f, 64.f)),
                                           .punto = 36.f,
                                           .kalin = true,
                                           .renk = arayuz::Renk(255, 120, 100),
                                           .plaka = {arayuz::Renk(10, 14, 26, 190), "rounded"}});
  carpma.yazi = &satir;
  carpma.pano = &satir.sceneObject();
  // A car standing with a part over the bay's line hears which part and how far.
  auto& uyari = kamera.AddComponent<Park_uyarisi>();
  uyari.park = &park;
  cp::Text& uyariSatiri = arayuz::Yazi(e, &hud, {.ad = "park_uyari",
                                                 .yer = arayuz::Bagli(cp::Vec2(0.5f, 1.f), cp::Vec2(0.5f, 1.f),
                                                                      cp::Vec2(0.f, -236.f), cp::Vec2(760.f, 64.f)),
                                                 .punto = 36.f,
                                                 .kalin = true,
                                                 .renk = arayuz::Renk(255, 214, 90),
                                                 .plaka = {arayuz::Renk(10, 14, 26, 190), "rounded"}});
  uyari.yazi = &uyariSatiri;
  uyari.pano = &uyariSatiri.sceneObject();
  sinir.ustPaneller = {&satir.sceneObject(), &uyariSatiri.sceneObject()};
}

}  // namespace oyunpark
