#pragma once
// The desktop build's game services and rewarded video.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/services.h"
#include "services/LocalAds.h"

namespace cp {

// The platforms of one run; the engine reaches them through Engine::UsePlatforms, so
// they must outlive it.
struct LocalPlatform {
  std::unique_ptr<GameServices> services;
  std::unique_ptr<MobileAds> ads;
};

// LocalGameServices on <dataDir>/games.db and LocalAds with the ad settings of the
// settings file (RunSettings::ads). The game plays on without game
// services (services null) when games.db cannot be opened at all; a damaged games.db
// is started afresh by the services themselves. Either is told in a line added to
// `notes`.
// `overallBoard` is the trophy leaderboard's id, whose scores make the services' overall board.
LocalPlatform MakeLocalPlatform(const std::string& dataDir, const LocalRewardedAd::Options& ads,
                                const std::string& overallBoard, std::vector<std::string>* notes = nullptr);

}  // namespace cp
