#pragma once
// The application around the game: log, quit, web addresses, platform identity,
// language, quality level and the random range.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace cp {

enum class LogLevel { Info, Warning, Error };

// Developer log. Every line is kept (tests assert on them). Warnings and errors are
// echoed to stderr unless echo is off; the plain developer lines go to stdout only when
// verbose. A sink (the run's log file) gets every line.
//
// Lines are English. A component whose rules fix a text of its own for the log (the
// Turkish "ayarlandı" of the settings screen) gives it as `said`, beside an English line
// saying what happened; the fixed text is kept as it is, in a field of its own.
class Log {
 public:
  struct Line {
    LogLevel level;
    std::string text;
    std::string said;  // the component's own fixed text, empty for plain lines
  };
  void Info(const std::string& text) { Write(LogLevel::Info, text); }
  void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
  void Error(const std::string& text) { Write(LogLevel::Error, text); }
  // An English line with the component's own fixed text.
  void Said(const std::string& text, const std::string& said) { Write(LogLevel::Info, text, said); }
  void Write(LogLevel level, const std::string& text, const std::string& said = {});

  const std::vector<Line>& lines() const { return lines_; }
  // Whether any line contains `fragment`, in its text or in its fixed text.
  bool Contains(const std::string& fragment) const;
  std::size_t Count(const std::string& fragment) const;
  void Clear() { lines_.clear(); }
  void SetEcho(bool on) { echo_ = on; }
  void SetVerbose(bool on) { verbose_ = on; }
  // Shows the lines from `first` on as Write shows a line with echo and verbose as they
  // are now: for lines logged while they were held back.
  void EchoFrom(std::size_t first) const;
  void SetSink(std::function<void(const Line&)> sink) { sink_ = std::move(sink); }
  // How a line reads (stdout, stderr, the log file): the text, then " | said: " and the
  // fixed text.
  static std::string Shown(const Line& line);

 private:
  void Echo(const Line& line) const;
  std::vector<Line> lines_;
  bool echo_ = true;
  bool verbose_ = false;
  std::function<void(const Line&)> sink_;
};

class Application {
 public:
  explicit Application(Log& log, std::uint64_t seed);

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Opens an http or https address in the browser. Anything else is refused with a
  // log line and false. The opener is the front end's (none headless: the address is
  // only logged).
  bool OpenURL(const std::string& url);
  void SetUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
  const std::vector<std::string>& openedUrls() const { return opened_; }

  // "Android" on phones, "Linux" on the desktop; overridable for tests.
  const std::string& platform() const { return platform_; }
  bool isAndroid() const { return platform_ == "Android"; }
  void SetPlatform(std::string p) { platform_ = std::move(p); }

  // System language as a lower-case English name ("turkish", "english", ...), from the
  // locale (LC_ALL, LC_MESSAGES, LANG); overridable for tests.
  bool systemLanguageIsTurkish() const { return systemLanguage_ == "turkish"; }
  void SetSystemLanguage(std::string lang) { systemLanguage_ = std::move(lang); }
  static std::string LanguageFromLocale(const std::string& locale);

  void SetQualityLevel(int index);
  int qualityLevel() const { return quality_; }

  void LogLine(const std::string& text) { log_.Info(text); }

  // Random integer in [lo, hi); lo when hi <= lo.
  int RandomRange(int lo, int hi);
  void Seed(std::uint64_t seed) { rng_.seed(seed); }

 private:
  Log& log_;
  bool quitRequested_ = false;
  std::function<void(const std::string&)> opener_;
  std::vector<std::string> opened_;
  std::string platform_ = "Linux";
  std::string systemLanguage_;
  int quality_ = 2;
  std::mt19937_64 rng_;
};

}  // namespace cp
