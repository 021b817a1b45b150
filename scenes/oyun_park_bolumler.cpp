// The level objects of the level scene, built from the level data: the bay with its
// painted lines and guide sprite, the spawn point, the obstacles, the boundary walls and
// the dressing, each level's when that level is first shown.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "levels/BolumIcerigi.h"
#include "levels/BolumOrtami.h"
#include "levels/Klavuz.h"
#include "levels/TavanGorunumu.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/oyun_park_parcalar.h"
#include "scenes/sivil_araba.h"

namespace oyunpark {

namespace {

using cp::Vec3;
using cp::Vec4;

std::shared_ptr<cp::Material> Boya(const char* name, Vec4 c, float rough = 0.8f, Vec4 em = Vec4(0.f)) {
  auto m = cp::Material::Make(name, c, em);
  m->roughness = rough;
  return m;
}

struct Malzemeler {
  std::shared_ptr<cp::Material> cizgi = Boya("park_cizgisi", Vec4(0.98f, 0.82f, 0.12f, 1.f), 0.6f);
  std::shared_ptr<cp::Material> beyazCizgi = Boya("alan_cizgisi", Vec4(0.9f, 0.9f, 0.88f, 1.f), 0.7f);
  std::shared_ptr<cp::Material> zemin = Boya("park_zemini", Vec4(0.14f, 0.3f, 0.66f, 1.f), 0.7f);
  std::shared_ptr<cp::Material> harf = Boya("park_harfi", Vec4(0.96f, 0.96f, 0.96f, 1.f), 0.6f);
  std::shared_ptr<cp::Material> koni = Boya("koni", Vec4(0.98f, 0.42f, 0.06f, 1.f), 0.5f);
  std::shared_ptr<cp::Material> koniBant = Boya("koni_bandi", Vec4(0.96f, 0.96f, 0.94f, 1.f), 0.4f);
  std::shared_ptr<cp::Material> koniTaban = Boya("koni_tabani", Vec4(0.08f, 0.08f, 0.09f, 1.f));
  std::shared_ptr<cp::Material> bariyer = Boya("bariyer", Vec4(0.82f, 0.1f, 0.1f, 1.f), 0.5f);
  std::shared_ptr<cp::Material> bariyerBeyaz = Boya("bariyer_beyaz", Vec4(0.95f, 0.95f, 0.95f, 1.f), 0.5f);
  std::shared_ptr<cp::Material> duvar = Boya("duvar", Vec4(0.66f, 0.64f, 0.6f, 1.f));
  std::shared_ptr<cp::Material> duvarBasi = Boya("duvar_basi", Vec4(0.5f, 0.49f, 0.47f, 1.f));
  std::shared_ptr<cp::Material> sari = Boya("ikaz_sari", Vec4(0.96f, 0.78f, 0.1f, 1.f), 0.6f);
  std::shared_ptr<cp::Material> siyah = Boya("ikaz_siyah", Vec4(0.08f, 0.08f, 0.09f, 1.f), 0.6f);
  std::shared_ptr<cp::Material> sinir = Boya("sinir_duvari", Vec4(0.58f, 0.58f, 0.6f, 1.f));
  std::shared_ptr<cp::Material> bordur = Boya("bordur", Vec4(0.36f, 0.36f, 0.38f, 1.f));
  std::shared_ptr<cp::Material> seritKirmizi = Boya("sinir_kirmizi", Vec4(0.78f, 0.12f, 0.1f, 1.f), 0.6f);
  std::shared_ptr<cp::Material> seritBeyaz = Boya("sinir_beyaz", Vec4(0.94f, 0.94f, 0.94f, 1.f), 0.6f);
  std::shared_ptr<cp::Material> beton = Boya("beton", Vec4(0.62f, 0.62f, 0.6f, 1.f), 0.9f);
  std::shared_ptr<cp::Material> kaldirimUstu = Boya("kaldirim", Vec4(0.72f, 0.7f, 0.66f, 1.f), 0.9f);
  std::shared_ptr<cp::Material> cam = Boya("bina_cami", Vec4(0.16f, 0.22f, 0.3f, 1.f), 0.2f);
  std::shared_ptr<cp::Material> geceCami = Boya("bina_cami_gece", Vec4(0.3f, 0.28f, 0.18f, 1.f), 0.3f,
                                                Vec4(0.55f, 0.45f, 0.2f, 1.f));
  std::shared_ptr<cp::Material> cati = Boya("cati", Vec4(0.3f, 0.3f, 0.32f, 1.f), 0.8f);
  std::shared_ptr<cp::Material> govde = Boya("agac_govdesi", Vec4(0.36f, 0.24f, 0.14f, 1.f), 0.9f);
  std::shared_ptr<cp::Material> yaprak = Boya("yaprak", Vec4(0.18f, 0.42f, 0.16f, 1.f), 0.9f);
  std::shared_ptr<cp::Material> direk = Boya("lamba_diregi", Vec4(0.25f, 0.27f, 0.3f, 1.f), 0.5f);
  std::shared_ptr<cp::Material> lamba = Boya("lamba", Vec4(1.f, 0.95f, 0.8f, 1.f), 0.3f, Vec4(1.f, 0.9f, 0.6f, 1.f));
  std::shared_ptr<cp::Material> cit = Boya("cit", Vec4(0.55f, 0.58f, 0.6f, 1.f), 0.5f);
  std::shared_ptr<cp::Material> boyaBeyaz = Boya("yol_boyasi", Vec4(0.92f, 0.92f, 0.9f, 1.f), 0.7f);
};

cp::SceneObject& Kutu(cp::Engine& e, cp::SceneObject* parent, const std::string& name, Vec3 size, Vec3 localPos,
                      std::shared_ptr<cp::Material> m, cp::MeshShape shape = cp::MeshShape::Box) {
  return cp::AddMeshPart(e, parent, {name, shape, size, localPos, std::move(m)});
}

// Alternating blocks along the longer horizontal side of a box of size `s` whose
// middle is at `merkez`: stripes on barriers, walls and kerbs.
void Seritler(cp::Engine& e, cp::SceneObject* parent, const std::string& name, Vec3 s, Vec3 merkez, float adim,
              const std::shared_ptr<cp::Material>& a, const std::shared_ptr<cp::Material>& b) {
  const bool boyuna = s.z > s.x;
  const float L = boyuna ? s.z : s.x;
  const int n = std::max(1, static_cast<int>(std::lround(L / adim)));
  const float parca = L / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    float u = -L / 2 + (static_cast<float>(i) + 0.5f) * parca;
    Vec3 boy = boyuna ? Vec3(s.x, s.y, parca) : Vec3(parca, s.y, s.z);
    Vec3 yer = merkez + (boyuna ? Vec3(0.f, 0.f, u) : Vec3(u, 0.f, 0.f));
    Kutu(e, parent, name, boy, yer, (i % 2) ? b : a);
  }
}

// Painted lines round a parking space of w x l centred on the parent's origin.
void AlanCizgileri(cp::Engine& e, cp::SceneObject* parent, float w, float l, float c, float h,
                   const std::shared_ptr<cp::Material>& m) {
  Kutu(e, parent, "cizgi_sol", Vec3(c, h, l), Vec3(-w * 0.5f, h * 0.5f, 0.f), m);
  Kutu(e, parent, "cizgi_sag", Vec3(c, h, l), Vec3(w * 0.5f, h * 0.5f, 0.f), m);
  Kutu(e, parent, "cizgi_on", Vec3(w + c, h, c), Vec3(0.f, h * 0.5f, l * 0.5f), m);
  Kutu(e, parent, "cizgi_arka", Vec3(w + c, h, c), Vec3(0.f, h * 0.5f, -l * 0.5f), m);
}

// The width of the painted space under a parked car: as wide as the bay, but never
// reaching into it when the car stands in the bay's row.
float AlanGenisligi(const BolumTanimi& b, const BolumEngeli& d) {
  const float bw = b.parkBoyut.x, bl = b.parkBoyut.y;
  float fark = std::fabs(cp::DeltaAngle(b.parkYon, d.yon));
  if (std::fabs(fark - 90.f) < 1.f) return bw;  // across the bay's row
  Vec3 rel = cp::AngleAxis(-b.parkYon, cp::kUp) * (d.konum - b.parkMerkez);
  if (std::fabs(rel.z) > bl * 0.5f) return bw;
  return std::clamp(2.f * (std::fabs(rel.x) - bw * 0.5f), d.boyut.x + 0.3f, bw);
}

// A solid, immovable obstacle: its collider is the whole box (ground to top).
cp::SceneObject& Engel(cp::Engine& e, cp::SceneObject& bolum, const std::string& name, const BolumEngeli& d,
                       Malzemeler& mz, int sira, const BolumTanimi& b) {
  cp::SceneObject& o = e.CreateObject(name, &bolum);
  o.transform().SetPosition(d.konum);
  o.transform().SetRotation(cp::AngleAxis(d.yon, cp::kUp));
  auto& col = o.AddComponent<cp::BoxCollider>();
  col.size = d.boyut;
  col.center = Vec3(0.f, d.boyut.y * 0.5f, 0.f);
  const Vec3 s = d.boyut;
  if (d.tur == "koni") {
    // An orange cone with a white reflective band on a black foot.
    const float taban = 0.05f;
    Kutu(e, &o, "taban", Vec3(s.x, taban, s.z), Vec3(0.f, taban * 0.5f, 0.f), mz.koniTaban);
    Kutu(e, &o, "govde", Vec3(s.x * 0.8f, s.y - taban, s.z * 0.8f), Vec3(0.f, taban + (s.y - taban) * 0.5f, 0.f), mz.koni,
         cp::MeshShape::Cone);
    const float by = taban + (s.y - taban) * 0.5f, r = s.x * 0.4f * 0.5f + 0.012f;
    cp::SceneObject& bant =
        Kutu(e, &o, "bant", Vec3(s.y * 0.12f, 2.f * r, 2.f * r), Vec3(0.f, by, 0.f), mz.koniBant, cp::MeshShape::Cylinder);
    bant.transform().SetLocalRotation(cp::AngleAxis(90.f, cp::kForward));
  } else if (d.tur == "araba") {
    // The painted space it stands in, then the car.
    cp::SceneObject& alan = e.CreateObject("park_alani", &o);
    AlanCizgileri(e, &alan, AlanGenisligi(b, d), b.parkBoyut.y, 0.12f, 0.012f, mz.beyazCizgi);
    sivil_araba::Kur(e, o, s, sira * 5 + b.bolum);  // neighbours in different paints
  } else if (d.tur == "bariyer") {
    // Red and white panels on two dark feet.
    const float ayak = s.y * 0.18f;
    for (int k = -1; k <= 1; k += 2)
      Kutu(e, &o, "ayak", Vec3(s.x * 0.12f, ayak, s.z), Vec3(k * s.x * 0.38f, ayak * 0.5f, 0.f), mz.siyah);
    Seritler(e, &o, "govde", Vec3(s.x, s.y - ayak, s.z * 0.6f), Vec3(0.f, ayak + (s.y - ayak) * 0.5f, 0.f), 0.4f,
             mz.bariyer, mz.bariyerBeyaz);
  } else if (d.tur == "sinir") {
    // The lot's boundary: a concrete wall on a kerb, a red and white band along its top.
    o.SetTag("bolumsiniri");
    const float bant = std::min(0.22f, s.y * 0.2f), bord = std::min(0.16f, s.y * 0.15f);
    Kutu(e, &o, "bordur", Vec3(s.x, bord, s.z), Vec3(0.f, bord * 0.5f, 0.f), mz.bordur);
    // The wall a little thinner than its kerb, over its whole length.
    const Vec3 ince = s.z > s.x ? Vec3(s.x * 0.8f, 1.f, s.z) : Vec3(s.x, 1.f, s.z * 0.8f);
    Kutu(e, &o, "govde", Vec3(ince.x, s.y - bant - bord, ince.z),
         Vec3(0.f, bord + (s.y - bant - bord) * 0.5f, 0.f), mz.sinir);
    Seritler(e, &o, "serit", Vec3(s.x, bant, s.z), Vec3(0.f, s.y - bant * 0.5f, 0.f), 1.5f, mz.seritKirmizi,
             mz.seritBeyaz);
  } else if (d.tur == "kolon") {
    // A garage pillar: bare concrete over a yellow and black foot.
    const float ayak = std::min(0.8f, s.y * 0.3f);
    Seritler(e, &o, "ayak", Vec3(s.x + 0.02f, ayak, s.z + 0.02f), Vec3(0.f, ayak * 0.5f, 0.f), 0.2f, mz.sari, mz.siyah);
    Kutu(e, &o, "govde", Vec3(s.x, s.y - ayak, s.z), Vec3(0.f, ayak + (s.y - ayak) * 0.5f, 0.f), mz.beton);
  } else if (d.tur == "kaldirim") {
    // A raised kerb or platform: a pale top on a grey edge.
    const float ust = std::min(0.04f, s.y * 0.3f);
    Kutu(e, &o, "kenar", Vec3(s.x, s.y - ust, s.z), Vec3(0.f, (s.y - ust) * 0.5f, 0.f), mz.bordur);
    Kutu(e, &o, "ust", Vec3(s.x - 0.04f, ust, s.z - 0.04f), Vec3(0.f, s.y - ust * 0.5f, 0.f), mz.kaldirimUstu);
  } else if (d.tur == "rampa") {
    // A slab tilted to climb s.y over s.z along local +Z; its foot lies on the ground.
    const float kalinlik = 0.3f, egim = std::atan2(s.y, s.z) * 180.f / 3.14159265f;
    const float uzun = std::sqrt(s.y * s.y + s.z * s.z);
    o.transform().SetPosition(d.konum + Vec3(0.f, s.y * 0.5f - kalinlik * 0.5f, 0.f));
    o.transform().SetRotation(cp::AngleAxis(d.yon, cp::kUp) * cp::AngleAxis(-egim, cp::Vec3(1.f, 0.f, 0.f)));
    col.size = Vec3(s.x, kalinlik, uzun);
    col.center = Vec3(0.f);
    Kutu(e, &o, "govde", Vec3(s.x, kalinlik, uzun), Vec3(0.f), mz.kaldirimUstu);
    Seritler(e, &o, "kenar", Vec3(0.1f, 0.02f, uzun), Vec3(-s.x * 0.5f + 0.1f, kalinlik * 0.5f + 0.01f, 0.f), 0.6f,
             mz.sari, mz.siyah);
    Seritler(e, &o, "kenar", Vec3(0.1f, 0.02f, uzun), Vec3(s.x * 0.5f - 0.1f, kalinlik * 0.5f + 0.01f, 0.f), 0.6f,
             mz.sari, mz.siyah);
  } else {
    // A wall in the lot: concrete, a darker coping, a yellow and black warning band.
    const float bas = std::min(0.12f, s.y * 0.1f), ikaz = std::min(0.3f, s.y * 0.2f);
    Kutu(e, &o, "govde", Vec3(s.x, s.y - bas, s.z), Vec3(0.f, (s.y - bas) * 0.5f, 0.f), mz.duvar);
    Kutu(e, &o, "bas", Vec3(s.x, bas, s.z), Vec3(0.f, s.y - bas * 0.5f, 0.f), mz.duvarBasi);
    Seritler(e, &o, "ikaz", Vec3(s.x + 0.02f, ikaz, s.z + 0.02f), Vec3(0.f, s.y * 0.3f, 0.f), 0.5f, mz.sari, mz.siyah);
  }
  return o;
}

std::shared_ptr<cp::Material> Renkli(const BolumSusu& d, const std::shared_ptr<cp::Material>& varsayilan) {
  if (d.renk.x < 0.f) return varsayilan;
  return Boya(varsayilan->name.c_str(), Vec4(d.renk, 1.f), varsayilan->roughness);
}

// A dressing piece: looks only, nothing to collide with.
void Sus(cp::Engine& e, cp::SceneObject& bolum, const std::string& name, const BolumSusu& d, Malzemeler& mz, bool gece) {
  cp::SceneObject& o = e.CreateObject(name, &bolum);
  o.transform().SetPosition(d.konum);
  o.transform().SetRotation(cp::AngleAxis(d.yon, cp::kUp));
  const Vec3 s = d.boyut;
  if (d.tur == "bina") {
    // A block with rows of windows on its long sides and a dark roof.
    Kutu(e, &o, "govde", s, Vec3(0.f, s.y * 0.5f, 0.f), Renkli(d, mz.duvar));
    Kutu(e, &o, "cati", Vec3(s.x + 0.2f, 0.3f, s.z + 0.2f), Vec3(0.f, s.y + 0.15f, 0.f), mz.cati);
    const bool uzunX = s.x >= s.z;
    const float L = uzunX ? s.x : s.z, derin = uzunX ? s.z : s.x;
    for (float y = 2.f; y + 1.2f < s.y; y += 3.f)
      for (int k = -1; k <= 1; k += 2) {
        Vec3 boy = uzunX ? Vec3(L - 1.f, 1.2f, 0.06f) : Vec3(0.06f, 1.2f, L - 1.f);
        Vec3 yer = uzunX ? Vec3(0.f, y, k * (derin * 0.5f + 0.03f)) : Vec3(k * (derin * 0.5f + 0.03f), y, 0.f);
        Kutu(e, &o, "pencere", boy, yer, gece ? mz.geceCami : mz.cam);
      }
  } else if (d.tur == "agac") {
    // The trunk: a cylinder's axis is its local X, stood upright from the ground.
    Kutu(e, &o, "govde", Vec3(s.y * 0.45f, s.x * 0.12f, s.z * 0.12f), Vec3(0.f, s.y * 0.225f, 0.f), mz.govde,
         cp::MeshShape::Cylinder)
        .transform()
        .SetLocalRotation(cp::AngleAxis(90.f, cp::kForward));
    Kutu(e, &o, "yaprak", Vec3(s.x, s.y * 0.7f, s.z), Vec3(0.f, s.y * 0.62f, 0.f), Renkli(d, mz.yaprak),
         cp::MeshShape::Sphere);
  } else if (d.tur == "lamba") {
    // A pole with an arm over the lot (local +Z) and a lamp head; at night it lights.
    Kutu(e, &o, "direk", Vec3(s.y, s.x, s.x), Vec3(0.f, s.y * 0.5f, 0.f), mz.direk, cp::MeshShape::Cylinder)
        .transform()
        .SetLocalRotation(cp::AngleAxis(90.f, cp::kForward));
    Kutu(e, &o, "kol", Vec3(0.12f, 0.12f, 1.4f), Vec3(0.f, s.y - 0.06f, 0.7f), mz.direk);
    Kutu(e, &o, "bas", Vec3(0.5f, 0.12f, 0.7f), Vec3(0.f, s.y - 0.18f, 1.3f), mz.lamba);
    if (gece) {
      cp::SceneObject& isik = e.CreateObject("isik", &o);
      isik.transform().SetLocalPosition(Vec3(0.f, s.y - 0.4f, 1.3f));
      auto& l = isik.AddComponent<cp::Light>();
      l.type = cp::Light::Type::Point;
      l.color = Vec4(1.f, 0.88f, 0.65f, 1.f);
      l.intensity = 2.2f;
      l.range = 16.f;
    }
  } else if (d.tur == "cit") {
    // Posts every two metres and three rails along local X.
    const int n = std::max(1, static_cast<int>(std::lround(s.x / 2.f)));
    for (int i = 0; i <= n; ++i)
      Kutu(e, &o, "dikme", Vec3(0.08f, s.y, 0.08f), Vec3(-s.x * 0.5f + s.x * static_cast<float>(i) / n, s.y * 0.5f, 0.f),
           Renkli(d, mz.cit));
    for (int k = 1; k <= 3; ++k)
      Kutu(e, &o, "ray", Vec3(s.x, 0.05f, std::max(0.03f, s.z)), Vec3(0.f, s.y * 0.3f * static_cast<float>(k), 0.f),
           Renkli(d, mz.cit));
  } else if (d.tur == "tavan") {
    // A garage ceiling: beams across it every four metres with a strip light under
    // every other one, open between them; whatever of it comes between the chase
    // camera and the car turns see-through.
    auto& gorunum = o.AddComponent<TavanGorunumu>();
    auto parca = [&](const char* ad, Vec3 boy, Vec3 yer, const std::shared_ptr<cp::Material>& m, int grup = -1) {
      return gorunum.Ekle(*Kutu(e, &o, ad, boy, yer, m).GetComponent<cp::MeshRenderer>(), grup);
    };
    const int n = std::max(1, static_cast<int>(s.z / 4.f));
    for (int i = 0; i <= n; ++i) {
      float z = -s.z * 0.5f + s.z * static_cast<float>(i) / n;
      const int kiris = parca("kiris", Vec3(s.x, s.y, 0.4f), Vec3(0.f, s.y * 0.5f, z), mz.beton);
      if (i % 2 == 0) parca("isik", Vec3(1.2f, 0.06f, 0.2f), Vec3(0.f, -0.03f, z), mz.lamba, kiris);
    }
    parca("kenar", Vec3(0.4f, s.y, s.z), Vec3(-s.x * 0.5f, s.y * 0.5f, 0.f), mz.beton);
    parca("kenar", Vec3(0.4f, s.y, s.z), Vec3(s.x * 0.5f, s.y * 0.5f, 0.f), mz.beton);
  } else if (d.tur == "ok") {
    // A painted arrow pointing along local +Z.
    const float y = 0.006f;
    Kutu(e, &o, "govde", Vec3(s.x * 0.3f, s.y, s.z * 0.6f), Vec3(0.f, y, -s.z * 0.2f), Renkli(d, mz.boyaBeyaz));
    for (int k = -1; k <= 1; k += 2) {
      cp::SceneObject& kanat =
          Kutu(e, &o, "uc", Vec3(s.x * 0.22f, s.y, s.z * 0.42f), Vec3(k * s.x * 0.2f, y, s.z * 0.26f), Renkli(d, mz.boyaBeyaz));
      kanat.transform().SetLocalRotation(cp::AngleAxis(-k * 40.f, cp::kUp));
    }
  } else {
    // cizgi: a painted line.
    Kutu(e, &o, "cizgi", s, Vec3(0.f, 0.006f, 0.f), Renkli(d, mz.boyaBeyaz));
  }
}

// A white "P" painted flat on the bay's floor, read from the bay's open end (-Z).
void ParkHarfi(cp::Engine& e, cp::SceneObject& park, float w, float l, float y, const std::shared_ptr<cp::Material>& m) {
  const float H = std::min(l * 0.42f, w * 1.05f), W = H * 0.62f, t = H * 0.15f, kase = H * 0.56f, k = 0.004f;
  Kutu(e, &park, "harf", Vec3(t, k, H), Vec3(-W / 2 + t / 2, y, 0.f), m);
  Kutu(e, &park, "harf", Vec3(W - t, k, t), Vec3(t / 2, y, H / 2 - t / 2), m);
  Kutu(e, &park, "harf", Vec3(W - t, k, t), Vec3(t / 2, y, H / 2 - kase + t / 2), m);
  Kutu(e, &park, "harf", Vec3(t, k, kase), Vec3(W / 2 - t / 2, y, H / 2 - kase / 2), m);
}

// The bay with its trigger box and the guide ring over it, as the level start takes them.
BolumYerleri ParkYeri(cp::Engine& e, cp::SceneObject& bolum, const BolumTanimi& b, Malzemeler& mz) {
  BolumYerleri yer;
  cp::SceneObject& park = e.CreateObject("parknoktasi", &bolum);
  yer.park = &park;
  park.transform().SetPosition(b.parkMerkez);
  park.transform().SetRotation(cp::AngleAxis(b.parkYon, cp::kUp));
  // The bay: a trigger, so the car drives into it freely.
  auto& col = park.AddComponent<cp::BoxCollider>();
  col.isTrigger = true;
  col.size = Vec3(b.parkBoyut.x, 1.f, b.parkBoyut.y);
  col.center = Vec3(0.f, 0.5f, 0.f);
  yer.parkKutusu = &col;
  // A blue floor with a big white P, framed by thick yellow lines painted just above
  // the ground (over the white lines of a neighbour's space where they meet).
  const float w = b.parkBoyut.x, l = b.parkBoyut.y;
  Kutu(e, &park, "zemin", Vec3(w, 0.005f, l), Vec3(0.f, 0.006f, 0.f), mz.zemin);
  ParkHarfi(e, park, w, l, 0.011f, mz.harf);
  AlanCizgileri(e, &park, w, l, 0.2f, 0.02f, mz.cizgi);
  // The guide sprite over the bay; the level controller shows it while driving.
  cp::SceneObject& klavuz = e.CreateObject("klavuz", &park);
  klavuz.transform().SetLocalPosition(Vec3(0.f, 3.f, 0.f));
  auto& sr = klavuz.AddComponent<cp::SpriteRenderer>();
  sr.sprite = "ring";
  sr.color = Vec4(1.f, 0.85f, 0.1f, 1.f);
  sr.size = cp::Vec2(1.4f, 1.4f);
  sr.SetEnabled(false);
  klavuz.AddComponent<Klavuz>();
  yer.klavuz = &sr;
  return yer;
}

}  // namespace

