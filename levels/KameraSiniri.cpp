#include "levels/KameraSiniri.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "levels/CarpmaEtkisi.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "vehicle/UsttenKamera.h"

namespace {

// Where the segment a -> b first enters the box, as a fraction of its length; above 1
// when it does not. A segment that starts inside the box does not count (the car
// itself against a wall).
float Giris(cp::Vec3 a, cp::Vec3 b, const cp::Bounds& k) {
  float t0 = 0.f, t1 = 1.f;
  bool icerde = true;
  for (int i = 0; i < 3; ++i) {
    float d = b[i] - a[i];
    if (a[i] < k.min[i] || a[i] > k.max[i]) icerde = false;
    if (std::fabs(d) < 1e-6f) {
      if (a[i] < k.min[i] || a[i] > k.max[i]) return 2.f;
      continue;
    }
    float u = (k.min[i] - a[i]) / d, v = (k.max[i] - a[i]) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return 2.f;
  }
  return icerde ? 2.f : t0;
}

bool Soyundan(const cp::SceneObject& o, const cp::SceneObject& ata) {
  for (const cp::SceneObject* p = &o; p; p = p->parent())
    if (p == &ata) return true;
  return false;
}

// Where p is drawn by a camera at `goz` turned `q`: -1 to 1 across the window on both
// axes; nullopt behind (or just at) the eye.
std::optional<cp::Vec2> Izdusum(cp::Vec3 goz, cp::Quat q, float fov, float en, cp::Vec3 p) {
  const cp::Vec3 d = glm::inverse(q) * (p - goz);
  if (d.z < 0.1f) return std::nullopt;
  const float t = std::tan(glm::radians(std::clamp(fov, 1.f, 179.f)) / 2.f);
  return cp::Vec2(d.x / d.z / (t * en), d.y / d.z / t);
}

cp::Quat Donmus(cp::Quat q, float egim, float donus) {
  return cp::AngleAxis(donus, cp::kUp) * q * cp::AngleAxis(-egim, cp::kRight);
}

}  // namespace

float KameraSiniri::CekmeIcin(cp::Vec3 goz) const {
  if (!hedef) return 0.f;
  const cp::Vec3 bakis = hedef->position() + cp::Vec3(0.f, bakisYuksekligi, 0.f);
  const float boy = glm::length(goz - bakis);
  float enErken = 2.f;
  for (cp::Collider* c : engine().FindComponents<cp::Collider>()) {
    if (!c->enabled() || c->isTrigger || Soyundan(c->sceneObject(), hedef->sceneObject())) continue;
    cp::Bounds k = c->WorldBounds();
    // The ground and flat markings never hide the car.
    if (k.max.y < 0.3f || k.size().x > 150.f || k.size().z > 150.f) continue;
    // The lot's boundary counts as if it rose to the sky: seen from behind, even a low
    // wall lies across the view, and beyond it is no place to look from.
    if (c->sceneObject().CompareTag("bolumsiniri")) k.max.y = 1e4f;
    k.min -= cp::Vec3(pay), k.max += cp::Vec3(pay);
    enErken = std::min(enErken, Giris(bakis, goz, k));
  }
  return enErken <= 1.f && boy > 1e-3f ? std::max(0.f, (1.f - enErken) * boy) : 0.f;
}

void KameraSiniri::OnStart() {
  if (!deneme) return;
  BayDegisti(deneme->yer);
  abonelik_ = deneme->Dinle([this](Deneme::Olay olay, const Deneme& d) {
    if (olay == Deneme::Olay::Basladi) BayDegisti(d.yer);
  });
}

void KameraSiniri::BayDegisti(const BolumYerleri& yer) {
  yer_ = yer;
  // The overhead view on this camera shows the same goal from above.
  if (auto* ustten = sceneObject().GetComponent<UsttenKamera>()) ustten->bay = yer.parkKutusu;
}

cp::Vec3 KameraSiniri::gorusNoktasi() const {
  const cp::Transform& t = transform();
  if (auto* cam = sceneObject().GetComponent<cp::Camera>()) return t.position() + t.rotation() * cam->viewOffset;
  return t.position();
}

