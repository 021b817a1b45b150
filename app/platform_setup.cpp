#include "app/platform_setup.h"

#include "services/LocalAds.h"
#include "services/LocalGameServices.h"

namespace cp {

LocalPlatform MakeLocalPlatform(const std::string& dataDir, const Settings& settings) {
  LocalPlatform p;
  p.services = std::make_unique<LocalGameServices>(dataDir);
  p.ads = std::make_unique<LocalAds>(LocalAds::OptionsFrom(settings));
  return p;
}

}  // namespace cp
