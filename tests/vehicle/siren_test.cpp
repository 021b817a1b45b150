// Sirens and horn on the simulated clock: at most one tone, the horn and the whoop
// ducking the tones to a quarter until their watch finds them ended, the tints, and
// the sound setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "vehicle/donanim.h"

namespace {

using donanim::Donanim;

std::vector<cp::AudioSource*> Tonlar(const Donanim& d) {
  return {d.araba.ses_siren1, d.araba.ses_siren2, d.araba.ses_siren3};
}

TEST(AracSistemSiren, AtMostOneToneAndItsButtonIsRed) {
  struct Durum {
    std::vector<int> basmalar;
    int calan;  // 0 none
  };
  const Durum durumlar[] = {{{1}, 1}, {{1, 1}, 0}, {{1, 2}, 2}, {{2, 3}, 3}, {{3, 1}, 1},
                            {{2, 2, 2}, 2}, {{1, 2, 3, 3}, 0}, {{3, 3, 1}, 1}};
  for (const Durum& c : durumlar) {
    Donanim d;
    d.PanelleriAc();
    std::string iz;
    for (int b : c.basmalar) {
      iz += std::to_string(b);
      ASSERT_TRUE(d.Bas("b_siren" + std::to_string(b)));
    }
    SCOPED_TRACE("pressed " + iz);
    d.Kadar(5.0);  // the tones loop: still the same one
    EXPECT_EQ(d.siren->calanSiren(), c.calan);
    const std::vector<cp::AudioSource*> tonlar = Tonlar(d);
    const cp::Button* dugmeler[] = {d.ekran.siren.b_siren1, d.ekran.siren.b_siren2, d.ekran.siren.b_siren3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(tonlar[i]->isPlaying(), c.calan == i + 1) << "tone " << i + 1;
      EXPECT_EQ(Donanim::Renk(dugmeler[i]), c.calan == i + 1 ? "kirmizi" : "beyaz") << "button " << i + 1;
    }
  }
}

// A watch that finds its sound still playing looks again a step later; the one that
// finds it ended turns the tones back up to exactly 1 and the button white.
TEST(AracSistemSiren, HornAndWhoopDuckUntilTheirWatchFindsThemEnded) {
  struct Durum {
    const char* ad;
    const char* dugme;
    double uzunluk;  // of the clip
    double beyaz;    // the moment the button turns white
  };
  const Durum durumlar[] = {
      {"horn", "b_korna", 0.45, 1.0},        {"long horn", "b_korna", 1.5, 2.0},
      {"horn of 1.9 s", "b_korna", 1.9, 2.0}, {"whoop", "b_teksiren", 1.0, 3.0},
      {"long whoop", "b_teksiren", 3.5, 6.0},
  };
  for (const Durum& c : durumlar) {
    SCOPED_TRACE(c.ad);
    Donanim d;
    d.PanelleriAc();
    cp::AudioSource* ses = std::string(c.dugme) == "b_korna" ? d.araba.ses_korna : d.araba.ses_teksiren;
    ses->clip = std::make_shared<cp::AudioClip>(cp::AudioClip{ses->clip->name, c.uzunluk});
    const cp::Button* dugme = std::string(c.dugme) == "b_korna" ? d.ekran.siren.b_korna : d.ekran.siren.b_teksiren;
    d.Bas("b_siren2");
    d.Kadar(0.5);
    const double bas = d.Simdi();
    ASSERT_TRUE(d.Bas(c.dugme));
    EXPECT_TRUE(ses->isPlaying());
    // Every tone goes down, the one that plays and the two that do not.
    for (cp::AudioSource* t : Tonlar(d)) EXPECT_FLOAT_EQ(t->volume(), 0.25f);
    EXPECT_EQ(Donanim::Renk(dugme), "kirmizi");
    d.Kadar(bas + c.beyaz - 0.05);
    EXPECT_EQ(Donanim::Renk(dugme), "kirmizi");
    EXPECT_FLOAT_EQ(d.araba.ses_siren2->volume(), 0.25f);
    d.Kadar(bas + c.beyaz);
    EXPECT_EQ(Donanim::Renk(dugme), "beyaz");
    for (cp::AudioSource* t : Tonlar(d)) EXPECT_FLOAT_EQ(t->volume(), 1.f);
    EXPECT_TRUE(d.araba.ses_siren2->isPlaying()) << "the tone plays on";
  }
}

TEST(AracSistemSiren, HornAgainRestartsItAndWatchesTwiceHarmlessly) {
  Donanim d;
  d.PanelleriAc();
  ASSERT_TRUE(d.Bas("b_korna"));
  d.Kadar(0.3);
  ASSERT_TRUE(d.Bas("b_korna"));
  EXPECT_EQ(d.araba.ses_korna->playCount(), 2);
  d.Kadar(0.7);
  EXPECT_TRUE(d.araba.ses_korna->isPlaying()) << "restarted at 0.3, it lasts 0.45 s";
  d.Kadar(1.0);  // the first watch: the horn has ended
  EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_korna), "beyaz");
  d.araba.ses_siren1->SetVolume(0.6f);
  d.Kadar(1.3);  // the second watch sets the same again
  EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_korna), "beyaz");
  EXPECT_FLOAT_EQ(d.araba.ses_siren1->volume(), 1.f);
}