void KameraSiniri::OnFrame() {
  auto* cam = sceneObject().GetComponent<cp::Camera>();
  if (!cam) return;
  const float istenen = CekmeIcin(transform().position());
  // In at once (the wall must never be seen through), out at an easy pace.
  const float dt = engine().frameDeltaTime();
  cekme_ = istenen >= cekme_ ? istenen : std::max(istenen, cekme_ - acilmaHizi * dt);
  // Moving in along the line to the car is moving along the view, which looks at it.
  cp::Vec3 kayma(0.f, 0.f, cekme_);
  float yalpa = 0.f;
  if (etki) {
    kayma += etki->sarsinti();
    yalpa = etki->yalpa();
  }
  cam->viewOffset = kayma;
  cam->viewRoll = yalpa;
  Cercevele(dt);
  cam->viewPitch = egim_;
  cam->viewYaw = donus_;
}

std::optional<cp::Vec2> KameraSiniri::EkranKonumu(cp::Vec3 p) const {
  const auto* cam = sceneObject().GetComponent<cp::Camera>();
  if (!cam) return std::nullopt;
  const cp::Vec2 ekran = engine().ui().screenSize();
  const float en = ekran.x > 0.f && ekran.y > 0.f ? ekran.x / ekran.y : 1920.f / 1080.f;
  return Izdusum(gorusNoktasi(), Donmus(transform().rotation(), egim_, donus_), cam->fieldOfView, en, p);
}

float KameraSiniri::UstSinir() const {
  const float boy = std::max(engine().ui().CanvasSize(cp::Vec2(1920.f, 1080.f)).y, 1.f);
  float ust = 1.f - 2.f * ustBant / boy;
  for (const cp::SceneObject* p : ustPaneller)
    if (p && p->activeInHierarchy())
      if (const auto* r = p->GetComponent<cp::UIRect>()) ust = std::min(ust, 2.f * r->CanvasRect().min.y / boy - 1.f);
  return ust;
}

std::vector<cp::Vec3> KameraSiniri::HedefNoktalari() const {
  std::vector<cp::Vec3> out;
  if (!yer_.park || !yer_.park->activeInHierarchy()) return out;
  if (yer_.parkKutusu) {
    const cp::Bounds k = yer_.parkKutusu->WorldBounds();
    out.push_back(cp::Vec3(k.center().x, k.min.y, k.center().z));
  } else {
    out.push_back(yer_.park->transform().position());
  }
  if (const cp::SpriteRenderer* sr = yer_.klavuz; sr && sr->enabled() && sr->sceneObject().activeInHierarchy()) {
    const cp::Vec3 p = sr->transform().position();
    out.push_back(p);
    // The ring stands upright, so its top edge is what reaches under the bar first.
    out.push_back(p + cp::Vec3(0.f, sr->size.y * 0.5f, 0.f));
  }
  return out;
}

// The least turn that shows every goal point below the top bar and on the screen with
// the car still in view; when no turn shows them all, the least that shows the first
// ones (the bay before the ring, the ring's middle before its top); none when the goal
// already shows or not even the bay can be brought in.
void KameraSiniri::Cercevele(float dt) {
  float istenenEgim = 0.f, istenenDonus = 0.f;
  const auto* cam = sceneObject().GetComponent<cp::Camera>();
  const auto* ustten = sceneObject().GetComponent<UsttenKamera>();
  const std::vector<cp::Vec3> hedefler = HedefNoktalari();
  if (cam && hedef && !hedefler.empty() && !(ustten && ustten->Acik())) {
    const cp::Vec2 ekran = engine().ui().screenSize();
    const float en = ekran.x > 0.f && ekran.y > 0.f ? ekran.x / ekran.y : 1920.f / 1080.f;
    const float ust = UstSinir() - 0.03f;
    const cp::Vec3 goz = gorusNoktasi();
    const cp::Vec3 araba = hedef->position() + cp::Vec3(0.f, bakisYuksekligi, 0.f);
    const cp::Quat q = transform().rotation();
    // The search tries hundreds of turns a frame: what does not change between them is
    // worked out once (the lens, the points as seen from the eye, each turn aside).
    const float t = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.f, 179.f)) / 2.f);
    std::vector<cp::Vec3> goreli(hedefler.size());
    for (std::size_t i = 0; i < hedefler.size(); ++i) goreli[i] = hedefler[i] - goz;
    const cp::Vec3 arabaGoreli = araba - goz;
    // A car that stands asks the same every frame: the last answer is kept for it.
    Soru soru;
    for (float v : {q.x, q.y, q.z, q.w, arabaGoreli.x, arabaGoreli.y, arabaGoreli.z, t, en, ust, enFazlaEgim, enFazlaDonus})
      soru.Ekle(v);
    for (const cp::Vec3& g : goreli) soru.Ekle(g.x), soru.Ekle(g.y), soru.Ekle(g.z);
    if (soru == sonSoru_) {
      istenenEgim = sonCevap_.x, istenenDonus = sonCevap_.y;
    } else {
      Ara(q, goreli, arabaGoreli, t, en, ust, istenenEgim, istenenDonus);
      sonSoru_ = soru;
      sonCevap_ = cp::Vec2(istenenEgim, istenenDonus);
    }
  }
  // Out to what the goal needs almost at once (it must not slip under the bar while the
  // camera settles), back at an easy pace.
  auto izle = [dt, this](float& deger, float istenen) {
    const bool acilir = std::fabs(istenen) > std::fabs(deger) && istenen * deger >= 0.f;
    const float k = std::clamp((acilir ? 20.f : cerceveHizi) * dt, 0.f, 1.f);
    deger += (istenen - deger) * k;
  };
  izle(egim_, istenenEgim);
  izle(donus_, istenenDonus);
}

