// The controls file and what the engine makes of it: every refusal names the file and the
// entry, the shipped file reads and names a caption in both languages for every action
// the player may rebind; keys and pad controls work actions and axes through it; a
// rebind takes a key from whoever had it; a press is used once.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/input.h"
#include "support/test_engine.h"

namespace {

std::string Eylem(const std::string& govde) { return "{\"eylemler\": [" + govde + "], \"eksenler\": []}"; }
const std::string kGeri = R"({"ad": "geri", "klavye": ["Escape"], "pad": ["PadB"], "sabit": true})";

TEST(TusBaglari, BadFilesAreRefusedNamingTheEntryAndWhatIsWrong) {
  struct Durum {
    std::string metin, mesaj;
  } durumlar[] = {
      {"[]", "t.json: expected an object"},
      {"{\"eylemler\": [], \"eksenler\": [], \"fazla\": 1}", "t.json: unknown field \"fazla\""},
      {Eylem(R"({"ad": "korna", "yazi": "k", "klavye": ["H"], "pad": []})"), "no action \"geri\""},
      {Eylem(kGeri + R"(, {"ad": "korna", "yazi": "k", "klavye": ["Hh"], "pad": []})"),
       "action 2 (\"korna\"): \"klavye\" names \"Hh\", which is no keyboard key"},
      {Eylem(kGeri + R"(, {"ad": "korna", "yazi": "k", "klavye": ["PadY"], "pad": []})"), "which is no keyboard key"},
      {Eylem(kGeri + R"(, {"ad": "korna", "yazi": "k", "klavye": [], "pad": ["H"]})"), "which is no gamepad button"},
      {Eylem(kGeri + R"(, {"ad": "korna", "yazi": "k", "klavye": ["H", "H"], "pad": []})"), "names \"H\" twice"},
      {Eylem(kGeri + R"(, {"ad": "korna", "klavye": ["H"], "pad": []})"), "needs \"yazi\""},
      {Eylem(kGeri + R"(, {"ad": "geri", "klavye": ["H"], "pad": [], "sabit": true})"), "a second action of that name"},
      {Eylem(kGeri + R"(, {"ad": "korna", "yazi": "k", "klavye": ["H"], "pad": [], "renk": 1})"), "unknown field \"renk\""},
      {Eylem(kGeri + R"(, {"ad": "korna", "yazi": "k", "klavye": ["H"], "pad": []},
                        {"ad": "siren", "yazi": "s", "klavye": ["H"], "pad": []})"),
       "\"H\" works both \"korna\" and \"siren\""},
      {"{\"eylemler\": [" + kGeri + "], \"eksenler\": [{\"ad\": \"Gaz\", \"arti\": \"gaz\"}]}",
       "axis 1 (\"Gaz\"): no action \"gaz\""},
      {"{\"eylemler\": [" + kGeri + "], \"eksenler\": [{\"ad\": \"Gaz\", \"arti\": \"geri\", \"pad\": [\"PadTrigger\"]}]}",
       "\"pad\" names \"PadTrigger\", which is no gamepad stick or trigger"},
      {"{\"eylemler\": [", "t.json: line 1"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.metin);
    try {
      cp::InputBindings::Parse(d.metin, "t.json");
      ADD_FAILURE() << "accepted";
    } catch (const cp::InputBindingsError& e) {
      EXPECT_NE(std::string(e.what()).find(d.mesaj), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("t.json", 0), 0u) << e.what();
    }
  }
}

TEST(TusBaglari, TheShippedFileReadsAndEveryActionHasItsCaptionInBothLanguages) {
  const cp::InputBindings b = cptest::GameBindings();
  const std::string tr = cp::Files::ReadText(cptest::AssetDir() + "/Dil_turkce.xml").text;
  const std::string en = cp::Files::ReadText(cptest::AssetDir() + "/Dil_english.xml").text;
  int degisir = 0;
  for (const cp::InputAction& a : b.actions) {
    degisir += a.rebindable;
    EXPECT_NE(tr.find("<" + a.textKey + ">"), std::string::npos) << a.textKey;
    EXPECT_NE(en.find("<" + a.textKey + ">"), std::string::npos) << a.textKey;
  }
  EXPECT_GT(degisir, 20);
  for (const char* menu : {"yukari", "asagi", "sola", "saga", "sec", "geri", "sonraki"}) {
    ASSERT_TRUE(b.Find(menu)) << menu;
    EXPECT_FALSE(b.Find(menu)->rebindable) << "the menus' keys cannot be lost: " << menu;
  }
}

TEST(TusBaglari, KeysAndPadControlsWorkTheGamesAxesThroughTheFile) {
  cp::Input in;
  in.SetKey(cp::Key::Right, true);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 0) << "nothing bound: nothing moves";
  in.Reset();
  in.SetBindings(cptest::GameBindings());
  in.SetPadAxis(cp::PadAxis::RightTrigger, 0.75f);
  in.SetPadAxis(cp::PadAxis::LeftTrigger, 0.25f);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.5f);
  EXPECT_FLOAT_EQ(in.GetAxisWithoutKeys("Gaz"), 0.5f) << "the pad's part is not the keys'";
  in.SetPadAxis(cp::PadAxis::LeftX, -0.4f);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), -0.4f);
  in.SetKey(cp::Key::PadA, true);
  EXPECT_FLOAT_EQ(in.GetAxis("Fren"), 1.f);
  EXPECT_TRUE(in.ActionDown("sec")) << "one button, two screens: brake while driving, use on a menu";

  // The stick as four buttons, pressed past half way and let go below a third.
  in.EndFrame();
  in.SetPadAxis(cp::PadAxis::LeftY, 0.6f);
  EXPECT_TRUE(in.KeyPressed(cp::Key::PadStickUp));
  EXPECT_TRUE(in.ActionPressed("yukari"));
  in.EndFrame();
  in.SetPadAxis(cp::PadAxis::LeftY, 0.4f);
  EXPECT_TRUE(in.KeyDown(cp::Key::PadStickUp));
  in.SetPadAxis(cp::PadAxis::LeftY, 0.3f);
  EXPECT_FALSE(in.KeyDown(cp::Key::PadStickUp));
  in.SetPadAxis(cp::PadAxis::LeftY, -1.f);
  EXPECT_TRUE(in.ActionPressed("asagi"));

  // A press taken by one reader is gone for every action of the same key.
  in.EndFrame();
  in.SetKey(cp::Key::Escape, true);
  EXPECT_TRUE(in.backPressed());
  in.TakeAction(cp::kActionBack);
  EXPECT_FALSE(in.backPressed());
  EXPECT_TRUE(in.ActionDown(cp::kActionBack));
  in.EndFrame();
  in.SetKey(cp::Key::Escape, false);
  in.SetKey(cp::Key::Escape, true);
  EXPECT_TRUE(in.backPressed()) << "a new frame, a new press";
}

