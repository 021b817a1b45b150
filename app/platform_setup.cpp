#include "app/platform_setup.h"

#include <memory>

#include "platform/ads.h"
#include "platform/services.h"
#include "services/LocalAds.h"
#include "services/LocalGameServices.h"

namespace cp {

void InstallLocalPlatform(const std::string& dataDir, const Settings& settings) {
  auto services = std::make_unique<LocalGameServices>(dataDir);  // may throw: install nothing
  auto ads = std::make_unique<LocalAds>(LocalAds::OptionsFrom(settings));
  GameServices::Install(std::move(services));
  MobileAds::Install(std::move(ads));
}

void UninstallPlatform() {
  GameServices::Install(nullptr);
  MobileAds::Install(nullptr);
}

}  // namespace cp
