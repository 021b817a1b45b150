#pragma once
// Stand-in until the vehicle branch lands: a slider that springs back to 0 and
// publishes a named virtual axis.
#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/scene.h"

class SliderJoyStick : public cp::Component {
 public:
  std::string AxisName;
  float NormallesmeHizi = 5.f;
  void OnStart() override;
  void OnFrame() override;

 private:
  std::shared_ptr<cp::VirtualAxis> m_vaxis;
  bool ispressed = false;
};
