// Process-wide game services and ad platform, installed by the app or a test.
#include <stdexcept>

#include "platform/ads.h"
#include "platform/services.h"

namespace cp {
namespace {
// Two function-local statics each own one installed object, starting empty on first use whatever
// the static initialization order. Install fills a slot; Get lends a reference from it and throws
// while it is empty.
std::unique_ptr<GameServices>& ServicesSlot() {
  static std::unique_ptr<GameServices> s;
  return s;
}
std::unique_ptr<MobileAds>& AdsSlot() {
  static std::unique_ptr<MobileAds> s;
  return s;
}
}  // namespace

GameServices& GameServices::Get() {
  if (!ServicesSlot()) throw std::logic_error("game services not installed");
  return *ServicesSlot();
}
// Replacing destroys the previous object, so references from Get dangle; null empties the slot.
void GameServices::Install(std::unique_ptr<GameServices> s) { ServicesSlot() = std::move(s); }
bool GameServices::Installed() { return static_cast<bool>(ServicesSlot()); }

MobileAds& MobileAds::Get() {
  if (!AdsSlot()) throw std::logic_error("ad platform not installed");
  return *AdsSlot();
}
void MobileAds::Install(std::unique_ptr<MobileAds> a) { AdsSlot() = std::move(a); }
bool MobileAds::Installed() { return static_cast<bool>(AdsSlot()); }

}  // namespace cp
