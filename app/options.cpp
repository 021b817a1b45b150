/*
 * Turns the command line into an AppOptions, or into one sentence saying what is wrong with it.
 * ParseOptions walks the arguments once and looks each name up in three tables: switches, values
 * kept as text, and numbers, which NumberOption checks before storing. The first error ends the
 * walk, and rules that involve two options wait until the walk is over, so the order of options
 * does not matter to them. An empty string means success throughout; after an error the options
 * may be partly filled and are not meant to be used.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace cp {

// Gives the phrase that completes "--server expects ...", or an empty string when the address will
// do. Only the scheme, in lower case, and the host are looked at; port and path are not checked. A
// scheme followed directly by ":80" leaves an empty host and is refused.
std::string ServerAddressProblem(const std::string& address) {
  std::size_t after = 0;
  if (address.rfind("http://", 0) == 0) after = 7;
  else if (address.rfind("https://", 0) == 0) after = 8;
  else return "an http:// or https:// address";
  // The host: what comes before the path, the query or the port.
  const std::size_t end = address.find_first_of("/?#:", after);
  const std::string host = address.substr(after, end == std::string::npos ? std::string::npos : end - after);
  if (host.empty() || host.find_first_of(" \t\r\n") != std::string::npos) return "an http:// or https:// address with a host";
  return "";
}

// The ranges in this text are written by hand: a change to the --dt limits below, for example, has
// to be repeated here.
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
// Together with kMostSeconds this bounds a timed run on the simulated clock to 86400 / 0.001 =
// 86.4 million frames.
constexpr double kShortestFrame = 0.001;
// Missions count from 1, so this is also the highest number --mission takes.
constexpr int kMissions = 2;
constexpr int kLargestSide = 16384;  // pixels; a screenshot's buffer stays below 1 GiB

// The whole text as a finite number (the C locale's form, whatever the process's).
bool Decimal(const std::string& text, double& out) {
  // from_chars skips no leading blanks and stops at the first character it cannot use, hence the
  // test for the end: "5s" reads 5 but is refused. It also accepts "inf" and "nan", which isfinite
  // turns away. `out` may have been written even when the result is false, so callers read into a
  // local first.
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

// Keeps error messages short: up to 40 bytes are shown whole, while 41 or more become the first 37
// and three dots, 40 again.
std::string Quoted(const std::string& v) { return "\"" + (v.size() <= 40 ? v : v.substr(0, 37) + "...") + "\""; }

// The options that only switch something on.
struct Flag {
  const char* name;
  // A pointer to member, so that a table row can name the field and the parser can set it in
  // whichever AppOptions it was handed.
  bool AppOptions::*field;
};
// A new switch needs a row here and a line in UsageText, but no parsing code. Two names may share
// a field, as --help and -h do.
constexpr Flag kFlags[] = {
    {"--help", &AppOptions::help},         {"-h", &AppOptions::help},
    {"--version", &AppOptions::version},   {"--verbose", &AppOptions::verbose},
    {"--stats", &AppOptions::stats},       {"--fixed-scale", &AppOptions::fixedScale},
    {"--headless", &AppOptions::headless},
};

// The options whose value is kept as it is given (a path, a name, an address).
struct TextOption {
  const char* name;
  std::string AppOptions::*field;
};
// Of these, only --server has its value checked during parsing.
constexpr TextOption kTextOptions[] = {
    {"--data-dir", &AppOptions::dataDir},        {"--assets", &AppOptions::assetDir},
    {"--scene", &AppOptions::scene},             {"--screenshot", &AppOptions::screenshot},
    {"--server", &AppOptions::server},           {"--server-ca", &AppOptions::serverCa},
    {"--player-name", &AppOptions::playerName},  {"--input", &AppOptions::inputScript},
    {"--record", &AppOptions::recordScript},
};

// The options whose value is a number or a size.
constexpr const char* kNumberOptions[] = {"--seconds", "--dt", "--seed", "--mission", "--size"};

// Tells ParseOptions that a value must be fetched before NumberOption sees it. A name added to
// kNumberOptions also needs a branch there, or its value would be consumed and dropped without an
// error.
bool IsNumberOption(const std::string& name) {
  return std::find(std::begin(kNumberOptions), std::end(kNumberOptions), name) != std::end(kNumberOptions);
}

// The value of one of those options, checked and stored; else err says what is wrong with it.
void NumberOption(const std::string& name, const std::string& v, AppOptions& o, std::string& err) {
  if (name == "--seconds") {
    double d = 0;
    // The cast makes the message say 86400; to_string on the double would print 86400.000000.
    if (!Decimal(v, d) || d < 0 || d > kMostSeconds)
      err = "--seconds expects a number of seconds from 0 to " + std::to_string(static_cast<int>(kMostSeconds)) +
            ", got " + Quoted(v);
    else
      o.seconds = d;
  } else if (name == "--dt") {
    double d = 0;
    // A frame shorter than a millisecond adds nothing a test can see, and one short
    // enough to vanish against the game time would never end the run.
    if (!Decimal(v, d) || !(d >= kShortestFrame && d <= 1))
      err = "--dt must be from 0.001 to 1 second, got " + Quoted(v);
    else
      o.dt = d;
  } else if (name == "--seed") {
    // No range test follows, because Whole already refuses a number the field's type cannot hold.
    if (!Whole(v, o.seed)) err = "--seed expects a whole number from 0 to 18446744073709551615, got " + Quoted(v);
  } else if (name == "--mission") {
    int m = 0;
    if (!Whole(v, m) || m < 1 || m > kMissions)
      err = "--mission expects a mission number from 1 to " + std::to_string(kMissions) + ", got " + Quoted(v);
    else
      o.mission = m;
  } else if (name == "--size") {
    // "1280x720" splits at index 4 into "1280" and "720". A second x, as in "1280x720x2", stays in
    // the height and makes Whole refuse it, as does an empty side.
    const auto x = v.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !Whole(v.substr(0, x), w) || !Whole(v.substr(x + 1), h) || w < 64 || h < 64 ||
        w > kLargestSide || h > kLargestSide) {
      err = "--size expects WxH, each from 64 to " + std::to_string(kLargestSide) + " pixels, got " + Quoted(v);
    } else {
      // Reached only when both sides have passed, so a bad height cannot leave a new width behind.
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    }
  }
}

// What no single option can say: the ones that need another.
std::string CheckTogether(const AppOptions& o) {
  // Runs after the whole line is read, so --screenshot may come before its --seconds.
  if (!o.screenshot.empty() && !o.seconds) return "--screenshot needs --seconds S (the game time of the picture)";
  // A server named in the environment satisfies this too; only the variable's presence is tested
  // here. With both dependent options given, the message names --server-ca.
  if ((!o.serverCa.empty() || !o.playerName.empty()) && o.server.empty() && !std::getenv("CAKARPARK_SERVER"))
    return std::string(o.serverCa.empty() ? "--player-name" : "--server-ca") + " needs --server URL";
  return {};
}

}  // namespace

// Fields whose options are absent keep what the caller put in them, and a repeated option
// overwrites its earlier value. Since main looks at the error before `help`, a bad argument beside
// --help gives the error, not the usage text.
std::string ParseOptions(int argc, char** argv, AppOptions& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "prefs") {
      // Everything after "prefs" belongs to the tool, even words that begin with dashes, so the
      // game's own options must come before it. CheckTogether is not run on this path.
      for (int j = i + 1; j < argc; ++j) o.prefsArgs.push_back(argv[j]);
      if (o.prefsArgs.empty()) return "prefs needs get, set or list";
      return {};
    }
    // "--opt=value" is "--opt value".
    std::optional<std::string> attached;
    // Splits at the first '=' only: "--input=a=b" gives the name "--input" and the value "a=b".
    // "--scene=" attaches an empty value, which the optional keeps apart from no value at all.
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      attached = a.substr(eq + 1);
      a.resize(eq);
    }
    bool valueTaken = false;
    // Captures `i` by reference: taking the next argument also moves the loop past it. That
    // argument is taken as it stands, dashes included, which is how "--seconds -1" reaches the
    // range check.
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
    const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags), [&](const Flag& f) { return a == f.name; });
    const auto text = std::find_if(std::begin(kTextOptions), std::end(kTextOptions),
                                   [&](const TextOption& t) { return a == t.name; });
    std::string err;
    if (flag != std::end(kFlags)) {
      o.*(flag->field) = true;
    } else if (text != std::end(kTextOptions)) {
      err = value(o.*(text->field));
      if (err.empty() && a == "--server" && !ServerAddressProblem(o.server).empty())
        return "--server expects " + ServerAddressProblem(o.server) + ", got " + Quoted(o.server);
    } else if (IsNumberOption(a)) {
      std::string v;
      // Returns before NumberOption runs, so that "needs a value" is not replaced by a complaint
      // about an empty number.
      if (!(err = value(v)).empty()) return err;
      NumberOption(a, v, o, err);
    } else {
      // Quotes argv[i] and not `a`, which has lost any "=value" by now.
      return "unknown argument " + Quoted(argv[i]);
    }
    if (!err.empty()) return err;
    // Catches a switch given a value: "--verbose=1" sets the field above, but the run is then
    // refused. An attached value leaves `i` where it was, so argv[i] is still the argument as
    // typed.
    if (attached && !valueTaken) return a + " takes no value, got " + Quoted(argv[i]);
  }
  return CheckTogether(o);
}

}  // namespace cp
