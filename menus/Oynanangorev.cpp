// The mission last chosen in the menu. It lives for the whole run, so every load of
// the level scene opens that mission's level panel.
#include "menus/Gorevkutusu.h"

int Gorevkutusu::Oynanangorev = 0;