std::vector<cp::SceneObject*> BolumleriKur(cp::Engine& e, const GorevVerisi& gorev, cp::SceneObject& gunes) {
  auto mz = std::make_shared<Malzemeler>();
  std::vector<cp::SceneObject*> out(gorev.bolumler.size() + 1, nullptr);
  for (const BolumTanimi& b : gorev.bolumler) {
    std::string ad = "gorev" + std::to_string(gorev.gorev) + "_bolum" + std::to_string(b.bolum);
    cp::SceneObject& bolum = e.CreateObject(ad);
    bolum.SetActive(false);
    bolum.AddComponent<BolumIcerigi>().kur = [&e, b, mz](cp::SceneObject& o) {
      BolumYerleri yerler = ParkYeri(e, o, b, *mz);
      cp::SceneObject& spawn = e.CreateObject("oyuncunoktasi", &o);
      spawn.transform().SetPosition(b.oyuncuKonum);
      spawn.transform().SetRotation(cp::AngleAxis(b.oyuncuYon, cp::kUp));
      yerler.baslangicVar = true;
      yerler.baslangicKonum = b.oyuncuKonum;
      yerler.baslangicDonus = cp::AngleAxis(b.oyuncuYon, cp::kUp);
      for (std::size_t i = 0; i < b.engeller.size(); ++i)
        Engel(e, o, "engel_" + b.engeller[i].tur + std::to_string(i), b.engeller[i], *mz, static_cast<int>(i), b);
      for (std::size_t i = 0; i < b.sinirlar.size(); ++i) Engel(e, o, "sinir" + std::to_string(i), b.sinirlar[i], *mz, 0, b);
      for (std::size_t i = 0; i < b.susler.size(); ++i)
        Sus(e, o, "sus_" + b.susler[i].tur + std::to_string(i), b.susler[i], *mz, b.gece);
      return yerler;
    };
    auto& ortam = bolum.AddComponent<BolumOrtami>();
    ortam.gunes = &gunes;
    if (b.gece) ortam.GeceYap();
    out[static_cast<std::size_t>(b.bolum)] = &bolum;
  }
  return out;
}

}  // namespace oyunpark
