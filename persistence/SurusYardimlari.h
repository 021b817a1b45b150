#pragma once
// The driving aids' settings: each aid is switched on or off on its own panel and
// kept under its own key (declared in KayitAnahtarlari.h with the others); the
// keyboard steering speed is kept beside them. A key never written reads as the aid
// switched on and the steering speed at 1; so does everything when no store is
// attached (a tool or a test that runs a scene on its own).
#include <string>

namespace yardim {

struct Ayar {
  const char* anahtar;      // preference key
  const char* dilAnahtari;  // caption on the panel
};

// In the order of the panel.
extern const Ayar kAyarlar[7];

bool Acik(const std::string& anahtar);
void Ayarla(const std::string& anahtar, bool acik);

// Keyboard steering speed: the rate of the keys' ramp is multiplied by it.
inline constexpr float kDireksiyonEnAz = 0.5f, kDireksiyonEnCok = 2.f;
// Clamped into the range above; a value the game never wrote reads as 1.
float DireksiyonHizi();
void DireksiyonHiziAyarla(float carpan);

}  // namespace yardim
