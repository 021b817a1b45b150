// arac_olcum: drives the police car on a flat test lot (and on slopes) with the
// default controller tuning and prints how it behaves: acceleration, top speed,
// braking, turning circle, rest, parking crawl, reverse, and holding on slopes.
// Every run is on the simulated clock: the same build prints the same table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/deneme_pisti.h"
#include "scenes/serbest_surus.h"
#include "world/OrijinKaydirma.h"

namespace {

// One measurement's own engine and test lot. Each measurement builds a fresh one, so no speed,
// axis value or wheel state carries over from the run before.
struct Pist {
  std::unique_ptr<cp::Engine> engine;
  sahneler::DenemePisti p;

  explicit Pist(float egim = 0.f) {
    cp::Engine::Options o;
    o.seed = 1;
    engine = std::make_unique<cp::Engine>(o);
    engine->log().SetEcho(false);
    // The scene builder runs later than this line and writes its handles into p through the
    // captured this, so a Pist has to stay where it was constructed. The measurements use p
    // straight after construction.
    engine->RegisterScene("pist", [this, egim](cp::Engine& e) { p = sahneler::DenemePistiKur(e, egim); });
    engine->LoadSceneNow("pist");
  }
  void Eksen(float direksiyon, float gaz, float fren) {
    engine->input().SetDeviceAxis("Direksiyon", direksiyon);
    engine->input().SetDeviceAxis("Gaz", gaz);
    engine->input().SetDeviceAxis("Fren", fren);
  }
  // One frame of exactly one physics step, so a loop that calls this sees the car after each step
  // and its times are exact to one step.
  void Adim() { engine->Frame(cp::Engine::kPhysicsStep); }
  // Rounds to the nearest whole number of steps, so that a quotient falling just under a whole
  // number does not lose a step.
  void Sure(double s) {
    int n = int(std::lround(s / cp::Engine::kPhysicsStep));
    for (int i = 0; i < n; ++i) Adim();
  }
  double t() const { return engine->physicsTime(); }
  cp::Transform& tr() { return p.araba.kok->transform(); }
  cp::Vec3 konum() { return tr().position(); }
  // Forward speed, m/s (negative backwards).
  float ileri() { return glm::dot(p.araba.govde->velocity(), tr().forward()); }
  float kmh() { return ileri() * 3.6f; }
  std::string etiket() { return p.text_hiz->text; }
};

// One row of the printed table. The target is only text for the reader; the verdict is worked out
// by the measurement and held in tamam. Rows that merely inform pass true.
struct Satir {
  std::string olcu, deger, hedef;
  bool tamam;
};
std::vector<Satir> tablo;

// Formats one number. fmt must hold exactly one conversion for a double, and the result is cut at
// 63 characters; "%.2f s" with 4.5 gives "4.50 s".
std::string F(const char* fmt, double v) {
  char b[64];
  std::snprintf(b, sizeof b, fmt, v);
  return b;
}

void Ekle(std::string olcu, std::string deger, std::string hedef, bool tamam) {
  tablo.push_back({std::move(olcu), std::move(deger), std::move(hedef), tamam});
}

// Times of -1 mean "not reached yet", which also makes each one be taken once, at the first step
// that meets it. If 50 km/h is never reached, the row shows -1.00 s and fails its 4 s lower bound.
void Hizlanma() {
  Pist p;
  p.Sure(1.0);
  p.Eksen(0, 1, 0);
  double t0 = p.t(), t50 = -1, t50etiket = -1, t100 = -1;
  while (p.t() - t0 < 60) {
    p.Adim();
    if (t50 < 0 && p.kmh() >= 50) t50 = p.t() - t0;
    if (t100 < 0 && p.kmh() >= 100) t100 = p.t() - t0;
    if (t50etiket < 0 && std::atoi(p.etiket().c_str()) >= 50) t50etiket = p.t() - t0;
  }
  Ekle("0-50 km/h, full throttle (body speed)", F("%.2f s", t50), "4 to 9 s", t50 >= 4 && t50 <= 9);
  Ekle("0-50 km/h, full throttle (speed label)", F("%.2f s", t50etiket), "close to the above", t50etiket > 0);
  Ekle("0-100 km/h, full throttle", F("%.2f s", t100), "-", true);
  // Long straight: where does it settle?
  float maxBody = 0;
  int maxLabel = 0;
  // Carries on with the same run and the same t0: the first 60 s are already driven, so this adds
  // 180 s at full throttle.
  while (p.t() - t0 < 240) {
    p.Adim();
    maxBody = std::max(maxBody, p.kmh());
    maxLabel = std::max(maxLabel, std::atoi(p.etiket().c_str()));
  }
  Ekle("top speed on a long straight (body)", F("%.1f km/h", maxBody), "physics bound", true);
  // The label's estimate is 6/(2*pi) of the rim speed in km/h; it can only pass
  // 180 if the body really gets there (the free-drive controller keeps its torque
  // at top speed).
  float labelOfBody = maxBody * 6.f / (2.f * 3.14159265f);
  // The factor is about 0.955, so a body at 180 km/h should show about 171.9. The 1.5 of slack
  // covers the label being read as a whole number.
  Ekle("top speed shown by the free-drive label", std::to_string(maxLabel) + " (max label " + p.p.text_maxhiz->text + ")",
       F("matches the body: %.1f", labelOfBody), std::fabs(maxLabel - labelOfBody) < 1.5f);
}

// Distance is read along world Z and drift along world X, so the check relies on the car starting
// out along +Z.
void Fren() {
  Pist p;
  p.Sure(1.0);
  p.Eksen(0, 1, 0);
  while (p.kmh() < 50) p.Adim();
  cp::Vec3 a = p.konum();
  float h0 = p.tr().eulerAngles().y;
  p.Eksen(0, 0, 1);
  double t0 = p.t();
  while (std::fabs(p.ileri()) > 0.01f && p.t() - t0 < 20) p.Adim();
  double ts = p.t() - t0;
  cp::Vec3 b = p.konum();
  float yan = std::fabs(b.x - a.x);
  // The difference goes through DeltaAngle because a heading can wrap: from 359 to 1 degree is a
  // turn of 2, not 358.
  float donus = std::fabs(cp::DeltaAngle(h0, p.tr().eulerAngles().y));
  Ekle("full brake from 50 km/h: distance", F("%.2f m", b.z - a.z), "within 20 m", b.z - a.z <= 20);
  Ekle("full brake from 50 km/h: time", F("%.2f s", ts), "-", true);
  Ekle("full brake from 50 km/h: sideways drift / heading change",
       F("%.3f m", yan) + F(" / %.2f deg", donus), "straight", yan < 0.2f && donus < 2.f);
  // The brake axis is still held. These 2 s let the body settle after the stop, so that its
  // rocking is not counted as creep.
  p.Sure(2.0);
  cp::Vec3 c = p.konum();
  p.Sure(10.0);
  Ekle("after the stop, braked, 10 s: movement", F("%.4f mm", glm::length(p.konum() - c) * 1000), "under 1 mm",
       glm::length(p.konum() - c) < 0.001f);
}

// Full brake with the wheel turned: the anti-lock brakes keep the tyres gripping, so
// the car turns while it stops.
void FrenleDonus() {
  Pist p;
  p.Sure(1.0);
  p.Eksen(0, 1, 0);
  while (p.kmh() < 50) p.Adim();
  float h0 = p.tr().eulerAngles().y;
  cp::Vec3 a = p.konum();
  // The axis takes a share of full lock: 20 / 45 is 0.444, which is 20 degrees where full lock is
  // 45.
  p.Eksen(20.f / 45.f, 0, 1);
  double t0 = p.t();
  std::string etiket;
  while (std::fabs(p.ileri()) > 0.01f && p.t() - t0 < 20) {
    p.Adim();
    // The empty string marks the label as not yet read, so it is taken once, at the first step
    // from 0.5 s on.
    if (etiket.empty() && p.t() - t0 >= 0.5) etiket = p.etiket();
  }
  float donus = std::fabs(cp::DeltaAngle(h0, p.tr().eulerAngles().y));
  // The distance is the straight line from start to stop, not the length of the curved path.
  Ekle("full brake from 50 km/h, 20 deg of lock: turn / distance",
       F("%.1f deg", donus) + F(" / %.2f m", glm::length(p.konum() - a)), "steers while braking", donus > 10.f);
  Ekle("full brake from 50 km/h: speed label 0.5 s in", etiket, "wheels still turning", etiket != "0");
}

// Full throttle with the car held off the ground: only the motor's rate limit holds the
// driven wheels' spin.
void HavadaTeker() {
  Pist p;
  p.p.araba.govde->SetUseGravity(false);
  // With gravity off the car stays at this height, so the wheels find no ground to load them.
  p.tr().SetPosition(cp::Vec3(0.f, 2.f, 0.f));
  p.Eksen(0, 1, 0);
  p.Sure(10.0);
  float rpm = p.p.araba.tekerler[2]->rpm();
  Ekle("full throttle, wheels off the ground, 10 s: rear wheel spin", F("%.0f rpm", rpm) + " (label " + p.etiket() + ")",
       F("at most the limit, %.0f", p.p.araba.tekerler[2]->motorRpmLimit),
       rpm <= p.p.araba.tekerler[2]->motorRpmLimit);
}

// Drives two full turns at full lock, yon being 1 for right and -1 for left. The first turn lets
// the circle settle; the second is traced, and its extents give the diameter.
void DonusCemberi(float yon) {
  Pist p;
  p.Sure(1.0);
  p.Eksen(yon, 0.25f, 0);
  p.Sure(3.0);
  // Hold a steady walking pace and trace the outer front wheel and the body.
  float minx = 1e9f, maxx = -1e9f, minz = 1e9f, maxz = -1e9f;
  float bminx = 1e9f, bmaxx = -1e9f, bminz = 1e9f, bmaxz = -1e9f;
  float h0 = p.tr().eulerAngles().y, donen = 0, prev = h0;
  float hizToplam = 0;
  int n = 0;
  // The outer wheel is on the side away from the turn: index 0 when turning right, 1 when turning
  // left.
  cp::WheelCollider* dis = p.p.araba.tekerler[yon > 0 ? 0 : 1];
  while (donen < 720.f && p.t() < 120) {
    // A simple on-off speed hold: some throttle below 8 km/h, none above.
    float g = p.kmh() < 8.f ? 0.3f : 0.f;
    p.Eksen(yon, g, 0);
    p.Adim();
    cp::Vec3 w, bp = p.konum();
    cp::Quat q;
    dis->GetWorldPose(w, q);
    if (donen > 360.f) {
      minx = std::min(minx, w.x), maxx = std::max(maxx, w.x), minz = std::min(minz, w.z), maxz = std::max(maxz, w.z);
      bminx = std::min(bminx, bp.x), bmaxx = std::max(bmaxx, bp.x), bminz = std::min(bminz, bp.z),
      bmaxz = std::max(bmaxz, bp.z);
      hizToplam += p.kmh();
      ++n;
    }
    float h = p.tr().eulerAngles().y;
    // Adding up the change of each step lets the total pass 360, which the heading itself cannot
    // do.
    donen += std::fabs(cp::DeltaAngle(prev, h));
    prev = h;
  }
  // The mean of the path's width and depth: 11.2 m by 10.8 m gives 11.0 m.
  float d = ((maxx - minx) + (maxz - minz)) / 2;
  float bd = ((bmaxx - bminx) + (bmaxz - bminz)) / 2;
  std::string taraf = yon > 0 ? "right" : "left";
  // If time runs out before the second turn, n is 0 and the max avoids dividing by zero. The
  // extents then still hold their starting values, so d is hugely negative and the row fails.
  Ekle("turning circle, full lock " + taraf + " (outer front wheel)", F("%.2f m", d) + F(" at %.1f km/h", hizToplam / std::max(n, 1)),
       "9 to 13 m", d >= 9 && d <= 13);
  Ekle("turning circle, full lock " + taraf + " (car origin)", F("%.2f m", bd), "-", true);
}

void Durus() {
  Pist p;
  p.Sure(2.0);
  cp::Vec3 a = p.konum();
  cp::Quat qa = p.tr().rotation();
  float enFazla = 0;
  // 500 steps stand for the 10 s in the row's name, a step being 0.02 s. The largest offset over
  // all steps is kept, so a wobble that returns to its start still shows.
  for (int i = 0; i < 500; ++i) {
    p.Adim();
    enFazla = std::max(enFazla, glm::length(p.konum() - a));
  }
  // The angle of the turn between the first and last orientation. It is printed but does not
  // decide the row.
  float aci = glm::degrees(glm::angle(glm::inverse(qa) * p.tr().rotation()));
  Ekle("at rest, no input, 10 s: largest movement", F("%.4f mm", enFazla * 1000) + F(", %.5f deg", aci), "under 1 mm",
       enFazla < 0.001f);
  Ekle("at rest: speed label", p.etiket(), "0", p.etiket() == "0");
}

void Surunme() {
  Pist p;
  p.Sure(1.0);
  p.Eksen(0, 0.2f, 0);
  // Taken after the throttle is set but before any step, so the distance counts from standstill.
  cp::Vec3 a = p.konum();
  p.Sure(2.0);
  float v2 = p.kmh();
  p.Sure(3.0);
  float v5 = p.kmh();
  float yol = glm::length(p.konum() - a);
  Ekle("throttle 0.2 from rest: speed after 2 s / 5 s", F("%.1f", v2) + F(" / %.1f km/h", v5), "a crawl",
       v5 > 1.f && v5 < 15.f);
  Ekle("throttle 0.2 from rest: distance in 5 s", F("%.2f m", yol), "-", true);
  // Let go: rolling resistance brings it to rest.
  p.Eksen(0, 0, 0);
  double t0 = p.t();
  while (std::fabs(p.ileri()) > 0.01f && p.t() - t0 < 60) p.Adim();
  // A car still rolling when the 60 s run out fails the row, since the elapsed time is then no
  // longer under 60.
  Ekle("throttle released at crawl: rolls to a stop in", F("%.1f s", p.t() - t0), "stops", p.t() - t0 < 60);
}

void Geri() {
  Pist p;
  p.Sure(1.0);
  p.Eksen(0, -1, 0);
  double t0 = p.t(), t20 = -1;
  float enHizli = 0;
  std::string etiket;
  while (p.t() - t0 < 240) {
    p.Adim();
    // The time and the label are taken at the same step, the first at -20 km/h or faster
    // backwards.
    if (t20 < 0 && p.kmh() <= -20) t20 = p.t() - t0, etiket = p.etiket();
    // Backward speeds are negative, so the fastest is the minimum.
    enHizli = std::min(enHizli, p.kmh());
  }
  float sonra = p.kmh();
  p.Sure(10.0);
  Ekle("reverse, full: 0 to -20 km/h (label then)", F("%.2f s", t20) + " (\"" + etiket + "\")", "works, label 0",
       t20 > 0 && etiket == "0");
  Ekle("reverse, full: top speed after 240 s / 250 s", F("%.1f", enHizli) + F(" / %.1f km/h", sonra),
       "bounded by drag and rolling", std::fabs(sonra - enHizli) < 1.f);
}

void Egim(float derece) {
  Pist p(derece);
  // The brake is on before the first step, so the car does not start rolling down. It then gets 3
  // s to settle before the reference position is taken.
  p.Eksen(0, 0, 1);
  p.Sure(3.0);
  cp::Vec3 a = p.konum();
  p.Sure(10.0);
  float yol = glm::length(p.konum() - a);
  Ekle(F("full brake on a %.0f deg slope, 10 s: movement", derece), F("%.4f mm", yol * 1000), "holds (under 1 mm)",
       yol < 0.001f);
}

}  // namespace

