#pragma once
// The command line of cakarpark.
#include <optional>
#include <string>
#include <vector>

namespace cp {

struct AppOptions {
  std::string dataDir;    // empty: the XDG folders (app/player_folders.h)
  std::string assetDir;   // empty: the packaged assets
  std::string scene;      // empty: the boot scene
  bool headless = false;
  std::optional<double> seconds;  // end after this much game time
  double dt = 1.0 / 60;           // frame length of a headless run
  unsigned long long seed = 0;
  std::string screenshot;         // write a PNG of the frame at game time `seconds`
  int mission = 0;                // level scene: the mission to open (0: as chosen)
  std::string inputScript;        // play a timed list of axis values and presses
  std::string recordScript;       // write one from a live drive
  int width = 1280, height = 720;
  bool sizeGiven = false;         // --size: else the window opens as the last run left it
  bool verbose = false;           // developer log lines on stdout too
  std::vector<std::string> prefsArgs;  // "prefs get KEY" and friends
  bool help = false;
  bool stats = false;             // print frame times, physics share and memory at the end
  bool fixedScale = false;        // the window keeps the quality level's 3-D resolution
  // Every frame is `dt` of game time, however long it took (a page's scripted drives);
  // the command line has no flag for it.
  bool steadyFrames = false;
  bool version = false;
  // The game-services server ("http://host:port" or "https://..."); empty: the local
  // services (also from $CAKARPARK_SERVER when the option is not given).
  std::string server;
  std::string serverCa;      // the server's own authority (PEM), for a self-signed server
  std::string playerName;    // a display name for the server's boards (optional)
};

// Parses argv. Returns an error text for a bad command line (one line: what is wrong),
// empty on success. Options that take a value take it as "--opt value" or "--opt=value".
std::string ParseOptions(int argc, char** argv, AppOptions& out);
std::string UsageText();
// What is wrong with a game-services server's address, or empty when it is one: an
// http:// or https:// address with a host.
std::string ServerAddressProblem(const std::string& address);
// "cakarpark <version>".
std::string VersionText();

}  // namespace cp
