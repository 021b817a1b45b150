// The boot loader: game-services initialisation, settled settings, the bar's phases,
// and what happens when the language file cannot be read.
#include <gtest/gtest.h>

#include "boot/Dil.h"
#include "boot/Yukleyici.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "support/flow_support.h"

namespace {

class YukleyiciTest : public ::testing::Test {
 protected:
  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

TEST_F(YukleyiciTest, ReachesTheMenu) {
  cptest::TestEngine t;
  sahneler::HepsiniKaydet(t.engine());
  t->LoadSceneNow("Yukleyici");
  ASSERT_TRUE(cptest::StepUntil(t, [&] { return t->sceneName() == "Menu"; }));
}

}  // namespace
