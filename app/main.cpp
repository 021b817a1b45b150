// cakarpark: the game, its headless runner and the player-support prefs tool.
#include <filesystem>
#include <iostream>

#include "app/game_run.h"
#include "app/options.h"

int main(int argc, char** argv) {
  cp::AppOptions options;
  std::string error = cp::ParseOptions(argc, argv, options);
  if (!error.empty()) {
    std::cerr << "cakarpark: " << error << "; try --help\n";
    return 2;
  }
  if (options.help) {
    std::cout << cp::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << cp::VersionText();
    return 0;
  }
  return cp::RunGame(options, std::cout, std::cerr);
}
