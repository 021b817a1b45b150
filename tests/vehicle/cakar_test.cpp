// The beacon bar on the simulated clock: the phases of both modes at their exact
// moments, the switch-off and its reset, the rear pair and the side lenses taken out
// and put back, the mode changed on the way, and the panel's tints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "vehicle/donanim.h"

namespace {

using donanim::Donanim;

// One character a beacon, in the order front-left, front-right, rear-left, rear-right,
// left side, right side: '1' lit (light on, blue lens), '0' dark (light off, white
// lens), '?' anything else. The left phase reads "101010", the right "010101".
std::string Durum(const Donanim& d) {
  const PolisArabasi::Cakarlar& c = d.araba.cakar;
  auto isikli = [&](const cp::Light* l, const cp::MeshRenderer* lens) {
    if (l->enabled() && lens->material == c.mavi) return '1';
    if (!l->enabled() && lens->material == c.beyaz) return '0';
    return '?';
  };
  auto yan = [&](const cp::MeshRenderer* lens) {
    return lens->material == c.mavi ? '1' : lens->material == c.beyaz ? '0' : '?';
  };
  return {isikli(c.onsol, c.obj_onsol),     isikli(c.onsag, c.obj_onsag), isikli(c.arkasol, c.obj_arkasol),
          isikli(c.arkasag, c.obj_arkasag), yan(c.obj_yancakar_sol),      yan(c.obj_yancakar_sag)};
}

constexpr const char* kSol = "101010";
constexpr const char* kSag = "010101";
constexpr const char* kKaranlik = "000000";

// A press on a panel button (by name) at a moment, or what the bar shows then.
struct Olay {
  double t;
  const char* bas;       // button to press at t, or null
  const char* beklenen;  // what the bar shows at t (after the press), or null
};

void Oynat(Donanim& d, const std::vector<Olay>& olaylar) {
  for (const Olay& o : olaylar) {
    d.Kadar(o.t);
    if (o.bas) {
      ASSERT_TRUE(d.Bas(o.bas)) << o.bas << " at " << o.t;
    }
    if (o.beklenen) {
      EXPECT_EQ(Durum(d), o.beklenen) << "at " << o.t;
    }
  }
}

TEST(AracSistemCakar, StartsOffDarkInModeOne) {
  Donanim d;
  EXPECT_FALSE(d.cakar->sistemAcik());
  EXPECT_EQ(d.cakar->modu(), 1);
  EXPECT_EQ(Durum(d), kKaranlik);
  d.Kadar(2.0);
  EXPECT_EQ(Durum(d), kKaranlik);
}

TEST(AracSistemCakar, PatternsOnTheClock) {
  struct Durum_ {
    const char* ad;
    std::vector<Olay> olaylar;
  };
  const Durum_ durumlar[] = {
      {"mode 1: left at once, then right and left every 0.3 s",
       {{0.0, "b_sistemonof", kSol}, {0.25, nullptr, kSol}, {0.3, nullptr, kSag}, {0.55, nullptr, kSag},
        {0.6, nullptr, kSol}, {0.9, nullptr, kSag}, {1.2, nullptr, kSol}}},
      {"mode 2: each side twice in 0.1 s steps, 0.8 s a cycle",
       {{0.0, "b_mod", kKaranlik}, {0.0, "b_sistemonof", kSol}, {0.1, nullptr, kKaranlik}, {0.2, nullptr, kSol},
        {0.3, nullptr, kKaranlik}, {0.4, nullptr, kSag}, {0.5, nullptr, kKaranlik}, {0.6, nullptr, kSag},
        {0.7, nullptr, kKaranlik}, {0.8, nullptr, kSol}, {0.9, nullptr, kKaranlik}}},
      {"mode 1 off: the last phase holds, the reset darkens all 0.3 s later",
       {{0.0, "b_sistemonof", kSol}, {0.3, nullptr, kSag}, {0.4, "b_sistemonof", kSag}, {0.6, nullptr, kSag},
        {0.65, nullptr, kSag}, {0.7, nullptr, kKaranlik}, {1.5, nullptr, kKaranlik}}},
      {"mode 2 off: the reset comes 0.1 s later",
       {{0.0, "b_mod", nullptr}, {0.0, "b_sistemonof", kSol}, {0.2, nullptr, kSol}, {0.25, "b_sistemonof", kSol},
        {0.3, nullptr, kSol}, {0.35, nullptr, kKaranlik}, {1.0, nullptr, kKaranlik}}},
      {"off and on within a step: the pending reset still darkens once, the new pattern lights again",
       {{0.0, "b_sistemonof", kSol}, {0.1, "b_sistemonof", kSol}, {0.2, "b_sistemonof", kSol},
        {0.35, nullptr, kSol}, {0.4, nullptr, kKaranlik}, {0.45, nullptr, kKaranlik}, {0.5, nullptr, kSag},
        {0.8, nullptr, kSol}}},
      {"the mode changed mid-cycle: the cycle keeps its sequence, waits the new step",
       {{0.0, "b_sistemonof", kSol}, {0.1, "b_mod", kSol}, {0.3, nullptr, kSag}, {0.35, nullptr, kSag},
        {0.4, nullptr, kSol}, {0.5, nullptr, kKaranlik}, {0.6, nullptr, kSol}}},
      {"the rear pair out while flashing: dark at once and left dark; back in at the next lit phase",
       {{0.0, "b_sistemonof", kSol}, {0.1, "b_arkaisiklar", "100010"}, {0.3, nullptr, "010001"},
        {0.35, "b_arkaisiklar", "010001"}, {0.55, nullptr, "010001"}, {0.6, nullptr, kSol}}},
      {"a side lens out: white at once and left white; back in at the next phase",
       {{0.0, "b_sistemonof", kSol}, {0.1, "b_yancakar_sol", "101000"}, {0.3, nullptr, kSag},
        {0.6, nullptr, "101000"}, {0.7, "b_yancakar_sol", "101000"}, {0.9, nullptr, kSag}, {1.2, nullptr, kSol}}},
      {"the reset darkens what is taken out too",
       {{0.0, "b_sistemonof", kSol}, {0.1, "b_yancakar_sag", kSol}, {0.3, nullptr, "010100"},
        {0.3, "b_sistemonof", "010100"}, {0.6, nullptr, kKaranlik}}},
  };
  for (const Durum_& c : durumlar) {
    SCOPED_TRACE(c.ad);
    Donanim d;
    d.PanelleriAc();
    Oynat(d, c.olaylar);
  }
}

TEST(AracSistemCakar, ButtonsShowWhatIsOnOrTakenOut) {
  Donanim d;
  d.PanelleriAc();
  const surus_kontrolleri::KumandaPaneli& k = d.ekran.kumanda;
  struct Adim {
    const char* bas;
    const cp::Button* dugme;
    const char* renk;
  };
  const Adim adimlar[] = {
      {"b_sistemonof", k.b_sistemonof, "kirmizi"},   {"b_sistemonof", k.b_sistemonof, "beyaz"},
      {"b_arkaisiklar", k.b_arkaisiklar, "kirmizi"}, {"b_arkaisiklar", k.b_arkaisiklar, "beyaz"},
      {"b_yancakar_sol", k.b_yancakar_sol, "kirmizi"}, {"b_yancakar_sag", k.b_yancakar_sag, "kirmizi"},
      {"b_yancakar_sol", k.b_yancakar_sol, "beyaz"}, {"b_solprojektor", k.b_solprojektor, "kirmizi"},
      {"b_sagprojektor", k.b_sagprojektor, "kirmizi"}, {"b_solprojektor", k.b_solprojektor, "beyaz"},
  };
  for (const Adim& a : adimlar) {
    ASSERT_TRUE(d.Bas(a.bas)) << a.bas;
    EXPECT_EQ(Donanim::Renk(a.dugme), a.renk) << a.bas;
  }
  // The tint leaves the pressed and disabled colours as they were.
  EXPECT_EQ(k.b_yancakar_sag->colors.pressedColor, cp::ColorBlock{}.pressedColor);
  EXPECT_EQ(k.b_yancakar_sag->colors.disabledColor, cp::ColorBlock{}.disabledColor);
  // The spotlights are the car's headlight spots.
  EXPECT_FALSE(d.araba.lamba.light_onsol->enabled());
  EXPECT_TRUE(d.araba.lamba.light_onsag->enabled());
}

TEST(AracSistemCakar, SideOtherThanLeftOrRightChangesNothing) {
  Donanim d;
  d.PanelleriAc();
  d.Bas("b_sistemonof");
  // A tint no operation gives, to see that none is given.
  for (cp::Button* b : {d.ekran.kumanda.b_yancakar_sol, d.ekran.kumanda.b_yancakar_sag})
    b->colors.normalColor = b->colors.highlightedColor = cp::Color32{1, 2, 3, 255};
  for (int yon : {0, 3, -1}) d.cakar->yancakarlar_ackapat(yon);
  EXPECT_EQ(Durum(d), kSol);
  d.Kadar(0.6);
  EXPECT_EQ(Durum(d), kSol) << "both sides still take part";
  EXPECT_EQ(Donanim::Renk(d.ekran.kumanda.b_yancakar_sol), "baska");
  EXPECT_EQ(Donanim::Renk(d.ekran.kumanda.b_yancakar_sag), "baska");
}

TEST(AracSistemCakar, RemotePanelFoldsAndTheKeysWorkItFolded) {
  Donanim d;
  const surus_kontrolleri::KumandaPaneli& k = d.ekran.kumanda;
  EXPECT_TRUE(k.ac->sceneObject().activeSelf());
  EXPECT_FALSE(k.panel->activeSelf());
  EXPECT_FALSE(d.Bas("b_sistemonof")) << "inside the folded panel";
  ASSERT_TRUE(d.Bas("B_kumanda_ac"));
  EXPECT_FALSE(k.ac->sceneObject().activeSelf());
  EXPECT_TRUE(k.panel->activeSelf());
  ASSERT_TRUE(d.Bas("B_kumanda_kapat"));
  EXPECT_TRUE(k.ac->sceneObject().activeSelf());
  EXPECT_FALSE(k.panel->activeSelf());
  // Opening and closing changed nothing else.
  EXPECT_FALSE(d.cakar->sistemAcik());

  auto tus = [&](cp::Key t) {
    d.te->input().SetKey(t, true);
    d.te.Step();
    d.te->input().SetKey(t, false);
    d.te.Step();
  };
  tus(cp::Key::B);
  EXPECT_TRUE(d.cakar->sistemAcik());
  EXPECT_EQ(Donanim::Renk(k.b_sistemonof), "kirmizi");
  tus(cp::Key::M);
  EXPECT_EQ(d.cakar->modu(), 2);
  EXPECT_EQ(k.b_mod->sceneObject().FindChild("yazi")->GetComponent<cp::Text>()->text.back(), '2');
  tus(cp::Key::N);
  EXPECT_EQ(Donanim::Renk(k.b_arkaisiklar), "kirmizi");
  tus(cp::Key::K);
  EXPECT_TRUE(k.panel->activeSelf());
  tus(cp::Key::K);
  EXPECT_FALSE(k.panel->activeSelf());
}

}  // namespace
