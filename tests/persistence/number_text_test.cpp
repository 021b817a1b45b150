// Number texts of the store: the forms written, and the forms read back.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "persistence/SayiMetni.h"

namespace {

// Checks the conversions in sayi between numbers and the texts kept in the store. Writing has one
// fixed form whatever the locale, while reading is more lenient and also takes group separators
// and decimal commas. Separate tests cover writing, the locale, and the reading of floats and
// integers, with nullopt standing for a text that is refused. The last test joins writer and
// reader over a wide range of magnitudes.
TEST(NumberText, FloatsAreWrittenInTheInvariantGeneralFormWithSevenDigits) {
  struct Case {
    float value;
    // The exponent after rounding to seven digits picks the notation: -4 to 6 is written plainly,
    // anything else with E and at least two exponent digits. So 9999999 stays plain, while
    // 12345678 becomes 1.234568E+07.
    const char* text;
  };
  const Case cases[] = {
      {12.5f, "12.5"},
      {0.0f, "0"},
      {1e-05f, "1E-05"},
      {1.5e-05f, "1.5E-05"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {-3.0f, "-3"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {100.0f, "100"},
      {37.52f, "37.52"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {99999999.0f, "1E+08"},
      {1234567.6f, "1234568"},
      {9.9999997e-5f, "0.0001"},  // rounding to 7 digits moves the exponent to -4
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {-0.5f, "-0.5"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(sayi::Yaz(c.value), c.text) << c.value;
}

TEST(NumberText, WritingIgnoresTheProcessLocale) {
  // A comma-decimal C locale, when the machine has one.
  const char* names[] = {"de_DE.UTF-8", "tr_TR.UTF-8", "fr_FR.UTF-8", "de_DE", "tr_TR"};
  const char* set = nullptr;
  // setlocale returns null for a locale that is not installed and leaves the current one alone, so
  // the skip below has nothing to restore.
  for (const char* n : names)
    if ((set = std::setlocale(LC_NUMERIC, n)) != nullptr) break;
  if (set == nullptr) GTEST_SKIP() << "no comma-decimal locale installed";
  // Both conversions run while the comma locale is active, and their results are checked only
  // after it is gone.
  std::string written = sayi::Yaz(12.5f);
  auto read = sayi::OndalikOku("0.25");
  // The locale belongs to the whole process, so leaving it set would affect the tests that follow.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(written, "12.5");
  EXPECT_EQ(read, 0.25f);
}

TEST(NumberText, FloatsRead) {
  struct Case {
    const char* text;
    // A lone comma with no point is a decimal comma, otherwise commas separate groups: "1,250" is
    // 1.25 but "1,250.5" is 1250.5. Too large a number, such as "1e50", is refused, whereas the
    // tiny "1e-60" becomes 0.
    std::optional<float> value;
  };
  const Case cases[] = {
      {"12.5", 12.5f},        {" \t12.5\r\n", 12.5f}, {"+12.5", 12.5f},     {"-0.5", -0.5f},
      {".5", 0.5f},           {"5.", 5.0f},           {"0", 0.0f},          {"1e3", 1000.0f},
      {"1E-05", 1e-05f},      {"1.5E+07", 1.5e7f},    {"-2.5e-3", -2.5e-3f}, {"1,250.5", 1250.5f},
      {"1,250,000", 1250000.0f},                      {"12,345,678.5", 12345678.5f},
      // A single comma and no point: written by a comma-decimal locale.
      {"12,5", 12.5f},        {"1,250", 1.25f},       {"-0,5", -0.5f},      {"1,5E-05", 1.5e-05f},
      {"0,0001", 0.0001f},
      {"Infinity", std::numeric_limits<float>::infinity()},
      {"-Infinity", -std::numeric_limits<float>::infinity()},
      {"1e-60", 0.0f},
      // Not numbers.
      {"", std::nullopt},     {"   ", std::nullopt},  {"abc", std::nullopt}, {".", std::nullopt},
      {"-", std::nullopt},    {",5", std::nullopt},   {"5,", std::nullopt},  {"1,,2", std::nullopt},
      {"1,2,", std::nullopt}, {"1.2.3", std::nullopt}, {"1.5,0", std::nullopt}, {"1e", std::nullopt},
      {"1e+", std::nullopt},  {"e5", std::nullopt},   {"12.5x", std::nullopt}, {"- 1", std::nullopt},
      {"1 2", std::nullopt},  {"0x10", std::nullopt}, {"1e50", std::nullopt}, {"--1", std::nullopt},
      {"1,5,E3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(sayi::OndalikOku(c.text), c.value);
  }
  // NaN never equals itself, so it cannot go through the table's comparison.
  auto nan = sayi::OndalikOku("NaN");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(NumberText, IntegersRead) {
  struct Case {
    const char* text;
    // Out of range means no value rather than the nearest limit: 2147483647 is read, 2147483648 is
    // not. Unlike floats, integers allow no group commas or exponents.
    std::optional<int> value;
  };
  const Case cases[] = {
      {"42", 42},
      {" -7 ", -7},
      {"+3", 3},
      {"\t0\n", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"12.5", std::nullopt},
      {"1,000", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"4 2", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(sayi::TamsayiOku(c.text), c.value);
  }
  // The smallest int has no positive counterpart in the type, so a writer that negated first would
  // overflow.
  EXPECT_EQ(sayi::Yaz(-2147483647 - 1), "-2147483648");
}

TEST(NumberText, WrittenFloatsReadBackToTheSevenDigitValue) {
  // Level clocks and the like: a whole spread of magnitudes.
  for (float v = 1e-6f; v < 1e9f; v *= 1.37f) {
    // Both signs of each magnitude are tried, from 1e-6 to just under 1e9, which crosses both
    // switches between plain and E notation.
    for (float s : {v, -v}) {
      const std::string text = sayi::Yaz(s);
      auto back = sayi::OndalikOku(text);
      ASSERT_TRUE(back) << text;
      // Rounding to seven digits is off by at most half a unit in the last one, about 5e-7 of the
      // value when the leading digit is 1, so a relative tolerance of 1e-6 leaves room.
      EXPECT_NEAR(*back, s, std::fabs(s) * 1e-6f) << text;
      EXPECT_EQ(sayi::Yaz(*back), text);  // stable after one round
    }
  }
}

}  // namespace
