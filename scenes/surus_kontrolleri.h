#pragma once
// The driving screen both driving scenes use: the drive sliders (steering bottom-left,
// brake and throttle bottom-right, throttle outermost), the indicator buttons at the
// bottom in the middle, the camera view button, the beacon remote panel on the left
// and the siren panel on the right (each folded to one button until opened), and the
// keys of the driving screen, each doing what its control does. Every control hangs
// from its own screen corner or edge with a margin, whatever the window's shape; the
// open panels stay clear of the sliders and of the middle of the screen, where the car
// and the bay are.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/arayuz.h"

class Arac_kamera;
class Arac_sistem_cakar;
class Arac_sistem_far;
class Arac_sistem_siren;
class SliderJoyStick;
class SurusKisayollari;

namespace surus_kontrolleri {

// Captions of the drive sliders and the camera button: language keys, set by DilToText
// when the scene starts.
struct Basliklar {
  std::string direksiyon = "park_direksiyon", fren = "park_fren", gaz = "park_gaz";
  std::string kamera = "park_kamera";
};

struct Tanim {
  Basliklar basliklar{};
  // The components the controls work; a control is made only for what is given.
  Arac_kamera* kamera = nullptr;  // the camera button and C cycle its view
  Arac_sistem_far* far = nullptr;      // indicators
  Arac_sistem_cakar* cakar = nullptr;  // the beacon remote panel
  Arac_sistem_siren* siren = nullptr;  // the siren panel
  arayuz::Yerlesim kameraYeri = arayuz::Kose(cp::Vec2(1.f, 1.f), cp::Vec2(-40.f, -40.f), cp::Vec2(220.f, 110.f));
  cp::Vec2 direksiyonBoyu{560.f, 140.f};  // the steering track
  // The indicators: by default one at each side of the bottom middle.
  arayuz::Yerlesim sinyalSolYeri =
      arayuz::Bagli(cp::Vec2(0.5f, 0.f), cp::Vec2(0.5f, 0.f), cp::Vec2(-195.f, 80.f), cp::Vec2(150.f, 100.f));
  arayuz::Yerlesim sinyalSagYeri =
      arayuz::Bagli(cp::Vec2(0.5f, 0.f), cp::Vec2(0.5f, 0.f), cp::Vec2(195.f, 80.f), cp::Vec2(150.f, 100.f));
  // The back key leaves the scene (the free drive); the level scene has its own ways out.
  bool geriTusu = false;
  // While any of these is active (a panel over the driving screen) the keys do nothing.
  std::vector<cp::SceneObject*> ortuler{};
  // Look of the controls.
  cp::Color32 izRengi{15, 18, 28, 140};      // slider tracks
  cp::Color32 plakaRengi{10, 14, 26, 170};   // caption plates
  cp::Color32 dugmeRengi{18, 30, 78, 210};   // buttons on the driving screen
  cp::Color32 panelRengi{10, 14, 26, 200};   // open equipment panels
  cp::Color32 anahtarRengi{255, 255, 255, 255};  // equipment switches, which the red tint darkens
  cp::Color32 okRengi{255, 196, 40, 255};        // the indicators' arrows
  float punto = 30.f;                        // slider captions and equipment switches
  float dugmePunto = 36.f;                   // button captions
};

struct Kaydiricilar {
  SliderJoyStick* direksiyon = nullptr;
  SliderJoyStick* fren = nullptr;
  SliderJoyStick* gaz = nullptr;
};

// The beacon remote: `B_kumanda_ac` opens `kumanda_opened`, whose `B_kumanda_kapat`
// folds it again.
struct KumandaPaneli {
  cp::Button* ac = nullptr;
  cp::SceneObject* panel = nullptr;
  cp::Button* kapat = nullptr;
  cp::Button *b_sistemonof = nullptr, *b_mod = nullptr, *b_arkaisiklar = nullptr;
  cp::Button *b_yancakar_sol = nullptr, *b_yancakar_sag = nullptr;
  cp::Button *b_solprojektor = nullptr, *b_sagprojektor = nullptr;
};

// The siren panel: `B_siren_ac` opens `siren_opened`, whose `B_siren_kapat` folds it.
struct SirenPaneli {
  cp::Button* ac = nullptr;
  cp::SceneObject* panel = nullptr;
  cp::Button* kapat = nullptr;
  cp::Button *b_siren1 = nullptr, *b_siren2 = nullptr, *b_siren3 = nullptr;
  cp::Button *b_teksiren = nullptr, *b_korna = nullptr;
};

struct SurusEkrani {
  Kaydiricilar kaydiricilar;
  cp::Button* kamera = nullptr;     // "b_kamera"
  cp::Button* sinyalSol = nullptr;  // "b_sinyal_sol"
  cp::Button* sinyalSag = nullptr;  // "b_sinyal_sag"
  KumandaPaneli kumanda;
  SirenPaneli siren;
  SurusKisayollari* tuslar = nullptr;
};

// Builds the controls under `ekran`, a rect spanning the whole canvas: the sliders
// "slider_Direksiyon", "slider_Fren" and "slider_Gaz" (each with its caption child
// "yazi"), and the buttons and panels of the components given. Hands the beacon system
// and the siren their buttons and binds every control and key.
SurusEkrani Kur(cp::Engine& e, cp::SceneObject& ekran, const Tanim& tanim = {});

}  // namespace surus_kontrolleri
