#include "vehicle/SliderJoyStick.h"

void SliderJoyStick::OnStart() {
  m_vaxis = engine().input().CreateVirtualAxis(AxisName);
  engine().input().RegisterVirtualAxis(m_vaxis);
  if (auto* slider = sceneObject().GetComponent<cp::Slider>()) {
    slider->onPointerDown.push_back([this] { OnPointerDown(); });
    slider->onPointerUp.push_back([this] { OnPointerUp(); });
  }
}

void SliderJoyStick::OnFrame() {
  cp::Slider* slider = sceneObject().GetComponent<cp::Slider>();
  if (!slider) return;
  if (!ispressed) {
    float t = cp::Clamp01(engine().frameDeltaTime() * NormallesmeHizi);
    float value = slider->value();
    slider->SetValue(value + (0.f - value) * t);
  }
  m_vaxis->Update(slider->value());
  // The knob shows what the car gets: the keyboard's or the gamepad's share too, so it
  // never rests in the middle while the car steers.
  slider->SetShownValue(engine().input().GetAxis(AxisName));
}
