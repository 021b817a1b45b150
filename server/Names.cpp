/*
 * Turns a proposed name into either a refusal with a reason or a key on which look-alike names
 * collide. CheckDisplayName decodes the bytes to code points, tests length, spacing and the
 * permitted set on those, and only then folds each character with KeyOf. The reserved list is
 * searched in the folded key, so its entries must be written in folded form: one containing 'l' or
 * a digit such as '0' could not match.
 */
#include "server/Names.h"

#include <array>
#include <string_view>
#include <vector>

namespace cps {

namespace {

// Decodes UTF-8; false on a malformed or overlong sequence.
bool Decode(const std::string& s, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else {
      return false;  // nothing a name may hold lies beyond the first plane
    }
    if (i + static_cast<std::size_t>(n) > s.size()) return false;
    for (int k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: ç is C3 A7, so 0x03 shifted left by six plus 0x27
      // gives 0xE7.
      cp = (cp << 6) | (d & 0x3F);
    }
    // Without this, C1 81 would decode to a plain 'A' and one character would have two spellings.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800)) return false;
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return true;
}

// The Turkish letters and what each folds to.
struct Fold {
  char32_t letter;
  char base;
};
constexpr std::array<Fold, 12> kTurkish{{{U'ç', 'c'}, {U'Ç', 'c'}, {U'ğ', 'g'}, {U'Ğ', 'g'}, {U'ı', 'i'}, {U'İ', 'i'},
                                         {U'ö', 'o'}, {U'Ö', 'o'}, {U'ş', 's'}, {U'Ş', 's'}, {U'ü', 'u'}, {U'Ü', 'u'}}};

// The sameness key of one character; 0 for a separator (dropped from the key).
char KeyOf(char32_t c) {
  for (const Fold& f : kTurkish)
    if (f.letter == c) return f.base;
  // Lowercasing comes before the switch so that 'L' becomes 'l' and then 'i', the same key as '1'.
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  switch (c) {
    case '0': return 'o';
    case '1': case 'l': return 'i';
    case '3': return 'e';
    case '4': return 'a';
    case '5': return 's';
    case '7': return 't';
    case '8': return 'b';
    case ' ': case '_': case '-': return 0;
    // The narrowing loses nothing: CheckDisplayName calls this only after Allowed has passed every
    // character, and the non-ASCII ones have returned from the loop above.
    default: return static_cast<char>(c);
  }
}

bool Allowed(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (c == ' ' || c == '_' || c == '-') return true;
  for (const Fold& f : kTurkish)
    if (f.letter == c) return true;
  return false;
}

// Keys of names nobody may take: the game's own and its staff's.
constexpr std::array<std::string_view, 8> kReserved{"cakarpark", "admin", "administrator", "moderator",
                                                    "yonetici", "sistem", "system", "destek"};

}  // namespace

NameCheck CheckDisplayName(const std::string& name) {
  NameCheck r;
  std::vector<char32_t> cps;
  if (!Decode(name, cps)) {
    r.reason = "the name is not valid UTF-8";
    return r;
  }
  if (cps.size() < 3 || cps.size() > 16) {
    r.reason = "a name has 3 to 16 characters";
    return r;
  }
  if (cps.front() == U' ' || cps.back() == U' ') {
    r.reason = "a name does not begin or end with a space";
    return r;
  }
  char32_t prev = 0;
  for (char32_t c : cps) {
    if (!Allowed(c)) {
      r.reason = "a name holds letters, digits, spaces, '_' and '-' only";
      return r;
    }
    if (c == U' ' && prev == U' ') {
      r.reason = "a name has no two spaces in a row";
      return r;
    }
    prev = c;
  }
  std::string key;
  for (char32_t c : cps)
    if (char k = KeyOf(c)) key.push_back(k);
  // Separators count towards the length test above but not here: "a--b" has four characters and
  // leaves only "ab".
  if (key.size() < 3) {
    r.reason = "a name needs at least 3 letters or digits";
    return r;
  }
  // Matches anywhere in the key: "4dm1n" folds to "admin" and is refused, and so is "Badminton",
  // which contains it.
  for (std::string_view reserved : kReserved)
    if (key.find(reserved) != std::string::npos) {
      r.reason = "that name is reserved";
      return r;
    }
  r.ok = true;
  r.key = std::move(key);
  return r;
}

}  // namespace cps
