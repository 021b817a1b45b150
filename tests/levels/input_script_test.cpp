// Input scripts: the text format, the player on the game clock, the recorder.
#include "sim/InputScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/park_sahnesi.h"
#include "support/test_engine.h"

namespace {

// Only lines that hold an event become entries: the seven lines below give five events. A comment
// may follow an event on its line, a carriage return before the line end is dropped, and two
// events may share a time, as the two at 2 s do.
TEST(InputScript, ParsesEventsCommentsAndBlankLines) {
  auto s = cp::ParseInputScript(
      "# a drive\n"
      "\n"
      "0.5 press B_G1_B1   # tap\n"
      "2 axis Gaz 1\r\n"
      "2 axis Direksiyon -0.25\n"
      "3.75 press Main Camera\n"
      "4 press B_sonraki \r\r\v  # white space of every kind around a name goes\n",
      "x.txt");
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[4].name, "B_sonraki");
  EXPECT_EQ(s.events[0].kind, cp::InputEvent::Kind::Press);
  EXPECT_EQ(s.events[0].name, "B_G1_B1");
  EXPECT_DOUBLE_EQ(s.events[0].time, 0.5);
  EXPECT_EQ(s.events[0].line, 3);
  EXPECT_EQ(s.events[1].name, "Gaz");
  EXPECT_FLOAT_EQ(s.events[1].value, 1.f);
  EXPECT_FLOAT_EQ(s.events[2].value, -0.25f);
  EXPECT_EQ(s.events[3].name, "Main Camera");  // names may hold spaces
  // What FormatInputScript writes reads back the same.
  auto again = cp::ParseInputScript(cp::FormatInputScript(s), "y.txt");
  // The size is asserted before the loop because the loop indexes both lists by the first one's
  // length. Kind and line number are not compared here.
  ASSERT_EQ(again.events.size(), s.events.size());
  for (std::size_t i = 0; i < s.events.size(); ++i) {
    EXPECT_EQ(again.events[i].name, s.events[i].name);
    EXPECT_DOUBLE_EQ(again.events[i].time, s.events[i].time);
    EXPECT_FLOAT_EQ(again.events[i].value, s.events[i].value);
  }
}

// The control settings a drive opens with: read, and written back as they were read.
TEST(InputScript, SettingsLinesOpenAScriptAndReadBack) {
  // Settings are kept apart from the events: six `set` lines fill `settings`, and the single press
  // is all that lands in `events`.
  const cp::InputScript s = cp::ParseInputScript(
      "# the player's settings\n"
      "set steering-speed 1.3  # a comment\n"
      "set keys direksiyon_sol J,Left\n"
      "set pad-buttons fren -\n"
      "set keys gaz -\n"
      "set hint seen\n"
      "0.1 press B_G1_B1\n",
      "s.txt");
  ASSERT_TRUE(s.settings.hasSteeringSpeed);
  EXPECT_DOUBLE_EQ(s.settings.steeringSpeed, 1.3);
  // Keyboard and gamepad bindings share one list in the order they were written; `pad` tells them
  // apart. Here that is direksiyon_sol, fren, gaz.
  ASSERT_EQ(s.settings.bindings.size(), 3u);
  EXPECT_EQ(s.settings.bindings[0].action, "direksiyon_sol");
  EXPECT_FALSE(s.settings.bindings[0].pad);
  EXPECT_EQ(s.settings.bindings[0].keys, (std::vector<cp::Key>{cp::Key::J, cp::Key::Left}));
  EXPECT_EQ(s.settings.bindings[0].line, 3);
  EXPECT_TRUE(s.settings.bindings[1].pad);
  // A lone "-" stands for an empty key list. The binding itself is still kept, so an action with
  // nothing bound differs from an action the script does not mention.
  EXPECT_TRUE(s.settings.bindings[1].keys.empty());
  EXPECT_EQ(s.settings.bindings[2].action, "gaz");
  EXPECT_TRUE(s.settings.hintSeen);
  ASSERT_EQ(s.events.size(), 1u);

  // The check compares text with text: parsing what was written and writing it again must change
  // nothing. A field that the writer or the parser dropped on the second pass would show up here.
  const std::string written = cp::FormatInputScript(s);
  const cp::InputScript again = cp::ParseInputScript(written, "y.txt");
  EXPECT_EQ(cp::FormatInputScript(again), written);
  // Pins the written form: steering speed first, then the bindings in their order, then the hint.
  // The trailing comment of the source line is gone.
  EXPECT_EQ(cp::FormatDriveSettings(again.settings),
            "set steering-speed 1.3\nset keys direksiyon_sol J,Left\nset pad-buttons fren -\nset keys gaz -\n"
            "set hint seen\n");
  // The float the game keeps comes back as the same float.
  cp::DriveSettings f;
  // The flag goes with the value, since `steeringSpeed` alone does not say whether a script set
  // it. 1.7f widened to double is not exactly 1.7, so the text needs enough digits for the cast
  // back to float to land on the same value; the comparison is exact.
  f.hasSteeringSpeed = true;
  f.steeringSpeed = 1.7f;
  EXPECT_EQ(static_cast<float>(cp::ParseInputScript(cp::FormatDriveSettings(f), "f").settings.steeringSpeed), 1.7f);
  // A script without settings is written as it always was.
  const cp::InputScript none = cp::ParseInputScript("0.1 press B_G1_B1\n", "n.txt");
  EXPECT_TRUE(none.settings.empty());
  EXPECT_EQ(cp::FormatInputScript(none).find("set "), std::string::npos);
}

