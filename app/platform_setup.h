#pragma once
// Installs the desktop build's game services and rewarded video as the process-wide
// platforms.
#include <string>
#include <vector>

#include "platform/settings.h"

namespace cp {

// LocalGameServices on <dataDir>/games.db and LocalAds with the ad settings
// (adLoadDelaySeconds, adVideoSeconds, adLoadsFail). The game plays on without game
// services when games.db cannot be opened at all; a damaged games.db is started
// afresh by the services themselves. Either is told in a line added to `notes`.
void InstallLocalPlatform(const std::string& dataDir, const Settings& settings, std::vector<std::string>* notes);

// Uninstalls both (before the data folder or the engine goes away).
void UninstallPlatform();

}  // namespace cp
