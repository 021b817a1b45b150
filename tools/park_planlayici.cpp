#include "tools/park_planlayici.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <unordered_map>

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
};
Kutu KutuOf(float mx, float mz, float en, float boy, float yon) {
  float r = Rad(yon);
  return {mx, mz, en * 0.5f, boy * 0.5f, std::cos(r), std::sin(r)};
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
  const float r = 0.5f * std::hypot(araba.yx * 2, araba.yz * 2);
  for (const Kutu& e : s.engeller) {
    const float re = std::hypot(e.yx, e.yz);
    if (std::fabs(e.mx - o.x) > r + re || std::fabs(e.mz - o.z) > r + re) continue;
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
  std::vector<Poz> yol;  // the sub-poses from the parent here
};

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

Sonuc Planla(const BolumTanimi& b, const Ayarlar& a) {
  Sonuc sonuc;
  const Sahne sahne = SahneOf(b);
  const Izgara izgara = IzgaraOf(sahne, b);
  const cp::Vec3 bas = b.oyuncuKonum + cp::Vec3(0.f, 0.f, bolumverisi::kBaslangicKaymasi);
  const Poz ilk = ArkaAksOf(bas.x, bas.z, b.oyuncuYon);
  if (!Serbest(sahne, ilk, std::min(a.pay, 0.1f))) {
    sonuc.neden = "the car starts touching an obstacle";
    return sonuc;
  }
  const float hucre = 0.35f, aciHucre = 7.5f;
  auto anahtar = [&](const Poz& p, bool geri) {
    long long i = static_cast<long long>(std::floor((p.x - sahne.x0) / hucre));
    long long j = static_cast<long long>(std::floor((p.z - sahne.z0) / hucre));
    long long h = static_cast<long long>(std::floor(Aci(p.yon + aciHucre * 0.5f) / aciHucre));
    return ((i * 4096 + j) * 64 + h) * 2 + (geri ? 1 : 0);
  };
  auto sezgi = [&](const Poz& p) {
    Poz o = OrtaOf(p);
    float d = izgara.Uzak(o.x, o.z);
    float e = std::hypot(o.x - b.parkMerkez.x, o.z - b.parkMerkez.z);
    return std::isfinite(d) ? std::max(d, e) : 3.f * e + 10.f;
  };
  // Ends well inside the bay, so that the real car parks though it follows the plan
  // only so closely.
  const float ic = std::clamp(bolumverisi::ParkPayi(b) * 0.6f, 0.1f, 0.3f);
  std::vector<Dugum> dugumler;
  dugumler.push_back({ilk, 0.f, -1, false, 0.f, {ilk}});
  using Q = std::pair<float, int>;
  std::priority_queue<Q, std::vector<Q>, std::greater<Q>> acik;
  std::unordered_map<long long, float> enIyi;
  acik.push({sezgi(ilk), 0});
  const float direksiyonlar[] = {-1.f, -0.5f, 0.f, 0.5f, 1.f};
  const int altAdim = std::max(2, static_cast<int>(std::ceil(a.adim / 0.25f)));
  int bulunan = -1;
  while (!acik.empty() && sonuc.acilan < a.enFazlaAcilim) {
    auto [f, u] = acik.top();
    acik.pop();
    const Dugum du = dugumler[static_cast<std::size_t>(u)];
    long long k = anahtar(du.p, du.geri);
    if (auto it = enIyi.find(k); it != enIyi.end() && it->second < du.g - 1e-4f) continue;
    ++sonuc.acilan;
    if (u != 0 && ParkEtmis(b, OrtaOf(du.p), ic)) {
      bulunan = u;
      break;
    }
    for (int yon = 0; yon < 2; ++yon) {
      const bool geri = yon == 1;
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
        if (u != 0 && geri != du.geri) g += a.yonDegisimCezasi;
        if (u == 0 && geri) g += a.yonDegisimCezasi * 0.5f;
        long long kk = anahtar(p, geri);
        if (auto it = enIyi.find(kk); it != enIyi.end() && it->second <= g) continue;
        enIyi[kk] = g;
        dugumler.push_back({p, g, u, geri, s, std::move(yol)});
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
  Parca cari;
  cari.geri = zincir.empty() ? false : dugumler[static_cast<std::size_t>(zincir[0])].geri;
  cari.noktalar.push_back(ilk);
  for (int i : zincir) {
    const Dugum& d = dugumler[static_cast<std::size_t>(i)];
    if (d.geri != cari.geri) {
      Poz son = cari.noktalar.back();
      sonuc.parcalar.push_back(std::move(cari));
      cari = Parca{};
      cari.geri = d.geri;
      cari.noktalar.push_back(son);
    }
    cari.noktalar.insert(cari.noktalar.end(), d.yol.begin(), d.yol.end());
  }
  sonuc.parcalar.push_back(std::move(cari));
  sonuc.bulundu = true;
  return sonuc;
}

}  // namespace planlayici
