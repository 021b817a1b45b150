/*
 * Works out the data and state folders from the option, the environment and the account's home, in
 * that order, and moves log and window files left in the data folder over to the state folder.
 * Lookups report failure as an empty string, so each fallback is a plain empty() test.
 */
#include "app/player_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace cp {

namespace fs = std::filesystem;

namespace {

std::string Absolute(const char* v) { return v && v[0] == '/' ? std::string(v) : std::string(); }

std::string AccountHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no fixed limit; 16384 bytes are used then.
  std::string buf(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir) return {};
  // pw_dir points into buf, so the path is copied out before buf goes.
  return Absolute(found->pw_dir);
}

// Moves a file, across file systems too: copied, then the original removed only once the
// copy is complete.
bool MoveFile(const fs::path& from, const fs::path& to, std::string& why) {
  // rename replaces an existing target, so the caller checks for one first. It fails between file
  // systems, which is when the copy below takes over.
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
    // The message is taken first because remove overwrites ec.
    why = ec.message();
    fs::remove(to, ec);
    return false;
  }
  fs::remove(from, ec);
  return true;
}

}  // namespace

std::optional<PlayerFolders> FindPlayerFolders(const std::string& dataDirOption,
                                               const std::function<const char*(const char*)>& env,
                                               const std::string& accountHome, std::string& error) {
  // The option is taken as given, even a relative path.
  if (!dataDirOption.empty()) return PlayerFolders{dataDirOption, dataDirOption};
  std::string home = Absolute(env("HOME"));
  if (home.empty()) home = accountHome;
  std::string data = Absolute(env("XDG_DATA_HOME"));
  std::string state = Absolute(env("XDG_STATE_HOME"));
  // The home matters only when a variable is missing. With XDG_DATA_HOME=/d, no XDG_STATE_HOME and
  // home /home/a, the result is /d/cakarpark and /home/a/.local/state/cakarpark.
  if ((data.empty() || state.empty()) && home.empty()) {
    error = "cannot find the home folder for the player's files ($HOME is not an absolute path and the account has "
            "none); give --data-dir DIR";
    return std::nullopt;
  }
  if (data.empty()) data = home + "/.local/share";
  if (state.empty()) state = home + "/.local/state";
  return PlayerFolders{data + "/cakarpark", state + "/cakarpark"};
}

std::optional<PlayerFolders> FindPlayerFolders(const std::string& dataDirOption, std::string& error) {
  return FindPlayerFolders(dataDirOption, [](const char* name) { return std::getenv(name); },
                           dataDirOption.empty() ? AccountHome() : std::string(), error);
}

std::vector<std::string> MoveOldStateFiles(const PlayerFolders& f) {
  std::vector<std::string> notes;
  std::error_code ec;
  // equivalent fails for folders that do not exist yet, so equal path strings are tested as well.
  if (fs::equivalent(f.data, f.state, ec) || f.data == f.state) return notes;
  std::vector<std::string> names = {"window.txt", "cakarpark.log"};
  for (int n = 1; n < 10; ++n) names.push_back("cakarpark.log." + std::to_string(n));
  bool madeState = false;
  for (const std::string& name : names) {
    const fs::path old = fs::path(f.data) / name, moved = fs::path(f.state) / name;
    if (!fs::is_regular_file(old, ec) || fs::exists(moved, ec)) continue;
    // The folder is made only once there is something to move; if that fails, the move fails too
    // and yields the note.
    if (!madeState) {
      fs::create_directories(f.state, ec);
      madeState = true;
    }
    if (std::string why; !MoveFile(old, moved, why))
      notes.push_back("cannot move " + old.string() + " to " + moved.string() + " (" + why + "); it stays where it is");
  }
  return notes;
}

}  // namespace cp
