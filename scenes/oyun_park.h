#pragma once
// Builds the level scene "Oyun_Park".
namespace cp {
class Engine;
}

namespace oyunpark {
void Kur(cp::Engine& e);
}
