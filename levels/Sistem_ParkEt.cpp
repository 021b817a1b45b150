// Level controller: creation, start hook, level start, clock, park detection, damage.
#include "levels/Sistem_ParkEt.h"

#include <cmath>

#include "levels/BolumIcerigi.h"
#include "levels/BolumVerisi.h"
#include "levels/CarpmaEtkisi.h"
#include "levels/Hasaralgilayici.h"
#include "levels/IlkIpucu.h"
#include "levels/Sistem_Sesler.h"
#include "common/OyunAyarlari.h"
#include "common/ZamanMetni.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/services.h"
#include "vehicle/Arac_kontrol_parket.h"

void Sistem_ParkEt::OnAwake() {
  // The ad-unit id is a build setting; the engine's settings are reachable from here on.
  kimlik_odullu = OyunAyarlari::Al(engine()).adRewardedUnitId;
}

void Sistem_ParkEt::OnStart() {
  if (engine().ads()) {
    engine().ads()->Initialize(OyunAyarlari::Al(engine()).adAppId);
    OdulluReklam = &engine().ads()->rewarded();
  } else {
    engine().log().Warning("Sistem_ParkEt: no ad platform is set up; no rewarded video");
  }
  cekilis_ = engine().app().RandomRange(1, 10);
  if (cekilis_ <= 7) OdulluReklam_yukle();
  StartRoutine(YenidenOynamaKontrolu());
}

void Sistem_ParkEt::OnDestroyed() {
  // The shared video outlives this scene visit; its handlers find the flag cleared.
  *canli_ = false;
}

// The list must be chosen before Baslat starts, which checks and indexes it. A gorevno other than
// 1 or 2 leaves the list as it was.
void Sistem_ParkEt::GorevKutusuDinleyici(int gorevno, int bolumno, bool sonrakibolumvarmi) {
  GorevNo = gorevno;
  BolumNo = bolumno;
  SonrakiBolumMevcut = sonrakibolumvarmi;
  if (gorevno == 2)
    bolumler = gorev2;
  else if (gorevno == 1)
    bolumler = gorev1;
  StartRoutine(Baslat(bolumno));
}

std::string Sistem_ParkEt::EksikSahneParcasi(int bolum) const {
  std::string g = "mission " + std::to_string(GorevNo) + " level " + std::to_string(bolum);
  if (bolum < 0 || static_cast<std::size_t>(bolum) >= bolumler.size() || !bolumler[static_cast<std::size_t>(bolum)])
    return g + ": no level object";
  // A level object builds its pieces now, so that they can be checked.
  auto* icerik = bolumler[static_cast<std::size_t>(bolum)]->GetComponent<BolumIcerigi>();
  if (!icerik) return g + ": no level pieces (BolumIcerigi)";
  icerik->Hazirla();
  const BolumYerleri& yer = icerik->yerler;
  if (!yer.park || yer.park->destroyed()) return g + ": no \"parknoktasi\"";
  if (!yer.parkKutusu) return g + ": no collider on \"parknoktasi\"";
  if (!yer.baslangicVar) return g + ": no \"oyuncunoktasi\"";
  if (!oyuncu) return "no player car (oyuncu) is set";
  if (!oyuncucol) return "no player collider (oyuncucol) is set";
  if (!engine().FindWithTag("oyuncu") || !AracKontrol()) return "the car tagged \"oyuncu\" has no Arac_kontrol_parket";
  if (!oyuncu->GetComponent<Hasaralgilayici>()) return "the player car has no Hasaralgilayici";
  if (!arayuz_oyun || !Icerik()) return "no arayuz_oyun or no \"icerik\"";
  if (!arayuz_hazirlik || !arayuz_oyunsonu || !arayuz_yukleyici || !arayuz_yukleniyor) return "interface panels are missing";
  if (!Slider_Hp || !t_sayac) return "no Slider_Hp or no t_sayac";
  return {};
}

