/*
 * Turns numbers into locale-independent text and back for the preference store. Writing a float
 * rounds it once in scientific form to learn its exponent, then uses that exponent to choose
 * between exponent form and fixed form. Both integer readers share one digit scanner and differ
 * only in what they do with a value outside the int range. The float reader first rewrites the
 * text into a plain form with a point and no group separators, then lets from_chars convert it;
 * text it cannot accept yields nullopt.
 */
#include "persistence/SayiMetni.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sayi {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a view into the caller's text, not a copy, so it is valid only as long as that text.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsWhite(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsWhite(t.back())) t.remove_suffix(1);
  return t;
}

void StripTrailingZeros(std::string& digits) {
  // Without a point the zeros carry value: "1000000" would otherwise shrink to "1".
  if (digits.find('.') == std::string::npos) return;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
}

}  // namespace

std::string Yaz(int value) { return std::to_string(value); }

std::string Yaz(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const double v = value;
  // to_chars, unlike printf, never looks at the process locale.
  // Rounding to 7 significant digits first decides the exponent (9.9999997E-05 -> 0.0001).
  char sci[32];
  auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 6);
  const std::string_view s(sci, static_cast<std::size_t>(r.ptr - sci));
  const std::size_t e = s.find('e');
  int exponent = 0;
  // from_chars takes a leading "-" but not a "+", so only the plus is skipped: "e+07" is parsed
  // from "07", "e-05" from "-05".
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  if (exponent < -4 || exponent >= 7) {
    std::string mantissa(s.substr(0, e));
    StripTrailingZeros(mantissa);
    const int a = std::abs(exponent);
    std::string exp = exponent < 0 ? "E-" : "E+";
    if (a < 10) exp += '0';
    exp += std::to_string(a);
    return mantissa + exp;
  }
  char fixed[64];
  // Precision 6 - exponent gives seven significant digits: 12.5 has exponent 1, so five decimals
  // make "12.50000", which is stripped to "12.5". At exponent 6 there are no decimals and no
  // point.
  r = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed, 6 - exponent);
  std::string out(fixed, r.ptr);
  StripTrailingZeros(out);
  return out;
}

// An integer text with an optional sign; the magnitude stops growing once past
// 2^31, which is all the callers need to tell what fits in 32 bits.
static std::optional<long long> Tamsayi(std::string_view text) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  long long v = 0;
  for (char c : t) {
    if (!IsDigit(c)) return std::nullopt;
    // Later characters are still checked after growth stops, so a long digit run ending in a
    // letter is refused. The largest value reachable is 21474836489, well inside long long.
    if (v <= 2147483648LL) v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

std::optional<int> TamsayiOku(std::string_view text) {
  std::optional<long long> v = Tamsayi(text);
  // The range is tested on the wide value before narrowing; -2147483648 passes although its
  // magnitude does not fit in an int.
  if (!v || *v > std::numeric_limits<int>::max() || *v < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(*v);
}

std::optional<int> TamsayiOkuSinirli(std::string_view text) {
  std::optional<long long> v = Tamsayi(text);
  if (!v) return std::nullopt;
  if (*v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (*v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(*v);
}

std::optional<float> OndalikOku(std::string_view text) {
  std::string_view t = Trim(text);
  std::string sign;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    if (t.front() == '-') sign = "-";
    t.remove_prefix(1);
  }
  // The sign is already removed here, so "+Infinity" is accepted and "-NaN" reads as plain NaN.
  // The match is case-sensitive.
  if (t == "Infinity") return sign.empty() ? std::numeric_limits<float>::infinity()
                                                       : -std::numeric_limits<float>::infinity();
  if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();

  // Split off the exponent; the comma rule looks at the significand only.
  std::string_view significand = t;
  std::string_view exponent;
  if (auto e = t.find_first_of("eE"); e != std::string_view::npos) {
    significand = t.substr(0, e);
    exponent = t.substr(e + 1);
    std::string_view digits = exponent;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
      if (!IsDigit(c)) return std::nullopt;
  }

  const auto commas = std::count(significand.begin(), significand.end(), ',');
  const bool hasPoint = significand.find('.') != std::string_view::npos;
  // "12,5" makes this true and reads as 12.5; "1,250.5" and "1,250,000" make it false, and their
  // commas are dropped below.
  const bool commaIsDecimal = commas == 1 && !hasPoint;

  // Built with "-" only, since from_chars refuses a leading "+".
  std::string normal = sign;
  bool sawPoint = false;
  bool intDigits = false;
  bool fracDigits = false;
  for (std::size_t i = 0; i < significand.size(); ++i) {
    const char c = significand[i];
    if (IsDigit(c)) {
      normal += c;
      (sawPoint ? fracDigits : intDigits) = true;
    } else if (c == '.' || (c == ',' && commaIsDecimal)) {
      if (sawPoint) return std::nullopt;
      sawPoint = true;
      normal += '.';
      // A comma read as the decimal point needs digits on both sides.
      if (c == ',' && (!intDigits || i + 1 >= significand.size() || !IsDigit(significand[i + 1])))
        return std::nullopt;
    } else if (c == ',') {
      // A group separator sits between two digits of the integral part.
      if (sawPoint || i == 0 || !IsDigit(significand[i - 1]) || i + 1 >= significand.size() ||
          !IsDigit(significand[i + 1]))
        return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Refuses a significand without digits, such as "." or "e5"; ".5" and "5." pass.
  if (!intDigits && !fracDigits) return std::nullopt;
  if (!exponent.empty()) {
    normal += 'e';
    normal.append(exponent.begin(), exponent.end());
  }

  float value = 0;
  const char* first = normal.data();
  const char* last = normal.data() + normal.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    // Tell overflow (does not parse) from underflow (reads as zero).
    double wide = 0;
    auto [p2, ec2] = std::from_chars(first, last, wide);
    // 1e-50 fits a double and is below 1, so it reads as zero; 1e-400 overflows even the double's
    // range downwards and is recognised by its negative exponent. 1e50 is neither, so it does not
    // parse.
    const bool tiny = (ec2 == std::errc() && std::fabs(wide) < 1.0) ||
                      (ec2 == std::errc::result_out_of_range && normal.find("e-") != std::string::npos);
    if (!tiny) return std::nullopt;
    return sign.empty() ? 0.0f : -0.0f;
  }
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

}  // namespace sayi
