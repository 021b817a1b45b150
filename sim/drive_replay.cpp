#include "sim/drive_replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mutex>
#include <regex>

#include "boot/Dil.h"
#include "levels/BolumKatalogu.h"
#include "levels/Sistem_ParkEt.h"
#include "menus/Gorevkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "persistence/SurusYardimlari.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "scenes/sahneler.h"
#include "sim/InputScript.h"
#include "sim/run_settings.h"

namespace cp::sim {

namespace {

// The game's frame length on the simulated clock (a headless run's default).
constexpr double kFrameSeconds = 1.0 / 60;
// With no result, how long after the script's last event the car is left to come to rest.
constexpr double kAfterLastEvent = 30;
// A level box's start hooks have run after this many frames of the scene.
constexpr int kSceneStartFrames = 2;

// The level panel's buttons: a mission's level boxes and its page turns.
bool LevelPanelButton(const std::string& name) {
  static const std::regex panel("B_G[0-9]+_(B[0-9]+|sayfa_ileri|sayfa_geri)");
  return std::regex_match(name, panel);
}
bool LevelBox(const std::string& name) {
  static const std::regex box("B_G[0-9]+_B[0-9]+");
  return std::regex_match(name, box);
}

// The level controller of the running visit of the level scene, if any.
Sistem_ParkEt* Controller(Engine& engine) {
  Camera* cam = engine.MainCamera();
  return cam ? cam->sceneObject().GetComponent<Sistem_ParkEt>() : nullptr;
}

bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

// The process-wide state a replay borrows (record binding, chosen mission), handed back
// however the replay ends.
struct Borrowed {
  std::unique_ptr<PrefStore> store = PrefStore::CreateInMemory();
  Borrowed(const OyunAyarlari& s, int mission) {
    Myprefs::Bagla(store.get(), s.prefsPassword, s.prefsSalt);
    Gorevkutusu::Oynanangorev = mission;
  }
  ~Borrowed() {
    Gorevkutusu::Oynanangorev = 0;
    Myprefs::Coz();
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
};

DriveOutcome Failure(std::string why) {
  DriveOutcome o;
  o.error = std::move(why);
  return o;
}

// Gives the replay the player's control settings, or says which one no player could
// have chosen. The keys are given as the controls panel gives them: never the back
// key, never the stick's four directions (they move through the menus), only to an
// action the controls file lets the player rebind; and, each given in turn, they must
// end up as written (a list that another line takes keys from again is no state the
// game can be in).
std::string Number(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.9g", v);
  return t;
}

std::string ApplySettings(const DriveSettings& d, Input& in) {
  if (d.hasSteeringSpeed) {
    if (!(d.steeringSpeed >= yardim::kDireksiyonEnAz && d.steeringSpeed <= yardim::kDireksiyonEnCok))
      return "the steering speed " + Number(d.steeringSpeed) + " is out of its range (" +
             Number(yardim::kDireksiyonEnAz) + " to " + Number(yardim::kDireksiyonEnCok) + ")";
    Myprefs::SetFloat(kayit::kYardimDireksiyon, static_cast<float>(d.steeringSpeed));
  }
  if (d.hintSeen) Myprefs::SetInt(kayit::kIlkIpucu, 1);
  const InputAction* back = in.bindings().Find(kActionBack);
  for (const DriveSettings::Binding& b : d.bindings) {
    const std::string where = "line " + std::to_string(b.line) + ": ";
    const InputAction* a = in.bindings().Find(b.action);
    if (!a) return where + "the controls have no action \"" + b.action + "\"";
    if (!a->rebindable) return where + "the action \"" + b.action + "\" keeps its own keys";
    for (Key k : b.keys) {
      const bool reserved = back && (std::find(back->keys.begin(), back->keys.end(), k) != back->keys.end() ||
                                     std::find(back->padButtons.begin(), back->padButtons.end(), k) != back->padButtons.end());
      if (reserved || (!back && k == Key::Escape)) return where + KeyName(k) + " is the back key; no action can be given it";
      if (k >= Key::PadStickUp && k <= Key::PadStickRight)
        return where + KeyName(k) + " moves through the menus; no action can be given it";
    }
    if (!in.Rebind(b.action, b.pad, b.keys)) return where + "the keys cannot be given to \"" + b.action + "\"";
  }
  for (const DriveSettings::Binding& b : d.bindings) {
    const InputAction* a = in.bindings().Find(b.action);
    if ((b.pad ? a->padButtons : a->keys) != b.keys)
      return "line " + std::to_string(b.line) + ": a later line takes keys of \"" + b.action + "\" away again";
  }
  return "";
}

}  // namespace

DriveOutcome ReplayDrive(int mission, int level, const std::string& scriptText, const ReplayOptions& options) {
  static std::mutex oneAtATime;
  std::lock_guard<std::mutex> lock(oneAtATime);
  if (options.assetDir.empty()) return Failure("no asset folder given");
  if (Myprefs::Bagli()) return Failure("a record is already bound in this process");

  // What the asset folder holds is read once and kept for the next replays from it (a
  // server replays every submitted drive); a folder that failed to read is read again.
  struct Assets {
    std::string dir;
    RunSettings settings;
    BolumKatalogu catalogue;
  };
  static std::unique_ptr<Assets> kept;
  if (!kept || kept->dir != options.assetDir) {
    kept.reset();
    RunSettings read;
    try {
      const Files files(options.assetDir);
      TextRead text = files.ReadAsset("settings.json");
      if (!text.error.empty()) throw SettingsError(text.error);
      read = RunSettings::Parse(text.text, files.AssetPath("settings.json"));
    } catch (const SettingsError& e) {
      return Failure(e.what());
    }
    BolumKatalogu catalogue = BolumKatalogu::Oku(Files::PathJoin(options.assetDir, "levels"));
    if (!catalogue.hatalar().empty()) return Failure(catalogue.hatalar().front());
    kept = std::make_unique<Assets>(Assets{options.assetDir, std::move(read), std::move(catalogue)});
  }
  const RunSettings& settings = kept->settings;
  const BolumKatalogu& catalogue = kept->catalogue;
  if (level < 1 || level > catalogue.BolumSayisi(mission))
    return Failure("mission " + std::to_string(mission) + " has no level " + std::to_string(level));

  std::unique_ptr<InputScriptPlayer> player;
  try {
    player = std::make_unique<InputScriptPlayer>(ParseInputScript(scriptText, options.scriptName));
  } catch (const InputScriptError& e) {
    return Failure(e.what());
  }
  double lastEvent = 0;
  for (const InputEvent& e : player->script().events) lastEvent = e.time;

  Borrowed borrowed(settings.game, mission);
  // The level is open and never won: what the record holds before a first win. Level 1
  // is opened by its box when the panel first shows it, as in the game.
  if (level > 1) Myprefs::SetInt(kayit::BolumDurumu(mission, level), kayit::kDurumAcik);

  Engine::Options eo;
  eo.assetDir = options.assetDir;
  eo.seed = options.seed;
  eo.gameSettings = settings.game;
  eo.simulatedClock = true;
  Engine engine(eo);
  // Quiet: the caller gets the outcome, and an error the level logged fails the replay.
  engine.log().SetEcho(false);
  if (std::string why = ApplySettings(player->script().settings, engine.input()); !why.empty()) {
    DriveOutcome refused = Failure(options.scriptName + ": " + why);
    refused.badSetting = true;
    return refused;
  }
  sahneler::HepsiniKaydet(engine);
  Dil::HemenYukle(engine);
  if (!engine.LoadSceneNow(sahneler::kOyunPark)) return Failure("the level scene could not be built");

  DriveOutcome out;
  bool startNow = false;
  player->FilterPresses([&](const InputEvent& e) {
    if (!LevelPanelButton(e.name)) return false;
    if (out.started < 0 && LevelBox(e.name)) startNow = true;
    return true;
  });
  bool hasBoxTap = false;
  for (const InputEvent& e : player->script().events)
    if (e.kind == InputEvent::Kind::Press && LevelBox(e.name)) hasBoxTap = true;

  auto clock = Clock::Simulated(kFrameSeconds);
  long long sceneFrames = 0;
  while (engine.time() < options.maxSeconds) {
    const double dt = clock->NextFrame();
    player->BeforeFrame(engine, dt);
    if (!hasBoxTap && out.started < 0 && sceneFrames >= kSceneStartFrames) startNow = true;
    if (startNow) {
      startNow = false;
      Sistem_ParkEt* k = Controller(engine);
      if (!k) return Failure("the level scene has no level controller");
      // As a tap on the level's box would, without the panel that shows it.
      k->GorevKutusuDinleyici(mission, level, catalogue.SonrakiVar(mission, level));
      out.started = engine.time();
    }
    engine.Frame(dt);
    ++sceneFrames;
    if (out.started < 0) {
      if (engine.time() > lastEvent + kAfterLastEvent) break;
      continue;
    }
    ++out.frames;
    if (engine.sceneName() != sahneler::kOyunPark) break;  // the drive left the level scene
    Sistem_ParkEt* k = Controller(engine);
    if (!k) break;
    out.hits = k->hasarsayaci;
    if (Shown(k->arayuz_oyunsonu)) {
      out.parked = Shown(k->arayuz_basari);
      out.failed = Shown(k->arayuz_basarisizlik);
      out.stars = kayit::Durum(mission, level);
      if (out.stars < 0 || out.stars > 3) out.stars = 0;
      out.time = kayit::EnIyi(mission, level);
      out.reward = kayit::Toplam(kayit::kKupa);
      break;
    }
    if (engine.time() > lastEvent + kAfterLastEvent) break;
  }
  if (out.started < 0) out.frames = 0;
  out.missedPresses = player->missedPresses();
  // A level that could not start or a scene piece that failed leaves no outcome to trust.
  for (const Log::Line& line : engine.log().lines())
    if (line.level == LogLevel::Error) return Failure("the level logged an error: " + line.text);
  return out;
}

std::string OutcomeJson(const DriveOutcome& o) {
  char t[32];
  auto r = std::to_chars(t, t + sizeof t, o.time);
  std::string time(t, r.ptr);
  auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
  return "{\"parked\":" + b(o.parked) + ",\"failed\":" + b(o.failed) + ",\"stars\":" + std::to_string(o.stars) +
         ",\"time\":" + time + ",\"reward\":" + std::to_string(o.reward) + ",\"hits\":" + std::to_string(o.hits) +
         ",\"frames\":" + std::to_string(o.frames) + "}";
}

}  // namespace cp::sim
