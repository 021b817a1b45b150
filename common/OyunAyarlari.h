#pragma once
// The game's own build settings, read from assets/settings.json: the preference store's
// cipher password and salt, the ad platform's ids, the game-services ids and the web
// pages. None of them is compiled in; the app reads them once and hands them to the
// engine, where every component finds them with OyunAyarlari::Al.
#include <string>

#include "platform/settings.h"

namespace cp {
class Engine;
}

// The game-services ids, named as the services' console names them.
struct GPGSIds {
  std::string leaderboard_usta_ofrler;  // trophy leaderboard
  std::string event_oynanan_blm;        // levels played
  std::string event_baarl_park;         // successful parks
  std::string event_baarsz_park;        // failed parks
};

struct OyunAyarlari {
  // Preference-store cipher. Data written under one pair reads back only under the same
  // pair, so a build that must read an earlier one's data keeps its pair.
  std::string prefsPassword;  // 19 lower-case ASCII letters and digits
  std::string prefsSalt;      // 18 characters, exactly one of them a two-byte UTF-8 letter
  // Ad platform.
  std::string adAppId;
  std::string adRewardedUnitId;
  // Game services.
  GPGSIds gpgs;
  // Web pages (https:// addresses).
  std::string privacyPolicyUrl;
  std::string storePageUrl;

  // Reads and checks the game's fields of the file; problems are noted in the file, which
  // reports them at Finish ("assets/settings.json: field \"prefsSalt\": ...").
  static OyunAyarlari Oku(cp::SettingsFile& file);
  // The settings of the engine's run; a run the app did not give any (a bare test engine)
  // reads empty ones.
  static const OyunAyarlari& Al(const cp::Engine& engine);
};
