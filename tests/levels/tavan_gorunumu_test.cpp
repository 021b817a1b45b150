// A garage ceiling never hides the car from the chase view: the pieces in the way turn
// see-through at once and come back once the way is clear.
#include <gtest/gtest.h>

#include <string>

#include "sim/InputScript.h"
#include "levels/BolumKatalogu.h"
#include "levels/Kutular.h"
#include "levels/TavanGorunumu.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"
#include "support/test_engine.h"
#include "surus_yardimci.h"

namespace {

using cp::Vec3;

// A camera behind and above a car, and a ceiling: a beam across the line between them
// with a strip light off to the side, a beam nearer the camera under that line, a beam
// beyond the car and one just over the lens.
struct KucukTavan {
  cptest::TestEngine te;
  cp::SceneObject* araba = nullptr;
  TavanGorunumu* tavan = nullptr;
  std::shared_ptr<cp::Material> beton = cp::Material::Make("beton", cp::Vec4(0.6f, 0.6f, 0.6f, 1.f));
  std::size_t onde = 0, isik = 0, otede = 0, lenste = 0, arada = 0;

  KucukTavan() {
    cp::Engine& e = te.engine();
    cp::SceneObject& kamera = e.CreateObject("kamera");
    kamera.AddComponent<cp::Camera>();
    kamera.transform().SetPosition(Vec3(0.f, 4.5f, -6.f));
    kamera.transform().LookAt(Vec3(0.f));
    araba = &e.CreateObject("araba");
    araba->SetTag("oyuncu");
    cp::SceneObject& t = e.CreateObject("tavan");
    tavan = &t.AddComponent<TavanGorunumu>();
    auto parca = [&](Vec3 yer, Vec3 boy, int grup = -1) {
      cp::SceneObject& o = e.CreateObject("parca", &t);
      o.transform().SetLocalPosition(yer);
      auto& mr = o.AddComponent<cp::MeshRenderer>();
      mr.size = boy;
      mr.material = beton;
      return tavan->Ekle(mr, grup);
    };
    // The line from the view to the car's middle is 2.8 m up 3.3 m in front of the lens.
    const int g = parca(Vec3(0.f, 2.8f, -3.3f), Vec3(10.f, 0.4f, 0.4f));
    parca(Vec3(4.f, 2.58f, -3.3f), Vec3(1.2f, 0.06f, 0.2f), g);
    parca(Vec3(0.f, 2.8f, 12.f), Vec3(10.f, 0.4f, 0.4f));
    parca(Vec3(0.f, 5.6f, -6.f), Vec3(10.f, 0.4f, 0.4f));
    // Below the view and off the lines to the car, but seen across the ground between.
    parca(Vec3(0.f, 2.8f, -4.5f), Vec3(10.f, 0.4f, 0.4f));
    onde = 0, isik = 1, otede = 2, lenste = 3, arada = 4;
  }
};

TEST(TavanGorunumu, PiecesInTheWayClearAtOnceAndComeBackWhenTheWayIsClear) {
  KucukTavan s;
  s.te.Step();
  EXPECT_LE(s.tavan->alfa(s.onde), s.tavan->seffaflik) << "the beam across the view";
  EXPECT_LE(s.tavan->alfa(s.isik), s.tavan->seffaflik) << "the strip light goes with its beam";
  EXPECT_LE(s.tavan->alfa(s.lenste), s.tavan->seffaflik) << "the beam just over the lens";
  EXPECT_LE(s.tavan->alfa(s.arada), s.tavan->seffaflik) << "the beam seen from above between view and car";
  EXPECT_EQ(s.tavan->alfa(s.otede), 1.f) << "the beam beyond the car";
  EXPECT_EQ(s.beton->color.a, 1.f) << "the material the pieces came with is left alone";

  // The car drives off to the side: the beam is out of the way, but comes back only
  // after a moment, and then no more than opaque.
  s.araba->transform().SetPosition(Vec3(60.f, 0.f, 0.f));
  s.te.Run(0.2);
  EXPECT_LE(s.tavan->alfa(s.onde), s.tavan->seffaflik);
  s.te.Run(1.0);
  EXPECT_EQ(s.tavan->alfa(s.onde), 1.f);
  EXPECT_EQ(s.tavan->alfa(s.isik), 1.f);
  EXPECT_EQ(s.tavan->alfa(s.arada), 1.f);
  EXPECT_LE(s.tavan->alfa(s.lenste), s.tavan->seffaflik) << "still over the lens";

  // Back behind the beam: clear again in the very next frame.
  s.araba->transform().SetPosition(Vec3(0.f));
  s.te.Step();
  EXPECT_LE(s.tavan->alfa(s.onde), s.tavan->seffaflik);
}

// Every garage of the catalogue, driven by its shipped drive: at no moment does an
// opaque piece of its ceiling lie between the drawn view and the car, and the ceiling
// never vanishes as a whole.
TEST(TavanGorunumu, NoGarageCeilingHidesTheCarOnItsDrive) {
  const BolumKatalogu katalog = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  ASSERT_TRUE(katalog.hatalar().empty()) << katalog.hatalar().front();
  int garajlar = 0;
  for (const kayit::BolumNo& n : katalog.Bolumler()) {
    const BolumTanimi& t = *katalog.Bolum(n.gorev, n.bolum);
    bool tavanli = false;
    for (const BolumSusu& d : t.susler) tavanli = tavanli || d.tur == "tavan";
    if (!tavanli) continue;
    ++garajlar;
    SCOPED_TRACE("mission " + std::to_string(n.gorev) + " level " + std::to_string(n.bolum));
    cptest::ParkSahnesi s(n.gorev);
    Myprefs::SetInt(kayit::BolumDurumu(n.gorev, n.bolum), kayit::kDurumAcik);
    s.obj("B_G" + std::to_string(n.gorev) + "_B" + std::to_string(n.bolum)).GetComponent<Bolumkutusu>()->bolumdurumunuguncelle();
    cp::InputScriptPlayer oynatici(cp::ParseInputScript(
        cptest::SurusBetigi("g" + std::to_string(n.gorev) + "b" + std::to_string(n.bolum) + ".txt"), "drive"));
    cp::Engine& e = s.engine();
    int orneklenen = 0, ortulu = 0;
    for (int kare = 0; kare < 60 * 50 && e.sceneName() == "Oyun_Park" && !s.k().arayuz_oyunsonu->activeSelf(); ++kare) {
      oynatici.BeforeFrame(e, s.te().dt());
      s.Step();
      if (kare % 15 != 0 || s.k().zaman < 0.5f) continue;
      cp::Camera* cam = e.MainCamera();
      ASSERT_NE(cam, nullptr);
      const Vec3 goz = cam->transform().drawnPosition() + cam->transform().drawnRotation() * cam->viewOffset;
      const Vec3 orta = s.car().transform().drawnPosition() + Vec3(0.f, 0.7f, 0.f);
      for (TavanGorunumu* tavan : e.FindComponents<TavanGorunumu>()) {
        ++orneklenen;
        bool gorunen = false;
        for (std::size_t i = 0; i < tavan->parcaSayisi(); ++i) {
          gorunen = gorunen || tavan->alfa(i) == 1.f;
          if (kutular::Keser(goz, orta, tavan->kutu(i)) && tavan->alfa(i) > 0.5f) {
            ++ortulu;
            ADD_FAILURE() << "at " << s.k().zaman << " s an opaque " << tavan->parca(i).sceneObject().name()
                          << " hides the car";
          }
        }
        EXPECT_TRUE(gorunen) << "the whole ceiling vanished at " << s.k().zaman << " s";
      }
      if (ortulu > 3) break;
    }
    EXPECT_GT(orneklenen, 0) << "the ceiling was never in the scene";
  }
  EXPECT_GE(garajlar, 2) << "the campaign has garages";
}

}  // namespace
