#pragma once
// The settings file of a run (assets/settings.json): the game's own fields and the local
// rewarded-video service's, read together so that a field nobody reads is refused.
#include <string>

#include "common/OyunAyarlari.h"
#include "services/LocalAds.h"

namespace cp {

struct RunSettings {
  OyunAyarlari game;
  LocalRewardedAd::Options ads;

  // Throw SettingsError naming the file and the field (platform/settings.h).
  static RunSettings Parse(const std::string& jsonText, const std::string& pathForMessages);
  static RunSettings Load(const std::string& path);
};

}  // namespace cp
