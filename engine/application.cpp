/*
 * Keeps the run's log and the application state: system language, quality level, random numbers
 * and opened addresses. Each log line is stored first, then passed to the sink, then echoed to the
 * console if the flags allow it. Application reports its own actions through the same log.
 */
#include "platform/application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>

namespace cp {

void Log::Write(LogLevel level, const std::string& text, const std::string& said) {
  lines_.push_back({level, text, said});
  const Line& line = lines_.back();
  if (sink_) sink_(line);
  Echo(line);
}

// Info goes to standard output only when verbose_ is set; warnings and errors go to standard error
// only when echo_ is set.
void Log::Echo(const Line& line) const {
  if (line.level == LogLevel::Info) {
    if (verbose_) std::cout << Shown(line) << '\n';
  } else if (echo_) {
    std::cerr << (line.level == LogLevel::Error ? "[error] " : "[warning] ") << Shown(line) << '\n';
  }
}

// Replays stored lines under the current flags, without calling the sink again.
void Log::EchoFrom(std::size_t first) const {
  for (std::size_t i = first; i < lines_.size(); ++i) Echo(lines_[i]);
}

std::string Log::Shown(const Line& line) {
  return line.said.empty() ? line.text : line.text + " | said: " + line.said;
}

bool Log::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line matching in both texts counts once.
std::size_t Log::Count(const std::string& fragment) const {
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(fragment) != std::string::npos || l.said.find(fragment) != std::string::npos;
  }));
}

namespace {
std::string SystemLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // An empty variable is skipped as if unset, so the next one decides.
    if (v && *v) return v;
  }
  return "";
}
}  // namespace

Application::Application(Log& log, std::uint64_t seed)
    : log_(log), systemLanguage_(LanguageFromLocale(SystemLocale())), rng_(seed) {}

// "tr_TR.UTF-8" is cut to "tr" and gives "turkish"; "C.UTF-8" gives "english"; a code outside the
// table, such as "pt", is returned as it is.
std::string Application::LanguageFromLocale(const std::string& locale) {
  std::string code;
  for (char ch : locale) {
    if (!std::isalpha(static_cast<unsigned char>(ch))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  static const std::pair<const char*, const char*> kNames[] = {
      {"tr", "turkish"}, {"en", "english"}, {"de", "german"}, {"fr", "french"},
      {"es", "spanish"}, {"it", "italian"}, {"ru", "russian"}, {"ar", "arabic"}};
  for (auto [c, n] : kNames)
    if (code == c) return n;
  return code.empty() || code == "c" || code == "posix" ? "english" : code;
}

bool Application::OpenURL(const std::string& url) {
  auto starts = [&](const char* p) {
    std::string lower = url.substr(0, std::string(p).size());
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == p;
  };
  // The opener receives the address unchanged, so blanks, quotes and the other listed characters
  // are refused here.
  bool ok = (starts("https://") || starts("http://")) &&
            url.find_first_of(" \t\r\n\"'`\\<>") == std::string::npos;
  if (!ok) {
    log_.Warning("refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  opened_.push_back(url);
  log_.Info("opening " + url);
  if (opener_) opener_(url);
  // True means the address was accepted and recorded, even when no opener is set.
  return true;
}

void Application::SetQualityLevel(int index) {
  quality_ = index;
  log_.Info("quality level " + std::to_string(index));
}

// The upper end is excluded: (0, 3) gives 0, 1 or 2. An empty or reversed range returns lo without
// drawing a number.
int Application::RandomRange(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(rng_);
}

}  // namespace cp
