// The drive of a won level cut out of the run's recording: what was held at the start
// comes with the tap on the level's box, nothing from before it, and the times move back
// by whole tenths of a second, so that the tap falls in the replay's first fifth of one.
#include <gtest/gtest.h>

#include "app/level_drive.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace {

constexpr double kFrame = 1.0 / 60;

cp::InputEvent Ev(double t, cp::InputEvent::Kind k, const std::string& name, float v = 0) {
  cp::InputEvent e;
  e.time = t;
  e.kind = k;
  e.name = name;
  e.value = v;
  return e;
}

using K = cp::InputEvent::Kind;

// The script's events as "<time> <kind> <name> <value>" lines, comments dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (const cp::InputEvent& e : cp::ParseInputScript(text, "drive").events) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", e.time);
    const char* kind = e.kind == K::Axis ? "axis" : e.kind == K::Key ? "key" : e.kind == K::Press ? "press" : "window";
    out.push_back(std::string(t) + " " + kind + " " + e.name + (e.kind == K::Press ? "" : " " + std::to_string(e.value)));
  }
  return out;
}

cp::LevelWin Win(int g, int b, double startedAt) {
  cp::LevelWin w;
  w.mission = g;
  w.level = b;
  w.startedAt = startedAt;
  return w;
}

TEST(LevelDrive, WhatWasHeldAtTheStartComesWithTheTapAndNothingFromBefore) {
  // Started by a tap on the box at frame 600 (10 s), seen at the end of that frame.
  const double tap = 600 * kFrame;
  cp::InputScript run;
  run.events = {
      Ev(1.0, K::Press, "Gorev_1"),                 // the menu: before the level
      Ev(2.0, K::Axis, "Gaz", 0.5f),                // held since
      Ev(3.0, K::Axis, "Direksiyon", 0.25f),
      Ev(4.0, K::Axis, "Direksiyon", 0.f),          // let go again
      Ev(5.0, K::Key, "Up", 1),                     // held since
      Ev(6.0, K::Key, "Left", 1), Ev(6.5, K::Key, "Left", 0),
      Ev(tap, K::Press, "B_G1_B4"),
      Ev(tap + 2 * kFrame, K::Axis, "Fren", 1.f),
      Ev(tap + 90 * kFrame, K::Press, "B_Duraklat"),
  };
  const std::vector<std::string> got = Lines(cp::LevelDriveScript(run, Win(1, 4, tap - kFrame), kFrame));
  // 10 s less 9.9 s: the tap at 0.1 s, six frames after the replay's scene began.
  const double t0 = tap - 9.9;
  auto at = [](double t) {
    char s[32];
    std::snprintf(s, sizeof s, "%.4f", t);
    return std::string(s);
  };
  const std::vector<std::string> want = {
      at(t0) + " press B_G1_B4",
      at(t0) + " axis Gaz 0.500000",
      at(t0) + " key Up 1.000000",
      at(t0 + 2 * kFrame) + " axis Fren 1.000000",
      at(t0 + 90 * kFrame) + " press B_Duraklat",
  };
  EXPECT_EQ(got, want);
}

TEST(LevelDrive, TheShiftIsWholeTenthsAndPutsTheTapInTheFirstFifthOfASecond) {
  struct Case {
    double startedAt;  // the game time of the start
    double tap;        // where the cut's tap must fall
  } cases[] = {
      {0.1 - kFrame, 0.1},             // a run that began in the level scene: no shift
      {0.15, 0.15 + kFrame},           // still no shift below 0.2 s
      {12.0, 0.1 + kFrame},            // 12.0167 less 11.9
      {600 * kFrame, 0.1 + kFrame},    // 10.0167 less 9.9
      {3599.95, 0.1 + 0.05 + kFrame},  // an hour in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startedAt);
    const cp::InputScript none;
    const cp::InputScript s = cp::ParseInputScript(cp::LevelDriveScript(none, Win(2, 7, c.startedAt), kFrame), "drive");
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].name, "B_G2_B7");
    EXPECT_NEAR(s.events[0].time, c.tap, 1e-6);
    EXPECT_GE(s.events[0].time, 0.1 - 1e-6);
    EXPECT_LT(s.events[0].time, 0.2 + 1e-6);
  }
}

