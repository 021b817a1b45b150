// cakarpark in a browser page. The page (shell.html, storage.js) hands over its address's
// settings as the command line, mounts the player's data folder from the browser's
// storage before the program starts, and the game steps once per animation frame.
// Whatever the game writes to its stores is put back into the browser's storage before
// the next frame runs.
#include <emscripten.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "app/options.h"

namespace {

constexpr const char* kDataDir = "/data";       // the browser's storage (IndexedDB)
constexpr const char* kAssetDir = "/assets";    // the download's packed assets

std::unique_ptr<cp::GameSession> session;
std::string storedSignature;  // the stores' files as they were last put into storage
std::string lastScene;

// What the stores' files look like now: name, size and change time of each database
// file (prefs.db, games.db and their journals). The log is left out: it is put away
// with the next store write, or when the page is hidden.
std::string StoreSignature() {
  namespace fs = std::filesystem;
  std::string sig;
  std::error_code ec;
  for (fs::directory_iterator it(kDataDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(".db") == std::string::npos) continue;
    std::error_code e2;
    const auto size = static_cast<long long>(it->is_regular_file(e2) ? it->file_size(e2) : 0);
    const auto time = static_cast<long long>(fs::last_write_time(it->path(), e2).time_since_epoch().count());
    sig += name + ":" + std::to_string(size) + ":" + std::to_string(time) + ";";
  }
  return sig;
}

// Stops the frames until the browser's storage holds the data folder as it is now.
void PutAway() {
  emscripten_pause_main_loop();
  EM_ASM({ Module.cakarpark.putAway(true); });
}

void Frame() {
  const cp::GameSession::Step step = session->Frame();
  if (step == cp::GameSession::Step::Over) {
    emscripten_cancel_main_loop();
    const int status = session->Finish();
    session.reset();
    EM_ASM({ Module.cakarpark.ended($0); }, status);
    return;
  }
  if (step == cp::GameSession::Step::Go) {
    if (session->sceneName() != lastScene) {
      lastScene = session->sceneName();
      EM_ASM({ Module.cakarpark.scene(UTF8ToString($0)); }, lastScene.c_str());
    }
    EM_ASM({ Module.cakarpark.frame(); });
  }
  if (std::string sig = StoreSignature(); sig != storedSignature) {
    storedSignature = std::move(sig);
    PutAway();
  }
}

}  // namespace

// The page calls this once its storage has taken the data folder in.
extern "C" EMSCRIPTEN_KEEPALIVE void cakarpark_put_away() {
  if (session) emscripten_resume_main_loop();
}

int main(int argc, char** argv) {
  // The page's own settings come first and are not the game's command line.
  std::vector<char*> args;
  bool steady = false;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--steady-frames") {
      steady = true;
      continue;
    }
    args.push_back(argv[i]);
  }
  cp::AppOptions options;
  const std::string error = cp::ParseOptions(static_cast<int>(args.size()), args.data(), options);
  if (!error.empty()) {
    std::cerr << "cakarpark: " << error << "\n";
    EM_ASM({ Module.cakarpark.ended(2); });
    return 2;
  }
  if (options.dataDir.empty()) options.dataDir = kDataDir;
  if (options.assetDir.empty()) options.assetDir = kAssetDir;
  options.steadyFrames = steady;
  int status = 0;
  session = cp::GameSession::Start(options, std::cout, std::cerr, status);
  if (!session) {
    EM_ASM({ Module.cakarpark.ended($0); }, status);
    return status;
  }
  // 0 frames a second: one frame per animation frame of the page.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
