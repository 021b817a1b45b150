// Level controller: the outcome of a level — result routines, the progress record,
// the reward and the leaderboard post.
#include <string>

#include "boot/Dil.h"
#include "levels/Sistem_ParkEt.h"
#include "levels/Sistem_Sesler.h"
#include "common/OyunAyarlari.h"
#include "common/ZamanMetni.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/math.h"
#include "platform/services.h"
#include "vehicle/Arac_kontrol_parket.h"

cp::Routine Sistem_ParkEt::Basarili() {
  const int deneme = deneme_;
  if (Arac_kontrol_parket* arac = AracKontrol()) arac->kontroller = false;
  KlavuzGoster(false);
  BeklemeSesiniDurdur();
  if (SesAcik())
    if (Sistem_Sesler* s = Sesler(); s && s->kazandin) s->kazandin->Play();
  co_await cp::Wait(2);
  if (deneme != deneme_) co_return;

  if (Arac_kontrol_parket* arac = AracKontrol()) arac->kontroller = true;
  if (arayuz_oyunsonu) arayuz_oyunsonu->SetActive(true);
  SonucParcalari(true, false);
  AnimasyonOynat(0);
  if (CarpmaHakki > 2) {
    AnimasyonOynat(1);
    AnimasyonOynat(2);
    AnimasyonOynat(3);
  } else if (CarpmaHakki == 2) {
    AnimasyonOynat(1);
    AnimasyonOynat(2);
  } else if (CarpmaHakki == 1) {
    AnimasyonOynat(1);
  }
  AnimasyonOynat(5);
  AnimasyonOynat(4);
  EtiketYaz(Oge(1), Dil::Al("sure") + ":" + zaman::DakikaSaniye(dakika, saniye));
  EtiketYaz(Oge(2), Dil::Al("derece") + ":" + std::to_string(static_cast<int>(CarpmaHakki)));
  {
    // The trophies, the stars, the next level, the best time and the ghost: one
    // transaction, so a kill leaves the record as before the win or as after it.
    Myprefs::Toplu sonuc;
    OdulVer();
    BolumSonuKaydi();
    if (kazananYol) {
      Myprefs::SetString(kazananYol->first, kazananYol->second);
      kazananYol.reset();
      engine().log().Info("ghost: the drive is kept as the level's best");
    }
  }
  // The level's board ranks the parks: this one's time as the record writes it (7
  // significant digits), so that a board and the level box agree, and its hits.
  const float kayitliSure = kayit::KayitliSure(zaman);
  if (cp::GameServices* s = engine().services()) {
    s->ReportLevelResult(GorevNo, BolumNo, kayitliSure, hasarsayaci);
    // The drive that earned it, for services that verify drives before they count them.
    cp::LevelWin kazanc;
    kazanc.mission = GorevNo;
    kazanc.level = BolumNo;
    kazanc.stars = Deneme::YildizSayisi(CarpmaHakki);
    kazanc.time = kayitliSure;
    kazanc.trophies = hamodul;
    kazanc.hits = hasarsayaci;
    kazanc.startedAt = baslangicAni_;
    s->ReportLevelWin(kazanc);
  }
  OlayArttir(OyunAyarlari::Al(engine()).gpgs.event_baarl_park);
}

cp::Routine Sistem_ParkEt::Basarisiz() {
  const int deneme = deneme_;
  if (Arac_kontrol_parket* arac = AracKontrol()) arac->kontroller = false;
  BeklemeSesiniDurdur();
  if (SesAcik())
    if (Sistem_Sesler* s = Sesler(); s && s->kaybettin) s->kaybettin->Play();
  co_await cp::Wait(2);
  if (deneme != deneme_) co_return;

  if (Arac_kontrol_parket* arac = AracKontrol()) arac->kontroller = true;
  if (arayuz_oyunsonu) arayuz_oyunsonu->SetActive(true);
  SonucParcalari(false, true);
  IcerikKonumu({0.f, 550.f});
  AnimasyonOynat(5);
  AnimasyonOynat(4);
  {
    Myprefs::Toplu sonuc;
    BolumSonuKaydi();
  }
  OlayArttir(OyunAyarlari::Al(engine()).gpgs.event_baarsz_park);
}

