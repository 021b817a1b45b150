// Assets are read by name: names stay inside the asset folder, reads report what went
// wrong with the path, and fonts the game does not ship come from the system's folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/files.h"
#include "support/test_engine.h"

namespace {

TEST(Assets, NamesThatLeaveTheAssetFolderAreRefused) {
  struct Case {
    const char* name;
    bool good;
  } cases[] = {
      {"settings.json", true},     {"levels/gorev1.json", true}, {"fonts/DejaVuSans.ttf", true},
      {"", false},                 {"/etc/passwd", false},       {"../settings.json", false},
      {"levels/../../x", false},   {"levels//gorev1.json", false}, {"./settings.json", false},
      {"levels/", false},          {"levels\\gorev1.json", false},
  };
  const cp::Files files(cptest::AssetDir());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cp::Files::CheckAssetName(c.name).empty(), c.good);
    cp::TextRead r = files.ReadAsset(c.name);
    if (!c.good) {
      EXPECT_TRUE(r.text.empty());
      EXPECT_EQ(r.error, cp::Files::CheckAssetName(c.name));
      EXPECT_FALSE(files.ReadAssetBytes(c.name).error.empty());
    }
  }
}

TEST(Assets, ReadsByNameAndNamesThePathOfWhatIsMissing) {
  const cp::Files files(cptest::AssetDir());
  cp::TextRead settings = files.ReadAsset("settings.json");
  EXPECT_EQ(settings.error, "");
  EXPECT_NE(settings.text.find("prefsPassword"), std::string::npos);
  EXPECT_EQ(files.AssetPath("levels/gorev1.json"), cptest::AssetDir() + "/levels/gorev1.json");

  cp::TextRead missing = files.ReadAsset("levels/yok.json");
  EXPECT_TRUE(missing.text.empty());
  EXPECT_NE(missing.error.find(cptest::AssetDir() + "/levels/yok.json"), std::string::npos) << missing.error;
}

TEST(Assets, AFolderOrAnEndlessFileIsAnErrorNotATextOrAnEndlessRead) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  cp::TextRead dir = cp::Files::ReadText(folder);
  EXPECT_TRUE(dir.text.empty());
  EXPECT_EQ(dir.error, "cannot read " + folder + ": it is a folder, not a file");
  // A device that never ends: the read stops at the bound.
  cp::TextRead zero = cp::Files::ReadText("/dev/zero");
  EXPECT_TRUE(zero.text.empty());
  EXPECT_EQ(zero.error, "cannot read /dev/zero: larger than 64 MiB, more than any file the game reads");
  // Fonts and other bytes likewise; a level folder in place of a file is no asset.
  const cp::Files files(cptest::AssetDir());
  EXPECT_EQ(files.ReadAssetBytes("levels").error, "cannot read " + cptest::AssetDir() + "/levels: it is a folder, not a file");
  EXPECT_EQ(files.ReadAsset("levels").error, "cannot read " + cptest::AssetDir() + "/levels: it is a folder, not a file");
}

TEST(Assets, AsyncReadOfARefusedNameCompletesAtOnceWithTheReason) {
  cp::Files files(cptest::AssetDir());
  auto refused = files.ReadAssetAsync("../settings.json");
  ASSERT_TRUE(refused->done.load());
  EXPECT_FALSE(refused->value.error.empty());
  auto good = files.ReadAssetAsync("settings.json");
  good->done.wait(false);
  EXPECT_EQ(good->value.error, "");
}

TEST(Assets, FontsComeFromTheAssetsFirstThenFromTheSystem) {
  const std::string ttf = "fonts/DejaVuSans.ttf";
  const cp::Files shipped(cptest::AssetDir());
  cp::BytesRead system = shipped.ReadAssetBytes(ttf);
  ASSERT_EQ(system.error, "") << "the fonts-dejavu-core package is missing";
  EXPECT_GT(system.bytes.size(), 100000u);

  // A folder that ships its own font file is read first.
  const auto dir = std::filesystem::temp_directory_path() / ("cakarpark_assets_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts/DejaVuSans.ttf") << "own";
  const cp::Files own(dir.string());
  EXPECT_EQ(own.ReadAsset(ttf).text, "own");
  // Only fonts fall back to the system: another missing asset stays missing.
  EXPECT_FALSE(own.ReadAsset("settings.json").error.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
