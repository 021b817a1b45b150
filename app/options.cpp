#include "app/options.h"

#include <cstdlib>
#include <stdexcept>

namespace cp {

std::string UsageText() {
  return "usage:\n"
         "  cakarpark [--data-dir DIR] [--assets DIR] [--scene NAME] [--mission N] [--headless]\n"
         "            [--seconds S] [--dt SECONDS] [--seed N] [--screenshot FILE]\n"
         "            [--input FILE] [--record FILE] [--size WxH] [--verbose]\n"
         "  cakarpark [--data-dir DIR] prefs get KEY | prefs set KEY VALUE | prefs list\n"
         "  cakarpark --help | --version\n"
         "\n"
         "  --data-dir DIR     player data folder (default $XDG_DATA_HOME/cakarpark,\n"
         "                     else ~/.local/share/cakarpark)\n"
         "  --assets DIR       asset folder (default: the installed game's)\n"
         "  --scene NAME       first scene: Yukleyici (default), Menu, Oyun_Park, SerbestSurus\n"
         "  --mission N        the mission whose level panel the level scene opens\n"
         "  --headless         no window: the simulated clock, 10 s unless --seconds\n"
         "  --seconds S        end after S seconds of game time\n"
         "  --dt SECONDS       frame length of the simulated clock (default 1/60)\n"
         "  --seed N           fixes the random draws\n"
         "  --screenshot FILE  render off screen and write a PNG of the frame at --seconds\n"
         "  --input FILE       play a timed list of axis values and button presses\n"
         "  --record FILE      write such a list from a live drive\n"
         "  --size WxH         window size (default: as the last run left it)\n"
         "  --verbose          developer log lines on stdout too (they always go to\n"
         "                     cakarpark.log in the data folder)\n"
         "\n"
         "In the window: F11 or Alt+Enter toggles full screen; the game pauses while the\n"
         "window is not focused.\n"
         "Exit status: 0 clean end, 1 the run logged an error, 2 bad command line,\n"
         "3 bad settings file, 4 store unusable, 5 no window, 6 screenshot failed,\n"
         "7 recorded script not written.\n";
}

std::string VersionText() { return std::string("cakarpark ") + CP_VERSION + "\n"; }

std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/cakarpark";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/cakarpark";
  return ".cakarpark";
}

std::string ParseOptions(int argc, char** argv, AppOptions& o) {
  auto number = [](const std::string& flag, const std::string& text, double& out) -> std::string {
    try {
      std::size_t used = 0;
      out = std::stod(text, &used);
      if (used != text.size()) throw std::invalid_argument(text);
    } catch (...) {
      return flag + " expects a number, got \"" + text + "\"";
    }
    return {};
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) -> std::string {
      if (i + 1 >= argc) return a + " needs a value";
      out = argv[++i];
      return {};
    };
    std::string v, err;
    if (a == "prefs") {
      for (int j = i + 1; j < argc; ++j) o.prefsArgs.push_back(argv[j]);
      if (o.prefsArgs.empty()) return "prefs needs get, set or list";
      return {};
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      err = value(o.dataDir);
    } else if (a == "--assets") {
      err = value(o.assetDir);
    } else if (a == "--scene") {
      err = value(o.scene);
    } else if (a == "--screenshot") {
      err = value(o.screenshot);
    } else if (a == "--input") {
      err = value(o.inputScript);
    } else if (a == "--record") {
      err = value(o.recordScript);
    } else if (a == "--seconds" || a == "--dt" || a == "--seed" || a == "--mission") {
      if (!(err = value(v)).empty()) return err;
      double d = 0;
      if (!(err = number(a, v, d)).empty()) return err;
      if (a == "--seconds") {
        if (d < 0) return "--seconds must not be negative";
        o.seconds = d;
      } else if (a == "--dt") {
        if (!(d > 0 && d <= 1)) return "--dt must be above 0 and at most 1 second";
        o.dt = d;
      } else if (a == "--seed") {
        if (d < 0) return "--seed must not be negative";
        o.seed = static_cast<unsigned long long>(d);
      } else {
        if (d < 1 || d != static_cast<int>(d)) return "--mission expects a mission number (1 or 2)";
        o.mission = static_cast<int>(d);
      }
    } else if (a == "--size") {
      if (!(err = value(v)).empty()) return err;
      auto x = v.find('x');
      try {
        o.width = std::stoi(v.substr(0, x));
        o.height = std::stoi(v.substr(x + 1));
      } catch (...) {
        return "--size expects WxH, got \"" + v + "\"";
      }
      if (x == std::string::npos || o.width < 64 || o.height < 64) return "--size expects WxH, got \"" + v + "\"";
      o.sizeGiven = true;
    } else {
      return "unknown argument \"" + a + "\"";
    }
    if (!err.empty()) return err;
  }
  if (!o.screenshot.empty() && !o.seconds) return "--screenshot needs --seconds S (the game time of the picture)";
  return {};
}

}  // namespace cp
