#pragma once
// The game's time display: whole minutes and whole seconds, each with at least two
// digits, joined by ":" (00:00, 01:05, 100:00). Every input gives such a text: NaN and
// negative times show 00:00, and times beyond 99999 minutes (69 days) show 99999:59.
#include <string>

namespace zaman {

inline constexpr double kEnCokDakika = 99999;

// Minutes and seconds already floored (the level clock's dakika and saniye).
std::string DakikaSaniye(double dakika, double saniye);
// A time in seconds: floor(t / 60) and floor(t mod 60).
std::string Sure(double saniyeler);
// "00"-pattern of one whole number.
std::string IkiHane(double deger);

}  // namespace zaman
