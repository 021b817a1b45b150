#pragma once
#include <iosfwd>

#include "app/options.h"

namespace cp {
// Sets up the store, settings, services and scenes, then runs the loop (or the prefs
// tool). Returns the process exit status.
int RunGame(const AppOptions& options, std::ostream& out, std::ostream& err);
}  // namespace cp
