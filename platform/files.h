#pragma once
// The game's read-only assets, read by name, and asynchronous text reads.
//
// An asset name is a path inside the asset folder with "/" between its parts:
// "Dil_turkce.xml", "levels/gorev1.json", "fonts/DejaVuSans.ttf". Game code names assets
// and never builds a path to one, so the same code reads them from a folder on the
// desktop or from an application package elsewhere. A name that is empty, absolute,
// or holds an empty, "." or ".." part is refused: nothing outside the assets is read.
// Fonts the game does not ship ("fonts/...") are found in the system's font folders.
#include <cstddef>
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

struct BytesRead {
  std::vector<unsigned char> bytes;
  std::string error;  // empty on success
};

class Files {
 public:
  // No read takes more than this: every file the game reads is far smaller (an input
  // script, the largest, is bounded at the same size), and a read that reaches it stops
  // there with an error instead of claiming the memory.
  static constexpr std::size_t kMostReadBytes = std::size_t{64} << 20;

  explicit Files(std::string assetDir) : assetDir_(std::move(assetDir)) {}

  // ---- assets, by name ----
  TextRead ReadAsset(const std::string& name) const;
  BytesRead ReadAssetBytes(const std::string& name) const;
  // Starts reading an asset on a worker thread (see ReadTextAsync). A refused name
  // completes at once with the error.
  std::shared_ptr<AsyncState<TextRead>> ReadAssetAsync(const std::string& name);
  // Where the asset is read from, for messages ("<asset folder>/levels/gorev1.json");
  // the name itself when it is refused.
  std::string AssetPath(const std::string& name) const;
  // Empty for a good asset name, else why it is refused.
  static std::string CheckAssetName(const std::string& name);

  // ---- files by path (tools, the command line's own files) ----
  // Joins with one separator ("a" + "b" -> "a/b"; an absolute `b` stays itself).
  static std::string PathJoin(const std::string& a, const std::string& b);
  // Starts reading the whole file on a worker thread. `co_await Await(...)` in a
  // routine resumes on the main thread once it has completed.
  std::shared_ptr<AsyncState<TextRead>> ReadTextAsync(const std::string& path);
  // Synchronous read (tools, loaders run outside the game loop).
  static TextRead ReadText(const std::string& path);
  // Waits for every read still under way (engine teardown).
  ~Files();

 private:
  std::string assetDir_;
  std::vector<std::thread> workers_;
};

}  // namespace cp