cp::Routine Sistem_ParkEt::Baslat(int bolum) {
  // A faulty scene does not start a level: the player stays where he is.
  if (std::string eksik = EksikSahneParcasi(bolum); !eksik.empty()) {
    engine().log().Error("Sistem_ParkEt: the level cannot start: " + eksik);
    co_return;
  }
  const int deneme = ++deneme_;
  baslangicAni_ = engine().time();
  kazananYol.reset();
  // An outcome of the attempt before may have taken the controls and not given them back.
  if (Arac_kontrol_parket* arac = AracKontrol()) arac->kontroller = true;
  SonucPaneliniTemizle();
  // The level selection and any result go; the start cover comes up.
  BeklemeSesiniDurdur();
  arayuz_hazirlik->SetActive(false);
  arayuz_oyunsonu->SetActive(false);
  arayuz_yukleyici->SetActive(true);
  arayuz_yukleniyor->SetActive(false);
  SonucParcalari(false, false);
  Slider_Hp->SetValue(1.f);
  SliderBolutu = 1.f / CarpmaHakki;
  // The level's pieces, its bay and the car on the spawn point, as the level's data
  // placed them.
  cp::SceneObject& nesne = *bolumler[static_cast<std::size_t>(bolum)];
  nesne.SetActive(true);
  const BolumYerleri& yer = nesne.GetComponent<BolumIcerigi>()->yerler;
  parkpoint = &yer.park->transform();
  oyuncu->transform().SetRotation(yer.baslangicDonus);
  oyuncu->transform().SetPosition(yer.baslangicKonum + cp::Vec3(0.f, 0.f, bolumverisi::kBaslangicKaymasi));
  // The attempt starts: clock from nought, no hit counted; the motor starts.
  this->deneme.Baslat(GorevNo, bolum, yer);
  StartRoutine(ZamanGostergesi());
  if (Arac_kontrol_parket* arac = AracKontrol()) StartRoutine(arac->MarsaBas());
  // The start cover stays up a moment, then the drive begins.
  co_await cp::Wait(1.5);
  if (deneme != deneme_) co_return;
  arayuz_yukleyici->SetActive(false);
  IcerikKonumu({0.f, 0.f});
  this->deneme.SurusBasladi();
  KlavuzGoster(true);
  if (auto* rb = oyuncu->GetComponent<cp::Rigidbody>()) rb->SetUseGravity(true);
  if (auto* hasar = oyuncu->GetComponent<Hasaralgilayici>()) StartRoutine(hasar->BaslangicKorumasiniKaldir());
}

// Only shows the time: OnFrame works out the minutes and seconds, and this routine writes them,
// waits a second and starts itself again.
cp::Routine Sistem_ParkEt::ZamanGostergesi() {
  if (t_sayac) t_sayac->SetText(zaman::DakikaSaniye(dakika, saniye));
  co_await cp::Wait(1);
  StartRoutine(ZamanGostergesi());
}

void Sistem_ParkEt::OnFrame() {
  // The clock stands while the first level's hint card holds the level.
  if (!(ipucu && ipucu->leveliTutuyor())) deneme.Ilerle(engine().deltaTime());
  if (!parkkontrol) return;
  cp::Collider* bay = parkpoint ? parkpoint->sceneObject().GetComponent<cp::Collider>() : nullptr;
  if (!bay || !oyuncucol) return;
  // The one place a win is decided.
  if (deneme.ParkDene(oyuncucol->WorldBounds(), bay->WorldBounds())) {
    IcerikKonumu({0.f, 550.f});
    StartRoutine(Basarili());
  }
}

void Sistem_ParkEt::HasarAlindi() {
  const bool basarisiz = deneme.Carp() == Deneme::Carpma::Bitirdi;
  if (!basarisiz) {
    if (Slider_Hp) Slider_Hp->SetValue(Slider_Hp->value() - SliderBolutu);
    if (SesAcik())
      if (Sistem_Sesler* s = Sesler(); s && s->carpma) s->carpma->Play();
  } else {
    StartRoutine(Basarisiz());
  }
  if (carpma_etkisi) {
    cp::Vec3 nokta = oyuncu ? oyuncu->transform().position() : cp::Vec3(0.f);
    if (auto* h = oyuncu ? oyuncu->GetComponent<Hasaralgilayici>() : nullptr) nokta = h->sonTemasNoktasi;
    carpma_etkisi->Vurus(nokta, basarisiz);
  }
}

