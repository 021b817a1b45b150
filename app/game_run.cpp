#include "app/game_run.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <ostream>

#include "sim/InputScript.h"
#include "app/log_file.h"
#include "app/window_memory.h"
#include "app/platform_setup.h"
#include "app/player_folders.h"
#include "app/prefs_tool.h"
#include "app/run_stats.h"
#include "boot/Dil.h"
#include "boot/Menu_tuslar.h"
#include "frontend/frontend.h"
#include "levels/BolumKatalogu.h"
#include "menus/Gorevkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "sim/run_settings.h"
#include "app/simge.h"
#include "platform/services.h"
#include "scenes/sahneler.h"
#include "sounds/OyunSesleri.h"

namespace cp {

namespace {

// The asset folder: --assets, else CAKARPARK_ASSETS, else an "assets" folder beside the
// program, else the installed game's (found from where the program lies), else, for a
// program of the build tree only, the source tree's. An installed program never falls
// back to the source tree, so a package that lost its assets says so. Empty, with `why`,
// when there is none.
std::string ResolveAssets(const AppOptions& o, std::string& why) {
  if (!o.assetDir.empty()) return o.assetDir;
  if (const char* env = std::getenv("CAKARPARK_ASSETS"); env && *env) return env;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    why = "cannot tell where the program lies (" + ec.message() + "); give --assets DIR";
    return {};
  }
  const fs::path beside = exe.parent_path() / "assets";
  if (fs::exists(beside / "settings.json", ec)) return beside.string();
  const fs::path installed = (exe.parent_path() / CP_ASSETS_FROM_PROGRAM).lexically_normal();
  if (fs::exists(installed / "settings.json", ec)) return installed.string();
  if (const std::string buildTree = CP_BUILD_TREE; !buildTree.empty() && exe.string().rfind(buildTree + "/", 0) == 0)
    return CP_SOURCE_ASSETS;
  why = "cannot find the game's assets: no settings.json in " + installed.string() + " or " + beside.string() +
        "; give --assets DIR";
  return {};
}


// The run's settings file (assets/settings.json). False, having said why, when it cannot
// be used.
bool LoadSettings(const std::string& assets, RunSettings& settings, std::ostream& err) {
  try {
    const Files files(assets);
    TextRead read = files.ReadAsset("settings.json");
    if (!read.error.empty()) throw SettingsError(read.error);
    settings = RunSettings::Parse(read.text, files.AssetPath("settings.json"));
    return true;
  } catch (const SettingsError& e) {
    err << "cakarpark: " << e.what() << "\n";
    return false;
  }
}

// The window (or the off-screen target of a screenshot), as the last run left its size
// unless --size says otherwise. nullptr with `why` set when none can be made.
std::unique_ptr<FrontEnd> OpenWindow(const AppOptions& o, const std::string& assets, const std::string& stateDir,
                                     const SoundBank& sounds, std::string& why) {
  FrontEndOptions fo;
  fo.width = o.width;
  fo.height = o.height;
  fo.offscreen = !o.screenshot.empty();
  fo.adaptiveScale = !o.fixedScale;
  if (!fo.offscreen && !o.sizeGiven)
    if (auto kept = LoadWindowState(stateDir)) {
      fo.width = kept->width;
      fo.height = kept->height;
      fo.fullScreen = kept->fullScreen;
    }
  fo.sounds = &sounds;
  fo.iconSize = 64;
  fo.iconRgba = OyunSimgesi(fo.iconSize);
  fo.assetDir = assets;
  return CreateWindowFrontEnd(fo, why);
}

// The frame loop: events, the script's input, a frame, its picture; until the window
// closes, the game quits or --seconds of game time have passed. Prints --stats at the end.
void RunFrames(const AppOptions& o, Engine& engine, FrontEnd* front, InputScriptPlayer* player,
               InputScriptRecorder* recorder, std::ostream& out) {
  const bool headless = !front;
  const bool window = front && o.screenshot.empty();
  auto clock = (headless || !o.screenshot.empty()) ? Clock::Simulated(o.dt) : Clock::Real();
  // A headless run without --seconds plays ten seconds of game time.
  double endAt = o.seconds ? *o.seconds : (headless ? 10.0 : -1.0);
  bool paused = false;
  std::unique_ptr<RunStats> stats;
  if (o.stats) stats = std::make_unique<RunStats>();
  if (stats && front) front->MeasurePasses(true);
  // A tenth over the refresh: a frame that long would have missed it.
  if (stats && window && front->refreshRate() > 0) stats->SetLateAfter(1.1 / front->refreshRate());
  bool shown = false;
  while (true) {
    if (stats) stats->FrameBegin();
    if (front && !front->PumpEvents(engine)) break;
    if (endAt >= 0 && engine.time() + 1e-9 >= endAt) break;
    // Nothing moves while the player is in another window; the clock skips the gap. The
    // frame the focus goes is still run and shown, so that a level being driven opens
    // its pause menu (it goes on only from there).
    if (window && !front->focused()) {
      if (!paused) {
        engine.log().Info("paused: the window lost the focus");
        const double dt = clock->NextFrame();
        if (player) player->BeforeFrame(engine, dt);
        engine.Frame(dt);
        if (recorder) recorder->AfterFrame();
        front->Present(engine);
      }
      paused = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      continue;
    }
    if (paused) {
      clock->NextFrame();
      paused = false;
    }
    double dt = clock->NextFrame();
    if (player) player->BeforeFrame(engine, dt);
    engine.Frame(dt);
    if (recorder) recorder->AfterFrame();
    if (engine.app().quitRequested()) break;
    if (front && o.screenshot.empty()) {
      if (stats) stats->DrawBegin();
      front->Present(engine);
      if (stats) stats->AddPresent(front->lastPresent()), stats->DrawEnd();
      // The first frame builds what drawing needs; that wait is not the game's time, or
      // the first moments of play would pass in one long step.
      if (!shown) clock->NextFrame();
      shown = true;
    }
    if (stats) stats->FrameEnd();
  }
  if (stats) stats->Print(out, engine, window ? front : nullptr);
}

// What the run's end says of the record and the log: 9 when progress could not be saved,
// 1 when the run logged errors, 8 when a store was repaired, else 0. Whatever the disk
// refused during the run gets a last try first; what it still refuses is lost, and the run
// says so.
int ExitStatus(Engine& engine, std::size_t repairsAtOpen, bool servicesRecovered, std::ostream& err) {
  Myprefs::Save();
  const PrefStoreStatus st = Myprefs::Durum();
  for (std::size_t i = repairsAtOpen; i < st.repairs.size(); ++i)
    err << "cakarpark: " << st.repairs[i].damagedPath << " was damaged during the run (" << st.repairs[i].reason
        << "); saved " << st.repairs[i].rowsSaved << " entries into a fresh store and kept the damaged file as "
        << st.repairs[i].asidePath << "\n";
  if (st.pending > 0) {
    err << "cakarpark: progress could not be saved (" << st.lastError << "); " << st.pending
        << " change(s) of this run are lost\n";
    return 9;
  }
  for (auto& line : engine.log().lines())
    if (line.level == LogLevel::Error) {
      err << "cakarpark: the run logged errors\n";
      return 1;
    }
  if (!st.repairs.empty() || servicesRecovered) return 8;
  return 0;
}


// The player's record; nullptr, having said why, when the store cannot be opened.
std::unique_ptr<PrefStore> OpenStore(const std::string& dataDir, std::ostream& err) {
  try {
    std::vector<std::string> notes;
    std::unique_ptr<PrefStore> store = PrefStore::OpenSqlite(dataDir, &notes);
    for (auto& n : notes) err << "cakarpark: " << n << "\n";
    return store;
  } catch (const PrefStoreError& e) {
    err << "cakarpark: " << e.what() << "\n";
    return nullptr;
  }
}

// The local game services and rewarded video, with what they had to say on opening.
LocalPlatform OpenPlatform(const std::string& dataDir, const RunSettings& settings, std::ostream& err) {
  std::vector<std::string> notes;
  LocalPlatform platform = MakeLocalPlatform(dataDir, settings.ads, &notes);
  for (auto& n : notes) err << "cakarpark: " << n << "\n";
  return platform;
}

// The log's first lines: what a bug report needs to know first.
void LogBanner(Engine& engine, const FrontEnd* front, const std::string& dataDir, const std::string& stateDir,
               const std::string& assets) {
  engine.log().Info(std::string("cakarpark ") + CP_VERSION + "; data folder " + dataDir + "; state folder " +
                    stateDir + "; assets " + assets);
  if (front) {
    const FrontEnd::Drivers d = front->drivers();
    auto known = [](const std::string& v) { return v.empty() ? std::string("unknown") : v; };
    engine.log().Info("GL renderer: " + known(d.glRenderer) + "; video driver: " + known(d.video) +
                      "; audio driver: " + known(d.audio));
  } else {
    engine.log().Info("headless: no window, GL renderer, video or audio driver");
  }
}

}  // namespace

