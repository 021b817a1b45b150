// The level clock, its label, and the level start sequence on the game clock.
#include <gtest/gtest.h>

#include <limits>

#include <cstdio>

#include "levels/BolumIcerigi.h"
#include "levels/Hasaralgilayici.h"
#include "common/ZamanMetni.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"
#include "vehicle/Arac_kontrol_parket.h"

namespace {

// Seconds are cut off, not rounded, so 59.9 gives 00:59 and 3599.99 gives 59:59. Minutes never
// roll over into hours: 6000 s is 100 minutes and needs a third digit.
TEST(ZamanMetni, MinutesAndSecondsWithAtLeastTwoDigits) {
  struct Case {
    double t;
    const char* text;
  } cases[] = {{0, "00:00"},    {65, "01:05"},     {6000, "100:00"}, {59.9, "00:59"},
               {61, "01:01"},   {75.4, "01:15"},   {3599.99, "59:59"}, {600, "10:00"}};
  for (const Case& c : cases) EXPECT_EQ(zaman::Sure(c.t), c.text) << c.t;
  EXPECT_EQ(zaman::DakikaSaniye(100, 0), "100:00");
  // Stored times the game never wrote still give a clock text.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Minutes stop at 99999. 6e6 s would be 100000 minutes, so it reads 99999:59, while 99998 * 60 +
  // 1 is still below the cap and keeps its own 99998:01. NaN and negative times read as zero.
  const Case garip[] = {{1e30, "99999:59"}, {3.4e38, "99999:59"}, {inf, "99999:59"}, {nan, "00:00"},
                        {-5, "00:00"},     {-inf, "00:00"},      {99999 * 60.0 + 59.5, "99999:59"},
                        {6e6, "99999:59"}, {99998 * 60.0 + 1, "99998:01"}};
  for (const Case& c : garip) EXPECT_EQ(zaman::Sure(c.t), c.text) << c.t;
  // The two arguments are bounded separately: the minutes drop to the cap while the NaN seconds
  // become 0, giving 99999:00 and not 99999:59.
  EXPECT_EQ(zaman::DakikaSaniye(1e300, nan), "99999:00");
  // Seconds past 59 are held at 59, not carried: 75 gives 00:59 here, not 01:15. Turning a total
  // into minutes is the job of Sure.
  EXPECT_EQ(zaman::DakikaSaniye(-3, 75), "00:59");
  EXPECT_EQ(zaman::DakikaSaniye(0, 7), "00:07");
}

// Frames of 1/64 s add up exactly, so the label shows whole seconds on the second.
constexpr double kKesinKare = 1.0 / 64;

TEST(Saat, LabelAtOnceThenEverySecondAlsoUnderTheCover) {
  cptest::ParkSahnesi s(0, 1, kKesinKare);
  s.CardAlreadySeen();
  // A marker text, so that the 00:00 below can only come from the start itself.
  s.k().t_sayac->SetText("x");
  s.TapLevel(1, 1);
  EXPECT_EQ(s.label("t_sayac"), "00:00");  // written as Baslat starts
  EXPECT_TRUE(s.obj("arayuz_yukleyici").activeSelf());
  s.Run(0.95);
  EXPECT_EQ(s.label("t_sayac"), "00:00");
  s.Run(0.05);
  EXPECT_EQ(s.label("t_sayac"), "00:01");  // under the start cover
  EXPECT_TRUE(s.obj("arayuz_yukleyici").activeSelf());
  // One second has already run, so 64 more make 65 s: one minute and five seconds, held apart in
  // dakika and saniye.
  s.Run(64.0);
  EXPECT_EQ(s.label("t_sayac"), "01:05");
  EXPECT_EQ(s.k().dakika, 1.f);
  EXPECT_EQ(s.k().saniye, 5.f);
}

TEST(Saat, LabelShowsTheWholeSecondOnTheSecondAtSixtyFramesASecond) {
  // 1/60 s frames do not add up exactly; the label must still read n at its n-th refresh.
  cptest::ParkSahnesi s(0, 1, 1.0 / 60);
  s.CardAlreadySeen();
  s.TapLevel(1, 1);
  // Running to 65 takes the label across the carry from 00:59 to 01:00. A refresh that read the
  // clock a hair early would show n - 1.
  for (int n = 1; n <= 65; ++n) {
    s.Run(1.0);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d:%02d", n / 60, n % 60);
    ASSERT_EQ(s.label("t_sayac"), expected) << "after " << n << " s";
  }
}

TEST(Saat, PauseStopsTheClockAndResumeCountsOn) {
  cptest::ParkSahnesi s;
  s.TapLevel(1, 1);
  // Half a second past a refresh, so the pause falls between two label updates.
  s.Run(5.5);
  s.engine().ui().PressButton("B_duraklat");
  EXPECT_FALSE(s.drive().kontroller);
  EXPECT_TRUE(s.obj("arayuz_pausemenu").activeSelf());
  EXPECT_EQ(s.obj("icerik").GetComponent<cp::UIRect>()->anchoredPosition, cp::Vec2(0.f, 550.f));
  const float paused = s.k().zaman;
  const std::string shown = s.label("t_sayac");
  s.Run(30);
  // Compared exactly: not even one frame may be added to the clock during the pause.
  EXPECT_EQ(s.k().zaman, paused);
  EXPECT_EQ(s.label("t_sayac"), shown);
  s.engine().ui().PressButton("B_devam");
  EXPECT_TRUE(s.drive().kontroller);
  EXPECT_FALSE(s.obj("arayuz_pausemenu").activeSelf());
  EXPECT_EQ(s.obj("icerik").GetComponent<cp::UIRect>()->anchoredPosition, cp::Vec2(0.f, 0.f));
  s.Run(2);
  // The 30 s spent paused must not be caught up on resume; the tolerance only leaves room for
  // frame steps.
  EXPECT_NEAR(s.k().zaman, paused + 2, 0.02);
}

TEST(Baslat, StartSequenceAndItsTimes) {
  cptest::ParkSahnesi s;
  Sistem_ParkEt& k = s.k();
  cp::SceneObject& hazirlik = s.obj("arayuz_hazirlik");
  // The idle sound and a low HP bar are set up beforehand, so that the start has something to stop
  // and to refill.
  s.drive().ses_bekleme->Play();
  k.Slider_Hp->SetValue(0.2f);
  s.TapLevel(1, 1);
  // First part, at once.
  EXPECT_FALSE(hazirlik.activeSelf());
  EXPECT_FALSE(s.drive().ses_bekleme->isPlaying());
  EXPECT_TRUE(s.obj("arayuz_yukleyici").activeSelf());
  EXPECT_FLOAT_EQ(k.Slider_Hp->value(), 1.f);
  EXPECT_FLOAT_EQ(k.SliderBolutu, 1.f / 3);
  EXPECT_TRUE(s.engine().Find("gorev1_bolum1"));
  EXPECT_FALSE(s.engine().Find("gorev1_bolum2"));
  cp::SceneObject& spawn = s.obj("oyuncunoktasi");
  // The car is expected one metre along world z from the spawn point, not on it.
  cp::Vec3 want = spawn.transform().position() + cp::Vec3(0, 0, 1);
  EXPECT_NEAR(glm::length(s.car().transform().position() - want), 0.f, 1e-4f);
  EXPECT_TRUE(s.drive().ses_mars->isPlaying());  // the motor start runs
  EXPECT_FALSE(k.parkkontrol);
  auto* sprite = s.obj("klavuz").GetComponent<cp::SpriteRenderer>();
  EXPECT_FALSE(sprite->enabled());
  // 1.5 s later: cover off, HUD in, detection armed, guide on, protection still on.
  s.Run(1.45);
  // Checked at 1.45 s and again at 1.55 s, which brackets the 1.5 s step from both sides.
  EXPECT_FALSE(k.parkkontrol);
  s.Run(0.1);
  EXPECT_FALSE(s.obj("arayuz_yukleyici").activeSelf());
  EXPECT_EQ(s.obj("icerik").GetComponent<cp::UIRect>()->anchoredPosition, cp::Vec2(0.f, 0.f));
  EXPECT_TRUE(k.parkkontrol);
  EXPECT_TRUE(sprite->enabled());
  EXPECT_TRUE(s.car().GetComponent<cp::Rigidbody>()->useGravity());
  EXPECT_TRUE(s.detector().dokunulmaz);
  // This reaches 3.45 s and the next run 3.6 s, so protection has to end between them, about 2 s
  // after the cover goes.
  s.Run(1.9);
  EXPECT_TRUE(s.detector().dokunulmaz);
  s.Run(0.15);
  EXPECT_FALSE(s.detector().dokunulmaz);
  s.Run(1.5);
  EXPECT_TRUE(s.drive().ses_bekleme->isPlaying());  // idle sound 3 s after the start
}

TEST(GorevKutusuDinleyici, MissionNumberPicksTheLevelSetOtherNumbersKeepIt) {
  cptest::ParkSahnesi s;
  Sistem_ParkEt& k = s.k();
  // Mission 7 picks no set and none was picked before, so bolumler stays empty and the level
  // lookup fails.
  k.GorevKutusuDinleyici(7, 1, false);  // first call of the visit: no level set
  EXPECT_TRUE(k.bolumler.empty());
  EXPECT_TRUE(s.engine().log().Contains("no level object"));
  EXPECT_TRUE(s.obj("arayuz_hazirlik").activeSelf());  // nothing started
  k.GorevKutusuDinleyici(2, 1, true);
  EXPECT_EQ(k.bolumler, k.gorev2);
  EXPECT_TRUE(s.engine().Find("gorev2_bolum1"));
  // Unlike the first call, an unknown number now finds mission 2's set still in place and leaves
  // it there.
  k.GorevKutusuDinleyici(9, 1, true);
  EXPECT_EQ(k.bolumler, k.gorev2);
}

// Mission 1's level object `b` with its pieces built, as they are once it has been shown.
cp::SceneObject& Parcalar(cptest::ParkSahnesi& s, int b) {
  // The level number is the index itself, with no shift by one, and must name an existing entry.
  cp::SceneObject& o = *s.k().gorev1[static_cast<std::size_t>(b)];
  // The pieces are built before a case knocks one out of yerler. The cases rely on the start not
  // filling yerler again.
  o.GetComponent<BolumIcerigi>()->Hazirla();
  return o;
}

TEST(Baslat, MissingSceneObjectsStartNothing) {
  struct Case {
    const char* what;
    std::function<void(cptest::ParkSahnesi&)> damage;
    const char* logged;
  } cases[] = {
      {"a level number without a level object", [](cptest::ParkSahnesi&) {}, "no level object"},
      {"no bay", [](cptest::ParkSahnesi& s) { Parcalar(s, 1).GetComponent<BolumIcerigi>()->yerler.park = nullptr; },
       "no \"parknoktasi\""},
      {"a bay without its box",
       [](cptest::ParkSahnesi& s) { Parcalar(s, 1).GetComponent<BolumIcerigi>()->yerler.parkKutusu = nullptr; },
       "no collider on \"parknoktasi\""},
      {"no spawn point",
       [](cptest::ParkSahnesi& s) { Parcalar(s, 1).GetComponent<BolumIcerigi>()->yerler.baslangicVar = false; },
       "no \"oyuncunoktasi\""},
      {"no HP bar", [](cptest::ParkSahnesi& s) { s.k().Slider_Hp = nullptr; }, "Slider_Hp"},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so neither the damage nor the logged message carries over to the
    // next.
    cptest::ParkSahnesi s;
    c.damage(s);
    // The wording of the case decides the level: only the first contains this phrase and asks for
    // level 99. Rewording it would start level 1 undamaged.
    int bolum = std::string(c.what).find("without a level object") != std::string::npos ? 99 : 1;
    s.k().GorevKutusuDinleyici(1, bolum, false);
    EXPECT_TRUE(s.engine().log().Contains(c.logged)) << c.what;
    EXPECT_TRUE(s.obj("arayuz_hazirlik").activeSelf()) << c.what;
    EXPECT_FALSE(s.k().zamanisleyici) << c.what;
    // Longer than the 1.5 s after which a real start arms parking detection, so a delayed step
    // left running would show.
    s.Run(2);
    EXPECT_FALSE(s.k().parkkontrol) << c.what;
  }
}

}  // namespace
