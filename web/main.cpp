// cakarpark in a browser page. The page (shell.html, storage.js) hands over its address's
// settings as the command line, mounts the player's data folder from the browser's
// storage before the program starts, and the game steps once per animation frame.
// Whatever the game writes to its stores is in the browser's storage before the next
// frame runs.
#include <emscripten.h>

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
bool ended = false;
std::string lastScene;

// Stops the frames until the browser's storage holds the data folder as it is now.
void PutAway() {
  emscripten_pause_main_loop();
  EM_ASM({ Module.cakarpark.putAway(true); });
}

void Frame() {
  const cp::GameSession::Step step = session->Frame();
  if (step == cp::GameSession::Step::Over) {
    emscripten_cancel_main_loop();
    ended = true;
    // The session stays, and with it the window and its last frame on the page.
    const int status = session->Finish();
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
  // The page counts every change to the stores' files (storage.js).
  if (EM_ASM_INT({ return Module.cakarpark.unsaved() ? 1 : 0; })) PutAway();
}

}  // namespace

// The page calls this once its storage has taken the data folder in.
extern "C" EMSCRIPTEN_KEEPALIVE void cakarpark_put_away() {
  if (session && !ended) emscripten_resume_main_loop();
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
