/*
 * Builds a playable level scene for a test and offers shortcuts for acting on it. Both
 * constructors end in Ac, which prepares the static language and mission state, loads the scene
 * and runs two frames; the destructor clears that static state again. The helpers look objects up
 * in the live scene at each call and mostly throw std::logic_error when something is missing, so a
 * broken setup stops the case with a message.
 */
#include "support/park_sahnesi.h"

#include <gtest/gtest.h>

#include "boot/Dil.h"
#include "levels/Hasaralgilayici.h"
#include "levels/IlkIpucu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "menus/Gorevkutusu.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/oyun_park.h"
#include "vehicle/Arac_kontrol_parket.h"

namespace cptest {

std::string AssetText(const std::string& relative) {
  return cp::Files::ReadText(cp::Files::PathJoin(AssetDir(), relative)).text;
}

// The member order in the class matters: the store is attached first, then the platforms, and the
// engine last, because TestEngine picks up the current ScopedPlatform while it is being built.
ParkSahnesi::ParkSahnesi(int mission, unsigned long long seed, double frameSeconds)
    : te_(frameSeconds, seed, TestSettings()) {
  Ac(mission);
}

ParkSahnesi::ParkSahnesi(Reklamli ads, int mission, unsigned long long seed)
    : platform_(std::make_unique<FakeGameServices>(), std::move(ads.ads)), te_(1.0 / 60, seed, TestSettings()) {
  Ac(mission);
}

void ParkSahnesi::Ac(int mission) {
  Dil::Sifirla();
  Dil::IcerikAyarla(AssetText("Dil_turkce.xml"));
  // Set before the scene loads, since the start hooks in the first frame show the panel of this
  // mission.
  Gorevkutusu::Oynanangorev = mission;
  engine().RegisterScene("Oyun_Park", oyunpark::Kur);
  engine().RegisterScene("Menu", [](cp::Engine& e) { e.CreateObject("menu_sahnesi"); });
  engine().LoadSceneNow("Oyun_Park");
  te_.Step();  // start hooks; the chosen mission's panel is shown
  te_.Step();  // the level boxes on it start
}

ParkSahnesi::~ParkSahnesi() {
  Gorevkutusu::Oynanangorev = 0;
  Dil::Sifirla();
}

// Looked up anew each time, so it also works after the scene is reloaded; a reference kept from
// before a reload must not be used.
Sistem_ParkEt& ParkSahnesi::k() {
  cp::Camera* cam = engine().MainCamera();
  Sistem_ParkEt* k = cam ? cam->sceneObject().GetComponent<Sistem_ParkEt>() : nullptr;
  if (!k) throw std::logic_error("no level controller on the main camera");
  return *k;
}

void ParkSahnesi::CardAlreadySeen() {
  Myprefs::SetInt(kayit::kIlkIpucu, 1);
  // The components already started during Ac, so writing the record alone would come too late for
  // them.
  for (IlkIpucu* i : engine().FindComponents<IlkIpucu>()) i->OnStart();  // as on the next visit
}

cp::SceneObject& ParkSahnesi::car() { return *engine().FindWithTag("oyuncu"); }
Hasaralgilayici& ParkSahnesi::detector() { return *car().GetComponent<Hasaralgilayici>(); }
Arac_kontrol_parket& ParkSahnesi::drive() { return *car().GetComponent<Arac_kontrol_parket>(); }

cp::SceneObject& ParkSahnesi::obj(const std::string& name) {
  if (cp::SceneObject* o = engine().Find(name)) return *o;
  // The second pass also reaches inactive objects, such as those on a hidden panel.
  for (cp::SceneObject* o : engine().Objects())
    if (o->name() == name) return *o;
  throw std::logic_error("no object \"" + name + "\"");
}

std::string ParkSahnesi::label(const std::string& name) {
  auto* l = obj(name).GetComponent<cp::LabelBase>();
  return l ? l->text : std::string("<no label>");
}

void ParkSahnesi::TapLevel(int g, int b) {
  std::string name = "B_G" + std::to_string(g) + "_B" + std::to_string(b);
  if (!engine().ui().PressButton(name)) throw std::logic_error("cannot tap " + name);
}

void ParkSahnesi::PutCarInBay() {
  cp::SceneObject& bay = obj("parknoktasi");
  auto* col = car().GetComponent<cp::BoxCollider>();
  cp::Vec3 off = car().transform().TransformDirection(col->center);
  car().transform().SetRotation(bay.transform().rotation());
  // The collider's centre is offset from the car's origin and turns with the car, so the offset is
  // taken after the rotation is set. With the bay at (4, 0, 10), no rotation and a centre 1 ahead
  // in z, the car goes to x 4, z 9 and keeps its own height.
  off = car().transform().TransformDirection(col->center);
  cp::Vec3 p = bay.transform().position() - cp::Vec3(off.x, 0.f, off.z);
  car().transform().SetPosition(cp::Vec3(p.x, car().transform().position().y, p.z));
}

void ParkSahnesi::Touch(cp::SceneObject& other) {
  // Calls the contact handlers directly without running a frame, so their immediate effects can be
  // checked at once.
  for (auto& c : car().components())
    if (!c->destroyed()) c->OnContact(other);
}

cp::SceneObject& ParkSahnesi::Obstacle() {
  for (cp::SceneObject* o : engine().Objects())
    if (o->activeInHierarchy() && o->name().rfind("engel_", 0) == 0) return *o;
  throw std::logic_error("no obstacle in the running level");
}

cp::SceneObject& ParkSahnesi::Boundary() {
  cp::SceneObject* o = engine().FindWithTag("bolumsiniri");
  if (!o) throw std::logic_error("no boundary in the running level");
  return *o;
}

}  // namespace cptest
