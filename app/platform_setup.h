#pragma once
// Installs the desktop build's game services and rewarded video as the process-wide
// platforms.
#include <string>

#include "platform/settings.h"

namespace cp {

// LocalGameServices on <dataDir>/games.db and LocalAds with the ad settings
// (adLoadDelaySeconds, adVideoSeconds, adLoadsFail). Throws GameServicesError
// (services/LocalGameServices.h, a std::runtime_error naming the file) when the database
// cannot be opened; nothing is installed then.
void InstallLocalPlatform(const std::string& dataDir, const Settings& settings);

// Uninstalls both (before the data folder or the engine goes away).
void UninstallPlatform();

}  // namespace cp
