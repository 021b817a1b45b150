#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace cp {

namespace {

// Where the fonts of Debian's fonts-dejavu-core (and the same fonts on other systems) live.
const char* const kSystemFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string Files::CheckAssetName(const std::string& name) {
  if (name.empty()) return "an asset name must not be empty";
  if (name.front() == '/') return "asset name \"" + name + "\" is absolute; names are paths inside the asset folder";
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
    return "asset name \"" + name + "\" holds a character that names may not";
  std::size_t start = 0;
  while (true) {
    std::size_t end = name.find('/', start);
    std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part == "." || part == "..")
      return "asset name \"" + name + "\" has a part \"" + part + "\"; names stay inside the asset folder";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

std::string Files::AssetPath(const std::string& name) const {
  if (!CheckAssetName(name).empty()) return name;
  std::string inFolder = PathJoin(assetDir_, name);
  if (IsFile(inFolder) || name.rfind("fonts/", 0) != 0) return inFolder;
  const std::string file = name.substr(6);
  for (const char* folder : kSystemFontFolders) {
    std::string there = PathJoin(folder, file);
    if (IsFile(there)) return there;
  }
  return inFolder;
}

TextRead Files::ReadAsset(const std::string& name) const {
  if (std::string why = CheckAssetName(name); !why.empty()) return TextRead{{}, why};
  return ReadText(AssetPath(name));
}

BytesRead Files::ReadAssetBytes(const std::string& name) const {
  BytesRead r;
  if (std::string why = CheckAssetName(name); !why.empty()) {
    r.error = why;
    return r;
  }
  const std::string path = AssetPath(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = "cannot open " + path + ": " + std::strerror(errno);
    return r;
  }
  r.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    r.bytes.clear();
    r.error = "cannot read " + path;
  }
  return r;
}

std::shared_ptr<AsyncState<TextRead>> Files::ReadAssetAsync(const std::string& name) {
  if (std::string why = CheckAssetName(name); !why.empty()) {
    auto state = std::make_shared<AsyncState<TextRead>>();
    state->value = TextRead{{}, why};
    state->done.store(true, std::memory_order_release);
    return state;
  }
  return ReadTextAsync(AssetPath(name));
}

std::string Files::PathJoin(const std::string& a, const std::string& b) {
  if (a.empty() || (!b.empty() && b.front() == '/')) return b;
  if (b.empty()) return a;
  return a.back() == '/' ? a + b : a + "/" + b;
}

TextRead Files::ReadText(const std::string& path) {
  TextRead r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = "cannot open " + path + ": " + std::strerror(errno);
    return r;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    r.error = "cannot read " + path;
    return r;
  }
  r.text = ss.str();
  return r;
}

std::shared_ptr<AsyncState<TextRead>> Files::ReadTextAsync(const std::string& path) {
  auto state = std::make_shared<AsyncState<TextRead>>();
  workers_.emplace_back([state, path] {
    state->value = ReadText(path);
    state->done.store(true, std::memory_order_release);
    state->done.notify_all();
  });
  return state;
}

Files::~Files() {
  for (auto& t : workers_)
    if (t.joinable()) t.join();
}

}  // namespace cp
