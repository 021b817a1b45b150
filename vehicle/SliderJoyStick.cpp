#include "vehicle/SliderJoyStick.h"

#include <algorithm>

#include "platform/ui.h"

void SliderJoyStick::OnStart() {
  m_vaxis = engine().input().CreateVirtualAxis(AxisName);
  engine().input().RegisterVirtualAxis(m_vaxis);
  if (auto* s = sceneObject().GetComponent<cp::Slider>()) {
    s->onPointerDown.push_back([this] { ispressed = true; });
    s->onPointerUp.push_back([this] { ispressed = false; });
  }
}

void SliderJoyStick::OnFrame() {
  auto* s = sceneObject().GetComponent<cp::Slider>();
  if (!s) return;
  if (!ispressed) {
    float t = std::clamp(engine().deltaTime() * NormallesmeHizi, 0.f, 1.f);
    s->SetValue(s->value() + (0.f - s->value()) * t);
  }
  m_vaxis->Update(s->value());
}
