#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace cp {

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
