#pragma once
// The controls panel of the settings: a row per action the player may rebind, its
// keyboard keys and its gamepad buttons on a button each. Using one of those buttons
// waits for the next key (or pad button) and gives it the action alone; a key another
// action had is taken from it. Escape (the back key) cancels the wait and cannot be
// given away, nor can the pad's east button (the back key too). What the player chose is kept in the
// preference store ("tus_klavye:<action>", "tus_pad:<action>") and applied at every
// start (KayitliTuslariUygula); the reset button brings the controls file's keys back.
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

class MenuTuslar : public cp::Component {
 public:
  struct Satir {
    std::string eylem;
    cp::Button* klavye = nullptr;  // caption child "Yazi"
    cp::Button* pad = nullptr;
  };
  std::vector<Satir> satirlar;

  void OnStart() override;
  void OnFrame() override;
  // Button entries: wait for a key (pad: a pad button) for the action of row `i`.
  void Dinle(int i, bool pad);
  // Button entry: the controls file's keys again, the stored ones removed.
  void Sifirla();
  // A key is being waited for: the menu's keys rest meanwhile.
  bool dinliyor() const { return dinlenen_ >= 0; }
  // Writes every row's keys into its buttons.
  void Goster();

  // Applies the stored choices to the engine's controls (boot, and a run that starts
  // past it). A stored name that is no key of its kind is skipped with a warning.
  static void KayitliTuslariUygula(cp::Engine& motor);
  // How a key or pad button reads on the panel: "←", "Space", "A", "LB", ...
  static std::string TusYazisi(cp::Key k);

 private:
  void Kaydet() const;
  int dinlenen_ = -1;
  bool dinlenenPad_ = false;
  bool ilkKare_ = false;  // the press that started the wait is not the answer
};
