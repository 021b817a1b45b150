#pragma once
// Publishes a slider on the same object as a named input axis. While no finger is
// down the slider springs back towards 0 at `NormallesmeHizi` per second; every frame
// the axis takes the slider's value, and the knob shows the axis as read (the slider's
// share plus the keyboard's, the gamepad's or an input script's).
#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

class SliderJoyStick : public cp::Component {
 private:
  std::shared_ptr<cp::VirtualAxis> m_vaxis;

 public:
  std::string AxisName;
  float NormallesmeHizi = 5.f;

 private:
  bool ispressed = false;

 public:
  void OnStart() override;
  void OnFrame() override;
  // Pointer down and up on the slider (bound to the slider's pointer events at start).
  void OnPointerDown() { ispressed = true; }
  void OnPointerUp() { ispressed = false; }

  bool Basili() const { return ispressed; }
  const std::shared_ptr<cp::VirtualAxis>& Eksen() const { return m_vaxis; }
};
