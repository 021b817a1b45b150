/*
 * Ties a directory tree to one object's lifetime; copying is barred because a copy's destructor
 * would delete a folder still in use.
 */
#pragma once
// A fresh data folder under the system's temporary directory, removed with its contents.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace cptest {

class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("cp-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run is emptied first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // With an error_code a failed removal cannot throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string str() const { return path_.string(); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace cptest
