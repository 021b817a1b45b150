#pragma once
// The level scene "Oyun_Park" on a fresh engine, a fresh in-memory store and fake game
// services and ads, with the Turkish language file in place. Cases drive it on the
// simulated clock and read the record, the labels and the log.
#include <memory>
#include <string>

#include "levels/Sistem_ParkEt.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/fake_services.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

class Hasaralgilayici;
class Arac_kontrol_parket;

namespace cptest {

// The text of an asset file (the language files, level data).
std::string AssetText(const std::string& relative);

class ParkSahnesi {
 public:
  // `mission` is the chosen mission (Gorevkutusu::Oynanangorev, 0: none chosen).
  explicit ParkSahnesi(int mission = 0, unsigned long long seed = 1, double frameSeconds = 1.0 / 60);
  // The same with this ad platform instead of the fake (ad() and platformAds() throw then).
  struct Reklamli {
    std::unique_ptr<cp::MobileAds> ads;
  };
  explicit ParkSahnesi(Reklamli ads, int mission = 0, unsigned long long seed = 1);
  ~ParkSahnesi();

  cp::Engine& engine() { return te_.engine(); }
  TestEngine& te() { return te_; }
  FakeGameServices& services() { return platform_.services(); }
  FakeRewardedAd& ad() { return platform_.ads().rewarded(); }
  FakeAds& platformAds() { return platform_.ads(); }
  cp::MobileAds& ads() { return *platform_.mobileAds(); }

  // The level controller of this visit (the one on the main camera).
  Sistem_ParkEt& k();
  cp::SceneObject& car();
  Hasaralgilayici& detector();
  Arac_kontrol_parket& drive();
  // The active object by that name, else any by that name; throws when there is none.
  cp::SceneObject& obj(const std::string& name);
  std::string label(const std::string& objectName);  // text of its label
  cp::SceneObject* element(int i) { return k().oyunsonu.at(static_cast<std::size_t>(i)); }

  // A player who has seen the first level's how-to-play card in an earlier visit: it
  // does not come (and hold the level) at the first level's start.
  void CardAlreadySeen();
  // Taps the level box B_G<g>_B<b>; the level starts at once.
  void TapLevel(int g, int b);
  // Puts the car (its collider box) in the middle of the running level's bay.
  void PutCarInBay();
  // A solid contact of the car with `other` (as the physics world reports it).
  void Touch(cp::SceneObject& other);
  // An obstacle of the running level (not a boundary).
  cp::SceneObject& Obstacle();
  cp::SceneObject& Boundary();

  void Run(double seconds) { te_.Run(seconds); }
  void Step() { te_.Step(); }

 private:
  cp::test::MemoryPrefs prefs_;
  ScopedPlatform platform_;
  TestEngine te_;
  void Ac(int mission);
};

}  // namespace cptest