// The search itself: `goreli` are the goal's points and `arabaGoreli` the car's, from the
// eye; `t` the lens (the tangent of half the view's height), `en` the window's shape,
// `ust` the highest a goal point may be drawn.
void KameraSiniri::Ara(const cp::Quat& q, const std::vector<cp::Vec3>& goreli, cp::Vec3 arabaGoreli, float t, float en,
                       float ust, float& istenenEgim, float& istenenDonus) const {
  std::size_t kac = goreli.size();
  auto izdusum = [&](const cp::Quat& ters, cp::Vec3 rel) -> std::optional<cp::Vec2> {
    const cp::Vec3 d = ters * rel;
    if (d.z < 0.1f) return std::nullopt;
    return cp::Vec2(d.x / d.z / (t * en), d.y / d.z / t);
  };
  auto uygun = [&](const cp::Quat& r) {
    const cp::Quat ters = glm::inverse(r);
    for (std::size_t i = 0; i < kac; ++i) {
      auto s = izdusum(ters, goreli[i]);
      if (!s || s->y > ust || s->y < -0.35f || std::fabs(s->x) > 0.85f) return false;
    }
    auto a = izdusum(ters, arabaGoreli);
    return a && a->y > -0.45f && a->y < 0.6f && std::fabs(a->x) < 0.75f;
  };
  const int donusAdimi = static_cast<int>(enFazlaDonus);
  auto donusOf = [](int k) { return static_cast<float>((k + 1) / 2) * (k % 2 ? 1.f : -1.f); };
  std::vector<cp::Quat> donmus(static_cast<std::size_t>(2 * donusAdimi + 1));
  for (int k = 0; k <= 2 * donusAdimi; ++k) donmus[static_cast<std::size_t>(k)] = cp::AngleAxis(donusOf(k), cp::kUp) * q;
  for (; kac > 0; --kac) {
    if (uygun(Donmus(q, 0.f, 0.f))) break;
    // Tilts from the least up, each with the least turn aside first: the first that
    // shows the goal at a tilt is that tilt's best, and no tilt beyond the best cost can win.
    float enIyi = std::numeric_limits<float>::max();
    for (float e = 0.f; e <= enFazlaEgim + 1e-3f && e < enIyi; e += 0.5f) {
      const cp::Quat egim = cp::AngleAxis(-e, cp::kRight);
      for (int k = 0; k <= 2 * donusAdimi; ++k) {
        const float d = donusOf(k);
        const float bedel = e + 1.3f * std::fabs(d);
        if (bedel >= enIyi) break;
        if (uygun(donmus[static_cast<std::size_t>(k)] * egim)) {
          enIyi = bedel, istenenEgim = e, istenenDonus = d;
          break;
        }
      }
    }
    if (enIyi < std::numeric_limits<float>::max()) break;
  }
}
