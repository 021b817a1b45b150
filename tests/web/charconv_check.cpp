// Prints how from_chars and to_chars treat a table of numbers and texts. Built for the
// desktop (the C++ library's own conversions) and for the browser build (web/compat),
// the two outputs must be the same: tools/run-web-test.sh compares them.
#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

const char* Err(std::errc e) {
  if (e == std::errc()) return "ok";
  if (e == std::errc::invalid_argument) return "invalid";
  if (e == std::errc::result_out_of_range) return "range";
  if (e == std::errc::value_too_large) return "too-large";
  return "other";
}

template <class T>
void Parse(const char* kind, const std::string& text) {
  T v = T(-7.25);  // stays when the text is refused
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  std::printf("from_chars<%s>(\"%s\"): %s, used %d, value %.9g\n", kind, text.c_str(), Err(r.ec),
              static_cast<int>(r.ptr - text.data()), static_cast<double>(v));
}

template <class T>
void Print(const char* kind, T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::printf("to_chars<%s>(%.17g): %s \"%s\"\n", kind, static_cast<double>(v), Err(r.ec),
              std::string(buf, r.ptr).c_str());
  for (auto [fmt, name] : {std::pair{std::chars_format::fixed, "fixed"}, std::pair{std::chars_format::scientific, "sci"}})
    for (int p : {0, 3, 6}) {
      r = std::to_chars(buf, buf + sizeof buf, v, fmt, p);
      std::printf("  %s %d: %s \"%s\"\n", name, p, Err(r.ec), std::string(buf, r.ptr).c_str());
    }
  char tiny[3];
  r = std::to_chars(tiny, tiny + sizeof tiny, v);
  std::printf("  into 3 chars: %s\n", Err(r.ec));
}

}  // namespace

int main() {
  const char* texts[] = {"0", "-0", "1", "10.28333", "0.1", "1e5", "1E-3", "-2.5e+2", "  1", "+1", "", "-", ".", "abc",
                         "1.5x", "0x1p3", "1e", "1e+", "inf", "-inf", "nan", "1e400", "-1e400", "1e-400", "3.4e39",
                         "123456789012345678901234567890", "0.000001", ".5", "5.", "5e-324", "1e-40", "2e-45"};
  for (const char* t : texts) {
    Parse<float>("float", t);
    Parse<double>("double", t);
  }
  const double values[] = {0.0, -0.0, 1.0, 10.28333, 0.1, 1e5, 1e-3, -250.0, 1.0 / 3, 123456789.0, 1e21, 1e-7,
                           5e-324, 1.7976931348623157e308, 0.5, 100.0, 1234.5678};
  for (double d : values) {
    Print<double>("double", d);
    Print<float>("float", static_cast<float>(d));
  }
  return 0;
}
