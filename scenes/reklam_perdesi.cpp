#include "scenes/reklam_perdesi.h"

#include "levels/ReklamPerdesi.h"
#include "scenes/arayuz.h"
#include "scenes/oyun_adi.h"

namespace sahneler {

namespace {

using arayuz::Kose;
using arayuz::Orta;
using arayuz::Renk;
using cp::Vec2;

constexpr const char* kKok = "reklam_perdesi";
// Above the scenes' canvases, which keep the default order 0.
constexpr int kSira = 100;

}  // namespace

cp::SceneObject& ReklamPerdesiKur(cp::Engine& e) {
  for (cp::SceneObject* o : e.Objects())
    if (o->name() == kKok && o->GetComponent<ReklamPerdesi>()) return *o->GetComponent<ReklamPerdesi>()->arayuz_reklam;

  cp::SceneObject& kok = e.CreateObject(kKok);
  kok.AddComponent<cp::Canvas>().sortOrder = kSira;
  e.KeepAcrossLoads(kok);
  auto& perde = kok.AddComponent<ReklamPerdesi>();

  // The cover takes every tap over the whole window.
  cp::SceneObject& ortu = arayuz::Nesne(e, &kok, {"arayuz_reklam", arayuz::TamEkran()});
  arayuz::ResimVer(ortu, {Renk(9, 13, 26)}, true);
  arayuz::TiklamaEngeli(ortu);
  perde.arayuz_reklam = &ortu;
  auto dilli = [&](cp::LabelBase& l, const char* anahtar) { perde.metinler.emplace_back(&l, anahtar); };

  // The ad's tag in the top left, the close control with its warning in the top right.
  dilli(arayuz::Yazi(e, &ortu,
                     {.ad = "reklam_etiketi", .yer = Kose(Vec2(0.f, 1.f), Vec2(40.f, -40.f), Vec2(200.f, 64.f)),
                      .punto = 34.f, .kalin = true, .renk = Renk(20, 20, 20),
                      .plaka = {Renk(255, 189, 41), "rounded"}}),
        "reklam_etiketi");
  cp::Button& kapat = arayuz::Dugme(
      e, &ortu,
      {.ad = "B_reklam_kapat", .yer = Kose(Vec2(1.f, 1.f), Vec2(-40.f, -40.f), Vec2(300.f, 90.f)),
       .dilAnahtari = "reklam_kapat", .zemin = {Renk(70, 76, 96), "rounded"}, .punto = 36.f,
       .tik = [&perde] { perde.Kapat(); },
       .iptal = true});
  if (cp::SceneObject* yazi = kapat.sceneObject().FindChild("Text"))
    if (auto* l = yazi->GetComponent<cp::LabelBase>()) dilli(*l, "reklam_kapat");
  dilli(arayuz::Yazi(e, &ortu,
                     {.ad = "reklam_uyari", .yer = Kose(Vec2(1.f, 1.f), Vec2(-40.f, -140.f), Vec2(520.f, 44.f)),
                      .punto = 26.f, .renk = Renk(170, 178, 200), .hiza = cp::TextAlign::Right}),
        "reklam_uyari");

  // The clip: the game's name, a stretch of road with a marked bay, and the police car
  // that drives into it under its flashing lamps.
  OyunAdi(e, &ortu, Vec2(0.f, 270.f), 96.f);
  for (cp::SceneObject* c : ortu.children()) {
    if (c->name() == "Cakar_sol" || c->name() == "Cakar_kirmizi")
      perde.kirmiziIsiklar.push_back(c->GetComponent<cp::Image>());
    if (c->name() == "Cakar_sag" || c->name() == "Cakar_mavi") perde.maviIsiklar.push_back(c->GetComponent<cp::Image>());
  }
  cp::SceneObject& yol = arayuz::Resim(e, &ortu, {"reklam_yol", Orta(Vec2(0.f, -40.f), Vec2(1200.f, 250.f)),
                                                  {Renk(52, 56, 66), "rounded"}})
                             .sceneObject();
  arayuz::Resim(e, &yol, {"reklam_serit", Orta(Vec2(-120.f, 0.f), Vec2(760.f, 10.f)), {Renk(220, 220, 220)}});
  cp::SceneObject& cep =
      arayuz::Resim(e, &yol, {"reklam_cep", Orta(Vec2(430.f, 0.f), Vec2(250.f, 170.f)), {Renk(255, 200, 40), "rounded"}})
          .sceneObject();
  arayuz::Resim(e, &cep, {"reklam_cep_ic", Orta(Vec2(0.f), Vec2(226.f, 146.f)), {Renk(52, 56, 66), "rounded"}});
  cp::SceneObject& araba =
      arayuz::Resim(e, &yol, {"reklam_araba", Orta(Vec2(-480.f, 0.f), Vec2(190.f, 96.f)), {Renk(235, 238, 245), "rounded"}})
          .sceneObject();
  // Seen from above, nose to the right: a blue stripe, the windscreen, and the light bar
  // across the roof with a red and a blue lamp.
  arayuz::Resim(e, &araba, {"reklam_araba_serit", Orta(Vec2(0.f), Vec2(190.f, 22.f)), {Renk(30, 70, 170)}});
  arayuz::Resim(e, &araba, {"reklam_cam", Orta(Vec2(48.f, 0.f), Vec2(34.f, 78.f)), {Renk(40, 50, 70), "rounded"}});
  arayuz::Resim(e, &araba, {"reklam_tepe", Orta(Vec2(-18.f, 0.f), Vec2(22.f, 84.f)), {Renk(30, 32, 40), "rounded"}});
  perde.kirmiziIsiklar.push_back(&arayuz::Resim(
      e, &araba, {"reklam_lamba_kirmizi", Orta(Vec2(-18.f, 24.f), Vec2(28.f, 28.f)), {Renk(235, 40, 40), "circle"}}));
  perde.maviIsiklar.push_back(&arayuz::Resim(
      e, &araba, {"reklam_lamba_mavi", Orta(Vec2(-18.f, -24.f), Vec2(28.f, 28.f)), {Renk(50, 120, 245), "circle"}}));
  perde.araba = araba.GetComponent<cp::UIRect>();
  perde.arabaBasi = Vec2(-480.f, 0.f);
  perde.arabaSonu = Vec2(430.f, 0.f);
  dilli(arayuz::Yazi(e, &ortu,
                     {.ad = "reklam_slogan", .yer = Orta(Vec2(0.f, -250.f), Vec2(1500.f, 70.f)), .punto = 48.f,
                      .kalin = true, .renk = Renk(255, 189, 41)}),
        "reklam_slogan");

  // How long until the reward.
  perde.t_kalan = &arayuz::Yazi(e, &ortu,
                                {.ad = "reklam_kalan", .yer = Orta(Vec2(0.f, -360.f), Vec2(1000.f, 60.f)), .punto = 40.f});
  perde.ilerleme = &arayuz::DurumCubugu(
      e, &ortu, {.ad = "reklam_ilerleme", .yer = Orta(Vec2(0.f, -425.f), Vec2(1000.f, 26.f))});

  ortu.SetActive(false);
  return ortu;
}

}  // namespace sahneler
