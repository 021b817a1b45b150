#pragma once
// The cover of the rewarded video (levels/ReklamPerdesi.h), built once per run on a
// canvas of its own above every scene's and kept across scene loads.
namespace cp {
class Engine;
class SceneObject;
}  // namespace cp

namespace sahneler {

// The cover (hidden until a video plays); built on the first call, found afterwards.
cp::SceneObject& ReklamPerdesiKur(cp::Engine& e);

}  // namespace sahneler
