#pragma once
namespace cp {
class Engine;
}
namespace sahneler {
// Builds the main-menu scene "Menu".
void MenuKur(cp::Engine& e);
}  // namespace sahneler
