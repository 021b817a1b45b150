#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace cp {

std::string UsageText() {
  return "usage:\n"
         "  cakarpark [--data-dir DIR] [--assets DIR] [--scene NAME] [--mission N] [--headless]\n"
         "            [--seconds S] [--dt SECONDS] [--seed N] [--screenshot FILE]\n"
         "            [--input FILE] [--record FILE] [--size WxH] [--verbose] [--stats]\n"
         "            [--fixed-scale] [--server URL [--server-ca FILE] [--player-name NAME]]\n"
         "  cakarpark [--data-dir DIR] prefs get KEY | prefs set KEY VALUE | prefs list\n"
         "  cakarpark --help | --version\n"
         "\n"
         "  --data-dir DIR     one folder for all the player's files (default: the store in\n"
         "                     $XDG_DATA_HOME/cakarpark, else ~/.local/share/cakarpark; the\n"
         "                     logs and the window's size in $XDG_STATE_HOME/cakarpark, else\n"
         "                     ~/.local/state/cakarpark)\n"
         "  --assets DIR       asset folder (default: the installed game's)\n"
         "  --scene NAME       first scene: Yukleyici (default), Menu, Oyun_Park, SerbestSurus\n"
         "  --mission N        the mission whose level panel the level scene opens\n"
         "  --headless         no window: the simulated clock, 10 s unless --seconds\n"
         "  --seconds S        end after S seconds of game time\n"
         "  --dt SECONDS       frame length of the simulated clock, 0.001 to 1 (default 1/60)\n"
         "  --seed N           fixes the random draws\n"
         "  --screenshot FILE  render off screen and write a PNG of the frame at --seconds\n"
         "  --input FILE       play a timed list of axis values and button presses\n"
         "  --record FILE      write such a list from a live drive\n"
         "  --size WxH         window size (default: as the last run left it)\n"
         "  --verbose          developer log lines on stdout too (they always go to\n"
         "                     cakarpark.log in the state folder)\n"
         "  --stats            at the end, print frame times (median, 95th, 99th), frames a\n"
         "                     second, the physics share, render pass times and memory\n"
         "  --fixed-scale      keep the 3-D at the quality level's resolution in the window\n"
         "                     (by default it is lowered while frames miss the refresh)\n"
         "  --server URL       play with the game-services server at URL (http:// or\n"
         "                     https://; default $CAKARPARK_SERVER): won drives go to its\n"
         "                     boards once it has replayed them, the backup panel uses its\n"
         "                     cloud save; without it the game services stay on this machine\n"
         "  --server-ca FILE   the authority (PEM) that signed the server's certificate\n"
         "  --player-name NAME the name the server's boards show (3 to 16 letters, digits,\n"
         "                     spaces, _ or -)\n"
         "\n"
         "Every option that takes a value may also be given as OPTION=VALUE (--seconds=5).\n"
         "In the window: F11 or Alt+Enter toggles full screen; the game pauses while the\n"
         "window is not focused.\n"
         "Exit status: 0 clean end, 1 the run logged an error, 2 bad command line,\n"
         "3 no assets or a bad settings file, 4 no home folder or the store unusable,\n"
         "5 no window (no display),"
         " 6 screenshot failed, 7 recorded script not written, 8 a damaged\n"
         "store was repaired, 9 changes of the run could not be saved.\n";
}

std::string VersionText() { return std::string("cakarpark ") + CP_VERSION + "\n"; }

namespace {

// Game time a run may be given: a day is far beyond any test, recording or screenshot,
// and anything beyond would run on for ever.
constexpr double kMostSeconds = 86400;
constexpr double kShortestFrame = 0.001;
constexpr int kMissions = 2;
constexpr int kLargestSide = 16384;  // pixels; a screenshot's buffer stays below 1 GiB

// The whole text as a finite number (the C locale's form, whatever the process's).
bool Decimal(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// The whole text as a whole number that fits.
template <class T>
bool Whole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

std::string Quoted(const std::string& v) { return "\"" + (v.size() <= 40 ? v : v.substr(0, 37) + "...") + "\""; }

}  // namespace

std::string ParseOptions(int argc, char** argv, AppOptions& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // "--opt=value" is "--opt value".
    std::optional<std::string> attached;
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      attached = a.substr(eq + 1);
      a.resize(eq);
    }
    bool valueTaken = false;
    auto value = [&](std::string& out) -> std::string {
      valueTaken = true;
      if (attached) {
        out = *attached;
        return {};
      }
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
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--fixed-scale") {
      o.fixedScale = true;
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
    } else if (a == "--server") {
      err = value(o.server);
      if (err.empty() && o.server.rfind("http://", 0) != 0 && o.server.rfind("https://", 0) != 0)
        return "--server expects an http:// or https:// address, got " + Quoted(o.server);
    } else if (a == "--server-ca") {
      err = value(o.serverCa);
    } else if (a == "--player-name") {
      err = value(o.playerName);
    } else if (a == "--input") {
      err = value(o.inputScript);
    } else if (a == "--record") {
      err = value(o.recordScript);
    } else if (a == "--seconds") {
      if (!(err = value(v)).empty()) return err;
      double d = 0;
      if (!Decimal(v, d) || d < 0 || d > kMostSeconds)
        return "--seconds expects a number of seconds from 0 to " + std::to_string(static_cast<int>(kMostSeconds)) +
               ", got " + Quoted(v);
      o.seconds = d;
    } else if (a == "--dt") {
      if (!(err = value(v)).empty()) return err;
      double d = 0;
      // A frame shorter than a millisecond adds nothing a test can see, and one short
      // enough to vanish against the game time would never end the run.
      if (!Decimal(v, d) || !(d >= kShortestFrame && d <= 1))
        return "--dt must be from 0.001 to 1 second, got " + Quoted(v);
      o.dt = d;
    } else if (a == "--seed") {
      if (!(err = value(v)).empty()) return err;
      if (!Whole(v, o.seed)) return "--seed expects a whole number from 0 to 18446744073709551615, got " + Quoted(v);
    } else if (a == "--mission") {
      if (!(err = value(v)).empty()) return err;
      int m = 0;
      if (!Whole(v, m) || m < 1 || m > kMissions)
        return "--mission expects a mission number from 1 to " + std::to_string(kMissions) + ", got " + Quoted(v);
      o.mission = m;
    } else if (a == "--size") {
      if (!(err = value(v)).empty()) return err;
      const auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !Whole(v.substr(0, x), w) || !Whole(v.substr(x + 1), h) || w < 64 || h < 64 ||
          w > kLargestSide || h > kLargestSide)
        return "--size expects WxH, each from 64 to " + std::to_string(kLargestSide) + " pixels, got " + Quoted(v);
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else {
      return "unknown argument " + Quoted(argv[i]);
    }
    if (!err.empty()) return err;
    if (attached && !valueTaken) return a + " takes no value, got " + Quoted(argv[i]);
  }
  if (!o.screenshot.empty() && !o.seconds) return "--screenshot needs --seconds S (the game time of the picture)";
  if ((!o.serverCa.empty() || !o.playerName.empty()) && o.server.empty() && !std::getenv("CAKARPARK_SERVER"))
    return std::string(o.serverCa.empty() ? "--player-name" : "--server-ca") + " needs --server URL";
  return {};
}

}  // namespace cp
