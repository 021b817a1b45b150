#pragma once
// Number texts of the preference store. Numbers are kept as text; this is the one
// place that writes and reads them.
//
// Writing is always culture-invariant (a point for the decimal separator, no
// group separators), whatever the machine's locale, so a value written on one
// machine reads the same on every other.
//
// Integers: plain decimal, "-" for negatives. Reading accepts surrounding white
// space (tab, LF, VT, FF, CR, space) and one leading "+" or "-"; the value must
// fit in 32 bits, otherwise the text does not parse.
//
// Floats: the general format with at most 7 significant digits and no trailing
// zeros: "12.5", "0", "-3", "1234567", "1.234568E+07", "0.0001", "1E-05". The
// exponent form is used when the decimal exponent is below -4 or at least 7; it
// is written "E", a sign and at least two digits. NaN and the infinities are
// "NaN", "Infinity", "-Infinity".
// Reading accepts surrounding white space, a leading sign, digits with an
// optional "." decimal point, group separators "," between digits of the
// integral part, and an exponent ("e" or "E", optional sign, digits).
// Comma-decimal texts: this game never writes group separators, so a text whose
// only separator is a single comma with digits on both sides ("12,5", "1,250",
// "-0,5", "1,5E-05") was written by a comma-decimal locale and reads with the
// comma as the decimal point (12.5, 1.25, -0.5, 1.5e-05). With a point present,
// or with two or more commas, commas are group separators ("1,250.5" is 1250.5,
// "1,250,000" is 1250000). A value too large for a float does not parse; one too
// small for it reads as zero of its sign.
#include <optional>
#include <string>
#include <string_view>

namespace sayi {

std::string Yaz(int value);
std::string Yaz(float value);

std::optional<int> TamsayiOku(std::string_view text);
// As TamsayiOku, but an integer text of any length reads as the nearest int
// ("99999999999" as 2147483647) instead of not parsing.
std::optional<int> TamsayiOkuSinirli(std::string_view text);
std::optional<float> OndalikOku(std::string_view text);

}  // namespace sayi
