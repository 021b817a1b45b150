#pragma once
// Settings that belong to the build, not to the player: read from
// assets/settings.json. None of these values is compiled into the game.
#include <stdexcept>
#include <string>

namespace cp {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Settings {
  // Preference-store cipher.
  std::string prefsPassword;  // 19 lower-case ASCII letters and digits
  std::string prefsSalt;      // 18 characters, exactly one of them a two-byte UTF-8 letter
  // Ad platform.
  std::string adAppId;
  std::string adRewardedUnitId;
  bool adLoadsFail = false;       // exercise the no-video paths
  double adLoadDelaySeconds = 2;  // game time until a requested video counts as loaded
  double adVideoSeconds = 5;      // length of the in-game rewarded clip
  // Game services.
  std::string leaderboardUstaOfrler;  // trophy leaderboard id
  std::string eventOynananBlm;        // levels played
  std::string eventBaarlPark;         // successful parks
  std::string eventBaarszPark;        // failed parks
  // Web pages.
  std::string privacyPolicyUrl;
  std::string storePageUrl;

  // Reads and validates the file. Throws SettingsError with a message naming the
  // file and the field ("assets/settings.json: field \"prefsSalt\": ...").
  static Settings Load(const std::string& path);
  static Settings Parse(const std::string& jsonText, const std::string& pathForMessages);
};

}  // namespace cp
