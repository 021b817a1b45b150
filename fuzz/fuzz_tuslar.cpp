// The controls file (assets/tuslar.json): any text is either controls the game can work
// with, the back action there, every name a key of the right device, no key working
// two rebindable actions, every axis made of actions that exist, or a refusal that
// names the file.
#include <algorithm>

#include "fuzz/fuzz_destek.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const cp::InputBindings b = cp::InputBindings::Parse(fuzz::Metin(data, size), "tuslar.json");
    if (!b.Find(cp::kActionBack)) fuzz::Bozuk("controls without the back action passed");
    for (const cp::InputAction& a : b.actions) {
      for (cp::Key k : a.keys)
        if (k == cp::Key::Count || cp::IsPadKey(k)) fuzz::Bozuk("a pad button among the keyboard keys passed");
      for (cp::Key k : a.padButtons)
        if (k == cp::Key::Count || !cp::IsPadKey(k)) fuzz::Bozuk("a keyboard key among the pad buttons passed");
      if (!a.rebindable) continue;
      for (const cp::InputAction& o : b.actions) {
        if (&o == &a || !o.rebindable) continue;
        for (cp::Key k : a.keys)
          if (std::find(o.keys.begin(), o.keys.end(), k) != o.keys.end()) fuzz::Bozuk("a key working two actions passed");
      }
    }
    for (const cp::InputAxisBinding& ax : b.axes)
      if (!b.Find(ax.positive) || (!ax.negative.empty() && !b.Find(ax.negative)))
        fuzz::Bozuk("an axis of an action that does not exist passed");
    // A rebind keeps the rule: the key it gives is taken from the other actions.
    cp::Input in;
    in.SetBindings(b);
    const cp::InputAction* ilk = nullptr;
    for (const cp::InputAction& a : b.actions)
      if (a.rebindable && !ilk) ilk = &a;
    if (ilk && in.Rebind(ilk->name, false, {cp::Key::G}))
      for (const cp::InputAction& o : in.bindings().actions)
        if (o.rebindable && o.name != ilk->name && std::find(o.keys.begin(), o.keys.end(), cp::Key::G) != o.keys.end())
          fuzz::Bozuk("a rebound key still works another action");
  } catch (const cp::InputBindingsError& e) {
    if (!fuzz::BasliyorMu(e.what(), "tuslar.json: ")) fuzz::Bozuk(std::string("a refusal without the file: ") + e.what());
  }
  return 0;
}