void Sistem_ParkEt::BolumSonuKaydi() {
  const int G = GorevNo, B = BolumNo;
  const int a = kayit::Durum(G, B);
  const int s = Deneme::YildizSayisi(CarpmaHakki);
  if (s > a) Myprefs::SetInt(kayit::BolumDurumu(G, B), s);

  // The mission total grows by the improvement of the level's best star count.
  const int eski = (a >= 1 && a <= 3) ? a : 0;
  if (s > eski) kayit::ToplamaEkle(kayit::GorevYildiz(G), s - eski);

  const int toplam = kayit::DoygunTopla(kayit::Toplam(kayit::GorevYildiz(1)), kayit::Toplam(kayit::GorevYildiz(2)));
  if (toplam > kayit::Toplam(kayit::kTumYildiz)) Myprefs::SetInt(kayit::kTumYildiz, toplam);

  const int x = kayit::Durum(G, B + 1);
  if (x != kayit::kDurumKilitli) {
    SonrakiButonu(true);
  } else if (s != 0 && s >= a) {
    Myprefs::SetInt(kayit::BolumDurumu(G, B + 1), kayit::kDurumAcik);
    SonrakiButonu(true);
  }

  const float h = kayit::EnIyi(G, B);
  const float sure = kayit::KayitliSure(zaman);
  if (h == 0 || sure < h) Myprefs::SetFloat(kayit::EnIyiSure(G, B), sure);

  OlayArttir(OyunAyarlari::Al(engine()).gpgs.event_oynanan_blm);
}

void Sistem_ParkEt::OdulVer() {
  const int G = GorevNo, B = BolumNo;
  // A level is won for the first time while its successor is still locked. The last
  // level of a mission has no successor to ask, so there its own status before this
  // result tells: not yet won with a star, this is its first win.
  const bool sonBolum = !SonrakiBolumMevcut && !Myprefs::HasKey(kayit::BolumDurumu(G, B + 1));
  const int a = kayit::Durum(G, B);
  const bool ilkGalibiyet = sonBolum ? !(a >= 1 && a <= 3) : kayit::Durum(G, B + 1) == kayit::kDurumKilitli;
  gorevTamamlandi = sonBolum && ilkGalibiyet && Deneme::YildizSayisi(CarpmaHakki) >= 1;
  const Deneme::Odul odul =
      Deneme::OdulHesapla(B, ilkGalibiyet, hasarsayaci, kayit::KayitliSure(zaman), kayit::EnIyi(G, B));
  hamodul = odul.toplam;
  // The panel's markers for the parts of the payout.
  if (odul.rekorPrim) {
    OgeGoster(4, true);
    OgeGoster(7, true);
    if (Oge(7)) EtiketYaz(Oge(7)->FindChild("text"), "+ " + std::to_string(60));
  }
  if (odul.carpmasizPrim) {
    OgeGoster(5, true);
    OgeGoster(6, true);
    if (odul.ilkKazanc) {
      cp::UIRect* r6 = Oge(6) ? Oge(6)->GetComponent<cp::UIRect>() : nullptr;
      cp::UIRect* r7 = Oge(7) ? Oge(7)->GetComponent<cp::UIRect>() : nullptr;
      if (r6 && r7) r6->SetAnchoredPosition(r7->anchoredPosition);
    }
    if (Oge(6)) EtiketYaz(Oge(6)->FindChild("text"), "+ " + std::to_string(odul.carpmasizMiktar));
  }
  EtiketYaz(Oge(3), Dil::Al("kazanc") + ": " + std::to_string(hamodul));
  kayit::ToplamaEkle(kayit::kKupa, hamodul);
  // Doubling a reward of nothing would be an empty promise: the offer needs a reward.
  if (hamodul > 0 && OdulluReklam && OdulluReklam->IsLoaded()) OgeGoster(8, true);
  LiderTablosunaKaydet();
}

// Posts the whole trophy total, not the gain of one level, so it can be repeated after a doubled
// reward.
void Sistem_ParkEt::LiderTablosunaKaydet() {
  if (!engine().services()) return;
  engine().services()->ReportScore(kayit::Toplam(kayit::kKupa), OyunAyarlari::Al(engine()).gpgs.leaderboard_usta_ofrler,
                                      [](bool) {});
}

// SonrakiBolum stays in the loaded scene, so the stars are moved back by hand; missing entries are
// skipped.
void Sistem_ParkEt::YildizKonumlariniSifirla() {
  for (std::size_t i = 0; i < 3 && i < yildizlar.size(); ++i)
    if (yildizlar[i])
      if (auto* r = yildizlar[i]->GetComponent<cp::UIRect>()) r->SetAnchoredPosition({0.f, -1320.f});
}