TEST(InputScript, BadLinesNameTheFileAndTheLine) {
  // `message` is a fragment searched for in the error text, not the whole of it, so long lists of
  // allowed names can be cut short in the table.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"1 axis Gaz 1\nabc axis Gaz 1\n", "s.txt:2: expected a time in seconds"},
      {"-1 axis Gaz 1\n", "s.txt:1: expected a time in seconds (0 or more)"},
      {"2 axis Gaz 1\n\n# c\n1 axis Gaz 0\n", "s.txt:4: times must ascend"},
      {"1 axis Gaz\n", "s.txt:1: expected \"<time> axis <name> <value>\""},
      {"1 axis Gaz 1.5\n", "s.txt:1: expected Gaz from -1 to 1, not \"1.5\""},
      {"1 axis Gaz yes\n", "s.txt:1: expected Gaz from -1 to 1, not \"yes\""},
      {"1 axis Fren -1\n", "s.txt:1: expected Fren from 0 to 1, not \"-1\""},
      {"1 axis Direksiyon nan\n", "s.txt:1: expected Direksiyon from -1 to 1"},
      {"1 axis Gas 1\n", "s.txt:1: unknown axis \"Gas\" (expected Direksiyon, Gaz, Fren or a gamepad stick"},
      {"1 axis gaz 1\n", "s.txt:1: unknown axis \"gaz\""},
      {"0 press B\n1 press " + std::string(2000, 'x') + "\n", "s.txt:2: line longer than 1024 characters"},
      {"1 press\n", "s.txt:1: expected \"<time> press <ButtonObjectName>\""},
      {"1 jump Gaz\n", "s.txt:1: unknown event \"jump\""},
      {"1\n", "s.txt:1: expected \"axis <name> <value>\", \"key <key> down|up\", \"press <button>\" or \"window"},
      {"1 key Enter down\n", "s.txt:1: unknown key \"Enter\" (expected one of Left, Right, Up, Down, A, D, W, S, Space,"},
      {"1 key space down\n", "s.txt:1: unknown key \"space\""},
      {"1 key C\n", "s.txt:1: expected \"<time> key <key> down\" or \"<time> key <key> up\""},
      {"1 key C pressed\n", "s.txt:1: expected down or up after the key, not \"pressed\""},
      // Overlong lines are refused whatever they hold, a comment too.
      {"# " + std::string(2000, 'x') + "\n", "s.txt:1: line longer than 1024 characters"},
      {"1 jump\x1b[2J\n", "s.txt:1: unknown event \"jump?[2J\""},  // no escape sequence reaches the terminal
      {"0 axis Gaz 1\nset hint seen\n", "s.txt:2: the settings come before the first event"},
      {"set steering-speed fast\n", "s.txt:1: expected a number for the steering speed, not \"fast\""},
      {"set steering-speed 1 2\n", "s.txt:1: expected \"set steering-speed <number>\""},
      {"set steering-speed 1\nset steering-speed 1\n", "s.txt:2: the steering speed is set twice"},
      {"set keys gaz\n", "s.txt:1: expected \"set keys <action> <keys, joined by commas, or ->\""},
      {"set keys gaz J,Enter\n", "s.txt:1: unknown key \"Enter\" in the list"},
      {"set keys gaz J,\n", "s.txt:1: unknown key \"\" in the list"},
      {"set keys gaz PadA\n", "s.txt:1: \"PadA\" is a gamepad button, not a keyboard key"},
      {"set pad-buttons gaz J\n", "s.txt:1: \"J\" is a keyboard key, not a gamepad button"},
      {"set keys gaz J,K,J\n", "s.txt:1: \"J\" is listed twice"},
      {"set keys gaz J\nset keys gaz K\n", "s.txt:2: the keys of \"gaz\" are set twice"},
      {"set hint\n", "s.txt:1: expected \"set hint seen\""},
      {"set\n", "s.txt:1: expected \"set steering-speed <number>\""},
      {"set turbo on\n", "s.txt:1: unknown setting \"turbo\""},
  };
  for (const Case& c : cases) {
    // Reaching the line after the parse means the text was accepted, which is recorded as a
    // failure without ending the loop. An exception of another type is not caught here and fails
    // the test.
    try {
      cp::ParseInputScript(c.text, "s.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const cp::InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A file that cannot be opened reports through the same exception type as a bad line, so a
  // caller needs one handler for both.
  EXPECT_THROW(cp::LoadInputScript("/no/such/script.txt"), cp::InputScriptError);
  // A file far larger than any script is refused before it is read.
  const auto buyuk = std::filesystem::temp_directory_path() / ("cp-betik-" + std::to_string(::getpid()) + ".txt");
  { std::ofstream(buyuk) << "0 axis Gaz 1\n"; }
  // One byte over the limit is the smallest size that must be refused. The exact message compared
  // below shows that the size was the reason, and not the filler after the first line.
  std::filesystem::resize_file(buyuk, cp::kInputScriptMaxBytes + 1);  // sparse: costs no disk
  try {
    cp::LoadInputScript(buyuk.string());
    ADD_FAILURE() << "an oversized script was accepted";
  } catch (const cp::InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), buyuk.string() + ": larger than 64 MiB; not an input script");
  }
  std::filesystem::remove(buyuk);
}

