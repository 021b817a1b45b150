#pragma once
// The progress record: every key the game keeps in the preference store, each
// declared once here with its type, the value it reads as when absent, and its
// meaning. No other code spells a key by hand.
//
// All values go through Myprefs: ints as decimal text, floats as general-format
// text, strings as they are. A key never written reads as "", 0 or 0.0, and so
// does a stored number text that does not parse. Nothing deletes keys.
//
// Levels are named by mission G (1 or 2) and level B (from 1), both written in
// plain decimal without leading zeros.
#include <compare>
#include <string>

namespace kayit {

// ---- Level status values (the int under BolumDurumu) ---------------------------
// 0 open with no star yet, 1..3 the best star count, 4 locked. A status only ever
// rises (0..3 by stars) or goes from locked to open; it is never lowered.
inline constexpr int kDurumAcik = 0;      // open, no star yet
inline constexpr int kDurumBirYildiz = 1;  // open, best result 1 star
inline constexpr int kDurumIkiYildiz = 2;  // open, best result 2 stars
inline constexpr int kDurumUcYildiz = 3;   // open, best result 3 stars
inline constexpr int kDurumKilitli = 4;    // locked

// The missions whose star totals add up to kTumYildiz.
inline constexpr int kGorevler[] = {1, 2};

// ---- Per level -------------------------------------------------------------------
// A level by its mission and its number; which levels exist is the level catalogue's
// answer, which hands their list to whoever goes through every level's keys.
struct BolumNo {
  int gorev = 0;
  int bolum = 0;
  auto operator<=>(const BolumNo&) const = default;
};

// "d:g<G>b<B>" int, absent 0 (open, no stars): the level status above. The level box
// writes 0 for level 1 and 4 for the others when it first finds the key absent.
inline std::string BolumDurumu(int gorev, int bolum) {
  return "d:g" + std::to_string(gorev) + "b" + std::to_string(bolum);
}

// "s:g<G>b<B>" float, absent 0.0: best (lowest) level clock in seconds recorded at the
// end of an attempt, won or failed; 0 means none recorded yet.
inline std::string EnIyiSure(int gorev, int bolum) {
  return "s:g" + std::to_string(gorev) + "b" + std::to_string(bolum);
}

// ---- Per mission -----------------------------------------------------------------
// "g<G>_topy" int, absent 0: the mission's star total, the sum of the best star counts
// of its levels.
inline std::string GorevYildiz(int gorev) { return "g" + std::to_string(gorev) + "_topy"; }

// ---- Totals ----------------------------------------------------------------------
// "all_topy" int, absent 0: overall star total, "g1_topy" + "g2_topy"; never falls.
inline constexpr char kTumYildiz[] = "all_topy";
// "kupa" int, absent 0: trophy total, the player's score and leaderboard score; never falls.
inline constexpr char kKupa[] = "kupa";

// ---- Player settings -------------------------------------------------------------
// "ayar_ses" int, absent 0 (off): sound effects play only when exactly 1.
inline constexpr char kAyarSes[] = "ayar_ses";
// "ayar_muzik" int, absent 0: music, 1 on, anything else off.
inline constexpr char kAyarMuzik[] = "ayar_muzik";
// "ayar_nvg" int, absent 0 (off): parking guide marker, 1 shown, anything else hidden.
inline constexpr char kAyarNvg[] = "ayar_nvg";
// "ayar_kalite" int, absent 0: quality level index for the engine, 3, 2 or 1; boot
// writes 3 when absent.
inline constexpr char kAyarKalite[] = "ayar_kalite";
// "Dil" string, absent "": language name, "turkce" or "english"; a text of 2 characters
// or fewer counts as unset.
inline constexpr char kDil[] = "Dil";

// ---- Driving aids ----------------------------------------------------------------
// Each aid is an int, 1 on and 0 off; absent reads as on (SurusYardimlari.h). With
// every one of them off the game drives as it does without them.
// "yardim_sensor": parking sensors (distance arcs and beeps).
inline constexpr char kYardimSensor[] = "yardim_sensor";
// "yardim_geri_cizgi": the rear wheels' path drawn on the ground while reversing.
inline constexpr char kYardimGeriCizgi[] = "yardim_geri_cizgi";
// "yardim_ustten": the overhead view's button and key.
inline constexpr char kYardimUstten[] = "yardim_ustten";
// "yardim_park_cerceve": the bay's outline turns green while the car counts as parked.
inline constexpr char kYardimParkCerceve[] = "yardim_park_cerceve";
// "yardim_hayalet": a translucent car drives the level's best run alongside.
inline constexpr char kYardimHayalet[] = "yardim_hayalet";
// "yardim_carpma": a counted hit marks the contact point and what was hit.
inline constexpr char kYardimCarpma[] = "yardim_carpma";
// "yardim_titresim": the gamepad rumbles on a counted hit.
inline constexpr char kYardimTitresim[] = "yardim_titresim";
// "yardim_direksiyon" float, absent 1: keyboard steering speed, 0.5 to 2.
inline constexpr char kYardimDireksiyon[] = "yardim_direksiyon";
// "hayalet:g<G>b<B>" string, absent "": the level's best run as the ghost drives it
// (a header line, then one pose per line; written with a new best time).
inline std::string Hayalet(int gorev, int bolum) {
  return "hayalet:g" + std::to_string(gorev) + "b" + std::to_string(bolum);
}

// "tus_klavye:<action>" / "tus_pad:<action>" string, absent: the controls file's keys.
// The keyboard keys (pad buttons) the player gave an action on the controls panel, as
// their names joined by commas ("Left,A"; "" for none). Removed by a reset to defaults.
inline std::string TusKlavye(const std::string& eylem) { return "tus_klavye:" + eylem; }
inline std::string TusPad(const std::string& eylem) { return "tus_pad:" + eylem; }

// ---- Markers and hand-offs -------------------------------------------------------
// "ad_reward" int, absent 0: 1 after a rewarded video was shown; reset to 0 at every boot.
inline constexpr char kReklamOdulu[] = "ad_reward";
// "ilk_ipucu" int, absent 0: 1 once the first level's how-to-play hint has been shown.
inline constexpr char kIlkIpucu[] = "ilk_ipucu";
// "puanlama" int, absent 0: 1 means the rating prompt is never shown again.
inline constexpr char kPuanlama[] = "puanlama";
// "park_yenidenoyna" string, absent "": replay hand-off naming the level to restart
// across a scene load; "0" once consumed; acted on only when longer than 3 characters.
inline constexpr char kParkYenidenOyna[] = "park_yenidenoyna";

}  // namespace kayit
