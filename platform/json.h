#pragma once
// JSON from outside the program (level files, settings): a text that is not JSON, a
// number no double holds (1e309), nesting deeper than any of our files and numbers out
// of their range come back as plain refusals that say where and what was expected, never
// as a crash, an uncaught exception or a silently truncated value.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace cp {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Nesting deeper than this is refused before the document is built: values that deep
// would be copied and printed by recursion.
inline constexpr int kJsonMaxDepth = 64;

// A document larger than this is refused before it is parsed: a parsed document takes
// about ten times its text, and our largest file (a mission's levels) is under 100 KiB.
inline constexpr std::size_t kJsonMaxBytes = std::size_t{4} << 20;

// Parses a whole document. Throws JsonError "line L, column C: <what is wrong>", or
// "<N> bytes, more than ..." for a document over kJsonMaxBytes.
nlohmann::json ParseJson(const std::string& text);

// The number in `v` when it is a finite number from lo to hi; nullopt otherwise.
std::optional<double> JsonNumber(const nlohmann::json& v, double lo, double hi);
// The whole number in `v` when it is one from lo to hi (written without a fraction or
// exponent); nullopt otherwise, also for values that no 64-bit integer holds.
std::optional<long long> JsonInteger(const nlohmann::json& v, long long lo, long long hi);
// For refusals: what was found, short ("1e+39", "\"abc\"", "an array", "an object").
std::string JsonFound(const nlohmann::json& v);
// "a number from -1000 to 1000" and "a whole number from 1 to 99".
std::string JsonRange(double lo, double hi);
std::string JsonIntegerRange(long long lo, long long hi);

}  // namespace cp
