#include "tools/park_planlayici.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <unordered_map>

#include "tools/reeds_shepp.h"

namespace planlayici {

namespace {

constexpr float kPi = 3.14159265f;
float Rad(float d) { return d * kPi / 180.f; }
float Aci(float d) {
  d = std::fmod(d, 360.f);
  return d < 0 ? d + 360.f : d;
}

// A turned rectangle seen from above.
struct Kutu {
  float mx, mz, yx, yz;  // middle, half sizes along local X and Z
  float c, s;            // cos and sin of the heading
  float ax, az;          // half sizes of its world box
};
Kutu KutuOf(float mx, float mz, float en, float boy, float yon) {
  float r = Rad(yon);
  const float c = std::cos(r), s = std::sin(r);
  const float yx = en * 0.5f, yz = boy * 0.5f;
  return {mx, mz, yx, yz, c, s, std::fabs(c) * yx + std::fabs(s) * yz, std::fabs(s) * yx + std::fabs(c) * yz};
}
// Local +X and +Z in world (x, z): a positive turn carries +Z towards +X.
void Eksenler(const Kutu& k, float& xx, float& xz, float& zx, float& zz) {
  xx = k.c;
  xz = -k.s;
  zx = k.s;
  zz = k.c;
}
bool Kesisir(const Kutu& a, const Kutu& b) {
  float a1x, a1z, a2x, a2z, b1x, b1z, b2x, b2z;
  Eksenler(a, a1x, a1z, a2x, a2z);
  Eksenler(b, b1x, b1z, b2x, b2z);
  const float dx = b.mx - a.mx, dz = b.mz - a.mz;
  const float ax[4][2] = {{a1x, a1z}, {a2x, a2z}, {b1x, b1z}, {b2x, b2z}};
  for (const auto& n : ax) {
    float ra = a.yx * std::fabs(a1x * n[0] + a1z * n[1]) + a.yz * std::fabs(a2x * n[0] + a2z * n[1]);
    float rb = b.yx * std::fabs(b1x * n[0] + b1z * n[1]) + b.yz * std::fabs(b2x * n[0] + b2z * n[1]);
    if (std::fabs(dx * n[0] + dz * n[1]) >= ra + rb) return false;
  }
  return true;
}
float Uzaklik(const Kutu& k, float px, float pz) {
  float xx, xz, zx, zz;
  Eksenler(k, xx, xz, zx, zz);
  float dx = px - k.mx, dz = pz - k.mz;
  float lx = std::fabs(dx * xx + dz * xz) - k.yx, lz = std::fabs(dx * zx + dz * zz) - k.yz;
  float ox = std::max(lx, 0.f), oz = std::max(lz, 0.f);
  return std::sqrt(ox * ox + oz * oz) + std::min(std::max(lx, lz), 0.f);
}

struct Sahne {
  std::vector<Kutu> engeller;
  float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;  // the walls' box
};
Sahne SahneOf(const BolumTanimi& b) {
  Sahne s;
  auto ekle = [&](const BolumEngeli& e) {
    if (e.surulebilir()) return;
    s.engeller.push_back(KutuOf(e.konum.x, e.konum.z, e.boyut.x, e.boyut.z, e.yon));
  };
  for (const BolumEngeli& e : b.engeller) ekle(e);
  for (const BolumEngeli& e : b.sinirlar) {
    ekle(e);
    float r = Rad(e.yon), c = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
    float hx = 0.5f * (e.boyut.x * c + e.boyut.z * sn), hz = 0.5f * (e.boyut.x * sn + e.boyut.z * c);
    s.x0 = std::min(s.x0, e.konum.x - hx);
    s.x1 = std::max(s.x1, e.konum.x + hx);
    s.z0 = std::min(s.z0, e.konum.z - hz);
    s.z1 = std::max(s.z1, e.konum.z + hz);
  }
  return s;
}

bool Serbest(const Sahne& s, const Poz& arkaAks, float pay) {
  Poz o = OrtaOf(arkaAks);
  Kutu araba = KutuOf(o.x, o.z, bolumverisi::kAracEni + 2 * pay, bolumverisi::kAracBoyu + 2 * pay, o.yon);
  // Only what the car's world box reaches needs the full test.
  for (const Kutu& e : s.engeller) {
    if (std::fabs(e.mx - o.x) >= araba.ax + e.ax || std::fabs(e.mz - o.z) >= araba.az + e.az) continue;
    if (Kesisir(araba, e)) return false;
  }
  return true;
}

// Distances over the lot from the bay for a disc the car's width across: what the
// search expects a pose still to drive, round walls and through corridors.
struct Izgara {
  float x0, z0, h;
  int nx, nz;
  std::vector<float> d;
  float Uzak(float x, float z) const {
    int i = static_cast<int>((x - x0) / h), j = static_cast<int>((z - z0) / h);
    if (i < 0 || j < 0 || i >= nx || j >= nz) return std::numeric_limits<float>::infinity();
    return d[static_cast<std::size_t>(j * nx + i)];
  }
};
Izgara IzgaraOf(const Sahne& s, const BolumTanimi& b) {
  Izgara g{s.x0, s.z0, 0.4f, 0, 0, {}};
  g.nx = std::max(1, static_cast<int>((s.x1 - s.x0) / g.h) + 1);
  g.nz = std::max(1, static_cast<int>((s.z1 - s.z0) / g.h) + 1);
  const std::size_t n = static_cast<std::size_t>(g.nx * g.nz);
  std::vector<char> bos(n, 1);
  const float r = bolumverisi::kAracEni * 0.5f;
  for (int j = 0; j < g.nz; ++j)
    for (int i = 0; i < g.nx; ++i) {
      float x = g.x0 + (static_cast<float>(i) + 0.5f) * g.h, z = g.z0 + (static_cast<float>(j) + 0.5f) * g.h;
      for (const Kutu& e : s.engeller)
        if (Uzaklik(e, x, z) < r) {
          bos[static_cast<std::size_t>(j * g.nx + i)] = 0;
          break;
        }
    }
  g.d.assign(n, std::numeric_limits<float>::infinity());
  using Q = std::pair<float, int>;
  std::priority_queue<Q, std::vector<Q>, std::greater<Q>> q;
  int bi = std::clamp(static_cast<int>((b.parkMerkez.x - g.x0) / g.h), 0, g.nx - 1);
  int bj = std::clamp(static_cast<int>((b.parkMerkez.z - g.z0) / g.h), 0, g.nz - 1);
  g.d[static_cast<std::size_t>(bj * g.nx + bi)] = 0;
  q.push({0.f, bj * g.nx + bi});
  const int di[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  while (!q.empty()) {
    auto [du, u] = q.top();
    q.pop();
    if (du > g.d[static_cast<std::size_t>(u)]) continue;
    int ui = u % g.nx, uj = u / g.nx;
    for (int k = 0; k < 8; ++k) {
      int vi = ui + di[k], vj = uj + dj[k];
      if (vi < 0 || vj < 0 || vi >= g.nx || vj >= g.nz) continue;
      int v = vj * g.nx + vi;
      if (!bos[static_cast<std::size_t>(v)]) continue;
      float nd = du + g.h * (k < 4 ? 1.f : 1.41421356f);
      if (nd < g.d[static_cast<std::size_t>(v)]) {
        g.d[static_cast<std::size_t>(v)] = nd;
        q.push({nd, v});
      }
    }
  }
  return g;
}

struct Dugum {
  Poz p;
  float g;
  int ata;
  bool geri;
  float direksiyon;
  int degisim;           // changes between forward and reverse from the start here
  std::vector<Poz> yol;  // the sub-poses from the parent here
};

// The planner's poses in the frame of the curves (x along world Z, y along world X,
// so that a positive turn is a left turn there), in turning radii.
reedsshepp::Poz RsOf(const Poz& p, float r) { return {p.z / r, p.x / r, Rad(p.yon)}; }
Poz PozOf(const reedsshepp::Poz& p, float r) {
  return {static_cast<float>(p.y) * r, static_cast<float>(p.x) * r, Aci(static_cast<float>(p.aci) * 180.f / kPi)};
}

using Adimlar = std::vector<std::pair<bool, std::vector<Poz>>>;

// The cheapest clear way of curves from `bas` onto one of `hedefler`, as stretches of
// one direction each with their sub-poses, and its cost by `bedel` (of its pieces'
// lengths in metres and directions); empty when every one touches something.
template <class Bedel>
std::pair<Adimlar, float> Atis(const Sahne& s, const Poz& bas, const std::vector<Poz>& hedefler, float r, float pay,
                               const Bedel& bedel) {
  std::vector<std::pair<float, reedsshepp::Yol>> yollar;
  for (const Poz& h : hedefler)
    for (reedsshepp::Yol& y : reedsshepp::Yollar(RsOf(bas, r), RsOf(h, r))) {
      const float c = bedel(y, r);
      if (std::isfinite(c)) yollar.push_back({c, std::move(y)});
    }
  std::sort(yollar.begin(), yollar.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The cheapest few are worth a look; first along them in long steps, which is where
  // most hit something.
  if (yollar.size() > 8) yollar.resize(8);
  for (const auto& [c, y] : yollar) {
    reedsshepp::Poz q0 = RsOf(bas, r);
    bool acik = true;
    for (const reedsshepp::Parca& pr : y) {
      const double boy = std::fabs(pr.boy) * r;
      const int n = std::max(1, static_cast<int>(boy / 0.8));
      for (int i = 1; i <= n && acik; ++i)
        acik = Serbest(s, PozOf(reedsshepp::ParcaBoyunca(q0, pr, std::fabs(pr.boy) * i / n), r), pay);
      if (!acik) break;
      q0 = reedsshepp::ParcaBoyunca(q0, pr, std::fabs(pr.boy));
    }
    if (!acik) continue;
    Adimlar parcalar;
    reedsshepp::Poz p = RsOf(bas, r);
    bool ok = true;
    for (const reedsshepp::Parca& pr : y) {
      const double boy = std::fabs(pr.boy) * r;
      const int n = std::max(1, static_cast<int>(std::ceil(boy / 0.2)));
      const bool geri = pr.boy < 0;
      if (parcalar.empty() || parcalar.back().first != geri) parcalar.push_back({geri, {}});
      for (int i = 1; i <= n && ok; ++i) {
        Poz q = PozOf(reedsshepp::ParcaBoyunca(p, pr, std::fabs(pr.boy) * i / n), r);
        if (!Serbest(s, q, pay)) ok = false;
        parcalar.back().second.push_back(q);
      }
      if (!ok) break;
      p = reedsshepp::ParcaBoyunca(p, pr, std::fabs(pr.boy));
    }
    if (ok) return {std::move(parcalar), c};
  }
  return {};
}

}  // namespace

float Parca::uzunluk() const {
  float l = 0;
  for (std::size_t i = 1; i < noktalar.size(); ++i)
    l += std::hypot(noktalar[i].x - noktalar[i - 1].x, noktalar[i].z - noktalar[i - 1].z);
  return l;
}

Poz ArkaAksOf(float x, float z, float yon) {
  float r = Rad(yon);
  return {x - kArkaAks * std::sin(r), z - kArkaAks * std::cos(r), yon};
}
Poz OrtaOf(const Poz& a) {
  float r = Rad(a.yon);
  return {a.x + kArkaAks * std::sin(r), a.z + kArkaAks * std::cos(r), a.yon};
}

bool ParkEtmis(const BolumTanimi& b, const Poz& orta, float ic) {
  auto kutu = [](float mx, float mz, float en, float boy, float yon, float& x0, float& x1, float& z0, float& z1) {
    float r = Rad(yon), c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    float hx = 0.5f * (en * c + boy * s), hz = 0.5f * (en * s + boy * c);
    x0 = mx - hx;
    x1 = mx + hx;
    z0 = mz - hz;
    z1 = mz + hz;
  };
  float ax0, ax1, az0, az1, bx0, bx1, bz0, bz1;
  kutu(orta.x, orta.z, bolumverisi::kAracEni, bolumverisi::kAracBoyu, orta.yon, ax0, ax1, az0, az1);
  kutu(b.parkMerkez.x, b.parkMerkez.z, b.parkBoyut.x, b.parkBoyut.y, b.parkYon, bx0, bx1, bz0, bz1);
  return ax0 > bx0 + ic && ax1 < bx1 - ic && az0 > bz0 + ic && az1 < bz1 - ic;
}

Poz Baslangic(const BolumTanimi& b) {
  const cp::Vec3 bas = b.oyuncuKonum + cp::Vec3(0.f, 0.f, bolumverisi::kBaslangicKaymasi);
  return ArkaAksOf(bas.x, bas.z, b.oyuncuYon);
}

Sonuc Planla(const BolumTanimi& b, const Ayarlar& a) { return Planla(b, a, Baslangic(b), false); }

Sonuc Planla(const BolumTanimi& b, const Ayarlar& a, const Poz& ilk, bool yolda) {
  Sonuc sonuc;
  const Sahne sahne = SahneOf(b);
  const Izgara izgara = IzgaraOf(sahne, b);
  // From the level's start, setting off forward is the natural way; a car stopped on
  // the way sets off whichever way is best.
  const bool seviyeBasi = !yolda;
  if (!Serbest(sahne, ilk, std::min(a.pay, 0.1f))) {
    sonuc.neden = "the car starts touching an obstacle";
    return sonuc;
  }
  const float hucre = a.hucre, aciHucre = a.aciHucre;
  auto anahtar = [&](const Poz& p, bool geri) {
    long long i = static_cast<long long>(std::floor((p.x - sahne.x0) / hucre));
    long long j = static_cast<long long>(std::floor((p.z - sahne.z0) / hucre));
    long long h = static_cast<long long>(std::floor(Aci(p.yon + aciHucre * 0.5f) / aciHucre));
    return ((i * 4096 + j) * 128 + h) * 2 + (geri ? 1 : 0);
  };
  auto sezgi = [&](const Poz& p) {
    Poz o = OrtaOf(p);
    float d = izgara.Uzak(o.x, o.z);
    float e = std::hypot(o.x - b.parkMerkez.x, o.z - b.parkMerkez.z);
    return std::isfinite(d) ? std::max(d, e) : 3.f * e + 10.f;
  };
  // Ends well inside the bay, so that the real car parks though it follows the plan
  // only so closely.
  const float ic = a.ic >= 0 ? a.ic : std::clamp(bolumverisi::ParkPayi(b) * 0.6f, 0.1f, 0.3f);
  // The shot aims at the middle of the bay, nose in or tail in.
  const std::vector<Poz> hedefler = {ArkaAksOf(b.parkMerkez.x, b.parkMerkez.z, b.parkYon),
                                     ArkaAksOf(b.parkMerkez.x, b.parkMerkez.z, b.parkYon + 180.f)};
  const float yaricap = kDingilArasi / std::tan(Rad(a.direksiyon));
  const bool atis = a.atis;
  std::vector<Dugum> dugumler;
  dugumler.push_back({ilk, 0.f, -1, false, 0.f, 0, {ilk}});
  using Q = std::pair<float, int>;
  std::priority_queue<Q, std::vector<Q>, std::greater<Q>> acik;
  std::unordered_map<long long, float> enIyi;
  acik.push({sezgi(ilk), 0});
  std::vector<float> direksiyonlar;
  for (int i = -a.direksiyonAdimi; i <= a.direksiyonAdimi; ++i)
    direksiyonlar.push_back(static_cast<float>(i) / static_cast<float>(std::max(1, a.direksiyonAdimi)));
  const int altAdim = std::max(2, static_cast<int>(std::ceil(a.adim / 0.25f)));
  int bulunan = -1;
  // Shots onto the bay wait in the queue at their whole cost like any other way, so
  // that one is taken only when nothing cheaper is left; a negative node number in the
  // queue is shot -1 - n.
  std::vector<std::pair<int, Adimlar>> atislar;
  Adimlar son;
  while (!acik.empty() && sonuc.acilan < a.enFazlaAcilim) {
    auto [f, u] = acik.top();
    acik.pop();
    if (u < 0) {
      auto& at = atislar[static_cast<std::size_t>(-1 - u)];
      bulunan = at.first;
      son = std::move(at.second);
      break;
    }
    const Dugum du = dugumler[static_cast<std::size_t>(u)];
    long long k = anahtar(du.p, du.geri);
    if (auto it = enIyi.find(k); it != enIyi.end() && it->second < du.g - 1e-4f) continue;
    ++sonuc.acilan;
    if (u != 0 && ParkEtmis(b, OrtaOf(du.p), ic)) {
      bulunan = u;
      break;
    }
    // Near the bay, now and then: is there a clear shot onto its middle?
    if (atis && ((sonuc.acilan - 1) % std::max(1, a.atisAraligi) == 0) && f - du.g < 25.f) {
      // The cost of a shot as of the search's own steps; none for one with more
      // changes of direction than allowed.
      auto bedel = [&](const reedsshepp::Yol& y, float r) {
        float c = 0;
        bool geri = du.geri;
        int degisim = du.degisim;
        for (std::size_t i = 0; i < y.size(); ++i) {
          const bool g2 = y[i].boy < 0;
          const float l = static_cast<float>(std::fabs(y[i].boy)) * r;
          c += l * (g2 ? a.geriCarpani : 1.f) + (y[i].donus != 0 ? 0.15f * l : 0.f);
          if (g2 != geri && (u != 0 || i > 0)) {
            c += a.yonDegisimCezasi;
            ++degisim;
          }
          if (u == 0 && i == 0 && g2 && seviyeBasi) c += a.yonDegisimCezasi * 0.5f;
          geri = g2;
        }
        return a.enFazlaYonDegisimi >= 0 && degisim > a.enFazlaYonDegisimi ? std::numeric_limits<float>::infinity() : c;
      };
      auto [yol, c] = Atis(sahne, du.p, hedefler, yaricap, a.pay, bedel);
      if (!yol.empty()) {
        atislar.push_back({u, std::move(yol)});
        acik.push({du.g + c, -static_cast<int>(atislar.size())});
      }
    }
    for (int yon = 0; yon < 2; ++yon) {
      const bool geri = yon == 1;
      const bool degisti = u != 0 && geri != du.geri;
      const int degisim = du.degisim + (degisti ? 1 : 0);
      if (a.enFazlaYonDegisimi >= 0 && degisim > a.enFazlaYonDegisimi) continue;
      for (float s : direksiyonlar) {
        const float egrilik = std::tan(Rad(a.direksiyon * s)) / kDingilArasi;
        const float ds = (geri ? -a.adim : a.adim) / static_cast<float>(altAdim);
        Poz p = du.p;
        std::vector<Poz> yol;
        bool ok = true;
        for (int i = 0; i < altAdim; ++i) {
          // The rear axle runs along its heading; the heading turns by the curvature.
          float r = Rad(p.yon);
          float dh = ds * egrilik;
          float rm = r + dh * 0.5f;
          p.x += ds * std::sin(rm);
          p.z += ds * std::cos(rm);
          p.yon = Aci(p.yon + dh * 180.f / kPi);
          if (!Serbest(sahne, p, a.pay)) {
            ok = false;
            break;
          }
          yol.push_back(p);
        }
        if (!ok) continue;
        float g = du.g + a.adim * (geri ? a.geriCarpani : 1.f) + 0.15f * std::fabs(s) +
                  0.3f * std::fabs(s - du.direksiyon);
        if (degisti) g += a.yonDegisimCezasi;
        if (u == 0 && geri && seviyeBasi) g += a.yonDegisimCezasi * 0.5f;
        long long kk = anahtar(p, geri);
        if (auto it = enIyi.find(kk); it != enIyi.end() && it->second <= g) continue;
        enIyi[kk] = g;
        dugumler.push_back({p, g, u, geri, s, degisim, std::move(yol)});
        acik.push({g + sezgi(p), static_cast<int>(dugumler.size()) - 1});
      }
    }
  }
  if (bulunan < 0) {
    sonuc.neden = acik.empty() ? "no way into the bay" : "the search ran out of nodes";
    return sonuc;
  }
  std::vector<int> zincir;
  for (int i = bulunan; i > 0; i = dugumler[static_cast<std::size_t>(i)].ata) zincir.push_back(i);
  std::reverse(zincir.begin(), zincir.end());
  // The way as stretches of one direction each: the search's steps, then the shot.
  Adimlar adimlar;
  for (int i : zincir) adimlar.push_back({dugumler[static_cast<std::size_t>(i)].geri, dugumler[static_cast<std::size_t>(i)].yol});
  for (auto& s : son) adimlar.push_back(std::move(s));
  Parca cari;
  cari.geri = adimlar.empty() ? false : adimlar[0].first;
  cari.noktalar.push_back(ilk);
  for (auto& [geri, yol] : adimlar) {
    if (geri != cari.geri) {
      Poz sonNokta = cari.noktalar.back();
      sonuc.parcalar.push_back(std::move(cari));
      cari = Parca{};
      cari.geri = geri;
      cari.noktalar.push_back(sonNokta);
    }
    cari.noktalar.insert(cari.noktalar.end(), yol.begin(), yol.end());
  }
  sonuc.parcalar.push_back(std::move(cari));
  sonuc.bulundu = true;
  return sonuc;
}

int EnAzYonDegisimi(const BolumTanimi& b, float direksiyon, float pay, int enFazla) {
  Ayarlar a;
  a.pay = pay;
  a.direksiyon = direksiyon;
  a.adim = 0.5f;
  // Any way with fewer changes costs less than any with more.
  a.yonDegisimCezasi = 1000.f;
  a.enFazlaYonDegisimi = enFazla;
  a.ic = 0.f;
  a.hucre = 0.25f;
  a.aciHucre = 5.f;
  a.direksiyonAdimi = 4;
  a.atisAraligi = 1;
  a.enFazlaAcilim = 3000000;
  const Sonuc s = Planla(b, a);
  return s.bulundu ? s.yonDegisimi() : -1;
}

}  // namespace planlayici
