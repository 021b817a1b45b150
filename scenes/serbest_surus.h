#pragma once
// Free drive "SerbestSurus": the police car with the free-drive controller on an
// endless road of three segments, a chase camera, speed labels, on-screen sliders for
// steering, throttle and brake, a camera-view button and a back button.
namespace cp {
class Engine;
}

namespace sahneler {

inline constexpr float kYolUzunlugu = 60.f;  // one road segment, metres along z

void SerbestSurusKur(cp::Engine& engine);

}  // namespace sahneler
