#pragma once
// Sets the label on its object from one language key, once, when it starts: the
// plain label when there is one, else the rich one.
#include <string>

#include "platform/scene.h"

class DilToText : public cp::Component {
 public:
  std::string Anahtar;
  void OnStart() override;
};
