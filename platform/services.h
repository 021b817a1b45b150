#pragma once
// Game services: sign-in of the local player, leaderboards, event counters and
// saved games. Results arrive as callbacks on the main thread in a later frame, as
// from a real online service. The local implementation keeps everything in SQLite
// in the player's data folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cp {

class Engine;

enum class ServiceStatus { Success, NotAuthorized, NotFound, InternalError, Timeout };

struct ServicesConfig {
  bool savedGamesEnabled = false;
};

struct SavedGameMetadata {
  std::string name;
  std::string description;
  double totalPlaySeconds = 0;
  bool isOpen = false;
};

struct SavedGameUpdate {
  std::string description;
};

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictStrategy { UseLongestPlaytime, UseOriginal, UseUnmerged };

// A level won, as the level controller recorded it: what a service that verifies drives
// claims for the drive that earned it.
struct LevelWin {
  int mission = 0;
  int level = 0;
  int stars = 0;         // the stars of this drive (0..3), not the level's best
  float time = 0;        // this drive's level clock, as the record would store it
  int trophies = 0;      // the reward credited for this win
  int hits = 0;          // collisions counted in the drive
  double startedAt = 0;  // the engine's game time when the level started
};

// Something the services have to tell the player, who reads it on screen: a drive or a
// backup the server turned down, or a backup it kept beside a newer one.
struct ServiceNotice {
  std::string what;    // "score" or "save"
  int mission = 0;     // the level of a score
  int level = 0;
  std::string code;    // the server's code: "time_mismatch", "conflict", ...
  std::string reason;  // the server's own text (English), for the log
};

struct LeaderboardEntry {
  std::string player;
  std::int64_t score = 0;
  int rank = 0;
};

struct BoardRow {
  int rank = 0;            // 1-based
  std::string player;      // display name
  std::int64_t score = 0;  // overall: trophies; per level: unused (0)
  double time = 0;         // per level: the level time in seconds; overall: 0
  int hits = 0;            // per level: collisions in the drive
  bool me = false;         // this player's own row
};
struct BoardView {
  bool signedIn = false;       // false: the screen asks the player to sign in
  std::vector<BoardRow> top;   // best first
  std::vector<BoardRow> around;// this player's row and its neighbours (empty when signed out / unranked)
};

// One per run, reached through Engine::services(); its configuration is fixed by the
// first initialisation and outlives scene loads.
class GameServices {
 public:
  virtual ~GameServices() = default;

  // Only the first initialisation of a run takes effect; later ones leave it unchanged.
  virtual void Initialize(const ServicesConfig& config) = 0;
  virtual ServicesConfig config() const = 0;
  virtual bool initialized() const = 0;
  // Makes the platform the game's provider of sign-in, leaderboards and events.
  virtual void Activate() = 0;

  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual std::string playerName() const = 0;

  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                           std::function<void(bool success)> done) = 0;
  // Asks for the leaderboard screen; the presentation layer reads the request with
  // pendingLeaderboardScreen() (the id, empty when none) and dismisses it when shown.
  virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
  virtual std::string pendingLeaderboardScreen() const = 0;
  virtual void DismissLeaderboardScreen() = 0;
  // Best score per player, best first.
  virtual void LoadScores(const std::string& leaderboardId,
                          std::function<void(ServiceStatus, std::vector<LeaderboardEntry>)> done) = 0;
  // mission == 0 && level == 0: the overall trophy board; otherwise the level's board.
  // `top` rows from the first, and `around` rows each side of the player's own. A back
  // end that shows nothing to a signed-out player answers NotAuthorized with signedIn false.
  virtual void LoadBoard(int mission, int level, int top, int around,
                         std::function<void(ServiceStatus, BoardView)> done) = 0;
  // A won level's time (as the record keeps it) and the collisions of the drive, for the
  // level's board, which ranks by time, then fewer hits. A back end whose level boards
  // are made elsewhere (from drives it verifies itself) keeps this default, which records
  // nothing. Like a score report, it counts only while the player is signed in.
  virtual void ReportLevelResult(int /*mission*/, int /*level*/, double /*time*/, int /*hits*/) {}
  virtual void IncrementEvent(const std::string& eventId, int steps) = 0;
  virtual std::int64_t EventCount(const std::string& eventId) const = 0;

  virtual void OpenSavedGame(const std::string& name, DataSource source, ConflictStrategy strategy,
                             std::function<void(ServiceStatus, SavedGameMetadata)> done) = 0;
  virtual void ReadSavedGame(const SavedGameMetadata& meta,
                             std::function<void(ServiceStatus, std::vector<std::uint8_t>)> done) = 0;
  virtual void CommitSavedGame(const SavedGameMetadata& meta, const SavedGameUpdate& update,
                               const std::vector<std::uint8_t>& data,
                               std::function<void(ServiceStatus, SavedGameMetadata)> done) = 0;

  // A level was won: a service that verifies drives queues the drive with this claim.
  // The local services keep nothing of it.
  virtual void ReportLevelWin(const LevelWin& win) { (void)win; }
  // What the player has not yet been shown, oldest first; Dismiss clears it.
  virtual std::vector<ServiceNotice> notices() const { return {}; }
  virtual void DismissNotices() {}

  // Delivers callbacks whose time has come; the engine calls it once per frame.
  virtual void Pump() = 0;

  // Non-empty when the platform found its own data damaged and started afresh; the
  // text names the file. The game tells the player on screen.
  virtual std::string recoveryNote() const { return {}; }
};

}  // namespace cp
