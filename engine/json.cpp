/*
 * Parses JSON text under a size and a depth limit, and reads numbers from it within given ranges.
 * ParseJson checks size, then depth, then parses; if that fails, a second pass with an event
 * parser finds the byte offset that becomes the line and column in the JsonError. The number
 * readers return nullopt instead of throwing, and the remaining functions word found values and
 * allowed ranges for messages.
 */
#include "platform/json.h"

#include <cmath>
#include <cstdio>

namespace cp {

namespace {

using nlohmann::json;

std::string Where(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      // Columns count bytes, so a two-byte UTF-8 letter moves the column by two.
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens a value nested deeper than the limit, or
// npos. Strings are skipped, escapes and all.
std::size_t TooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kJsonMaxDepth) return i;
    } else if (c == ']' || c == '}') {
      // Bracket kinds are not matched and depth may fall below zero; such text is left for the
      // parser to reject.
      --depth;
    }
  }
  return std::string::npos;
}

// Finds where a parse failed: the event parser reports the byte offset of every fault.
class ErrorPosition : public nlohmann::json_sax<json> {
 public:
  std::size_t offset = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    // One past the last character read: the one shown is where reading stopped.
    offset = position > 0 ? position - 1 : 0;
    // False ends the parse, so the first fault's offset is kept.
    return false;
  }
};

// nlohmann's message without its "[json.exception.parse_error.101] " prefix and the
// position it repeats.
std::string Reason(const std::string& what) {
  std::string m = what;
  if (m.rfind("[json.exception.", 0) == 0)
    if (auto close = m.find("] "); close != std::string::npos) m.erase(0, close + 2);
  if (m.rfind("parse error at line ", 0) == 0)
    if (auto colon = m.find(": "); colon != std::string::npos) m.erase(0, colon + 2);
  return m;
}

std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

json ParseJson(const std::string& text) {
  if (text.size() > kJsonMaxBytes)
    throw JsonError(std::to_string(text.size()) + " bytes, more than the " + std::to_string(kJsonMaxBytes >> 20) +
                    " MiB a document may have");
  if (std::size_t deep = TooDeep(text); deep != std::string::npos)
    throw JsonError(Where(text, deep) + ": nested more than " + std::to_string(kJsonMaxDepth) + " levels deep");
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // Number overflow, as in 1e999, arrives here as out_of_range rather than parse_error, yet the
    // event parser reports its position through the same parse_error call.
    ErrorPosition where;
    json::sax_parse(text, &where);
    throw JsonError(Where(text, where.offset) + ": " + Reason(e.what()));
  }
}

std::optional<double> JsonNumber(const json& v, double lo, double hi) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  // Both bounds are allowed values. NaN makes both comparisons false, so the finite test has to
  // reject it.
  if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
  return d;
}

std::optional<long long> JsonInteger(const json& v, long long lo, long long hi) {
  // The library also answers true to is_number_integer for unsigned values, so this comes first:
  // 18446744073709551615 read as long long would be -1 and pass a range of -5 to 10.
  if (v.is_number_unsigned()) {
    const auto u = v.get<unsigned long long>();
    // A negative hi would turn into a huge unsigned number, so it is ruled out before the cast; a
    // negative lo holds for every unsigned value and needs no test.
    if (hi < 0 || u > static_cast<unsigned long long>(hi) || (lo > 0 && u < static_cast<unsigned long long>(lo)))
      return std::nullopt;
    return static_cast<long long>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<long long>();
    if (i < lo || i > hi) return std::nullopt;
    return i;
  }
  // Floats end here, even whole ones such as 3.0.
  return std::nullopt;
}

std::string JsonFound(const json& v) {
  switch (v.type()) {
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::string: {
      std::string s = v.get<std::string>();
      // 41 bytes become 37 plus three dots, 40 in all.
      if (s.size() > 40) s = s.substr(0, 37) + "...";
      // The cut may split a UTF-8 character; the replace handler puts U+FFFD there, where the
      // default one would throw.
      return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    case json::value_t::number_float:
      return Number(v.get<double>());
    default:
      return v.dump();
  }
}

std::string JsonRange(double lo, double hi) { return "a number from " + Number(lo) + " to " + Number(hi); }

std::string JsonIntegerRange(long long lo, long long hi) {
  return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace cp
