// sabit_tarama: drives every level (or some) with each setting of a grid held from start
// to end (tools/sabit_surus) and prints, per level, how close the closest of those
// drives came to fitting in the bay and which settings parked. Exits 1 when any did.
//
//   sabit_tarama [--direksiyon N] [--gaz N] [--fren a,b,...] [--gorev G] [--bolum B] [-j N] [--assets DIR]
//     --direksiyon N   wheel settings 1/N apart from -1 to 1 (default 8: 17 settings)
//     --gaz N          throttle settings 1/N apart from -1 to 1 (default 8)
//     --fren LIST      brake settings (default 0,0.3)
//     -j N             levels played side by side in N processes (default 1)
//     --assets DIR     the game's assets folder (default: the source tree's)
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "levels/BolumKatalogu.h"
#include "platform/files.h"
#include "tools/sabit_surus.h"

namespace {

struct Is {
  int g, b;
};

// One level's line of the table, and whether any setting parked.
bool Tara(const std::string& assets, Is is, const std::vector<sabitsurus::Ayar>& izgara, std::string& satir) {
  float enYakin = 1e9f;
  sabitsurus::Ayar yakin;
  std::string parklar;
  double sure = 0;
  for (const sabitsurus::Ayar& a : izgara) {
    const sabitsurus::Sonuc s = sabitsurus::Dene(assets, is.g, is.b, a);
    sure += s.sure;
    char buf[96];
    if (s.parkEtti) {
      std::snprintf(buf, sizeof buf, " (%g %g %g)", static_cast<double>(a.direksiyon), static_cast<double>(a.gaz),
                    static_cast<double>(a.fren));
      parklar += buf;
    }
    if (s.enYakin < enYakin) {
      enYakin = s.enYakin;
      yakin = a;
    }
  }
  char buf[256];
  std::snprintf(buf, sizeof buf, "| %d-%d | %zu | %.0f | %.2f | %g %g %g | %s |\n", is.g, is.b, izgara.size(), sure,
                static_cast<double>(enYakin), static_cast<double>(yakin.direksiyon), static_cast<double>(yakin.gaz),
                static_cast<double>(yakin.fren), parklar.empty() ? "none" : parklar.c_str());
  satir = buf;
  return !parklar.empty();
}

int Kullanim() {
  std::fprintf(stderr,
               "usage: sabit_tarama [--direksiyon N] [--gaz N] [--fren a,b,...] [--gorev G] [--bolum B] [-j N] "
               "[--assets DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = CP_SOURCE_ASSETS;
  int direksiyon = 8, gaz = 8, gorev = 0, bolum = 0, paralel = 1;
  std::vector<float> frenler = {0.f, 0.3f};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Kullanim();
    const char* v = argv[++i];
    if (a == "--direksiyon") {
      direksiyon = std::atoi(v);
    } else if (a == "--gaz") {
      gaz = std::atoi(v);
    } else if (a == "--gorev") {
      gorev = std::atoi(v);
    } else if (a == "--bolum") {
      bolum = std::atoi(v);
    } else if (a == "--assets") {
      assets = v;
    } else if (a == "-j") {
      paralel = std::atoi(v);
    } else if (a == "--fren") {
      frenler.clear();
      std::stringstream ss(v);
      std::string f;
      while (std::getline(ss, f, ',')) frenler.push_back(std::strtof(f.c_str(), nullptr));
    } else {
      return Kullanim();
    }
  }
  if (direksiyon < 1 || direksiyon > 100 || gaz < 1 || gaz > 100 || paralel < 1 || paralel > 64) return Kullanim();
  for (float f : frenler)
    if (!(f >= 0.f && f <= 1.f)) return Kullanim();
  const BolumKatalogu katalog = BolumKatalogu::Oku(cp::Files::PathJoin(assets, "levels"));
  for (const std::string& h : katalog.hatalar()) std::fprintf(stderr, "sabit_tarama: %s\n", h.c_str());
  std::vector<Is> isler;
  for (int g : katalog.Gorevler())
    for (int b = 1; b <= katalog.BolumSayisi(g); ++b)
      if ((gorev == 0 || gorev == g) && (bolum == 0 || bolum == b)) isler.push_back({g, b});
  if (isler.empty()) {
    std::fprintf(stderr, "sabit_tarama: no such level\n");
    return 2;
  }
  const std::vector<sabitsurus::Ayar> izgara = sabitsurus::Izgara(direksiyon, gaz, frenler);
  const auto t0 = std::chrono::steady_clock::now();
  std::printf("| level | drives | game seconds | closest miss (m) | closest setting (wheel throttle brake) | settings that park |\n"
              "| --- | --- | --- | --- | --- | --- |\n");
  std::fflush(stdout);
  // Each process plays every paralel-th level and writes its lines to a pipe of its own.
  std::vector<int> borular;
  std::vector<pid_t> cocuklar;
  for (int p = 0; p < paralel; ++p) {
    int fd[2];
    if (pipe(fd) != 0) return 1;
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      close(fd[0]);
      int kotu = 0;
      for (std::size_t i = static_cast<std::size_t>(p); i < isler.size(); i += static_cast<std::size_t>(paralel)) {
        std::string satir;
        if (Tara(assets, isler[i], izgara, satir)) kotu = 1;
        if (write(fd[1], satir.data(), satir.size()) < 0) kotu = 1;
      }
      close(fd[1]);
      _exit(kotu);
    }
    close(fd[1]);
    borular.push_back(fd[0]);
    cocuklar.push_back(pid);
  }
  int sonuc = 0;
  for (std::size_t p = 0; p < cocuklar.size(); ++p) {
    char buf[4096];
    ssize_t n;
    while ((n = read(borular[p], buf, sizeof buf)) > 0) std::fwrite(buf, 1, static_cast<std::size_t>(n), stdout);
    close(borular[p]);
    int st = 0;
    waitpid(cocuklar[p], &st, 0);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) sonuc = 1;
  }
  const double saniye = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%zu levels x %zu settings in %.0f s (%d processes)\n", isler.size(), izgara.size(), saniye, paralel);
  return sonuc;
}