TEST(AracSistemSiren, HornAndWhoopAtOnceTheFirstWatchToFindItsSoundEndedTurnsUp) {
  Donanim d;
  d.PanelleriAc();
  ASSERT_TRUE(d.Bas("b_teksiren"));
  ASSERT_TRUE(d.Bas("b_korna"));
  d.Kadar(1.0);
  EXPECT_FLOAT_EQ(d.araba.ses_siren3->volume(), 1.f) << "the horn's watch, though the whoop plays";
  EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_korna), "beyaz");
  EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_teksiren), "kirmizi");
  d.Kadar(3.0);
  EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_teksiren), "beyaz");
}

TEST(AracSistemSiren, WithoutItsSoundTheHornDoesNothingAndTheWhoopStillDucks) {
  Donanim d;
  d.PanelleriAc();
  d.araba.ses_korna->clip.reset();
  d.araba.ses_teksiren->clip.reset();
  ASSERT_TRUE(d.Bas("b_korna"));
  EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_korna), "beyaz");
  for (cp::AudioSource* t : Tonlar(d)) EXPECT_FLOAT_EQ(t->volume(), 1.f);
  ASSERT_TRUE(d.Bas("b_teksiren"));
  EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_teksiren), "kirmizi");
  for (cp::AudioSource* t : Tonlar(d)) EXPECT_FLOAT_EQ(t->volume(), 0.25f);
  d.Kadar(2.95);
  EXPECT_FLOAT_EQ(d.araba.ses_siren1->volume(), 0.25f);
  d.Kadar(3.0);
  EXPECT_FLOAT_EQ(d.araba.ses_siren1->volume(), 1.f);
  EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_teksiren), "beyaz");
}

TEST(AracSistemSiren, KeysWorkThePanelFoldedAndTheSoundSettingSilencesIt) {
  for (int ayar : {1, 0}) {
    SCOPED_TRACE(ayar);
    Donanim d(0.05, ayar);
    auto tus = [&](cp::Key t) {
      d.te->input().SetKey(t, true);
      d.te.Step();
      d.te->input().SetKey(t, false);
      d.te.Step();
    };
    EXPECT_FALSE(d.ekran.siren.panel->activeSelf());
    tus(cp::Key::Key3);
    EXPECT_EQ(d.siren->calanSiren(), 3);
    tus(cp::Key::H);
    EXPECT_TRUE(d.araba.ses_korna->isPlaying());
    tus(cp::Key::T);
    EXPECT_TRUE(d.araba.ses_teksiren->isPlaying());
    EXPECT_EQ(Donanim::Renk(d.ekran.siren.b_teksiren), "kirmizi");
    // Off, the same sounds play on the clock and nothing is heard.
    for (cp::AudioSource* s : {d.araba.ses_korna, d.araba.ses_teksiren, d.araba.ses_siren1, d.araba.ses_siren2,
                               d.araba.ses_siren3})
      EXPECT_EQ(s->mute, ayar != 1);
    tus(cp::Key::L);
    EXPECT_TRUE(d.ekran.siren.panel->activeSelf());
    EXPECT_FALSE(d.ekran.siren.ac->sceneObject().activeSelf());
  }
}

}  // namespace
