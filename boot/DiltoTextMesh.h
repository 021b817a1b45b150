#pragma once
// Sets the rich text label on its object from one language key, once, when it starts.
#include <string>

#include "platform/scene.h"

class DiltoTextMesh : public cp::Component {
 public:
  std::string Anahtar;
  void OnStart() override;
};
