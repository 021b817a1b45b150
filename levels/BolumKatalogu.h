#pragma once
// The level catalogue: every mission file of assets/levels/ read once, and the one
// answer to every question about missions and levels — how many levels a mission has,
// the most stars it can give, what opens it, its level data, the record keys of its
// levels. Nothing else counts levels.
//
// Missions are the record's missions 1 and 2, each in "levels/gorev<G>.json". A file
// that cannot be read or holds a bad level is refused as a whole (its levels keep
// their numbers only when all of them load), and the reason is kept in `hatalar`.
//
// Unlock rule: mission 1 is open from the start; mission G opens when the overall star
// total reaches two thirds of the stars of the missions before it, rounded up.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "levels/BolumVerisi.h"
#include "persistence/KayitAnahtarlari.h"
#include "platform/files.h"

namespace cp {
class Engine;
}

class BolumKatalogu {
 public:
  // Reads the mission files of the folder `levelsDir` (an assets' "levels" folder).
  static BolumKatalogu Oku(const std::string& levelsDir);
  // Reads them through `oku`, which gives a mission file's name for messages and its
  // text for a file name such as "gorev1.json".
  using Okuyucu = std::function<std::pair<std::string, cp::TextRead>(const std::string& dosyaAdi)>;
  static BolumKatalogu Oku(const Okuyucu& oku);
  // Reads them through the asset interface of `assets` ("levels/gorev1.json", ...).
  static BolumKatalogu Oku(const cp::Files& assets);
  // Builds a catalogue from missions already read (tests, tools).
  static BolumKatalogu Kur(std::vector<GorevVerisi> gorevler);

  // The catalogue of the engine's asset folder, read on first use and kept for the
  // process; its refusals are logged once, when it is read.
  static const BolumKatalogu& Ortak(cp::Engine& e);
  // Keeps `katalog`, read already (as Oku(assets) reads it), as the catalogue of that
  // asset folder: Ortak hands it out without reading again, and logs its refusals the
  // first time it does.
  static void Sakla(const cp::Files& assets, BolumKatalogu katalog);
  // Forgets the kept catalogue (tests that change the asset folder).
  static void Unut();

  // The mission's data; null for a mission that is not in the catalogue.
  const GorevVerisi* Gorev(int gorev) const;
  // A level's data; null when there is no such level.
  const BolumTanimi* Bolum(int gorev, int bolum) const;
  // The missions that exist (1 and 2), in order, whether or not their files loaded.
  const std::vector<int>& Gorevler() const { return numaralar_; }
  int BolumSayisi(int gorev) const;
  int MaxYildiz(int gorev) const { return 3 * BolumSayisi(gorev); }
  int GerekenYildiz(int gorev) const;
  // Whether level `bolum` has a level after it in its mission.
  bool SonrakiVar(int gorev, int bolum) const { return bolum >= 1 && bolum < BolumSayisi(gorev); }
  // Every level, mission by mission, in order.
  std::vector<kayit::BolumNo> Bolumler() const;
  // A level's name in the current language: the language files' entry
  // "bolumadi_<G>_<B>", else the name in the level's data; empty for no such level.
  std::string Ad(int gorev, int bolum) const;
  static std::string AdAnahtari(int gorev, int bolum);
  // The progress-record keys of every level, status and best time, mission by mission.
  std::vector<std::string> BolumAnahtarlari() const;

  const std::vector<std::string>& hatalar() const { return hatalar_; }

 private:
  std::vector<int> numaralar_;
  std::vector<GorevVerisi> gorevler_;  // by mission number - 1; empty levels when refused
  std::vector<std::string> hatalar_;
};
