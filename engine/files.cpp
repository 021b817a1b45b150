#include "platform/files.h"

#include <system_error>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace cp {

namespace {

// Reads the whole file into `out`; returns why it could not, with the path. A folder is
// not a file, and a file past kMostReadBytes (a device that never ends, a file that is
// not what its name says) is refused when the read reaches the bound, so it cannot take
// the memory it would need.
std::string ReadBounded(const std::string& path, std::string& out) {
  out.clear();
  std::error_code ec;
  // On Linux a stream can open a folder and fail only when read, so this is tested first. A path
  // that does not exist passes here and gets its message from the open below.
  if (std::filesystem::is_directory(path, ec)) return "cannot read " + path + ": it is a folder, not a file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path + ": " + std::strerror(errno);
  std::vector<char> buf(std::size_t{1} << 16);
  // The last, short block makes read() fail although its bytes arrived, so gcount() decides: a
  // 70000-byte file comes as 65536 and then 4464 bytes.
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
    const auto n = static_cast<std::size_t>(in.gcount());
    if (out.size() + n > Files::kMostReadBytes) {
      out.clear();
      // clear() alone would keep the capacity gathered so far.
      out.shrink_to_fit();
      return "cannot read " + path + ": larger than " + std::to_string(Files::kMostReadBytes >> 20) +
             " MiB, more than any file the game reads";
    }
    out.append(buf.data(), n);
  }
  if (in.bad()) {
    out.clear();
    return "cannot read " + path;
  }
  return "";
}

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

// Returns an empty text for a valid name, otherwise the reason.
std::string Files::CheckAssetName(const std::string& name) {
  if (name.empty()) return "an asset name must not be empty";
  if (name.front() == '/') return "asset name \"" + name + "\" is absolute; names are paths inside the asset folder";
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
    return "asset name \"" + name + "\" holds a character that names may not";
  // Walks the parts between slashes. "a//b" and "a/" are refused too, because each has an empty
  // part.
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
  // An invalid name comes back unchanged; the asset readers check the name themselves before they
  // ask for a path.
  if (!CheckAssetName(name).empty()) return name;
  std::string inFolder = PathJoin(assetDir_, name);
  // The asset folder wins. Only "fonts/" names go on to the system folders, without that prefix:
  // "fonts/DejaVuSans.ttf" is looked for as "DejaVuSans.ttf". If none has it, the asset folder's
  // path is returned, so the error names that place.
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
  std::string bytes;
  r.error = ReadBounded(path, bytes);
  if (r.error.empty()) r.bytes.assign(bytes.begin(), bytes.end());
  return r;
}

std::shared_ptr<AsyncState<TextRead>> Files::ReadAssetAsync(const std::string& name) {
  if (std::string why = CheckAssetName(name); !why.empty()) {
    // A refused name gives a state that is already done, so callers handle it like a finished read
    // and no thread starts.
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
  r.error = ReadBounded(path, r.text);
  return r;
}

std::shared_ptr<AsyncState<TextRead>> Files::ReadTextAsync(const std::string& path) {
  auto state = std::make_shared<AsyncState<TextRead>>();
  auto read = [state, path] {
    state->value = ReadText(path);
    state->done.store(true, std::memory_order_release);
    state->done.notify_all();
  };
  try {
    workers_.emplace_back(read);
  } catch (const std::system_error&) {
    // A machine that cannot start a thread (a browser page without workers) reads at
    // once; the routine awaiting it goes on at its next step all the same.
    read();
  }
  return state;
}

// Waits for reads still running. Finished threads also stay in workers_ until here.
Files::~Files() {
  for (auto& t : workers_)
    if (t.joinable()) t.join();
}

}  // namespace cp
