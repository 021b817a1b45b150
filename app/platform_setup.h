#pragma once
// The desktop build's game services and rewarded video.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/services.h"
#include "services/LocalAds.h"

#if CP_ONLINE
#include "online/ServerGameServices.h"
#endif

namespace cp {

// The platforms of one run; the engine reaches them through Engine::UsePlatforms, so
// they must outlive it.
struct LocalPlatform {
  std::unique_ptr<GameServices> services;
  std::unique_ptr<MobileAds> ads;
#if CP_ONLINE
  // The services when they are the server's (the same object as `services`), else null.
  online::ServerGameServices* server = nullptr;
#endif
};

// LocalGameServices on <dataDir>/games.db and LocalAds with the ad settings of the
// settings file (RunSettings::ads). The game plays on without game
// services (services null) when games.db cannot be opened at all; a damaged games.db
// is started afresh by the services themselves. Either is told in a line added to
// `notes`.
// `overallBoard` is the trophy leaderboard's id, whose scores make the services' overall board.
LocalPlatform MakeLocalPlatform(const std::string& dataDir, const LocalRewardedAd::Options& ads,
                                const std::string& overallBoard, std::vector<std::string>* notes = nullptr);

#if CP_ONLINE
// The same with the game-services server's services (online/ServerGameServices.h) in
// place of the local ones; the local ones still count the events. Without the server's
// (online.db cannot be opened) the game plays on with the local services, and says so.
LocalPlatform MakeServerPlatform(online::ServerGameServices::Options server, const LocalRewardedAd::Options& ads,
                                 const std::string& overallBoard, std::vector<std::string>* notes = nullptr);
#endif

}  // namespace cp