// Held keys are counted as they go down and up: a key set down twice and up once is up,
// a key let go that was never down takes nothing from the others, a reset lets all go.
TEST(TusBaglari, WhatIsHeldFollowsEveryKeyDownAndUp) {
  cp::Input in;
  in.SetBindings(cptest::GameBindings());
  EXPECT_FALSE(in.ActionDown(cp::kActionBack));
  EXPECT_FALSE(in.ActionPressed(cp::kActionBack));
  in.SetKey(cp::Key::Escape, true);
  in.SetKey(cp::Key::Escape, true);
  in.SetKey(cp::Key::PadA, true);
  in.SetKey(cp::Key::Escape, false);
  EXPECT_FALSE(in.ActionDown(cp::kActionBack));
  EXPECT_TRUE(in.ActionDown("sec"));
  in.SetKey(cp::Key::Escape, false);  // already up
  in.SetKey(cp::Key::Right, false);   // never down
  EXPECT_TRUE(in.ActionDown("sec"));
  EXPECT_TRUE(in.ActionPressed("sec")) << "went down in this frame";
  in.EndFrame();
  EXPECT_FALSE(in.ActionPressed("sec"));
  EXPECT_TRUE(in.ActionDown("sec"));
  in.SetKey(cp::Key::PadA, false);
  EXPECT_FALSE(in.ActionDown("sec"));
  in.SetKey(cp::Key::PadA, true);
  in.SetKey(cp::Key::Escape, true);
  in.Reset();
  EXPECT_FALSE(in.ActionDown("sec"));
  EXPECT_FALSE(in.ActionDown(cp::kActionBack));
  in.SetKey(cp::Key::Escape, true);
  EXPECT_TRUE(in.ActionDown(cp::kActionBack));
  EXPECT_TRUE(in.backPressed());
}

