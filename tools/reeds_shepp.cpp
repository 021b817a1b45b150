/*
 * Solves each path family in closed form for a goal moved into the start's frame, with the turning
 * radius as the unit of length. Each solver handles one pattern of turns, and Aile reuses it by
 * mirroring the goal and flipping the result back. Yollar gathers these candidates, drives each
 * one through Sur, and returns those that arrive, sorted by length.
 */
#include "tools/reeds_shepp.h"

#include <algorithm>
#include <cmath>

namespace reedsshepp {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSifir = 1e-9;

// An angle folded into [-pi, pi].
double Katla(double a) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 1.5 pi
  // becomes -0.5 pi.
  double v = std::fmod(a, 2 * kPi);
  if (v < -kPi) v += 2 * kPi;
  if (v > kPi) v -= 2 * kPi;
  return v;
}

void Kutupsal(double x, double y, double& r, double& t) {
  r = std::hypot(x, y);
  t = std::atan2(y, x);
}

// Left forward, straight forward, left forward.
bool LSL(double x, double y, double phi, double& t, double& u, double& v) {
  // The vector between the centres of the two left circles; its length is the straight and its
  // direction the heading on it.
  Kutupsal(x - std::sin(phi), y - 1 + std::cos(phi), u, t);
  if (t < -kSifir) return false;
  v = Katla(phi - t);
  return v >= -kSifir;
}

// Left forward, straight forward, right forward.
bool LSR(double x, double y, double phi, double& t, double& u, double& v) {
  double u1, t1;
  Kutupsal(x + std::sin(phi), y - 1 - std::cos(phi), u1, t1);
  u1 *= u1;
  // The straight crosses between the circles, which needs centres at least 2 apart. With a squared
  // distance of 8, u is 2 and the heading is offset by pi/4.
  if (u1 < 4) return false;
  u = std::sqrt(u1 - 4);
  t = Katla(t1 + std::atan2(2, u));
  v = Katla(t - phi);
  return t >= -kSifir && v >= -kSifir;
}

// Left forward, right in reverse, left forward.
bool LRL(double x, double y, double phi, double& t, double& u, double& v) {
  double r, th;
  Kutupsal(x - std::sin(phi), y - 1 + std::cos(phi), r, th);
  // The middle circle touches both outer ones, so the centres form a triangle with sides 2, 2 and
  // r, impossible beyond r = 4. At r = 2, u is -pi/3.
  if (r > 4) return false;
  u = -2 * std::asin(0.25 * r);
  t = Katla(th + 0.5 * u + kPi);
  v = Katla(phi - t + u);
  return t >= -kSifir && u <= kSifir;
}

using Cozucu = bool (*)(double, double, double, double&, double&, double&);

// One family in its four mirror images (driven backwards in time, mirrored left for
// right, both), and for arc-arc-arc also walked from the goal back.
void Aile(Cozucu f, int a, int b, int c, double x, double y, double phi, bool tersten, std::vector<Yol>& out) {
  double t, u, v;
  auto ekle = [&](double s, bool ayna, double l1, double l2, double l3, int d1, int d2, int d3) {
    const int k = ayna ? -1 : 1;
    out.push_back({{d1 * k, s * l1}, {d2 * k, s * l2}, {d3 * k, s * l3}});
  };
  if (f(x, y, phi, t, u, v)) ekle(1, false, t, u, v, a, b, c);
  // A goal 2 straight behind is solved as 2 ahead, then s = -1 turns the length into -2.
  if (f(-x, y, -phi, t, u, v)) ekle(-1, false, t, u, v, a, b, c);
  if (f(x, -y, -phi, t, u, v)) ekle(1, true, t, u, v, a, b, c);
  if (f(-x, -y, phi, t, u, v)) ekle(-1, true, t, u, v, a, b, c);
  if (!tersten) return;
  // The goal for the same pieces driven in opposite order, hence the swapped lengths and turns
  // below.
  const double xb = x * std::cos(phi) + y * std::sin(phi), yb = x * std::sin(phi) - y * std::cos(phi);
  if (f(xb, yb, phi, t, u, v)) ekle(1, false, v, u, t, c, b, a);
  if (f(-xb, yb, -phi, t, u, v)) ekle(-1, false, v, u, t, c, b, a);
  if (f(xb, -yb, -phi, t, u, v)) ekle(1, true, v, u, t, c, b, a);
  if (f(-xb, -yb, phi, t, u, v)) ekle(-1, true, v, u, t, c, b, a);
}

}  // namespace

Poz ParcaBoyunca(const Poz& p, const Parca& c, double s) {
  const double l = c.boy < 0 ? -s : s;
  Poz r = p;
  if (c.donus == 0) {
    r.x += l * std::cos(p.aci);
    r.y += l * std::sin(p.aci);
  } else if (c.donus > 0) {
    r.x += std::sin(p.aci + l) - std::sin(p.aci);
    r.y += -std::cos(p.aci + l) + std::cos(p.aci);
    r.aci = p.aci + l;
  } else {
    r.x += -std::sin(p.aci - l) + std::sin(p.aci);
    r.y += std::cos(p.aci - l) - std::cos(p.aci);
    r.aci = p.aci - l;
  }
  return r;
}

Poz Sur(const Poz& bas, const Yol& yol) {
  Poz p = bas;
  for (const Parca& c : yol) p = ParcaBoyunca(p, c, std::fabs(c.boy));
  return p;
}

double Uzunluk(const Yol& yol) {
  double l = 0;
  for (const Parca& c : yol) l += std::fabs(c.boy);
  return l;
}

std::vector<Yol> Yollar(const Poz& bas, const Poz& son) {
  // The goal seen from the start.
  const double dx = son.x - bas.x, dy = son.y - bas.y, c = std::cos(bas.aci), s = std::sin(bas.aci);
  const double x = dx * c + dy * s, y = -dx * s + dy * c, phi = Katla(son.aci - bas.aci);
  std::vector<Yol> aday;
  Aile(LSL, 1, 0, 1, x, y, phi, false, aday);
  Aile(LSR, 1, 0, -1, x, y, phi, false, aday);
  Aile(LRL, 1, -1, 1, x, y, phi, true, aday);
  std::vector<Yol> out;
  for (Yol& y0 : aday) {
    // Pieces of no length are dropped; a path that misses the goal is not offered.
    Yol y1;
    for (const Parca& p : y0)
      if (std::fabs(p.boy) > 1e-7) y1.push_back(p);
    const Poz e = Sur(bas, y1);
    // Folding the difference accepts headings a full turn apart, since ParcaBoyunca lets the
    // heading grow unbounded.
    if (std::hypot(e.x - son.x, e.y - son.y) > 1e-6 || std::fabs(Katla(e.aci - son.aci)) > 1e-6) continue;
    out.push_back(std::move(y1));
  }
  std::sort(out.begin(), out.end(), [](const Yol& a, const Yol& b) { return Uzunluk(a) < Uzunluk(b); });
  return out;
}

}  // namespace reedsshepp
