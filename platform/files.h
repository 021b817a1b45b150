#pragma once
// Read-only assets and asynchronous text reads.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/routine.h"

namespace cp {

struct TextRead {
  std::string text;
  std::string error;  // empty on success
};

class Files {
 public:
  explicit Files(std::string assetDir) : assetDir_(std::move(assetDir)) {}
  const std::string& assetDir() const { return assetDir_; }
  // Joins with one separator ("a" + "b" -> "a/b"; an absolute `b` stays itself).
  static std::string PathJoin(const std::string& a, const std::string& b);
  // Starts reading the whole file on a worker thread. `co_await Await(...)` in a
  // routine resumes on the main thread once it has completed.
  std::shared_ptr<AsyncState<TextRead>> ReadTextAsync(const std::string& path);
  // Runs on the simulated clock read at once on the calling thread instead: the
  // waiting routine then resumes in the first routine step after its wait began, so a
  // run takes the same frames however fast the machine is.
  void SetReadsOnCallingThread(bool on) { readsOnCallingThread_ = on; }
  // Synchronous read (tools, loaders run outside the game loop).
  static TextRead ReadText(const std::string& path);
  // Waits for every read still under way (engine teardown).
  ~Files();

 private:
  std::string assetDir_;
  std::vector<std::thread> workers_;
  bool readsOnCallingThread_ = false;
};

}  // namespace cp
