// JSON from outside the program: every fault is a refusal that says where, numbers are
// checked against their range, and nothing hostile crashes the reader.
#include "platform/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Returns the reader's message, or an empty string if the text was accepted, so the tests compare
// with "" to mean "valid". Only JsonError is caught: another exception type escapes and fails the
// test.
std::string Refusal(const std::string& text) {
  try {
    cp::ParseJson(text);
  } catch (const cp::JsonError& e) {
    return e.what();
  }
  return "";
}

TEST(Json, FaultsNameTheLineAndColumn) {
  // The column is that of the last character read. In the first case the number fills columns 7 to
  // 11, so the fault is at 11; in the third, the bracket after the stray comma is character 13.
  struct Case {
    const char* text;
    const char* starts;  // where reading stopped
    const char* says;    // part of the reason
  } cases[] = {
      {"{\"a\": 1e309}", "line 1, column 11: ", "number overflow parsing '1e309'"},
      {"{\n  \"a\": -1e400\n}", "line 2, column 13: ", "number overflow"},
      {"{\"a\": [1, 2,]}", "line 1, column 13: ", "unexpected ']'"},
      {"", "line 1, column 1: ", "unexpected end of input"},
      {"{\"a\": \"\xff\"}", "line 1, column ", "invalid"},
  };
  for (const Case& c : cases) {
    const std::string m = Refusal(c.text);
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check.
    EXPECT_EQ(m.rfind(c.starts, 0), 0u) << c.text << " -> " << m;
    EXPECT_NE(m.find(c.says), std::string::npos) << c.text << " -> " << m;
  }
}

TEST(Json, NestingIsBoundedAndDeepDocumentsAreRefusedWithoutRecursion) {
  const int depth = cp::kJsonMaxDepth;
  // Exactly as deep as allowed, so the bound itself is accepted.
  std::string ok = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_EQ(Refusal(ok), "");
  EXPECT_EQ(Refusal("[\"" + std::string(1000, '[') + "\"]"), "");  // brackets inside a string do not count
  std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The 65th opening bracket is the first one too many, which gives the column. The numbers are
  // written out, so they must change together with kJsonMaxDepth.
  EXPECT_EQ(Refusal(deep), "line 1, column 65: nested more than 64 levels deep");
}

TEST(Json, OversizedDocumentsAreRefusedBeforeTheyAreParsed) {
  // A valid array just over the bound: refused by its size, not read.
  std::string big = "[" + std::string(cp::kJsonMaxBytes, ' ') + "]";
  EXPECT_EQ(Refusal(big), std::to_string(big.size()) + " bytes, more than the 4 MiB a document may have");
  // The text was two bytes over because of its brackets. Without two of the blanks it is exactly
  // kJsonMaxBytes long, which is still accepted.
  big.erase(1, 2);
  EXPECT_EQ(Refusal(big), "");
}

TEST(Json, NumbersAreCheckedAgainstTheirRange) {
  using nlohmann::json;
  EXPECT_EQ(cp::JsonNumber(json(2.5), 0, 10), 2.5);
  // Both ends belong to the range.
  EXPECT_EQ(cp::JsonNumber(json(-1000), -1000, 1000), -1000);
  EXPECT_FALSE(cp::JsonNumber(json(1e39), -1e6, 1e6));  // beyond a float, and beyond the range
  EXPECT_FALSE(cp::JsonNumber(json(10.0001), 0, 10));
  // NaN compares false with both bounds, so a check written as "below the minimum or above the
  // maximum" would let it through.
  EXPECT_FALSE(cp::JsonNumber(json(std::numeric_limits<double>::quiet_NaN()), -1, 1));
  EXPECT_FALSE(cp::JsonNumber(json("3"), 0, 10));
  EXPECT_FALSE(cp::JsonNumber(json::array(), 0, 10));

  EXPECT_EQ(cp::JsonInteger(json(7), 1, 9), 7);
  // A double cannot hold this value exactly, so it passes only if the integer never goes through
  // one.
  EXPECT_EQ(cp::JsonInteger(cp::ParseJson("[9223372036854775807]")[0], 0, std::numeric_limits<long long>::max()),
            std::numeric_limits<long long>::max());
  // The first two would both become 1 if cut to 32 bits and so pass as in range. 1e3 and 3.0 are
  // whole in value but written as floating-point numbers, and are refused too.
  for (const char* t : {"4294967297", "-4294967295", "18446744073709551615", "1e3", "3.0", "true", "\"3\""})
    EXPECT_FALSE(cp::JsonInteger(cp::ParseJson(std::string("[") + t + "]")[0], 1, 2147483647)) << t;
}

TEST(Json, FoundValuesAreShownShort) {
  using nlohmann::json;
  EXPECT_EQ(cp::JsonFound(json(1e39)), "1e+39");
  EXPECT_EQ(cp::JsonFound(json(12)), "12");
  // Long text is cut to 37 characters plus three dots, 40 in all between the quotes.
  EXPECT_EQ(cp::JsonFound(json(std::string(100, 'x'))), "\"" + std::string(37, 'x') + "...\"");
  EXPECT_EQ(cp::JsonFound(cp::ParseJson("[[[[1]]]]")), "an array");
  EXPECT_EQ(cp::JsonFound(json::object()), "an object");
  EXPECT_EQ(cp::JsonRange(-1000, 1000), "a number from -1000 to 1000");
  EXPECT_EQ(cp::JsonIntegerRange(1, 99), "a whole number from 1 to 99");
}

}  // namespace