// An axis asked for before any of its parts exists takes each of them in as it comes and
// lets it go as it goes: scripted values, on-screen controls, key ramps, bindings.
TEST(TusBaglari, AnAxisFollowsItsPartsAsTheyComeAndGo) {
  cp::Input in;
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.f);
  EXPECT_FLOAT_EQ(in.GetAxisWithoutKeys("Gaz"), 0.f);
  in.SetDeviceAxis("Gaz", 0.25f);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.25f);
  in.SetDeviceAxis("Gaz", 0.5f);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.5f);
  auto surgu = in.CreateVirtualAxis("Gaz");
  in.RegisterVirtualAxis(surgu);
  surgu->Update(0.25f);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.75f);
  EXPECT_FLOAT_EQ(in.GetAxisWithoutKeys("Gaz"), 0.75f);
  in.SetDeviceAxis("Gaz", 0.f);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.25f);
  // The same name's on-screen control replaced by another.
  auto yeni = in.CreateVirtualAxis("Gaz");
  in.RegisterVirtualAxis(yeni);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.f);
  yeni->Update(-0.5f);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), -0.5f);
  // Keys through the bindings, then through a ramp that moves with the steps.
  in.SetBindings(cptest::GameBindings());
  in.SetPadAxis(cp::PadAxis::RightTrigger, 1.f);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.5f);
  in.SetPadAxis(cp::PadAxis::RightTrigger, 0.f);
  in.SetKey(cp::Key::Right, true);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 1.f);
  in.SetKeyRamp("Direksiyon", 2.f);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 0.f) << "the ramp starts from the middle";
  in.AdvanceKeys(0.25f);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 0.5f);
  in.SetKeyRamp("Direksiyon", 0.f);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 1.f);
  // Other bindings where the axis is bound to nothing any more.
  cp::InputBindings bos = cptest::GameBindings();
  bos.axes.clear();
  in.SetBindings(bos);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 0.f);
  in.Reset();
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.f) << "a reset lets go of the on-screen control";
}

TEST(TusBaglari, ARebindTakesTheKeyFromWhoeverHadItAndAResetBringsTheFileBack) {
  cp::Input in;
  in.SetBindings(cptest::GameBindings());
  ASSERT_TRUE(in.Rebind("korna", false, {cp::Key::C}));
  in.SetKey(cp::Key::C, true);
  EXPECT_TRUE(in.ActionPressed("korna"));
  EXPECT_FALSE(in.ActionPressed("kamera")) << "C was the camera's";
  EXPECT_TRUE(in.bindings().Find("kamera")->keys.empty());
  EXPECT_EQ(in.bindings().Find("korna")->keys, std::vector<cp::Key>{cp::Key::C}) << "H went";
  ASSERT_TRUE(in.Rebind("korna", true, {cp::Key::PadX}));
  EXPECT_TRUE(in.bindings().Find("cakar")->padButtons.empty());
  // Refused, changing nothing: a fixed action, an unknown one, a key of the other device.
  EXPECT_FALSE(in.Rebind("geri", false, {cp::Key::G}));
  EXPECT_FALSE(in.Rebind("yok", false, {cp::Key::G}));
  EXPECT_FALSE(in.Rebind("korna", false, {cp::Key::PadY}));
  EXPECT_FALSE(in.Rebind("korna", true, {cp::Key::G}));
  EXPECT_EQ(in.bindings().Find("projektor_sag")->keys, std::vector<cp::Key>{cp::Key::G});
  // The menus keep their keys whatever the driving keys become.
  ASSERT_TRUE(in.Rebind("fren", false, {cp::Key::Return}));
  EXPECT_EQ(in.bindings().Find("sec")->keys, (std::vector<cp::Key>{cp::Key::Return, cp::Key::Space}));
  in.ResetBindings();
  EXPECT_EQ(in.bindings().Find("kamera")->keys, std::vector<cp::Key>{cp::Key::C});
  EXPECT_EQ(in.bindings().Find("korna")->keys, std::vector<cp::Key>{cp::Key::H});
  EXPECT_EQ(in.bindings().Find("cakar")->padButtons, std::vector<cp::Key>{cp::Key::PadX});
}

}  // namespace

