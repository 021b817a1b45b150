// Standard error held while the sound device is sought: what the libraries print is
// given back for the log, and standard error is the terminal's again afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "frontend/sdl/stderr_capture.h"

namespace {

struct stat Stderr() {
  struct stat st {};
  fstat(STDERR_FILENO, &st);
  return st;
}

TEST(StderrCapture, HoldsWhatIsWrittenAndPutsStandardErrorBack) {
  const struct stat before = Stderr();
  std::string held;
  {
    cp::sdl::StderrCapture capture;
    std::fprintf(stderr, "ALSA lib pcm.c: Unknown PCM default\n");
    const char raw[] = "written to the descriptor\n";
    ASSERT_EQ(write(STDERR_FILENO, raw, sizeof raw - 1), ssize_t(sizeof raw - 1));
    held = capture.Release();
    EXPECT_EQ(capture.Release(), "");  // once only
  }
  EXPECT_EQ(held, "ALSA lib pcm.c: Unknown PCM default\nwritten to the descriptor\n");
  const struct stat after = Stderr();
  EXPECT_EQ(after.st_dev, before.st_dev);
  EXPECT_EQ(after.st_ino, before.st_ino);

  // Left without Release, the destructor puts it back all the same.
  { cp::sdl::StderrCapture capture; }
  EXPECT_EQ(Stderr().st_ino, before.st_ino);
}

TEST(StderrCapture, KeepsABoundedAmount) {
  cp::sdl::StderrCapture capture;
  const std::string line(1000, 'x');
  for (int i = 0; i < 100; ++i) std::fprintf(stderr, "%s\n", line.c_str());
  EXPECT_EQ(capture.Release().size(), 16u * 1024);
}

}  // namespace
