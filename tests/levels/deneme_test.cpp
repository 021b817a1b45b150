// The attempt on its own, with no scene: its events, its clock, its rules and its reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levels/Deneme.h"
#include "levels/BolumIcerigi.h"
#include "levels/KameraSiniri.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"
#include "vehicle/UsttenKamera.h"

namespace {

const char* Ad(Deneme::Olay o) {
  switch (o) {
    case Deneme::Olay::Basladi: return "basladi";
    case Deneme::Olay::Suruluyor: return "suruluyor";
    case Deneme::Olay::Carpti: return "carpti";
    case Deneme::Olay::ParkEtti: return "parketti";
    case Deneme::Olay::Basarisiz: return "basarisiz";
  }
  return "?";
}

cp::Bounds Kutu(float x0, float z0, float x1, float z1) { return {{x0, 0.f, z0}, {x1, 1.f, z1}}; }

TEST(Deneme, EventsComeAsTheAttemptRuns) {
  Deneme d;
  std::vector<std::string> duyulan;
  Deneme::Abonelik a = d.Dinle([&](Deneme::Olay o, const Deneme& x) {
    duyulan.push_back(std::string(Ad(o)) + " " + std::to_string(x.carpma) + " " + std::to_string(static_cast<int>(x.hak)));
  });
  const cp::Bounds bay = Kutu(-2, -4, 2, 4), iceride = Kutu(-1, -2, 1, 2), disarida = Kutu(1.5f, -2, 3.5f, 2);
  d.Baslat(1, 4);
  EXPECT_FALSE(d.ParkDene(iceride, bay));  // not armed under the start cover
  d.SurusBasladi();
  EXPECT_FALSE(d.ParkDene(disarida, bay));
  EXPECT_EQ(d.Carp(), Deneme::Carpma::Sayildi);
  EXPECT_TRUE(d.ParkDene(iceride, bay));
  EXPECT_FALSE(d.parkTesti);
  EXPECT_EQ(d.sonuc, Deneme::Sonuc::Park);
  EXPECT_FALSE(d.ParkDene(iceride, bay));  // once
  const std::vector<std::string> beklenen = {"basladi 0 3", "suruluyor 0 3", "carpti 1 2", "parketti 1 2"};
  EXPECT_EQ(duyulan, beklenen);

  // The allowance spent, each further hit is a failure; the park test stays armed.
  duyulan.clear();
  d.Baslat(1, 5);
  d.SurusBasladi();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(d.Carp(), Deneme::Carpma::Sayildi);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(d.Carp(), Deneme::Carpma::Bitirdi);
  EXPECT_EQ(d.hak, 0.f);
  EXPECT_EQ(d.carpma, 2);  // carried from the level before: the allowance is the visit's
  EXPECT_TRUE(d.parkTesti);
  EXPECT_EQ(duyulan.back(), "basarisiz 2 0");
  d.HakYenile();
  EXPECT_EQ(d.hak, Deneme::kTamHak);
  EXPECT_EQ(d.carpma, 0);
}

TEST(Deneme, AListenerLeavesWithItsSubscriptionAndOutlivingTheAttemptIsHarmless) {
  int duyulan = 0;
  auto d = std::make_unique<Deneme>();
  {
    Deneme::Abonelik a = d->Dinle([&](Deneme::Olay, const Deneme&) { ++duyulan; });
    d->Baslat(1, 1);
    Deneme::Abonelik b = std::move(a);  // moved: still one listener
    d->SurusBasladi();
  }
  d->Baslat(1, 1);
  EXPECT_EQ(duyulan, 2);
  Deneme::Abonelik sonra = d->Dinle([&](Deneme::Olay, const Deneme&) { ++duyulan; });
  d.reset();  // the attempt goes first (its scene ends): the subscription just lapses
  sonra.Birak();
  EXPECT_EQ(duyulan, 2);
}

TEST(Deneme, TheClockRunsOnlyStartedAndUnpausedInDoublePrecision) {
  Deneme d;
  d.Ilerle(5);
  EXPECT_EQ(d.saat, 0.f);
  d.Baslat(1, 1);
  for (int i = 0; i < 60 * 61; ++i) d.Ilerle(1.0 / 60);
  EXPECT_FLOAT_EQ(d.saat, 61.f);
  EXPECT_EQ(d.dakika, 1.f);
  EXPECT_EQ(d.saniye, 1.f);
  d.akiyor = false;
  d.Ilerle(10);
  EXPECT_FLOAT_EQ(d.saat, 61.f);
  d.akiyor = true;
  d.Baslat(1, 2);
  EXPECT_EQ(d.saat, 0.f);
  EXPECT_EQ(d.dakika, 0.f);
}

TEST(Deneme, StarsAndRewardFollowTheRules) {
  EXPECT_EQ(Deneme::YildizSayisi(3), 3);
  EXPECT_EQ(Deneme::YildizSayisi(2), 2);
  EXPECT_EQ(Deneme::YildizSayisi(1), 1);
  EXPECT_EQ(Deneme::YildizSayisi(0), 0);
  struct Case {
    const char* what;
    int bolum;
    bool ilk;
    int carpma;
    float saat, enIyi;
    int toplam;
    bool rekor, carpmasiz;
  } cases[] = {
      {"first clean win", 4, true, 0, 24.f, 0.f, 12 + 100 + 1500 / 24, false, true},
      {"first win, a hit", 4, true, 1, 30.f, 0.f, 12 + 50 + 50, false, false},
      {"first win, time rounded half to even", 1, true, 0, 10.5f, 0.f, 3 + 100 + 1500 / 10, false, true},
      {"replay, not faster", 4, false, 0, 25.f, 20.f, 0, false, false},
      {"replay, faster and clean", 4, false, 0, 19.f, 20.f, 100, true, true},
      {"replay, faster with a hit", 4, false, 2, 19.f, 20.f, 60, true, false},
  };
  for (const Case& c : cases) {
    const Deneme::Odul o = Deneme::OdulHesapla(c.bolum, c.ilk, c.carpma, c.saat, c.enIyi);
    EXPECT_EQ(o.toplam, c.toplam) << c.what;
    EXPECT_EQ(o.rekorPrim, c.rekor) << c.what;
    EXPECT_EQ(o.carpmasizPrim, c.carpmasiz) << c.what;
    EXPECT_EQ(o.ilkKazanc, c.ilk) << c.what;
  }
}

// The level scene hands the level's own bay and spawn to the attempt: the car starts on
// the level data's spawn, the park test watches the data's bay, whatever the objects are
// called.
TEST(Deneme, TheLevelsTypedBayAndSpawnReachTheAttempt) {
  cptest::ParkSahnesi s;
  s.CardAlreadySeen();
  cp::SceneObject& bolum = *s.k().gorev1[2];
  auto* icerik = bolum.GetComponent<BolumIcerigi>();
  icerik->Hazirla();
  // Names mean nothing to the start: both pieces renamed, the level still starts on them.
  icerik->yerler.park->SetName("bir_park_yeri");
  const cp::Vec3 spawn = icerik->yerler.baslangicKonum;
  s.k().GorevKutusuDinleyici(1, 2, true);
  EXPECT_EQ(s.k().parkpoint, &icerik->yerler.park->transform());
  EXPECT_NEAR(glm::length(s.car().transform().position() - (spawn + cp::Vec3(0.f, 0.f, 1.f))), 0.f, 1e-4f);
  EXPECT_EQ(s.k().deneme.bolum, 2);
  EXPECT_TRUE(s.k().zamanisleyici);
}

// The aids learn the running level's bay from the attempt's start, not by looking the
// name up: with the bay and its ring renamed, the guide arrow points at the bay, the
// ring comes on when the drive begins, the view keeps both in sight and the overhead
// view is given the bay.
TEST(Deneme, TheAidsTakeTheBayFromTheStartNotByItsName) {
  cptest::ParkSahnesi s;
  s.CardAlreadySeen();
  Myprefs::SetInt(kayit::kAyarNvg, 1);  // the guide arrow is decided when the scene starts
  s.engine().LoadScene("Oyun_Park");
  s.Run(0.1);
  cp::SceneObject& bolum = *s.k().gorev1[2];
  auto* icerik = bolum.GetComponent<BolumIcerigi>();
  icerik->Hazirla();
  const BolumYerleri yer = icerik->yerler;
  ASSERT_TRUE(yer.park && yer.parkKutusu && yer.klavuz);
  yer.park->SetName("bir_park_yeri");
  yer.klavuz->sceneObject().SetName("bir_halka");
  cp::SceneObject* duyulanBay = nullptr;
  Deneme::Abonelik a = s.k().deneme.Dinle([&](Deneme::Olay o, const Deneme& d) {
    if (o == Deneme::Olay::Basladi) duyulanBay = d.yer.park;
  });
  s.k().GorevKutusuDinleyici(1, 2, true);
  EXPECT_EQ(duyulanBay, yer.park);
  EXPECT_FALSE(yer.klavuz->enabled());  // under the start cover
  s.Run(2.0);
  ASSERT_TRUE(s.k().parkkontrol);
  EXPECT_TRUE(yer.klavuz->enabled());
  // The arrow over the car points at the bay.
  cp::SceneObject& ok = s.obj("park_yonu");
  cp::Vec3 to = yer.park->transform().position() - ok.transform().position();
  to.y = 0;
  EXPECT_NEAR(glm::dot(glm::normalize(to), ok.transform().forward()), 1.f, 1e-3f);
  // The view's goal: the bay's middle on its floor, the ring's middle and its top.
  const auto hedef = s.k().sceneObject().GetComponent<KameraSiniri>()->HedefNoktalari();
  ASSERT_EQ(hedef.size(), 3u);
  const cp::Bounds k = yer.parkKutusu->WorldBounds();
  EXPECT_NEAR(glm::length(hedef[0] - cp::Vec3(k.center().x, k.min.y, k.center().z)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(hedef[1] - yer.klavuz->transform().position()), 0.f, 1e-4f);
  EXPECT_GT(hedef[2].y, hedef[1].y);
  // The overhead view shows the same bay.
  EXPECT_EQ(s.k().sceneObject().GetComponent<UsttenKamera>()->bay, yer.parkKutusu);
}

}  // namespace
