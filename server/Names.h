#pragma once
// Display names on the boards: what a name may hold, and the key under which two names
// count as the same, so that nobody can pass for another player by case, Turkish dotted
// and dotless i, accents, look-alike digits or separators.
#include <string>

namespace cps {

struct NameCheck {
  bool ok = false;
  std::string reason;  // what is wrong, for the player; empty when ok
  std::string key;     // the sameness key of an accepted name
};

// 3 to 16 characters of letters (ASCII and Turkish), digits, spaces, '_' and '-'; valid
// UTF-8; no space at either end and no two in a row; not a reserved name (the game's,
// the staff's).
NameCheck CheckDisplayName(const std::string& name);

}  // namespace cps