// 94 km flat out with the wheel straight on the free drive's road, the world kept near
// the origin under the car.
void UzunYol() {
  cp::Engine::Options o;
  o.seed = 1;
  cp::Engine e(o);
  e.log().SetEcho(false);
  e.RegisterScene("serbest", sahneler::SerbestSurusKur);
  e.LoadSceneNow("serbest");
  cp::SceneObject& araba = *e.FindWithTag("oyuncu");
  const OrijinKaydirma& orijin = *e.FindComponents<OrijinKaydirma>().front();
  const float x0 = araba.transform().position().x;
  e.input().SetDeviceAxis("Gaz", 1.f);
  double yol = 0;
  while (yol < 94000.0) {
    e.Frame(cp::Engine::kPhysicsStep);
    // The distance really driven is the position with the world's total shift taken out: z = 200
    // with a total of -1000 gives 1200 m.
    yol = double(araba.transform().position().z) - double(orijin.Toplam().z);
  }
  // Compares x directly with the start, so it counts on the world being shifted along z only.
  float kayma = std::fabs(araba.transform().position().x - x0);
  Ekle("free drive, 94 km flat out, wheel straight: sideways drift", F("%.3f m", kayma) + F(" in %.0f s", e.time()),
       "under 0.2 m", kayma < 0.2f);
}

