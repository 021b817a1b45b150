// The bay's outline in the level scene: green exactly while the car counts as parked
// by the park rule, its own paint otherwise, and never green with the aid off.
#include <gtest/gtest.h>

#include <string>

#include "levels/ParkCercevesi.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"

namespace {

std::vector<std::string> Boyalar(cptest::ParkSahnesi& s) {
  std::vector<std::string> out;
  for (cp::MeshRenderer* mr : ParkCercevesi::Cizgiler(s.obj("parknoktasi"))) out.push_back(mr->material->name);
  return out;
}

bool HepsiYesil(cptest::ParkSahnesi& s) {
  std::vector<std::string> b = Boyalar(s);
  if (b.size() != 4) return false;
  for (const std::string& n : b)
    if (n != "park_cizgisi_yesil") return false;
  return true;
}

bool HepsiKendi(cptest::ParkSahnesi& s) {
  for (const std::string& n : Boyalar(s))
    if (n != "park_cizgisi") return false;
  return !Boyalar(s).empty();
}

TEST(ParkCercevesi, GreenExactlyWhileTheCarCountsAsParked) {
  cptest::ParkSahnesi s(1);
  s.TapLevel(1, 1);
  s.Run(0.5);
  EXPECT_TRUE(HepsiKendi(s));
  // In the bay: green in the very frame the park rule holds.
  s.PutCarInBay();
  s.Step();
  EXPECT_TRUE(HepsiYesil(s));
  // One side out by a centimetre past the bay's edge: its own paint again.
  cp::Bounds bay = s.obj("parknoktasi").GetComponent<cp::Collider>()->WorldBounds();
  cp::Bounds car = s.car().GetComponent<cp::BoxCollider>()->WorldBounds();
  cp::Vec3 p = s.car().transform().position();
  s.car().transform().SetPosition(p + cp::Vec3(bay.max.x - car.max.x + 0.01f, 0.f, 0.f));
  s.Step();
  EXPECT_TRUE(HepsiKendi(s));
  s.car().transform().SetPosition(p);
  s.Step();
  EXPECT_TRUE(HepsiYesil(s));
  // It stays green while the car stands parked through the result.
  s.Run(3.0);
  EXPECT_TRUE(HepsiYesil(s));
}

TEST(ParkCercevesi, SwitchedOffTheOutlineKeepsItsPaint) {
  cptest::ParkSahnesi s(1);
  Myprefs::SetInt(kayit::kYardimParkCerceve, 0);
  s.engine().LoadSceneNow("Oyun_Park");
  s.Run(0.1);
  s.TapLevel(1, 1);
  s.Run(0.5);
  s.PutCarInBay();
  s.Step();
  EXPECT_TRUE(HepsiKendi(s));
}

}  // namespace
