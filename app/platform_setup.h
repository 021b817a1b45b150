#pragma once
// The desktop build's game services and rewarded video.
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace cp {

// The platforms of one run; the engine reaches them through Engine::UsePlatforms, so
// they must outlive it.
struct LocalPlatform {
  std::unique_ptr<GameServices> services;
  std::unique_ptr<MobileAds> ads;
};

// LocalGameServices on <dataDir>/games.db and LocalAds with the ad settings
// (adLoadDelaySeconds, adVideoSeconds, adLoadsFail). Throws GameServicesError
// (services/LocalGameServices.h, a std::runtime_error naming the file) when the database
// cannot be opened.
LocalPlatform MakeLocalPlatform(const std::string& dataDir, const Settings& settings);

}  // namespace cp