// An event is due in the first frame whose end time reaches it. With frames of 0.25 s, the axis at
// 0.5 is applied in the second frame, the press at 0.6 in the third, which ends at 0.75, and both
// events at 1.0 in the fourth.
TEST(InputScript, PlayerAppliesEventsBeforeTheFrameThatReachesTheirTime) {
  cptest::TestEngine te(0.25);
  auto& b = cptest::ButtonOnCanvas(te.engine(), "B_ok");
  std::vector<double> clicks;
  b.AddListener([&] { clicks.push_back(te->time()); });
  cp::InputScriptPlayer p(cp::ParseInputScript("0.5 axis Gaz 0.75\n0.6 press B_ok\n1.0 axis Gaz 0\n1.0 press Yok\n", "s"));
  std::vector<float> gaz;
  for (int i = 0; i < 6; ++i) {
    // The player has to run before the step: it looks one frame length ahead of the clock, and the
    // step then reads the input it has set. This is also why the click below is stamped 0.5, the
    // time before the clock moves on.
    p.BeforeFrame(te.engine(), te.dt());
    te.Step();
    gaz.push_back(te->input().GetAxis("Gaz"));
  }
  EXPECT_EQ(gaz, (std::vector<float>{0.f, 0.75f, 0.75f, 0.f, 0.f, 0.f}));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_DOUBLE_EQ(clicks[0], 0.5);  // pressed before the frame that reaches 0.75
  // A press that finds no button does not hold the script up: it is noted with its script line,
  // here 4, and the player still finishes.
  EXPECT_TRUE(p.finished());
  ASSERT_EQ(p.missedPresses().size(), 1u);
  EXPECT_EQ(p.missedPresses()[0], "4: Yok: no active button by that name");
}

