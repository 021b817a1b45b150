#pragma once
// The language tables: which language is current, the text of its file, and the
// look-up every localised text goes through. Static by design: it outlives scenes.
#include <string>

#include "platform/routine.h"
#include "platform/scene.h"

class Dil : public cp::Component {
 public:
  static std::string MevcutDil;  // "turkce" or "english"
  static bool Hazir;             // a read completed; cleared by every look-up

  // The text under `anahtar` in the current language; empty when absent.
  static std::string Al(const std::string& anahtar);
  // The routine that reads the file at filePath (run by the start hook).
  static cp::Routine LoadDataFromResources(cp::Engine& engine);

  void OnStart() override;

  // Language name from the stored "Dil" and the system language.
  static std::string VarsayilanDil(const std::string& kayitli, bool sistemTurkce);

  // Tests and tools: put a file text in place as if it had been read, or reset all.
  static void IcerikAyarla(const std::string& xml);
  static void Sifirla();

 private:
  static std::string filePath;
  static std::string icerik;
  static bool icerikVar;
};
