/*
 * Keeps one Muzik alive: OnAwake either destroys its own object or keeps it across loads and
 * caches the source that PlayMusic and StopMusic use.
 */
#include "boot/Muzik.h"

#include "platform/application.h"

void Muzik::OnAwake() {
  for (cp::SceneObject* o : engine().Objects()) {
    if (o == &sceneObject()) continue;
    auto* diger = o->GetComponent<Muzik>();
    // Copies already rejected have tek_ false and do not count.
    if (diger && diger->tek_) {
      tek_ = false;
      if (auto* kaynak = sceneObject().GetComponent<cp::AudioSource>()) kaynak->Stop();
      engine().Destroy(sceneObject());
      return;
    }
  }
  engine().KeepAcrossLoads(sceneObject());
  muzik = sceneObject().GetComponent<cp::AudioSource>();
}

void Muzik::PlayMusic() {
  if (muzik && !muzik->isPlaying()) muzik->Play();
}

void Muzik::StopMusic() {
  if (muzik) muzik->Stop();
}