// ---- helpers ----

Arac_kontrol_parket* Sistem_ParkEt::AracKontrol() const {
  // Looked up by tag at each call; null when no car is found or it lacks the component, so callers
  // test the result.
  cp::SceneObject* car = engine().FindWithTag("oyuncu");
  return car ? car->GetComponent<Arac_kontrol_parket>() : nullptr;
}

void Sistem_ParkEt::BeklemeSesiniDurdur() const {
  if (Arac_kontrol_parket* arac = AracKontrol(); arac && arac->ses_bekleme) arac->ses_bekleme->Stop();
}

cp::SceneObject* Sistem_ParkEt::Icerik() const { return arayuz_oyun ? arayuz_oyun->FindChild("icerik") : nullptr; }

void Sistem_ParkEt::IcerikKonumu(cp::Vec2 p) const {
  if (cp::SceneObject* icerik = Icerik())
    if (auto* r = icerik->GetComponent<cp::UIRect>()) r->SetAnchoredPosition(p);
}

void Sistem_ParkEt::KlavuzGoster(bool on) const {
  if (cp::SpriteRenderer* sr = deneme.yer.klavuz) sr->SetEnabled(on);
}

void Sistem_ParkEt::AnimasyonOynat(std::size_t i) const {
  if (i < animasyonlar.size() && animasyonlar[i]) animasyonlar[i]->Play();
}

// An index past the end gives null, which the callers here skip, so a shorter list is allowed.
cp::SceneObject* Sistem_ParkEt::Oge(std::size_t i) const { return i < oyunsonu.size() ? oyunsonu[i] : nullptr; }

void Sistem_ParkEt::OgeGoster(std::size_t i, bool on) const {
  if (cp::SceneObject* o = Oge(i)) o->SetActive(on);
}

// Both parts are optional; the check before a level start does not ask for them.
void Sistem_ParkEt::SonucParcalari(bool basari, bool basarisizlik) const {
  if (arayuz_basari) arayuz_basari->SetActive(basari);
  if (arayuz_basarisizlik) arayuz_basarisizlik->SetActive(basarisizlik);
}

void Sistem_ParkEt::SonrakiButonu(bool etkin) const {
  // Entry 9 of oyunsonu has to carry the button itself, not a parent of it.
  if (cp::SceneObject* o = Oge(9))
    if (auto* b = o->GetComponent<cp::Button>()) b->SetInteractable(etkin);
}

void Sistem_ParkEt::EtiketYaz(cp::SceneObject* o, const std::string& text) {
  if (!o) return;
  if (auto* l = o->GetComponent<cp::LabelBase>()) l->SetText(text);
}

void Sistem_ParkEt::SonucPaneliniTemizle() {
  gorevTamamlandi = false;
  for (cp::Animation* a : animasyonlar)
    if (a) a->Rewind();
  for (std::size_t i = 1; i <= 3; ++i) EtiketYaz(Oge(i), "");
  for (std::size_t i = 4; i <= 8; ++i) OgeGoster(i, false);
}

Sistem_Sesler* Sistem_ParkEt::Sesler() const { return sceneObject().GetComponent<Sistem_Sesler>(); }

// Read at each call, so a changed setting counts from the next hit.
bool Sistem_ParkEt::SesAcik() const { return Myprefs::GetInt(kayit::kAyarSes) == 1; }

void Sistem_ParkEt::OlayArttir(const std::string& eventId) const {
  // Off Android, or without the services, the event is dropped silently.
  if (!engine().app().isAndroid() || !engine().services()) return;
  engine().services()->IncrementEvent(eventId, 1);
}
