#pragma once
// The values of the progress record as the game reads and adds them. The store may
// hold values the game never wrote (an older build's overflow, a hand-edited or
// damaged file); they read as the nearest value the game could have written, and
// the totals add without ever wrapping.
//
// - A level status outside 0..4 reads as what the level box writes on its first
//   display: 0 (open) for level 1, 4 (locked) for the others, so such a number
//   never opens a level that was not won. A text that is not a number at all reads
//   as 0, as every number of the record does.
// - A total ("kupa", "g<G>_topy", "all_topy") reads as 0 when negative or not a
//   number, and as the largest int when its digits run past it.
// - A best time that is negative, not a number or infinite reads as 0 (none).
// - Adding to a total saturates at the largest int; a total never falls.
#include <string>
#include <vector>

#include "persistence/KayitAnahtarlari.h"

namespace kayit {

int Durum(int gorev, int bolum);
float EnIyi(int gorev, int bolum);
// A level clock as the record keeps it: the value that reads back after it is written
// (the store's number text keeps 7 significant digits). A result pays, compares and
// stores this one value, so a replay with the very time on record is not faster than
// it, and the reward rounds the time the player can read back.
float KayitliSure(float saniye);
int Toplam(const std::string& anahtar);

// a + b for totals: both taken as at least 0, the sum at most the largest int.
int DoygunTopla(int a, int b);
// Adds `miktar` to the total under `anahtar` (nothing when it is 0 or less), writes
// the sum and returns it.
int ToplamaEkle(const std::string& anahtar, int miktar);

// Mends a record that a kill tore between the writes of one result (builds that
// wrote a result value by value left such records): a mission's star total below
// the stars its levels hold is raised to their sum, the overall total likewise, and
// the level after a won one is opened. `bolumler` are the levels that exist. It
// never lowers anything and writes in one transaction; what it mended, one line
// each (empty: the record was whole).
std::vector<std::string> YirtikKaydiOnar(const std::vector<BolumNo>& bolumler);

}  // namespace kayit