int RunGame(const AppOptions& o, std::ostream& out, std::ostream& err) {
  std::string noAssets;
  const std::string assets = ResolveAssets(o, noAssets);
  if (assets.empty()) {
    err << "cakarpark: " << noAssets << "\n";
    return 3;
  }
  RunSettings settings;
  if (!LoadSettings(assets, settings, err)) return 3;
  std::string noHome;
  const std::optional<PlayerFolders> folders = FindPlayerFolders(o.dataDir, noHome);
  if (!folders) {
    err << "cakarpark: " << noHome << "\n";
    return 4;
  }
  const std::string& dataDir = folders->data;
  if (!o.prefsArgs.empty())
    return RunPrefsTool(o.prefsArgs, dataDir, settings.game,
                        BolumKatalogu::Oku(Files::PathJoin(assets, "levels")).BolumAnahtarlari(), out, err);
  std::unique_ptr<PrefStore> store = OpenStore(dataDir, err);
  if (!store) return 4;
  LocalPlatform platform = OpenPlatform(dataDir, settings, err);
  const bool servicesRecovered = platform.services && !platform.services->recoveryNote().empty();
  Myprefs::Bagla(store.get(), settings.game.prefsPassword, settings.game.prefsSalt);
  const std::size_t repairsAtOpen = store->Status().repairs.size();
  for (const std::string& n : kayit::YirtikKaydiOnar(BolumKatalogu::Oku(Files::PathJoin(assets, "levels")).Bolumler()))
    err << "cakarpark: the record was torn by an interrupted result; mended: " << n << "\n";
  struct Detach {
    ~Detach() { Myprefs::Coz(); }
  } detach;

  // The developer log of this run, kept with the last few runs' in the state folder.
  const std::vector<std::string> notMoved = MoveOldStateFiles(*folders);
  for (auto& n : notMoved) err << "cakarpark: " << n << "\n";
  LogFile logFile;
  if (std::string why; !logFile.Open(folders->state, why))
    err << "cakarpark: " << why << "; the run keeps no log file\n";

  Engine::Options eo;
  eo.assetDir = assets;
  eo.seed = o.seed;
  eo.gameSettings = settings.game;
  eo.simulatedClock = o.headless || !o.screenshot.empty();
  Engine engine(eo);
  engine.log().SetVerbose(o.verbose);
  engine.log().SetSink([&logFile](const Log::Line& line) { logFile.Write(line); });
  engine.UsePlatforms(platform.services.get(), platform.ads.get());
  sahneler::HepsiniKaydet(engine);

  std::string first = o.scene.empty() ? sahneler::kYukleyici : o.scene;
  if (!engine.HasScene(first)) {
    if (!o.scene.empty()) {
      err << "cakarpark: there is no scene named \"" << o.scene << "\"\n";
      return 2;
    }
    // Until the boot scene exists the game starts in an empty scene.
    engine.RegisterScene(first, [](Engine&) {});
  }

  const OyunSesleri sounds;  // the game's clips, for the window's mixer
  const bool headless = o.headless;
  std::unique_ptr<FrontEnd> front;
  if (!headless) {
    std::string why;
    front = OpenWindow(o, assets, folders->state, sounds, why);
    if (!front) {
      logFile.Write(LogLevel::Error, "cannot open a window: " + why);
      err << "cakarpark: cannot open a window: " << why << "\n";
      return 5;
    }
  }
  LogBanner(engine, front.get(), dataDir, folders->state, assets);

  // --mission picks the mission whose level panel the level scene opens.
  if (o.mission > 0) Gorevkutusu::Oynanangorev = o.mission;
  std::unique_ptr<InputScriptPlayer> player;
  if (!o.inputScript.empty()) {
    try {
      player = std::make_unique<InputScriptPlayer>(LoadInputScript(o.inputScript));
    } catch (const InputScriptError& e) {
      err << "cakarpark: " << e.what() << "\n";
      return 2;
    }
  }
  std::unique_ptr<InputScriptRecorder> recorder;
  if (!o.recordScript.empty()) recorder = std::make_unique<InputScriptRecorder>(engine);

  // The boot scene reads the language file; a run that starts further on reads it here,
  // so its texts are there from the first frame.
  // Likewise the stored quality level, which the boot scene would have applied.
  if (first != sahneler::kYukleyici) {
    Dil::HemenYukle(engine);
    if (Myprefs::HasKey(kayit::kAyarKalite)) engine.app().SetQualityLevel(Myprefs::GetInt(kayit::kAyarKalite));
    Menu_tuslar::KayitliTuslariUygula(engine);
  }
  engine.LoadSceneNow(first);
  const bool window = front && o.screenshot.empty();
  RunFrames(o, engine, front.get(), player.get(), recorder.get(), out);
  if (window) {
    WindowState kept;
    front->windowedSize(kept.width, kept.height);
    kept.fullScreen = front->fullScreen();
    if (!SaveWindowState(folders->state, kept))
      engine.log().Warning("the window size could not be kept in " + folders->state);
  }
  if (front && !o.screenshot.empty()) {
    std::string why;
    if (!front->SaveScreenshot(engine, o.screenshot, why)) {
      err << "cakarpark: screenshot failed: " << why << "\n";
      return 6;
    }
  }
  if (player)
    for (auto& m : player->missedPresses())
      err << "cakarpark: " << o.inputScript << ":" << m << "\n";
  if (recorder) {
    std::string why;
    if (!recorder->Save(o.recordScript, why)) {
      err << "cakarpark: " << why << "\n";
      return 7;
    }
  }
  return ExitStatus(engine, repairsAtOpen, servicesRecovered, err);
}

}  // namespace cp
