#pragma once
// Registers every named scene of the game with the engine.
#include <string>

namespace cp {
class Engine;
}

namespace sahneler {

inline constexpr const char* kYukleyici = "Yukleyici";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kOyunPark = "Oyun_Park";
inline constexpr const char* kSerbestSurus = "SerbestSurus";

void HepsiniKaydet(cp::Engine& engine);
// Whether HepsiniKaydet registers a scene of that name (asked before there is an engine).
bool Var(const std::string& ad);

}  // namespace sahneler
