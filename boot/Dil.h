#pragma once
// The language tables: which language is current, the text of its file, and the
// look-up every localised text goes through. Static by design: it outlives scenes.
#include <string>

#include "platform/files.h"
#include "platform/routine.h"
#include "platform/scene.h"

class Dil : public cp::Component {
 public:
  static std::string MevcutDil;  // "turkce" or "english"
  static bool Hazir;             // a read completed; cleared by every look-up

  // The text under `anahtar` in the current language; empty when absent.
  static std::string Al(const std::string& anahtar);
  // The same look-up without clearing Hazir: for the boot screen's own caption, which
  // must not cut short the loader's wait for the file.
  static std::string Bak(const std::string& anahtar);
  // The routine that reads the current language's file (run by the start hook).
  static cp::Routine LoadDataFromResources(cp::Engine& engine);

  void OnStart() override;

  // Chooses the language as the start hook does and reads its file at once, on the
  // calling thread. For runs that start in a later scene without passing the boot
  // scene (development, tools). False when the file could not be used (see SonHata).
  static bool HemenYukle(cp::Engine& engine);

  // The language name in force: the stored "Dil" when it names a language, else the
  // system-language default ("turkce" for Turkish, "english" otherwise).
  static std::string GecerliDil(const std::string& kayitli, bool sistemTurkce);
  // Whether a stored text names a language: more than 2 characters, lower-case letters
  // only (it becomes part of a file name).
  static bool DilAdiMi(const std::string& kayitli);

  // The largest language file taken, in bytes.
  static constexpr std::size_t kEnBuyukDosya = 1024 * 1024;

  // Why the last read failed (the file's path and the cause); empty after a good read.
  static std::string SonHata;
  // Full path of the current language file (for messages).
  static const std::string& DosyaYolu() { return filePath; }
  // Asset name of the current language's file: "Dil_" + MevcutDil + ".xml".
  static std::string DosyaAdi();

  // Tests and tools: put a file text in place as if it had been read, or reset all.
  static void IcerikAyarla(const std::string& xml);
  static void Sifirla();

 private:
  // Picks the language from the store and the system, stores a default, sets filePath.
  static void DilSec(cp::Engine& engine);
  // Takes a finished read: holds its text and sets Hazir, or records and logs why not.
  static bool OkunaniAl(cp::Engine& engine, cp::TextRead okunan);

  static std::string filePath;
  static std::string icerik;
};