TEST(LevelDrive, ALevelStartedWithoutATapAndAnUnfocusedWindowAreWrittenToo) {
  // "Next level" or a replay started the level inside a frame: no tap was recorded.
  cp::InputScript run;
  run.events = {Ev(5.0, K::Window, "window", 0), Ev(8.0 + kFrame, K::Axis, "Gaz", 1.f)};
  const std::vector<std::string> got = Lines(cp::LevelDriveScript(run, Win(1, 2, 8.0), kFrame));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(got[0].find("press B_G1_B2"), std::string::npos);
  EXPECT_NE(got[1].find("window window 0.0"), std::string::npos);
  EXPECT_NE(got[2].find("axis Gaz 1.0"), std::string::npos);
  EXPECT_EQ(got[0].substr(0, 6), got[2].substr(0, 6)) << "the first frame's input comes with the tap";
}

// A long run's recording forgets what no drive can need, and the cut of a level after
// it is the same as from the whole recording.
TEST(LevelDrive, ARecordingThatForgetsItsStartCutsTheSameDrive) {
  cptest::TestEngine t;
  cp::InputScriptRecorder rec(t.engine());
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      t.Step();
      rec.AfterFrame();
    }
  };
  t->input().SetDeviceAxis("Gaz", 0.5f);
  frames(3);
  t->input().SetDeviceAxis("Direksiyon", -0.25f);
  frames(3);
  t->input().SetDeviceAxis("Direksiyon", 0.f);
  frames(3);
  t->input().SetDeviceAxis("Fren", 1.f);
  frames(30);
  const double start = t->time();
  t->input().SetDeviceAxis("Fren", 0.f);
  frames(2);
  t->input().SetDeviceAxis("Gaz", 1.f);
  frames(2);
  const cp::LevelWin w = Win(1, 3, start - kFrame);
  const std::string whole = cp::LevelDriveScript(rec.script(), w, kFrame);
  const std::size_t before = rec.script().events.size();
  rec.Forget(start - 0.1);
  EXPECT_LT(rec.script().events.size(), before);
  EXPECT_EQ(cp::LevelDriveScript(rec.script(), w, kFrame), whole);
  rec.Forget(start + 10);  // everything: the state held is all that is left
  ASSERT_EQ(rec.script().events.size(), 1u);
  EXPECT_EQ(rec.script().events[0].name, "Gaz");
  EXPECT_FLOAT_EQ(rec.script().events[0].value, 1.f);
}

// The player's settings go with the drive: only those that differ from the defaults,
// written first, and the events are the same as without them.
TEST(LevelDrive, ThePlayersControlSettingsOpenTheDrive) {
  cp::test::MemoryPrefs record;
  cptest::TestEngine t(kFrame, 1, cptest::TestSettings());
  cp::InputScript run;
  run.events = {Ev(1.0, K::Press, "B_G1_B4"), Ev(2.0, K::Key, "J", 1), Ev(2.1, K::Key, "J", 0)};

  // All at their defaults: nothing is said.
  EXPECT_TRUE(cp::PlayerDriveSettings(t.engine(), Win(1, 4, 1.0)).empty());

  Myprefs::SetFloat(kayit::kYardimDireksiyon, 1.5f);
  ASSERT_TRUE(t->input().Rebind("direksiyon_sol", false, {cp::Key::J}));
  ASSERT_TRUE(t->input().Rebind("fren", true, {}));
  const cp::DriveSettings d = cp::PlayerDriveSettings(t.engine(), Win(1, 4, 1.0));
  EXPECT_EQ(cp::FormatDriveSettings(d), "set steering-speed 1.5\nset keys direksiyon_sol J\nset pad-buttons fren -\n");
  const std::string with = cp::LevelDriveScript(run, Win(1, 4, 1.0), kFrame, d);
  const cp::InputScript back = cp::ParseInputScript(with, "drive");
  EXPECT_EQ(cp::FormatDriveSettings(back.settings), cp::FormatDriveSettings(d));
  EXPECT_EQ(Lines(with), Lines(cp::LevelDriveScript(run, Win(1, 4, 1.0), kFrame)));

  // A steering speed the record holds out of range is the one the game drives with.
  Myprefs::SetFloat(kayit::kYardimDireksiyon, 7.f);
  EXPECT_DOUBLE_EQ(cp::PlayerDriveSettings(t.engine(), Win(1, 4, 1.0)).steeringSpeed, 2.0);
}

}  // namespace
