// The install rules: what `cmake --install` lays out (the package is made from the same
// rules), and an installed program that finds its assets from where it lies and never
// from the source tree.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/simge.h"

namespace {

namespace fs = std::filesystem;

struct Sonuc {
  int status = -1;
  std::string out;  // stdout and stderr
};

Sonuc Calistir(const std::string& command) {
  Sonuc r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Install : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("cakarpark-install-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    installed_ = Calistir(std::string("\"") + CP_CMAKE_COMMAND + "\" --install \"" + CP_BUILD_DIR + "\" --prefix " +
                          (root_ / "usr").string());
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.out; }
  static fs::path usr() { return root_ / "usr"; }
  // Runs a program from the scratch folder, without the environment's asset folder.
  static Sonuc Oyna(const fs::path& program, const std::string& args) {
    return Calistir("cd " + root_.string() + " && env -u CAKARPARK_ASSETS SDL_AUDIODRIVER=dummy " + program.string() +
                    " --data-dir " + (root_ / "veri").string() + " " + args);
  }
  static fs::path root_;
  static Sonuc installed_;
};
fs::path Install::root_;
Sonuc Install::installed_;

TEST_F(Install, LaysOutTheGameAsADebianGame) {
  for (const char* f : {"games/cakarpark", "share/games/cakarpark/settings.json",
                        "share/games/cakarpark/Dil_turkce.xml", "share/games/cakarpark/Dil_english.xml",
                        "share/games/cakarpark/levels/gorev1.json", "share/games/cakarpark/levels/gorev2.json",
                        "share/applications/com.cakarpark.oyun.desktop",
                        "share/metainfo/com.cakarpark.oyun.metainfo.xml", "share/man/man6/cakarpark.6.gz",
                        "share/doc/cakarpark/copyright", "share/doc/cakarpark/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(usr() / f)) << f;
  EXPECT_NE(fs::status(usr() / "games/cakarpark").permissions() & fs::perms::others_exec, fs::perms::none);
  // The icon theme's sizes, each PNG as large as its folder says.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string s = std::to_string(size);
    const std::string png = ReadAll(usr() / "share/icons/hicolor" / (s + "x" + s) / "apps/com.cakarpark.oyun.png");
    ASSERT_GE(png.size(), 24u) << s;
    EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), size) << s;
    EXPECT_EQ(static_cast<unsigned char>(png[22]) * 256 + static_cast<unsigned char>(png[23]), size) << s;
  }
  // The desktop entry starts the installed program with the installed icon.
  const std::string entry = ReadAll(usr() / "share/applications/com.cakarpark.oyun.desktop");
  EXPECT_NE(entry.find("\nExec=cakarpark\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=com.cakarpark.oyun\n"), std::string::npos) << entry;
}

TEST_F(Install, TheInstalledProgramFindsItsAssetsAndOnlyThere) {
  const Sonuc run = Oyna(usr() / "games/cakarpark", "--headless --seconds 1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "");  // quiet without --verbose
  EXPECT_TRUE(fs::exists(root_ / "veri/cakarpark.log"));

  // The same program away from its assets says where it looked instead of reaching for the
  // source tree it was built from.
  fs::create_directories(root_ / "baska");
  fs::copy_file(usr() / "games/cakarpark", root_ / "baska/cakarpark", fs::copy_options::overwrite_existing);
  const Sonuc lost = Oyna(root_ / "baska/cakarpark", "--headless --seconds 1");
  EXPECT_EQ(lost.status, 3) << lost.out;
  EXPECT_NE(lost.out.find("cannot find the game's assets"), std::string::npos) << lost.out;
  EXPECT_NE(lost.out.find("give --assets DIR"), std::string::npos) << lost.out;
  const Sonuc told = Oyna(root_ / "baska/cakarpark", "--assets " + (usr() / "share/games/cakarpark").string() +
                                                         " --headless --seconds 1");
  EXPECT_EQ(told.status, 0) << told.out;
}

// The manual page names every flag the program's own usage text offers.
TEST(ManPage, NamesEveryFlagOfTheUsage) {
  std::string page = ReadAll(CP_PACKAGING_DIR "/cakarpark.6.in");
  ASSERT_FALSE(page.empty());
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  const std::string usage = cp::UsageText();
  std::set<std::string> flags;
  const std::regex flag("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), flag); it != std::sregex_iterator(); ++it)
    flags.insert(it->str());
  EXPECT_GE(flags.size(), 15u);
  for (const std::string& f : flags) EXPECT_NE(page.find(f), std::string::npos) << f << " is not in the manual page";
  for (const char* word : {"prefs get", "prefs set", "prefs list", "EXIT STATUS", "CAKARPARK_ASSETS"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
}

// The icon: transparent outside its rounded square, the white P and both beacon lenses
// where they belong, at the smallest size as at the largest.
TEST(Icon, ShowsTheBeaconBarAndTheParkingSignAtEverySize) {
  for (int size : {16, 48, 512}) {
    SCOPED_TRACE(size);
    const std::vector<unsigned char> px = cp::OyunSimgesi(size);
    ASSERT_EQ(px.size(), std::size_t(size) * size * 4);
    auto at = [&](float u, float v) {
      const std::size_t i = (std::size_t(v * size) * size + std::size_t(u * size)) * 4;
      return std::array<int, 4>{px[i], px[i + 1], px[i + 2], px[i + 3]};
    };
    EXPECT_EQ(at(0.f, 0.f)[3], 0);      // corner
    EXPECT_EQ(at(0.99f, 0.99f)[3], 0);  // corner
    const auto stem = at(0.37f, 0.75f), red = at(0.3f, 0.195f), blue = at(0.7f, 0.195f), sky = at(0.8f, 0.8f);
    EXPECT_GT(stem[0] + stem[1] + stem[2], 3 * 230) << "the P is white";
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[2], 120);
    EXPECT_GT(blue[2], 200);
    EXPECT_LT(blue[0], 120);
    EXPECT_EQ(sky[3], 255);
    EXPECT_LT(sky[0] + sky[1] + sky[2], 3 * 110) << "night blue behind";
  }
  EXPECT_TRUE(cp::OyunSimgesi(0).empty());
}

}  // namespace
