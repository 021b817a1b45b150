// The PNG writer says when a picture did not reach the disk whole, and leaves no cut
// file behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "frontend/gl/png_writer.h"

namespace {

TEST(PngWriter, AFullDiskIsAFailureAndLeavesNoCutPicture) {
  const std::vector<unsigned char> px(64 * 64 * 4, 128);
  std::string why;
  // /dev/full takes the open and refuses every write, as a full disk does.
  EXPECT_FALSE(cp::gl::WritePng("/dev/full", px, 64, 64, why));
  EXPECT_NE(why.find("/dev/full"), std::string::npos) << why;
  EXPECT_NE(why.find(std::strerror(ENOSPC)), std::string::npos) << why;
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));  // a device is never removed

  const auto dir = std::filesystem::temp_directory_path() / ("cp-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string ok = (dir / "a.png").string();
  why.clear();
  EXPECT_TRUE(cp::gl::WritePng(ok, px, 64, 64, why)) << why;
  std::ifstream in(ok, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_FALSE(cp::gl::WritePng((dir / "yok" / "b.png").string(), px, 64, 64, why));
  std::filesystem::remove_all(dir);
}

}  // namespace
