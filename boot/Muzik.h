#pragma once
// The background music. Its object survives scene loads and is reached by the settings
// screen through the tag "Muzik".
//
// One music object for the whole run: the scene that holds it may be loaded many times,
// and a second object would play the music twice and never go away. The first object
// created stays; any later one removes itself when it wakes, before it plays a note,
// so the object tagged "Muzik" that the settings code finds is always the one playing.
#include "platform/audio.h"
#include "platform/scene.h"

class Muzik : public cp::Component {
 public:
  cp::AudioSource* muzik = nullptr;  // the sound source on this object

  void OnAwake() override;

  // Starts the music unless it is already playing.
  void PlayMusic();
  void StopMusic();

 private:
  bool tek_ = true;
};
