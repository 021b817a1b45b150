// Level controller: creation, start hook, level start, clock, park detection, damage.
#include "levels/Sistem_ParkEt.h"

#include <cmath>

#include "levels/BolumIcerigi.h"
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

namespace {

// Any descendant named `name`, active or not.
cp::SceneObject* AltNesne(const cp::SceneObject& kok, const std::string& name) {
  for (cp::SceneObject* c : kok.children()) {
    if (c->destroyed()) continue;
    if (c->name() == name) return c;
    if (cp::SceneObject* d = AltNesne(*c, name)) return d;
  }
  return nullptr;
}

}  // namespace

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
  cp::SceneObject& nesne = *bolumler[static_cast<std::size_t>(bolum)];
  // A level object built on demand builds its pieces now, so that they can be checked.
  if (auto* icerik = nesne.GetComponent<BolumIcerigi>()) icerik->Hazirla();
  cp::SceneObject* park = AltNesne(nesne, "parknoktasi");
  if (!park) return g + ": no \"parknoktasi\"";
  if (!park->GetComponent<cp::Collider>()) return g + ": no collider on \"parknoktasi\"";
  if (!AltNesne(nesne, "oyuncunoktasi")) return g + ": no \"oyuncunoktasi\"";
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
  // An outcome of the attempt before may have taken the controls and not given them back.
  if (Arac_kontrol_parket* arac = AracKontrol()) arac->kontroller = true;
  SonucPaneliniTemizle();
  // 1-2
  BeklemeSesiniDurdur();
  arayuz_hazirlik->SetActive(false);
  arayuz_oyunsonu->SetActive(false);
  arayuz_yukleyici->SetActive(true);
  arayuz_yukleniyor->SetActive(false);
  SonucParcalari(false, false);
  // 3
  hasarsayaci = 0;
  Slider_Hp->SetValue(1.f);
  SliderBolutu = 1.f / CarpmaHakki;
  // 4-5
  bolumler[static_cast<std::size_t>(bolum)]->SetActive(true);
  cp::SceneObject* park = engine().Find("parknoktasi");
  parkpoint = park ? &park->transform() : nullptr;
  // 6
  if (cp::SceneObject* spawn = engine().Find("oyuncunoktasi")) {
    oyuncu->transform().SetEulerAngles(spawn->transform().eulerAngles());
    oyuncu->transform().SetPosition(spawn->transform().position() + cp::Vec3(0.f, 0.f, 1.f));
  }
  // 7-9
  zaman = 0;
  zamanToplami_ = 0;
  dakika = 0;
  saniye = 0;
  zamanisleyici = true;
  StartRoutine(ZamanGostergesi());
  if (Arac_kontrol_parket* arac = AracKontrol()) StartRoutine(arac->MarsaBas());
  // 10
  co_await cp::Wait(1.5);
  if (deneme != deneme_) co_return;
  // 11-16
  arayuz_yukleyici->SetActive(false);
  IcerikKonumu({0.f, 0.f});
  parkkontrol = true;
  KlavuzGoster(true);
  if (auto* rb = oyuncu->GetComponent<cp::Rigidbody>()) rb->SetUseGravity(true);
  if (auto* hasar = oyuncu->GetComponent<Hasaralgilayici>()) StartRoutine(hasar->BaslangicKorumasiniKaldir());
}

cp::Routine Sistem_ParkEt::ZamanGostergesi() {
  if (t_sayac) t_sayac->SetText(zaman::DakikaSaniye(dakika, saniye));
  co_await cp::Wait(1);
  StartRoutine(ZamanGostergesi());
}

void Sistem_ParkEt::OnFrame() {
  if (zamanisleyici && oyunakisi && !(ipucu && ipucu->leveliTutuyor())) {
    zamanToplami_ += engine().deltaTime();
    zaman = static_cast<float>(zamanToplami_);
    // The label refreshes on whole seconds of game time, where the clock can sit a hair
    // below the second; half a millisecond of slack keeps it from showing the one before.
    const float gosterilen = zaman + 5e-4f;
    dakika = std::floor(gosterilen / 60.f);
    saniye = std::floor(std::fmod(gosterilen, 60.f));
  }
  if (!parkkontrol) return;
  cp::Collider* bay = parkpoint ? parkpoint->sceneObject().GetComponent<cp::Collider>() : nullptr;
  if (!bay || !oyuncucol) return;
  if (ParkIcinde(oyuncucol->WorldBounds(), bay->WorldBounds())) {
    parkkontrol = false;
    IcerikKonumu({0.f, 550.f});
    StartRoutine(Basarili());
  }
}

bool Sistem_ParkEt::ParkIcinde(const cp::Bounds& car, const cp::Bounds& b) {
  return car.min.x > b.min.x && car.max.x < b.max.x && car.min.z > b.min.z && car.max.z < b.max.z;
}

void Sistem_ParkEt::HasarAlindi() {
  const bool basarisiz = !(CarpmaHakki > 0);
  if (!basarisiz) {
    hasarsayaci += 1;
    CarpmaHakki -= 1;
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
  if (cp::SceneObject* k = engine().Find("klavuz"))
    if (auto* sr = k->GetComponent<cp::SpriteRenderer>()) sr->SetEnabled(on);
}

void Sistem_ParkEt::AnimasyonOynat(std::size_t i) const {
  if (i < animasyonlar.size() && animasyonlar[i]) animasyonlar[i]->Play();
}

cp::SceneObject* Sistem_ParkEt::Oge(std::size_t i) const { return i < oyunsonu.size() ? oyunsonu[i] : nullptr; }

void Sistem_ParkEt::OgeGoster(std::size_t i, bool on) const {
  if (cp::SceneObject* o = Oge(i)) o->SetActive(on);
}

void Sistem_ParkEt::SonucParcalari(bool basari, bool basarisizlik) const {
  if (arayuz_basari) arayuz_basari->SetActive(basari);
  if (arayuz_basarisizlik) arayuz_basarisizlik->SetActive(basarisizlik);
}

void Sistem_ParkEt::SonrakiButonu(bool etkin) const {
  if (cp::SceneObject* o = Oge(9))
    if (auto* b = o->GetComponent<cp::Button>()) b->SetInteractable(etkin);
}

void Sistem_ParkEt::EtiketYaz(cp::SceneObject* o, const std::string& text) {
  if (!o) return;
  if (auto* l = o->GetComponent<cp::LabelBase>()) l->SetText(text);
}

void Sistem_ParkEt::SonucPaneliniTemizle() {
  for (cp::Animation* a : animasyonlar)
    if (a) a->Rewind();
  for (std::size_t i = 1; i <= 3; ++i) EtiketYaz(Oge(i), "");
  for (std::size_t i = 4; i <= 8; ++i) OgeGoster(i, false);
}

Sistem_Sesler* Sistem_ParkEt::Sesler() const { return sceneObject().GetComponent<Sistem_Sesler>(); }

bool Sistem_ParkEt::SesAcik() const { return Myprefs::GetInt(kayit::kAyarSes) == 1; }

void Sistem_ParkEt::OlayArttir(const std::string& eventId) const {
  if (!engine().app().isAndroid() || !engine().services()) return;
  engine().services()->IncrementEvent(eventId, 1);
}
