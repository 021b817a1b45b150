#include "server/Replay.h"

#include <mutex>

#include "app/InputScript.h"
#include "boot/Dil.h"
#include "common/OyunAyarlari.h"
#include "levels/Sistem_ParkEt.h"
#include "menus/Bolumkutusu.h"
#include "menus/Gorevkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "scenes/oyun_park.h"
#include "services/LocalAds.h"

namespace cps {

namespace {

std::mutex& ReplayMutex() {
  static std::mutex m;
  return m;
}

// The game's static state, set for one replay and put back after it.
class ReplayState {
 public:
  ReplayState(const OyunAyarlari& settings, const std::string& language, int mission) {
    Myprefs::Coz();
    Myprefs::Bagla(nullptr, settings.prefsPassword, settings.prefsSalt);
    Dil::Sifirla();
    Dil::IcerikAyarla(language);
    Gorevkutusu::Oynanangorev = mission;
  }
  ~ReplayState() {
    Gorevkutusu::Oynanangorev = 0;
    Dil::Sifirla();
    Myprefs::Coz();
  }
  ReplayState(const ReplayState&) = delete;
  ReplayState& operator=(const ReplayState&) = delete;
};

Sistem_ParkEt* Controller(cp::Engine& e) {
  cp::Camera* cam = e.MainCamera();
  return cam ? cam->sceneObject().GetComponent<Sistem_ParkEt>() : nullptr;
}

}  // namespace

double ScriptSeconds(const std::string& script, std::string& why) {
  try {
    cp::InputScript s = cp::ParseInputScript(script, "drive");
    return s.events.empty() ? 0.0 : s.events.back().time;
  } catch (const cp::InputScriptError& e) {
    why = e.what();
    return -1;
  }
}

SceneReplayer::SceneReplayer(std::string assetDir) : assetDir_(std::move(assetDir)) {}

ReplayOutcome SceneReplayer::Replay(int mission, int level, const std::string& script, double maxSeconds) {
  ReplayOutcome out;
  cp::InputScript parsed;
  try {
    parsed = cp::ParseInputScript(script, "drive");
  } catch (const cp::InputScriptError& e) {
    out.error = e.what();
    return out;
  }
  // Read for every replay: a few kilobytes, and an edited asset never needs a restart.
  cp::SettingsFile file = cp::SettingsFile::Load(cp::Files::PathJoin(assetDir_, "settings.json"));
  OyunAyarlari settings = OyunAyarlari::Oku(file);
  (void)cp::LocalAds::OptionsFrom(file);
  file.Finish();
  const cp::TextRead language = cp::Files::ReadText(cp::Files::PathJoin(assetDir_, "Dil_turkce.xml"));
  if (!language.error.empty()) {
    out.error = "the server cannot read its language file";
    return out;
  }

  std::lock_guard<std::mutex> lock(ReplayMutex());
  ReplayState state(settings, language.text, mission);
  cp::Engine::Options o;
  o.assetDir = assetDir_;
  o.seed = 1;
  o.gameSettings = settings;
  o.simulatedClock = true;
  cp::Engine e(o);
  e.log().SetEcho(false);
  e.RegisterScene("Oyun_Park", oyunpark::Kur);
  e.RegisterScene("Menu", [](cp::Engine& m) { m.CreateObject("menu_sahnesi"); });
  if (!e.LoadSceneNow("Oyun_Park")) {
    out.error = "the server cannot build the level scene";
    return out;
  }
  e.Frame(kReplayFrame);  // start hooks: the chosen mission's panel comes up
  e.Frame(kReplayFrame);  // its level boxes read the record
  if (level > 1) {
    // Only the claimed level is open, as if the one before had been won.
    Myprefs::SetInt(kayit::BolumDurumu(mission, level), kayit::kDurumAcik);
    const std::string box = "B_G" + std::to_string(mission) + "_B" + std::to_string(level);
    for (cp::SceneObject* obj : e.Objects())
      if (obj->name() == box)
        if (auto* b = obj->GetComponent<Bolumkutusu>()) b->bolumdurumunuguncelle();
  }
  out.ran = true;
  cp::InputScriptPlayer player(std::move(parsed));
  bool armed = false, parkSeen = false;
  const int maxFrames = static_cast<int>(maxSeconds / kReplayFrame) + 1;
  for (int f = 0; f < maxFrames; ++f) {
    player.BeforeFrame(e, kReplayFrame);
    e.Frame(kReplayFrame);
    ++out.frames;
    if (e.sceneName() != "Oyun_Park") break;
    Sistem_ParkEt* k = Controller(e);
    if (!k) break;
    if (k->zamanisleyici && !out.started) {
      out.started = true;
      out.mission = k->GorevNo;
      out.level = k->BolumNo;
    }
    if (!out.started) continue;
    if (k->GorevNo != out.mission || k->BolumNo != out.level) break;  // another level started
    // Park detection disarms itself on the frame the car stands in the bay.
    if (k->parkkontrol) armed = true;
    else if (armed && !parkSeen) parkSeen = true;
    if (k->arayuz_oyunsonu && k->arayuz_oyunsonu->activeSelf()) {
      out.parked = parkSeen;
      out.failed = !parkSeen;
      out.stars = k->CarpmaHakki >= 3 ? 3 : k->CarpmaHakki >= 2 ? 2 : k->CarpmaHakki >= 1 ? 1 : 0;
      out.time = k->zaman;
      out.hits = k->hasarsayaci;
      out.reward = parkSeen ? k->hamodul : 0;
      break;
    }
  }
  return out;
}

}  // namespace cps
