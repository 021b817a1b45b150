// The level objects of the level scene, built from the level data: the bay with its
// painted lines and guide sprite, the spawn point, the obstacles and the boundary walls.
#include <memory>
#include <string>

#include "levels/Klavuz.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/oyun_park_parcalar.h"

namespace oyunpark {

namespace {

using cp::Vec3;
using cp::Vec4;

struct Malzemeler {
  std::shared_ptr<cp::Material> cizgi = cp::Material::Make("park_cizgisi", Vec4(0.96f, 0.86f, 0.2f, 1.f));
  std::shared_ptr<cp::Material> zemin = cp::Material::Make("park_zemini", Vec4(0.18f, 0.32f, 0.62f, 1.f));
  std::shared_ptr<cp::Material> koni = cp::Material::Make("koni", Vec4(0.95f, 0.42f, 0.08f, 1.f));
  std::shared_ptr<cp::Material> bariyer = cp::Material::Make("bariyer", Vec4(0.85f, 0.12f, 0.12f, 1.f));
  std::shared_ptr<cp::Material> duvar = cp::Material::Make("duvar", Vec4(0.62f, 0.6f, 0.56f, 1.f));
  std::shared_ptr<cp::Material> sinir = cp::Material::Make("sinir_duvari", Vec4(0.45f, 0.45f, 0.48f, 1.f));
  std::shared_ptr<cp::Material> cam = cp::Material::Make("arac_cami", Vec4(0.1f, 0.12f, 0.16f, 1.f));
  std::vector<std::shared_ptr<cp::Material>> araba = {
      cp::Material::Make("park_araba_kirmizi", Vec4(0.7f, 0.1f, 0.1f, 1.f)),
      cp::Material::Make("park_araba_gri", Vec4(0.5f, 0.52f, 0.55f, 1.f)),
      cp::Material::Make("park_araba_yesil", Vec4(0.12f, 0.45f, 0.22f, 1.f)),
      cp::Material::Make("park_araba_sari", Vec4(0.85f, 0.7f, 0.15f, 1.f))};
};

cp::SceneObject& Kutu(cp::Engine& e, cp::SceneObject* parent, const std::string& name, Vec3 size, Vec3 localPos,
                      std::shared_ptr<cp::Material> m, cp::MeshShape shape = cp::MeshShape::Box) {
  cp::SceneObject& o = e.CreateObject(name, parent);
  o.transform().SetLocalPosition(localPos);
  auto& mr = o.AddComponent<cp::MeshRenderer>();
  mr.shape = shape;
  mr.size = size;
  mr.material = std::move(m);
  return o;
}

// A solid, immovable obstacle: its collider is the whole box (ground to top).
cp::SceneObject& Engel(cp::Engine& e, cp::SceneObject& bolum, const std::string& name, const BolumEngeli& d,
                       Malzemeler& mz, int sira) {
  cp::SceneObject& o = e.CreateObject(name, &bolum);
  o.transform().SetPosition(d.konum);
  o.transform().SetRotation(cp::AngleAxis(d.yon, cp::kUp));
  auto& col = o.AddComponent<cp::BoxCollider>();
  col.size = d.boyut;
  col.center = Vec3(0.f, d.boyut.y * 0.5f, 0.f);
  const Vec3 s = d.boyut;
  if (d.tur == "koni") {
    Kutu(e, &o, "govde", s, Vec3(0.f, s.y * 0.5f, 0.f), mz.koni, cp::MeshShape::Cone);
  } else if (d.tur == "araba") {
    auto boya = mz.araba[static_cast<std::size_t>(sira) % mz.araba.size()];
    Kutu(e, &o, "govde", Vec3(s.x, s.y * 0.55f, s.z), Vec3(0.f, s.y * 0.3f, 0.f), boya);
    Kutu(e, &o, "kabin", Vec3(s.x * 0.9f, s.y * 0.4f, s.z * 0.5f), Vec3(0.f, s.y * 0.78f, -s.z * 0.05f), mz.cam);
  } else if (d.tur == "bariyer") {
    Kutu(e, &o, "govde", s, Vec3(0.f, s.y * 0.5f, 0.f), mz.bariyer);
  } else if (d.tur == "sinir") {
    o.SetTag("bolumsiniri");
    Kutu(e, &o, "govde", s, Vec3(0.f, s.y * 0.5f, 0.f), mz.sinir);
  } else {
    Kutu(e, &o, "govde", s, Vec3(0.f, s.y * 0.5f, 0.f), mz.duvar);
  }
  return o;
}

cp::SceneObject& ParkYeri(cp::Engine& e, cp::SceneObject& bolum, const BolumTanimi& b, Malzemeler& mz) {
  cp::SceneObject& park = e.CreateObject("parknoktasi", &bolum);
  park.transform().SetPosition(b.parkMerkez);
  park.transform().SetRotation(cp::AngleAxis(b.parkYon, cp::kUp));
  // The bay: a trigger, so the car drives into it freely.
  auto& col = park.AddComponent<cp::BoxCollider>();
  col.isTrigger = true;
  col.size = Vec3(b.parkBoyut.x, 1.f, b.parkBoyut.y);
  col.center = Vec3(0.f, 0.5f, 0.f);
  // Painted lines just above the ground, and a coloured floor.
  const float w = b.parkBoyut.x, l = b.parkBoyut.y, c = 0.15f, h = 0.02f;
  Kutu(e, &park, "zemin", Vec3(w, 0.005f, l), Vec3(0.f, 0.006f, 0.f), mz.zemin);
  Kutu(e, &park, "cizgi_sol", Vec3(c, h, l), Vec3(-w * 0.5f, h * 0.5f, 0.f), mz.cizgi);
  Kutu(e, &park, "cizgi_sag", Vec3(c, h, l), Vec3(w * 0.5f, h * 0.5f, 0.f), mz.cizgi);
  Kutu(e, &park, "cizgi_on", Vec3(w + c, h, c), Vec3(0.f, h * 0.5f, l * 0.5f), mz.cizgi);
  Kutu(e, &park, "cizgi_arka", Vec3(w + c, h, c), Vec3(0.f, h * 0.5f, -l * 0.5f), mz.cizgi);
  // The guide sprite over the bay; the level controller shows it while driving.
  cp::SceneObject& klavuz = e.CreateObject("klavuz", &park);
  klavuz.transform().SetLocalPosition(Vec3(0.f, 3.f, 0.f));
  auto& sr = klavuz.AddComponent<cp::SpriteRenderer>();
  sr.sprite = "ring";
  sr.color = Vec4(1.f, 0.85f, 0.1f, 1.f);
  sr.size = cp::Vec2(1.4f, 1.4f);
  sr.SetEnabled(false);
  klavuz.AddComponent<Klavuz>();
  return park;
}

}  // namespace

std::vector<cp::SceneObject*> BolumleriKur(cp::Engine& e, const GorevVerisi& gorev) {
  Malzemeler mz;
  std::vector<cp::SceneObject*> out(gorev.bolumler.size() + 1, nullptr);
  for (const BolumTanimi& b : gorev.bolumler) {
    std::string ad = "gorev" + std::to_string(gorev.gorev) + "_bolum" + std::to_string(b.bolum);
    cp::SceneObject& bolum = e.CreateObject(ad);
    ParkYeri(e, bolum, b, mz);
    cp::SceneObject& spawn = e.CreateObject("oyuncunoktasi", &bolum);
    spawn.transform().SetPosition(b.oyuncuKonum);
    spawn.transform().SetRotation(cp::AngleAxis(b.oyuncuYon, cp::kUp));
    for (std::size_t i = 0; i < b.engeller.size(); ++i)
      Engel(e, bolum, "engel_" + b.engeller[i].tur + std::to_string(i), b.engeller[i], mz, static_cast<int>(i));
    for (std::size_t i = 0; i < b.sinirlar.size(); ++i)
      Engel(e, bolum, "sinir" + std::to_string(i), b.sinirlar[i], mz, 0);
    bolum.SetActive(false);
    out[static_cast<std::size_t>(b.bolum)] = &bolum;
  }
  return out;
}

}  // namespace oyunpark
