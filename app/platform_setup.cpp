/*
 * Builds the services and ads objects of a run. The server variant first builds the local set,
 * then hands its services to the server's wrapper and keeps its ads. A constructor that throws its
 * own error type costs only those services: a line goes to notes and the run continues with what
 * is left.
 */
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
    // The note must be read here, because the next line moves the services away.
    if (notes && !services->recoveryNote().empty()) notes->push_back(services->recoveryNote());
    p.services = std::move(services);
  } catch (const GameServicesError& e) {
    if (notes) notes->push_back(std::string(e.what()) + "; playing on without game services");
  }
  p.ads = std::make_unique<LocalAds>(ads);
  return p;
}

#if CP_ONLINE
LocalPlatform MakeServerPlatform(online::ServerGameServices::Options server, const LocalRewardedAd::Options& ads,
                                 const std::string& overallBoard, std::vector<std::string>* notes) {
  // Copied before server is moved from, since the fallback in the catch needs the path again.
  const std::string dataDir = server.dataDir;
  LocalPlatform local = MakeLocalPlatform(dataDir, ads, overallBoard, notes);
  try {
    auto services = std::make_unique<online::ServerGameServices>(std::move(server), std::move(local.services));
    LocalPlatform p;
    p.server = services.get();
    p.services = std::move(services);
    p.ads = std::move(local.ads);
    return p;
  } catch (const online::OnlineError& e) {
    // The rebuild passes no notes, so what the first local build reported is not listed twice.
    if (notes) notes->push_back(std::string(e.what()) + "; playing on with the game services of this machine");
    // The local services were handed over and are gone with the failed constructor.
    return MakeLocalPlatform(dataDir, ads, overallBoard, nullptr);
  }
}
#endif

}  // namespace cp
