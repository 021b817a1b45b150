/*
 * Loads the game's settings once and returns a copy to each caller.
 */
#include "sim/run_settings.h"
#include "platform/files.h"
#include "support/test_engine.h"

namespace cptest {

OyunAyarlari TestSettings() {
  static const OyunAyarlari s = cp::RunSettings::Load(cp::Files::PathJoin(AssetDir(), "settings.json")).game;
  return s;
}

}  // namespace cptest
