// Placeholder world until the Bullet world lands: bodies keep their poses.
#include "platform/physics.h"

namespace cp {
namespace {
class NullPhysics : public PhysicsBackend {
 public:
  void Step(float, std::vector<ContactPair>&) override {}
  void Forget(Component&) override {}
};
}  // namespace

std::unique_ptr<PhysicsBackend> PhysicsBackend::Create(Engine&) { return std::make_unique<NullPhysics>(); }

}  // namespace cp
