/*
 * Points the standard error descriptor itself at a temporary file, so writes that bypass stdio are
 * caught too; Release restores the old descriptor, then reads the file back.
 */
#include "frontend/sdl/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace cp::sdl {

namespace {
constexpr std::size_t kMostKept = 16 * 1024;  // a library stuck in a loop fills no memory
}

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  char name[] = "/tmp/cakarpark-stderr-XXXXXX";
  file_ = mkstemp(name);
  if (file_ < 0) return;
  // The open descriptor keeps the file alive, so no name stays in /tmp even after a crash.
  unlink(name);
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    close(file_);
    saved_ = file_ = -1;
  }
}

StderrCapture::~StderrCapture() { Release(); }

std::string StderrCapture::Release() {
  // Lets the destructor follow an explicit Release.
  if (saved_ < 0) return {};
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::string text;
  if (lseek(file_, 0, SEEK_SET) == 0) {
    char buf[4096];
    ssize_t n;
    while (text.size() < kMostKept && (n = read(file_, buf, sizeof buf)) > 0) text.append(buf, std::size_t(n));
  }
  close(file_);
  file_ = -1;
  if (text.size() > kMostKept) text.resize(kMostKept);
  return text;
}

}  // namespace cp::sdl
