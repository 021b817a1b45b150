/*
 * Reads one JSON file per mission into a catalogue that answers for levels, names, stars and save
 * keys. The Okuyucu overload of Oku gathers refusals, and Kur gives each mission its slot, so one
 * that could not be read stays as an empty entry. Ortak shares one catalogue across the process
 * and reads again when the levels folder differs.
 */
#include "levels/BolumKatalogu.h"

#include <memory>

#include "boot/Dil.h"
#include "persistence/KayitAnahtarlari.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/scene.h"

namespace {

struct Kayitli {
  std::string klasor;
  BolumKatalogu katalog;
  bool bildirildi = false;  // its refusals are in an engine's log
};
// The process's catalogue, with the folder it was read from.
std::unique_ptr<Kayitli>& Saklanan() {
  static std::unique_ptr<Kayitli> k;
  return k;
}

}  // namespace

BolumKatalogu BolumKatalogu::Kur(std::vector<GorevVerisi> gorevler) {
  BolumKatalogu k;
  for (int g : kayit::kGorevler) {
    k.numaralar_.push_back(g);
    GorevVerisi bos;
    bos.gorev = g;
    k.gorevler_.push_back(bos);
  }
  // Slot g - 1 holds mission g: a number outside the slots is dropped, and of two entries for one
  // mission the later stays.
  for (GorevVerisi& v : gorevler)
    if (v.gorev >= 1 && static_cast<std::size_t>(v.gorev) <= k.gorevler_.size())
      k.gorevler_[static_cast<std::size_t>(v.gorev - 1)] = std::move(v);
  return k;
}

BolumKatalogu BolumKatalogu::Oku(const std::string& levelsDir) {
  return Oku([&](const std::string& ad) {
    const std::string dosya = cp::Files::PathJoin(levelsDir, ad);
    return std::make_pair(dosya, cp::Files::ReadText(dosya));
  });
}

// The reader returns the path, used in messages, and the text with its error. A file that fails is
// noted and the loop goes on, so one bad mission does not cost the others.
BolumKatalogu BolumKatalogu::Oku(const Okuyucu& oku) {
  std::vector<GorevVerisi> okunan;
  std::vector<std::string> hatalar;
  for (int g : kayit::kGorevler) {
    auto [dosya, metin] = oku("gorev" + std::to_string(g) + ".json");
    try {
      if (!metin.error.empty()) throw BolumVerisiHatasi(dosya + ": cannot be read: " + metin.error);
      GorevVerisi v = bolumverisi::Coz(metin.text, dosya);
      if (v.gorev != g) {
        hatalar.push_back(dosya + ": field \"gorev\": expected " + std::to_string(g));
        continue;
      }
      okunan.push_back(std::move(v));
    } catch (const BolumVerisiHatasi& h) {
      hatalar.push_back(h.what());
    }
  }
  BolumKatalogu k = Kur(std::move(okunan));
  k.hatalar_ = std::move(hatalar);
  return k;
}

BolumKatalogu BolumKatalogu::Oku(const cp::Files& f) {
  // Through the asset interface, by name.
  return Oku([&f](const std::string& ad) {
    const std::string n = "levels/" + ad;
    return std::make_pair(f.AssetPath(n), f.ReadAsset(n));
  });
}

const BolumKatalogu& BolumKatalogu::Ortak(cp::Engine& e) {
  const std::string klasor = e.files().AssetPath("levels");
  std::unique_ptr<Kayitli>& k = Saklanan();
  // A catalogue stored by Sakla serves as long as its folder matches. References handed out
  // earlier end when k is replaced.
  if (!k || k->klasor != klasor) k = std::make_unique<Kayitli>(Kayitli{klasor, Oku(e.files())});
  // Logged once per stored catalogue, to the engine that asks first.
  if (!k->bildirildi) {
    for (const std::string& h : k->katalog.hatalar()) e.log().Error(h);
    k->bildirildi = true;
  }
  return k->katalog;
}

void BolumKatalogu::Sakla(const cp::Files& assets, BolumKatalogu katalog) {
  Saklanan() = std::make_unique<Kayitli>(Kayitli{assets.AssetPath("levels"), std::move(katalog)});
}

void BolumKatalogu::Unut() { Saklanan().reset(); }

// Missions count from 1; a number outside the slots gives null.
const GorevVerisi* BolumKatalogu::Gorev(int gorev) const {
  if (gorev < 1 || static_cast<std::size_t>(gorev) > gorevler_.size()) return nullptr;
  return &gorevler_[static_cast<std::size_t>(gorev - 1)];
}

const BolumTanimi* BolumKatalogu::Bolum(int gorev, int bolum) const {
  const GorevVerisi* g = Gorev(gorev);
  if (!g || bolum < 1 || static_cast<std::size_t>(bolum) > g->bolumler.size()) return nullptr;
  return &g->bolumler[static_cast<std::size_t>(bolum - 1)];
}

int BolumKatalogu::BolumSayisi(int gorev) const {
  const GorevVerisi* g = Gorev(gorev);
  return g ? static_cast<int>(g->bolumler.size()) : 0;
}

// Two thirds of the earlier missions' stars, rounded up: 31 stars give (62 + 2) / 3 = 21, and
// mission 1 gives 2 / 3 = 0.
int BolumKatalogu::GerekenYildiz(int gorev) const {
  int onceki = 0;
  for (int g = 1; g < gorev; ++g) onceki += MaxYildiz(g);
  return (2 * onceki + 2) / 3;
}

std::vector<kayit::BolumNo> BolumKatalogu::Bolumler() const {
  std::vector<kayit::BolumNo> out;
  for (int g : numaralar_)
    for (int b = 1; b <= BolumSayisi(g); ++b) out.push_back({g, b});
  return out;
}

std::vector<std::string> BolumKatalogu::BolumAnahtarlari() const {
  std::vector<std::string> out;
  for (const kayit::BolumNo& n : Bolumler()) {
    out.push_back(kayit::BolumDurumu(n.gorev, n.bolum));
    out.push_back(kayit::EnIyiSure(n.gorev, n.bolum));
  }
  return out;
}

std::string BolumKatalogu::AdAnahtari(int gorev, int bolum) {
  return "bolumadi_" + std::to_string(gorev) + "_" + std::to_string(bolum);
}

// The translation wins, and the level's own name serves when that is empty. A level that does not
// exist gives an empty name.
std::string BolumKatalogu::Ad(int gorev, int bolum) const {
  const BolumTanimi* b = Bolum(gorev, bolum);
  if (!b) return {};
  std::string ad = Dil::Bak(AdAnahtari(gorev, bolum));
  return ad.empty() ? b->ad : ad;
}
