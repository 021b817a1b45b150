#include "app/platform_setup.h"

#include <memory>

#include "platform/ads.h"
#include "platform/services.h"
#include "services/LocalAds.h"
#include "services/LocalGameServices.h"

namespace cp {

void InstallLocalPlatform(const std::string& dataDir, const Settings& settings, std::vector<std::string>* notes) {
  std::unique_ptr<LocalGameServices> services;
  try {
    services = std::make_unique<LocalGameServices>(dataDir);
    if (notes && !services->recoveryNote().empty()) notes->push_back(services->recoveryNote());
  } catch (const GameServicesError& e) {
    if (notes) notes->push_back(std::string(e.what()) + "; playing on without game services");
  }
  GameServices::Install(std::move(services));
  MobileAds::Install(std::make_unique<LocalAds>(LocalAds::OptionsFrom(settings)));
}

void UninstallPlatform() {
  GameServices::Install(nullptr);
  MobileAds::Install(nullptr);
}

}  // namespace cp
