#include "app/platform_setup.h"

#include "services/LocalAds.h"
#include "services/LocalGameServices.h"

namespace cp {

LocalPlatform MakeLocalPlatform(const std::string& dataDir, const LocalRewardedAd::Options& ads,
                                const std::string& overallBoard, std::vector<std::string>* notes) {
  LocalPlatform p;
  try {
    LocalGameServices::Options options;
    options.overallBoard = overallBoard;
    auto services = std::make_unique<LocalGameServices>(dataDir, std::move(options));
    if (notes && !services->recoveryNote().empty()) notes->push_back(services->recoveryNote());
    p.services = std::move(services);
  } catch (const GameServicesError& e) {
    if (notes) notes->push_back(std::string(e.what()) + "; playing on without game services");
  }
  p.ads = std::make_unique<LocalAds>(ads);
  return p;
}

}  // namespace cp
