#pragma once
namespace cp {
class Engine;
}
namespace sahneler {
// Builds the boot scene "Yukleyici".
void YukleyiciKur(cp::Engine& e);
}  // namespace sahneler
