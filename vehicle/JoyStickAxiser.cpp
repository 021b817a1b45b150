/*
 * Registers a virtual axis at start, then passes each value straight to it.
 */
#include "vehicle/JoyStickAxiser.h"

void JoyStickAxiser::OnStart() {
  m_vaxis = engine().input().CreateVirtualAxis(AxisName);
  engine().input().RegisterVirtualAxis(m_vaxis);
}

void JoyStickAxiser::AxisUpdate(float deger) {
  if (m_vaxis) m_vaxis->Update(deger);
}