// The gamepad's sticks and triggers and the window's focus play as the devices would
// report them, the recorder writes the focus back, and both read back the same.
TEST(InputScript, PadAxesAndTheWindowsFocusPlayAndRecordAsTheDevicesWould) {
  cptest::TestEngine te(0.25);
  // The recorder is attached to the same engine the player drives, so it writes down what the
  // played events did to the input.
  cp::InputScriptRecorder rec(te.engine());
  cp::InputScriptPlayer p(cp::ParseInputScript(
      "0.5 axis PadRightTrigger 0.5\n0.5 axis PadLeftY -1\n0.75 window unfocused\n1.0 window focused\n"
      "1.0 axis PadLeftY 0\n",
      "s"));
  std::vector<float> gaz;
  std::vector<bool> odak, asagi;
  for (int i = 0; i < 6; ++i) {
    // Order within a frame: the player sets the devices, the step carries the frame out, and the
    // recorder then looks at the result. Recording before the step would miss this frame's
    // changes.
    p.BeforeFrame(te.engine(), te.dt());
    te.Step();
    rec.AfterFrame();
    gaz.push_back(te->input().GetAxis("Gaz"));
    odak.push_back(te->input().windowFocused());
    asagi.push_back(te->input().KeyDown(cp::Key::PadStickDown));
  }
  // The right trigger acts as the throttle, and losing the focus at 0.75 does not let go of it:
  // Gaz stays at 0.5. The stick also stays down in that frame and is released only by its own
  // event at 1.0.
  EXPECT_EQ(gaz, (std::vector<float>{0.f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(odak, (std::vector<bool>{true, true, false, true, true, true}));
  EXPECT_EQ(asagi, (std::vector<bool>{false, true, true, false, false, false})) << "the stick as the d-pad's down";
  const std::string yazilan = cp::FormatInputScript(rec.script());
  EXPECT_NE(yazilan.find("window unfocused"), std::string::npos) << yazilan;
  EXPECT_NE(yazilan.find("window focused"), std::string::npos) << yazilan;
  // The recording holds the effect and not the raw device: the stick comes back as a key going
  // down, and the trigger as a value of Gaz.
  EXPECT_NE(yazilan.find("key PadStickDown down"), std::string::npos) << yazilan;
  EXPECT_NE(yazilan.find("axis Gaz 0.5"), std::string::npos) << yazilan;
  const auto again = cp::ParseInputScript(yazilan, "r.txt");
  EXPECT_EQ(again.events.size(), rec.script().events.size());
  // In turn: no state given, an unknown state, a word too many, and a trigger below 0. Unlike a
  // stick, which took -1 above, a trigger has no negative side.
  for (const char* kotu : {"1 window\n", "1 window maybe\n", "1 window focused now\n", "1 axis PadLeftTrigger -0.5\n"}) {
    EXPECT_THROW(cp::ParseInputScript(kotu, "k.txt"), cp::InputScriptError) << kotu;
  }
}

// A press of no button is reported on the terminal: a name with escape sequences in it
// is shown with them defused.
TEST(InputScript, AMissedPressNameReachesTheReportWithoutEscapes) {
  cptest::TestEngine te(0.25);
  cp::InputScriptPlayer p(cp::ParseInputScript("0.1 press Yok\x1b]0;owned\x07\x1b[2J\n", "s"));
  // Two frames are enough: the press at 0.1 is already due in the first, which ends at 0.25.
  for (int i = 0; i < 2; ++i) {
    p.BeforeFrame(te.engine(), te.dt());
    te.Step();
  }
  ASSERT_EQ(p.missedPresses().size(), 1u);
  EXPECT_EQ(p.missedPresses()[0].find('\x1b'), std::string::npos) << p.missedPresses()[0];
  EXPECT_EQ(p.missedPresses()[0].find('\x07'), std::string::npos) << p.missedPresses()[0];
  // Each control character turns into one "?", and the printable rest stays, so the name can still
  // be recognised. The two in a row are the bell and the escape after it.
  EXPECT_NE(p.missedPresses()[0].find("Yok?]0;owned??[2J"), std::string::npos) << p.missedPresses()[0];
  EXPECT_FALSE(te->log().Contains("\x1b")) << "an escape reached the log";
}

TEST(InputScript, KeysGoDownAndUpAsTheFrontEndWouldReportThem) {
  auto s = cp::ParseInputScript("0.5 key Left down\n0.5 key 1 down\n0.5 key 1 up\n1 key Left up\n", "k.txt");
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].kind, cp::InputEvent::Kind::Key);
  // Formatting is compared with itself after a second parse. It has to come before the player is
  // built, because the script is moved into the player below.
  EXPECT_EQ(cp::FormatInputScript(cp::ParseInputScript(cp::FormatInputScript(s), "again")), cp::FormatInputScript(s));
  cptest::TestEngine te(0.25);
  cp::InputScriptPlayer p(std::move(s));
  // What one frame sees: whether Left is held, and whether 1 was newly pressed in that frame.
  struct Kare {
    bool left, onePressed;
  };
  std::vector<Kare> kareler;
  for (int i = 0; i < 5; ++i) {
    p.BeforeFrame(te.engine(), te.dt());
    // Read as the frame's readers see them, before the frame ends.
    kareler.push_back({te->input().KeyDown(cp::Key::Left), te->input().KeyPressed(cp::Key::Key1)});
    te.Step();
  }
  // Frames at 0.25, 0.5, 0.75, 1, 1.25: a tap within one frame still counts as pressed.
  const bool left[] = {false, true, true, false, false}, one[] = {false, true, false, false, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(kareler[i].left, left[i]) << i;
    EXPECT_EQ(kareler[i].onePressed, one[i]) << i;
  }
  // Goes over every key below `Count`, so a newly added key is covered too. Two keys sharing a
  // name would fail, as a name can lead back to only one of them.
  for (int k = 0; k < static_cast<int>(cp::Key::Count); ++k)
    EXPECT_EQ(cp::KeyByName(cp::KeyName(static_cast<cp::Key>(k))), static_cast<cp::Key>(k)) << k;
}

TEST(InputScript, RecorderWritesAxisChangesAndTappedButtonsThatReplayTheSame) {
  cptest::TestEngine te(0.25);
  auto& o = te->CreateObject("B_kayit");
  auto& r = o.AddComponent<cp::UIRect>();
  // The button is given a size so that the pointer tap at 960, 540 further down has something to
  // hit; a recorded tap must come from the pointer and not from a call to the button.
  r.sizeDelta = cp::Vec2(200.f);
  o.AddComponent<cp::Canvas>();
  int clicks = 0;
  o.AddComponent<cp::Button>().AddListener([&] { ++clicks; });
  // This step puts the clock at 0.25 before recording begins, so the three recorded frames end at
  // 0.5, 0.75 and 1.0, the times expected in the text.
  te.Step();
  cp::InputScript recorded;
  {
    cp::InputScriptRecorder rec(te.engine());
    te->input().SetDeviceAxis("Direksiyon", 0.5f);
    te.Step();
    rec.AfterFrame();
    te.Step();
    rec.AfterFrame();  // no change: nothing written
    // Down and up fall between two steps: a tap shorter than a frame must still click and be
    // recorded, under the button's object name and not as a position.
    te->ui().PointerDown(cp::Vec2(960.f, 540.f));
    te->ui().PointerUp(cp::Vec2(960.f, 540.f));
    te->input().SetDeviceAxis("Direksiyon", 0.f);
    te->input().SetDeviceAxis("Fren", 1.f);
    te.Step();
    rec.AfterFrame();
    // Taken out while the recorder still exists; it ends with this block, before the script is
    // used.
    recorded = rec.script();
  }
  EXPECT_EQ(clicks, 1);
  std::string text = cp::FormatInputScript(recorded);
  EXPECT_NE(text.find("0.5 axis Direksiyon 0.5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("1 press B_kayit\n"), std::string::npos) << text;
  EXPECT_NE(text.find("1 axis Direksiyon 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("1 axis Fren 1\n"), std::string::npos) << text;
  // Steering on, the press, steering back and the brake make four; the frame without a change adds
  // none.
  EXPECT_EQ(recorded.events.size(), 4u);

  // Replayed into a fresh engine, the same clicks and axis values come at the same frames.
  cptest::TestEngine te2(0.25);
  int clicks2 = 0;
  cptest::ButtonOnCanvas(te2.engine(), "B_kayit").AddListener([&] { ++clicks2; });
  // Brings the second engine to 0.25 as well, where the first stood when recording began. The
  // event at 0.5 then falls in the first replayed frame and the ones at 1.0 in the third.
  te2.Step();
  cp::InputScriptPlayer p(cp::ParseInputScript(text, "kayit"));
  std::vector<float> steer;
  for (int i = 0; i < 4; ++i) {
    p.BeforeFrame(te2.engine(), te2.dt());
    te2.Step();
    steer.push_back(te2->input().GetAxis("Direksiyon"));
  }
  EXPECT_EQ(steer, (std::vector<float>{0.5f, 0.5f, 0.f, 0.f}));
  EXPECT_EQ(clicks2, 1);
}

// Plays `text` into the level scene for `seconds`; returns the presses that missed.
std::vector<std::string> Play(cptest::ParkSahnesi& s, const std::string& text, double seconds) {
  cp::InputScriptPlayer p(cp::ParseInputScript(text, "s"));
  // The end is counted from now, but the times in `text` are on the engine's own clock. In a scene
  // that has already run for seconds, events at 0 and 0.1 are both overdue and come in the first
  // frame.
  const double end = s.engine().time() + seconds;
  while (s.engine().time() < end) {
    // The frame length given here has to match the one the scene steps by, or events would come a
    // frame early or late.
    p.BeforeFrame(s.engine(), 1.0 / 60);
    s.Step();
  }
  return p.missedPresses();
}

TEST(InputScript, PressesInTheLevelSceneReachOnlyWhatAFingerCould) {
  {
    // The replay start's overlay covers the level boxes: only the replayed level starts.
    cptest::ParkSahnesi s;
    Myprefs::SetInt(kayit::BolumDurumu(1, 2), 0);
    // The hand-off must be stored before the load, since the new visit of the scene looks for it
    // when it starts.
    Myprefs::SetString(kayit::kParkYenidenOyna, "g:1:b:2:sb:true");
    s.engine().LoadScene("Oyun_Park");
    s.Step();
    auto missed = Play(s, "0.1 press B_G1_B1\n", 1.0);
    // Reports read as script line, button name, reason. The overlay lies over the box at 0.1 s, so
    // the press is refused, while the replay's own start goes ahead and sets level 2.
    EXPECT_EQ(missed, (std::vector<std::string>{"1: B_G1_B1: is covered"}));
    EXPECT_EQ(s.k().BolumNo, 2);
  }
  {
    // Once parked the HUD has slid away: its pause button is out of reach.
    cptest::ParkSahnesi s;
    s.TapLevel(1, 1);
    s.Run(4);
    EXPECT_TRUE(Play(s, "0 press B_duraklat\n0.1 press B_devam\n", 0.2).empty());  // in reach while driving
    // Parking is what sends the HUD away. The same button answered a moment before, so the reason
    // changes with the state of the scene and not with the script.
    s.PutCarInBay();
    s.Step();
    auto missed = Play(s, "0 press B_duraklat\n", 0.5);
    EXPECT_EQ(missed, (std::vector<std::string>{"1: B_duraklat: is off screen"}));
    // The refused press must have no effect at all: the level is still running and no pause menu
    // is open.
    EXPECT_TRUE(s.k().oyunakisi);
    EXPECT_FALSE(s.obj("arayuz_pausemenu").activeSelf());
  }
}

}  // namespace
