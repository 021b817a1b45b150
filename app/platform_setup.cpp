#include "app/platform_setup.h"

#include "services/LocalAds.h"
#include "services/LocalGameServices.h"

namespace cp {

LocalPlatform MakeLocalPlatform(const std::string& dataDir, const LocalRewardedAd::Options& ads) {
  LocalPlatform p;
  p.services = std::make_unique<LocalGameServices>(dataDir);
  p.ads = std::make_unique<LocalAds>(ads);
  return p;
}

}  // namespace cp