namespace {

// The backticked names of a table cell, in any order.
std::set<std::string> Adlar(const std::string& hucre) {
  std::set<std::string> out;
  for (std::size_t a = hucre.find('`'); a != std::string::npos; a = hucre.find('`', a + 1)) {
    const std::size_t b = hucre.find('`', a + 1);
    if (b == std::string::npos) break;
    out.insert(hucre.substr(a + 1, b - a - 1));
    a = b;
  }
  return out;
}

std::string Kirp(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST(TusBaglari, TheReadmeControlsTableIsTheControlsFile) {
  const cp::InputBindings b = cptest::GameBindings();
  const std::string readme = cp::Files::ReadText(cptest::AssetDir() + "/../README.md").text;
  const std::string en = cp::Files::ReadText(cptest::AssetDir() + "/Dil_english.xml").text;
  const std::size_t bolum = readme.find("## Controls\n");
  ASSERT_NE(bolum, std::string::npos);
  const std::size_t bitis = readme.find("\n## ", bolum + 1);
  // The table's rows by their first cell.
  std::map<std::string, std::vector<std::string>> satirlar;
  std::istringstream in(readme.substr(bolum, bitis - bolum));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> hucreler;
    std::stringstream ss(line.substr(1));
    for (std::string h; std::getline(ss, h, '|');) hucreler.push_back(Kirp(h));
    if (hucreler.size() >= 4) satirlar[hucreler[0]] = hucreler;
  }
  for (const cp::InputAction& a : b.actions) {
    SCOPED_TRACE(a.name);
    const std::string ac = "<" + a.textKey + ">";
    const std::size_t at = en.find(ac);
    ASSERT_NE(at, std::string::npos) << "no English caption " << a.textKey;
    const std::string baslik = en.substr(at + ac.size(), en.find('<', at + ac.size()) - at - ac.size());
    auto it = satirlar.find(baslik);
    ASSERT_NE(it, satirlar.end()) << "no row \"" << baslik << "\" in the README's controls table";
    std::set<std::string> klavye, pad;
    for (cp::Key k : a.keys) klavye.insert(cp::KeyName(k));
    for (cp::Key k : a.padButtons) pad.insert(cp::KeyName(k));
    for (const cp::InputAxisBinding& ax : b.axes)
      for (const cp::InputAxisBinding::Pad& p : ax.pad) {
        const bool trigger = p.axis == cp::PadAxis::LeftTrigger || p.axis == cp::PadAxis::RightTrigger;
        if (ax.positive == a.name && (!trigger || p.sign > 0)) pad.insert(cp::PadAxisName(p.axis));
        if (ax.negative == a.name && (!trigger || p.sign < 0)) pad.insert(cp::PadAxisName(p.axis));
      }
    EXPECT_EQ(Adlar(it->second[1]), klavye) << it->second[1];
    EXPECT_EQ(Adlar(it->second[2]), pad) << it->second[2];
    EXPECT_EQ(Adlar(it->second[3]), std::set<std::string>(a.buttons.begin(), a.buttons.end())) << it->second[3];
  }
}

}  // namespace