int main() {
  Hizlanma();
  Fren();
  FrenleDonus();
  HavadaTeker();
  DonusCemberi(1.f);
  DonusCemberi(-1.f);
  Durus();
  Surunme();
  Geri();
  Egim(5.f);
  Egim(10.f);
  UzunYol();

  // The widest cell of each column has to be known before the header is printed, hence a pass over
  // the rows first.
  std::size_t w0 = 0, w1 = 0, w2 = 0;
  for (auto& s : tablo) w0 = std::max(w0, s.olcu.size()), w1 = std::max(w1, s.deger.size()), w2 = std::max(w2, s.hedef.size());
  std::printf("| %-*s | %-*s | %-*s | ok |\n", int(w0), "measure", int(w1), "value", int(w2), "target");
  // Two more dashes than the column width, for the space on either side of a cell.
  std::printf("|%s|%s|%s|----|\n", std::string(w0 + 2, '-').c_str(), std::string(w1 + 2, '-').c_str(),
              std::string(w2 + 2, '-').c_str());
  bool hepsi = true;
  for (auto& s : tablo) {
    std::printf("| %-*s | %-*s | %-*s | %s |\n", int(w0), s.olcu.c_str(), int(w1), s.deger.c_str(), int(w2),
                s.hedef.c_str(), s.tamam ? "ok" : "NO");
    // One failed row makes the exit status 1, but the loop goes on so that the whole table is
    // printed.
    hepsi = hepsi && s.tamam;
  }
  return hepsi ? 0 : 1;
}
