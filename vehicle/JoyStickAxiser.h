#pragma once
// Publishes whatever value a screen control hands it as a named input axis.
#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/scene.h"

class JoyStickAxiser : public cp::Component {
 private:
  std::shared_ptr<cp::VirtualAxis> m_vaxis;

 public:
  std::string AxisName;

  void OnStart() override;
  // Button entry: the axis's value becomes `deger` (nothing before the start hook has
  // created the axis).
  void AxisUpdate(float deger);
};
