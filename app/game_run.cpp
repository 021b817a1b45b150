#include "app/game_run.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <sstream>
#include <thread>
#include <ostream>

#include <nlohmann/json.hpp>

#include "sim/InputScript.h"
#include "app/fixed_frames.h"
#include "app/level_drive.h"
#include "app/log_file.h"
#include "app/window_memory.h"
#include "app/platform_setup.h"
#include "app/player_folders.h"
#include "app/prefs_tool.h"
#include "app/run_stats.h"
#include "boot/Dil.h"
#include "boot/MenuTuslar.h"
#include "frontend/frontend.h"
#include "levels/BolumKatalogu.h"
#include "menus/Gorevkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "platform/alongside.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "sim/catalogue_stamp.h"
#include "sim/run_settings.h"
#include "app/simge.h"
#include "platform/services.h"
#include "scenes/sahneler.h"
#include "sounds/OyunSesleri.h"

namespace cp {

namespace {

constexpr int kIconSize = 64;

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
                                     const SoundBank& sounds, std::string& why, std::function<void()> windowSystemUp) {
  FrontEndOptions fo;
  fo.windowSystemUp = std::move(windowSystemUp);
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
  fo.assetDir = assets;
  return CreateWindowFrontEnd(fo, why);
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

// The frame of the server's replay of a drive.
constexpr double kReplayFrame = 1.0 / 60;

// The server's address: --server, else $CAKARPARK_SERVER; empty: none.
std::string ServerAddress(const AppOptions& o) {
  if (!o.server.empty()) return o.server;
  const char* env = std::getenv("CAKARPARK_SERVER");
  return env ? env : "";
}

// The log's first lines: what a bug report needs to know first. The program and its
// folders...
void LogBanner(Engine& engine, const std::string& dataDir, const std::string& stateDir, const std::string& assets) {
  engine.log().Info(std::string("cakarpark ") + CP_VERSION + "; data folder " + dataDir + "; state folder " +
                    stateDir + "; assets " + assets);
}

// ...and what the run stands on, once the window is open.
void LogDrivers(Engine& engine, const FrontEnd* front) {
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

struct GameSession::State {
  State(const AppOptions& options, std::ostream& o, std::ostream& e) : opts(options), out(o), err(e) {}
  const AppOptions opts;
  std::ostream& out;
  std::ostream& err;
  std::string assets;
  RunSettings settings;
  std::optional<PlayerFolders> folders;
  std::string dataDir;
  std::unique_ptr<PrefStore> store;
  LocalPlatform platform;
  bool servicesRecovered = false;
  bool attached = false;  // Myprefs works on the store until the session goes
  std::size_t repairsAtOpen = 0;
  // The developer log of this run, kept with the last few runs' in the state folder.
  LogFile logFile;
  std::unique_ptr<Engine> engine;
  const OyunSesleri sounds;  // the game's clips, for the window's mixer
  std::unique_ptr<FrontEnd> front;
  // The window's icon, drawn alongside the start and given to the window once its first
  // frame is shown.
  std::future<std::vector<unsigned char>> icon;
  std::unique_ptr<InputScriptPlayer> player;
  std::unique_ptr<InputScriptRecorder> recorder;
  std::unique_ptr<Clock> clock;
  // With the server, the window's game time in the replay's frames (else null).
  std::unique_ptr<FixedFrames> fixedFrames;
  double nextForget = 0;  // when the recording is next trimmed
  double endAt = -1;
  bool window = false;
  bool paused = false;
  std::unique_ptr<RunStats> stats;
  bool shown = false;
  bool finished = false;

  // Nothing when the run is ready for its first frame, else the exit status of a run
  // that is over already (the prefs tool) or cannot start.
  std::optional<int> Setup();
  // The steps of Setup, in its order; each gives an exit status when the run cannot go on.
  // The game's files, its settings and the player's folders.
  std::optional<int> FindFolders();
  // The record, the game services and Myprefs bound to the record.
  std::optional<int> OpenRecord();
  // The scene and the input script the command line names.
  std::optional<int> CheckAsked();
  // On the worker while the window opens: the engine with its first scene loaded, the
  // catalogue, the log file; gives what it has to say for the terminal.
  std::string PrepareEngine(const std::string& first);
  // The run's clock, its end and its statistics, once it is known whether a window came.
  void SetTiming();
  // The game services and rewarded video, with what they had to say on opening; false
  // (having said why) when the server's address cannot be used.
  bool OpenPlatform();
  // The record as the cloud save keeps it: key to text, each short enough for the
  // server (a ghost's run is not progress and stays home).
  nlohmann::json RecordForCloud() const;
#if CP_ONLINE
  online::ServerGameServices* server() const { return platform.server; }
#else
  void* server() const { return nullptr; }
#endif

  ~State() {
    // The engine's components may still write through Myprefs as they go.
    recorder.reset();
    player.reset();
    front.reset();
    engine.reset();
    // The services go while the rest of the run is still here to hear from them.
    platform = LocalPlatform{};
    if (attached) Myprefs::Coz();
  }
};

nlohmann::json GameSession::State::RecordForCloud() const {
  nlohmann::json out = nlohmann::json::object();
  if (!store) return out;
  // The server's limits of a saved record.
  constexpr std::size_t kMostEntries = 512, kLongestKey = 64, kLongestValue = 256;
  for (const auto& [k, v] : store->All()) {
    if (out.size() >= kMostEntries) break;
    const std::string key = Myprefs::Decrypt(k, settings.game.prefsPassword);
    const std::string value = Myprefs::Decrypt(v, settings.game.prefsPassword);
    if (key.empty() || key.size() > kLongestKey || value.size() > kLongestValue) continue;
    // Only text the server can carry as JSON (UTF-8).
    try {
      (void)nlohmann::json{{key, value}}.dump();
    } catch (const nlohmann::json::exception&) {
      continue;
    }
    out[key] = value;
  }
  return out;
}

bool GameSession::State::OpenPlatform() {
  std::vector<std::string> notes;
  const std::string address = ServerAddress(opts);
  if (address.empty()) {
    platform = MakeLocalPlatform(dataDir, settings.ads, settings.game.gpgs.leaderboard_usta_ofrler, &notes);
  } else {
#if CP_ONLINE
    if (const std::string problem = ServerAddressProblem(address); !problem.empty()) {
      err << "cakarpark: the server address must be " << problem << ", got \"" << address << "\"\n";
      return false;
    }
    std::string why;
    online::ServerGameServices::Options so;
    so.serverUrl = address;
    so.caFile = opts.serverCa;
    so.dataDir = dataDir;
    so.displayName = opts.playerName;
    so.gameVersion = CP_VERSION;
    so.catalogue = sim::CatalogueStamp(assets, why);
    if (so.catalogue.empty()) notes.push_back("the level catalogue has no stamp (" + why + "); the server will refuse its drives");
    // A window plays in the replay's frames (see fixedFrames), a headless run in --dt's.
    const bool simulated = opts.headless || !opts.screenshot.empty() || opts.steadyFrames;
    const double frame = simulated ? opts.dt : kReplayFrame;
    so.settle = simulated;
    so.drive = [this, frame](const LevelWin& win) {
      if (!recorder || !engine) return std::string();
      return LevelDriveScript(recorder->script(), win, frame, PlayerDriveSettings(*engine, win));
    };
    so.record = [this] { return RecordForCloud(); };
    so.log = [this](bool warning, const std::string& line) {
      if (!engine) return;
      if (warning) engine->log().Warning(line);
      else engine->log().Info(line);
    };
    platform = MakeServerPlatform(std::move(so), settings.ads, settings.game.gpgs.leaderboard_usta_ofrler, &notes);
#else
    notes.push_back("this build has no client of the game-services server; " + address + " is not used");
    platform = MakeLocalPlatform(dataDir, settings.ads, settings.game.gpgs.leaderboard_usta_ofrler, &notes);
#endif
  }
  for (auto& n : notes) err << "cakarpark: " << n << "\n";
  return true;
}

std::optional<int> GameSession::State::FindFolders() {
  std::string noAssets;
  assets = ResolveAssets(opts, noAssets);
  if (assets.empty()) {
    err << "cakarpark: " << noAssets << "\n";
    return 3;
  }
  if (!LoadSettings(assets, settings, err)) return 3;
  std::string noHome;
  folders = FindPlayerFolders(opts.dataDir, noHome);
  if (!folders) {
    err << "cakarpark: " << noHome << "\n";
    return 4;
  }
  dataDir = folders->data;
  return std::nullopt;
}

std::optional<int> GameSession::State::OpenRecord() {
  store = OpenStore(dataDir, err);
  if (!store) return 4;
  if (!OpenPlatform()) return 2;
  servicesRecovered = platform.services && !platform.services->recoveryNote().empty();
  Myprefs::Bagla(store.get(), settings.game.prefsPassword, settings.game.prefsSalt);
  attached = true;
  repairsAtOpen = store->Status().repairs.size();
  return std::nullopt;
}

std::optional<int> GameSession::State::CheckAsked() {
  const AppOptions& o = opts;
  if (!o.scene.empty() && !sahneler::Var(o.scene)) {
    err << "cakarpark: there is no scene named \"" << o.scene << "\"\n";
    return 2;
  }
  if (!o.inputScript.empty()) {
    try {
      player = std::make_unique<InputScriptPlayer>(LoadInputScript(o.inputScript));
    } catch (const InputScriptError& e) {
      err << "cakarpark: " << e.what() << "\n";
      return 2;
    }
  }
  return std::nullopt;
}

std::string GameSession::State::PrepareEngine(const std::string& first) {
  const AppOptions& o = opts;
  std::ostringstream said;
  Engine::Options eo;
  eo.assetDir = assets;
  eo.seed = o.seed;
  eo.gameSettings = settings.game;
  eo.simulatedClock = o.headless || !o.screenshot.empty() || o.steadyFrames;
  engine = std::make_unique<Engine>(eo);
  Engine& engine = *this->engine;
  engine.log().SetEcho(false);
  engine.UsePlatforms(platform.services.get(), platform.ads.get());
  sahneler::HepsiniKaydet(engine);
  // Until the boot scene exists the game starts in an empty scene.
  if (!engine.HasScene(first)) engine.RegisterScene(first, [](Engine&) {});
  BolumKatalogu katalog = BolumKatalogu::Oku(Files(assets));
  for (const std::string& n : kayit::YirtikKaydiOnar(katalog.Bolumler()))
    said << "cakarpark: the record was torn by an interrupted result; mended: " << n << "\n";
  BolumKatalogu::Sakla(engine.files(), std::move(katalog));
  for (auto& n : MoveOldStateFiles(*folders)) said << "cakarpark: " << n << "\n";
  if (std::string why; !logFile.Open(folders->state, why))
    said << "cakarpark: " << why << "; the run keeps no log file\n";
  LogBanner(engine, dataDir, folders->state, assets);
  for (const Log::Line& line : engine.log().lines()) logFile.Write(line);
  engine.log().SetSink([log = &logFile](const Log::Line& line) { log->Write(line); });

  // --mission picks the mission whose level panel the level scene opens.
  if (o.mission > 0) Gorevkutusu::Oynanangorev = o.mission;
  // A won level's drive is cut out of the run's recording for the server.
  if (!o.recordScript.empty() || server()) recorder = std::make_unique<InputScriptRecorder>(engine);
  // The boot scene reads the language file; a run that starts further on reads it
  // here, so its texts are there from the first frame. Likewise the stored quality
  // level, which the boot scene would have applied.
  if (first != sahneler::kYukleyici) {
    Dil::HemenYukle(engine);
    if (Myprefs::HasKey(kayit::kAyarKalite)) engine.app().SetQualityLevel(Myprefs::GetInt(kayit::kAyarKalite));
    MenuTuslar::KayitliTuslariUygula(engine);
  }
  engine.LoadSceneNow(first);
  return said.str();
}

void GameSession::State::SetTiming() {
  const AppOptions& o = opts;
  const bool headless = o.headless;
  clock = (headless || !o.screenshot.empty() || o.steadyFrames) ? Clock::Simulated(o.dt) : Clock::Real();
  // The server replays a drive in frames of 1/60 s: a window plays its game time so too.
  if (server() && !(headless || !o.screenshot.empty() || o.steadyFrames))
    fixedFrames = std::make_unique<FixedFrames>(kReplayFrame);
  // A headless run without --seconds plays ten seconds of game time.
  endAt = o.seconds ? *o.seconds : (headless ? 10.0 : -1.0);
  window = front && o.screenshot.empty();
  if (o.stats) stats = std::make_unique<RunStats>();
  if (stats && front) front->MeasurePasses(true);
  // A tenth over the refresh: a frame that long would have missed it.
  if (stats && window && front->refreshRate() > 0) stats->SetLateAfter(1.1 / front->refreshRate());
}

std::optional<int> GameSession::State::Setup() {
  const AppOptions& o = opts;
  if (auto status = FindFolders()) return status;
  if (!o.prefsArgs.empty())
    return RunPrefsTool(o.prefsArgs, dataDir, settings.game,
                        BolumKatalogu::Oku(Files::PathJoin(assets, "levels")).BolumAnahtarlari(), out, err);
  if (auto status = OpenRecord()) return status;

  // What the command line asks for must be there before anything starts.
  const std::string first = o.scene.empty() ? sahneler::kYukleyici : o.scene;
  if (auto status = CheckAsked()) return status;

  // While the window opens, on a worker: the engine and its first scene, the level
  // catalogue with the record mended by it, the developer log of this run (kept with the
  // last few runs' in the state folder). Nothing else touches the engine or the record
  // until the window is there (or is known not to come); what the worker has to say,
  // its own notes and the engine's lines, is shown then, in order.
  // Started once the window system is up (see FrontEndOptions::windowSystemUp); with no
  // window, or none to be had, it runs here.
  const auto prepare = [this, &first] { return PrepareEngine(first); };
  std::future<std::string> preparing;

  const bool headless = o.headless;
  std::string noWindow;
  if (!headless)
    front = OpenWindow(o, assets, folders->state, sounds, noWindow, [&] {
      preparing = Alongside(prepare);
      if (o.screenshot.empty()) icon = Alongside([] { return OyunSimgesi(kIconSize); });
    });
  if (!preparing.valid()) preparing = std::async(std::launch::deferred, prepare);
  err << preparing.get();
  Engine& engine = *this->engine;
  engine.log().SetEcho(true);
  engine.log().SetVerbose(o.verbose);
  engine.log().EchoFrom(0);
  if (!headless && !front) {
    logFile.Write(LogLevel::Error, "cannot open a window: " + noWindow);
    err << "cakarpark: cannot open a window: " << noWindow << "\n";
    return 5;
  }
  LogDrivers(engine, front.get());
  SetTiming();
  return std::nullopt;
}

GameSession::Step GameSession::Frame() {
  State& r = *s_;
  Engine& engine = *r.engine;
  if (r.finished) return Step::Over;
  if (r.stats) r.stats->FrameBegin();
  if (r.front && !r.front->PumpEvents(engine)) return Step::Over;
  if (r.endAt >= 0 && engine.time() + 1e-9 >= r.endAt) return Step::Over;
  // Nothing moves while the player is in another window; the clock skips the gap. The
  // frame the focus goes is still run and shown, so that a level being driven opens
  // its pause menu (it goes on only from there).
  if (r.window && !r.front->focused()) {
    if (!r.paused) {
      engine.log().Info("paused: the window lost the focus");
      double dt = r.clock->NextFrame();
      if (r.fixedFrames) dt = r.fixedFrames->step();
      if (r.player) r.player->BeforeFrame(engine, dt);
      engine.Frame(dt);
      if (r.recorder) r.recorder->AfterFrame();
      r.front->Present(engine);
    }
    r.paused = true;
    return Step::Idle;
  }
  if (r.paused) {
    r.clock->NextFrame();
    r.paused = false;
  }
  double dt = r.clock->NextFrame();
  const int frames = r.fixedFrames ? r.fixedFrames->Take(dt) : 1;
  if (r.fixedFrames) dt = r.fixedFrames->step();
  for (int i = 0; i < frames; ++i) {
    if (i > 0 && r.endAt >= 0 && engine.time() + 1e-9 >= r.endAt) break;
    if (r.player) r.player->BeforeFrame(engine, dt);
    engine.Frame(dt);
    if (r.recorder) r.recorder->AfterFrame();
#if CP_ONLINE
    if (r.server()) r.server()->AddPlayTime(dt);
    // Kept for the server only (no --record): no longer than the longest drive a server
    // may be set to replay (its --max-drive-seconds).
    constexpr double kLongestDrive = 3600;
    if (r.recorder && r.server() && r.opts.recordScript.empty() && engine.time() >= r.nextForget) {
      r.recorder->Forget(engine.time() - kLongestDrive);
      r.nextForget = engine.time() + 60;
    }
#endif
    if (engine.app().quitRequested()) return Step::Over;
  }
  if (r.front && r.opts.screenshot.empty()) {
    if (r.stats) r.stats->DrawBegin();
    r.front->Present(engine);
    if (r.stats) r.stats->AddPresent(r.front->lastPresent()), r.stats->DrawEnd();
    // The first frame builds what drawing needs; that wait is not the game's time, or
    // the first moments of play would pass in one long step.
    if (!r.shown) r.clock->NextFrame();
    if (!r.shown && r.icon.valid()) r.front->SetIcon(r.icon.get(), kIconSize);
    r.shown = true;
  }
  if (r.stats) r.stats->FrameEnd();
  return Step::Go;
}

int GameSession::Finish() {
  State& r = *s_;
  r.finished = true;
  const AppOptions& o = r.opts;
  std::ostream& out = r.out;
  std::ostream& err = r.err;
  Engine& engine = *r.engine;
  auto& stats = r.stats;
  auto& front = r.front;
  auto& player = r.player;
  auto& recorder = r.recorder;
  const bool window = r.window;
  const std::optional<PlayerFolders>& folders = r.folders;
  if (stats) stats->Print(out, engine, window ? front.get() : nullptr);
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
  if (recorder && !o.recordScript.empty()) {
    std::string why;
    if (!recorder->Save(o.recordScript, why)) {
      err << "cakarpark: " << why << "\n";
      return 7;
    }
  }
  return ExitStatus(engine, r.repairsAtOpen, r.servicesRecovered, err);
}

GameSession::GameSession(const AppOptions& options, std::ostream& out, std::ostream& err)
    : s_(std::make_unique<State>(options, out, err)) {}

GameSession::~GameSession() = default;

const std::string& GameSession::sceneName() const { return s_->engine->sceneName(); }

std::unique_ptr<GameSession> GameSession::Start(const AppOptions& options, std::ostream& out, std::ostream& err,
                                                int& status) {
  std::unique_ptr<GameSession> session(new GameSession(options, out, err));
  if (std::optional<int> over = session->s_->Setup()) {
    status = *over;
    return nullptr;
  }
  status = 0;
  return session;
}

int RunGame(const AppOptions& options, std::ostream& out, std::ostream& err) {
  int status = 0;
  std::unique_ptr<GameSession> session = GameSession::Start(options, out, err, status);
  if (!session) return status;
  while (true) {
    const GameSession::Step step = session->Frame();
    if (step == GameSession::Step::Over) break;
    if (step == GameSession::Step::Idle) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return session->Finish();
}

}  // namespace cp
