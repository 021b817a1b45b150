#include "platform/files.h"
#include "support/test_engine.h"

namespace cptest {

cp::Settings TestSettings() {
  static const cp::Settings s = cp::Settings::Load(cp::Files::PathJoin(AssetDir(), "settings.json"));
  return s;
}

}  // namespace cptest
