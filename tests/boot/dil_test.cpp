// Language tables: choosing the language, reading its file, looking texts up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <thread>

#include "boot/Dil.h"
#include "boot/DilToText.h"
#include "boot/DiltoTextMesh.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/ui.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace {

// Shares one fixture among tests of static state: the chosen language, the ready flag, the last
// error and the held text belong to Dil itself, not to an object, so each test begins and ends
// with Sifirla. The table is filled in one of three ways: a component run over frames by
// BaslatVeBekle, a direct HemenYukle, or literal XML through IcerikAyarla. Al then reads from
// whatever is held, and the language to load passes through Myprefs.
class DilTest : public ::testing::Test {
 protected:
  void SetUp() override { Dil::Sifirla(); }
  void TearDown() override { Dil::Sifirla(); }

  // Starts a Dil component and runs frames until its read has completed or failed.
  void BaslatVeBekle(cptest::TestEngine& t) {
    t->CreateObject("Dil").AddComponent<Dil>();
    // Success shows in Hazir and failure in SonHata, so either ends the wait. The cap of 3000
    // frames turns a read that never ends into a failed check instead of a hang; with the pause
    // below it allows at least 1.5 s of real time.
    for (int i = 0; i < 3000 && !Dil::Hazir && Dil::SonHata.empty(); ++i) {
      t.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  cp::test::MemoryPrefs prefs_;
};

TEST_F(DilTest, LanguageChoiceFromStoreAndSystem) {
  struct Case {
    const char* stored;
    bool systemTurkish;
    const char* language;
    const char* storedAfter;
  };
  const Case cases[] = {
      {"", true, "turkce", "turkce"},         // fresh install, Turkish device
      {"", false, "english", "english"},      // fresh install, other device
      {"tr", false, "english", "english"},    // two characters count as unset
      {"english", true, "english", "english"},  // a stored language stays in force
      {"turkce", false, "turkce", "turkce"},
      {"../../etc/passwd", true, "turkce", "turkce"},  // not a language name: never part of a path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The case before leaves Hazir true. Without this reset BaslatVeBekle would return before its
    // first frame and the checks would see the old case's results.
    Dil::Sifirla();
    Myprefs::SetString(kayit::kDil, c.stored);
    cptest::TestEngine t;
    t->app().SetSystemLanguage(c.systemTurkish ? "turkish" : "german");
    BaslatVeBekle(t);
    EXPECT_EQ(Dil::MevcutDil, c.language);
    EXPECT_EQ(Myprefs::GetString(kayit::kDil), c.storedAfter);
    EXPECT_TRUE(Dil::Hazir);
    EXPECT_EQ(Dil::DosyaYolu(), cptest::AssetDir() + "/Dil_" + c.language + ".xml");
  }
}

TEST_F(DilTest, ReadsTheFileAndLooksUpTexts) {
  cptest::TestEngine t;
  t->app().SetSystemLanguage("turkish");
  BaslatVeBekle(t);
  // Must come before the first Al, because a look-up clears the flag.
  ASSERT_TRUE(Dil::Hazir);
  EXPECT_EQ(Dil::Al("kazanc"), "Kazanç");
  EXPECT_FALSE(Dil::Hazir);  // every look-up clears the flag
  // A cleared flag does not block look-ups: the held text still answers.
  EXPECT_EQ(Dil::Al("sure"), "Süre");
  EXPECT_EQ(Dil::Al("yok_boyle_bir_anahtar"), "");
}

TEST_F(DilTest, ARunThatSkipsTheBootSceneReadsTheFileAtOnce) {
  cptest::TestEngine t;
  t->app().SetSystemLanguage("english");
  // One call both settles the language and reads the file, with no component and no frame run. The
  // choice is written back to the store just as on the component's way.
  ASSERT_TRUE(Dil::HemenYukle(t.engine()));
  EXPECT_EQ(Dil::MevcutDil, "english");
  EXPECT_EQ(Myprefs::GetString(kayit::kDil), "english");
  EXPECT_EQ(Dil::Al("kazanc"), "Earnings");
  // A plain word is accepted as a language name even when no file exists for it, so the failure
  // comes from the read and SonHata carries the path built from that name.
  Myprefs::SetString(kayit::kDil, "klingon");
  EXPECT_FALSE(Dil::HemenYukle(t.engine()));
  EXPECT_NE(Dil::SonHata.find("Dil_klingon.xml"), std::string::npos);
  EXPECT_EQ(Dil::Al("kazanc"), "Earnings");  // the held text stays
}

TEST_F(DilTest, LookupRules) {
  // The key "a" occurs twice, once directly under the root and once inside <grup>, so the look-up
  // has to search all depths and settle on one of them.
  Dil::IcerikAyarla(
      "<k><a>bir</a><grup><a>iki <b>kalin</b> &amp; son</a></grup>"
      "<satir>a\\nb</satir><ic>x<![CDATA[<y>]]>z</ic></k>");
  EXPECT_EQ(Dil::Al("a"), "iki kalin & son");  // the later element wins, full text content
  // The doubled backslash in the literal puts two characters, a backslash and an n, into the XML;
  // the look-up turns them into a real line break.
  EXPECT_EQ(Dil::Al("satir"), "a\nb");
  // Text before, inside and after the CDATA section is joined, and the <y> in it stays text, not
  // an element.
  EXPECT_EQ(Dil::Al("ic"), "x<y>z");
  EXPECT_EQ(Dil::Al(""), "");
  EXPECT_EQ(Dil::Al("A"), "");  // case-sensitive
  Dil::IcerikAyarla("<k><a>kapanmamis</k>");
  EXPECT_EQ(Dil::Al("a"), "");  // a text that is not XML gives nothing
  Dil::Sifirla();
  EXPECT_EQ(Dil::Al("a"), "");  // no file held yet
}

TEST_F(DilTest, DeeplyNestedTextsAreFoundWithoutRecursion) {
  // Far deeper than a thread's stack would take one call per level.
  const int derinlik = 300000;
  std::string xml = "<k>";
  for (int i = 0; i < derinlik; ++i) xml += "<a>";
  xml += "dip";
  for (int i = 0; i < derinlik; ++i) xml += "</a>";
  xml += "<b>son</b></k>";
  Dil::IcerikAyarla(xml);
  EXPECT_EQ(Dil::Al("a"), "dip");  // the innermost is the last in document order
  // An element's text includes that of all its descendants: "dip" from the nested chain, then
  // "son" from <b>.
  EXPECT_EQ(Dil::Al("k"), "dipson");
  EXPECT_EQ(Dil::Al("b"), "son");
  EXPECT_EQ(Dil::Al("c"), "");
}

TEST_F(DilTest, AnOversizedFileIsRefusedAndTheHeldTextStays) {
  Dil::IcerikAyarla("<k><a>eski</a></k>");
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("cp-dil-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The stream lives in its own block so that it is flushed and closed before the engine reads
    // the file.
    std::ofstream f(dir / "Dil_turkce.xml");
    // The padding alone fills the limit and the tags and text add 18 bytes. The XML is
    // well-formed, so size is the only ground for refusing it.
    f << "<k>" << std::string(Dil::kEnBuyukDosya, ' ') << "<a>yeni</a></k>";
  }
  Myprefs::SetString(kayit::kDil, "turkce");
  cp::Engine::Options o;
  o.assetDir = dir.string();
  o.seed = 1;
  o.simulatedClock = true;
  cp::Engine e(o);
  e.log().SetEcho(false);
  EXPECT_FALSE(Dil::HemenYukle(e));
  EXPECT_NE(Dil::SonHata.find("Dil_turkce.xml: larger than 1024 KiB"), std::string::npos) << Dil::SonHata;
  EXPECT_EQ(Dil::Al("a"), "eski");
  std::filesystem::remove_all(dir);
}

TEST_F(DilTest, AFailedReadIsReportedWithItsPathAndChangesNothing) {
  Dil::IcerikAyarla("<k><a>eski</a></k>");
  // A flag still set here would end the wait at once, before the failing read had run.
  Dil::Hazir = false;
  Myprefs::SetString(kayit::kDil, "klingon");  // a name without a file
  cptest::TestEngine t;
  BaslatVeBekle(t);
  EXPECT_FALSE(Dil::Hazir);
  EXPECT_NE(Dil::SonHata.find("Dil_klingon.xml"), std::string::npos);
  EXPECT_TRUE(t->log().Contains("Dil_klingon.xml"));
  EXPECT_EQ(Dil::Al("a"), "eski");
}

TEST_F(DilTest, LabelLocalisersSetTheirLabelOnce) {
  Dil::IcerikAyarla("<k><baslik>Merhaba</baslik></k>");
  cptest::TestEngine t;
  // With both kinds of label on one object, the Text is filled and the RichText left alone; the
  // RichText is used when it is the only one.
  auto& both = t->CreateObject("both");
  auto& plain = both.AddComponent<cp::Text>();
  auto& rich = both.AddComponent<cp::RichText>();
  rich.text = "dokunulmadi";
  both.AddComponent<DilToText>().Anahtar = "baslik";
  auto& onlyRich = t->CreateObject("rich");
  auto& rich2 = onlyRich.AddComponent<cp::RichText>();
  onlyRich.AddComponent<DilToText>().Anahtar = "baslik";
  auto& mesh = t->CreateObject("mesh");
  auto& rich3 = mesh.AddComponent<cp::RichText>();
  mesh.AddComponent<DiltoTextMesh>().Anahtar = "baslik";
  t->CreateObject("bare").AddComponent<DiltoTextMesh>().Anahtar = "baslik";  // no label: nothing happens
  t.Step();
  EXPECT_EQ(plain.text, "Merhaba");
  EXPECT_EQ(rich.text, "dokunulmadi");
  EXPECT_EQ(rich2.text, "Merhaba");
  EXPECT_EQ(rich3.text, "Merhaba");
  // The labels were filled when their components started, so a new table does not reach them in
  // later frames.
  Dil::IcerikAyarla("<k><baslik>Sonra</baslik></k>");
  t.Frames(3);
  EXPECT_EQ(plain.text, "Merhaba");
}

TEST(DilFiles, BothLanguagesHoldTheSameKeys) {
  pugi::xml_document tr, en;
  ASSERT_TRUE(tr.load_file((cptest::AssetDir() + "/Dil_turkce.xml").c_str()));
  ASSERT_TRUE(en.load_file((cptest::AssetDir() + "/Dil_english.xml").c_str()));
  // Collects only the root's direct child elements. A set ignores order and repeats, so the two
  // files may list their keys in different orders.
  auto keys = [](const pugi::xml_document& d) {
    std::set<std::string> k;
    for (auto n : d.document_element().children())
      if (n.type() == pugi::node_element) k.insert(n.name());
    return k;
  };
  EXPECT_EQ(keys(tr), keys(en));
  for (auto n : tr.document_element().children()) {
    if (n.type() == pugi::node_element) {
      EXPECT_FALSE(std::string(n.child_value()).empty()) << n.name();
    }
  }
}

}  // namespace
