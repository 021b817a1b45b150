#pragma once
// Small builders for the UI of the boot and menu scenes: panels, labels (optionally
// localised by key), buttons, toggles and dropdowns, each a named object with its rect.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace menu_arayuz {

cp::Color32 Renk(int r, int g, int b, int a = 255);

// A rect child of `ust` at `konum` (offset from the parent's centre) with `boyut`.
cp::SceneObject& Nesne(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut);
// A rect with a plain image of `renk`.
cp::SceneObject& Panel(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                       cp::Color32 renk);
// A plain label; with a non-empty `anahtar` its text comes from the language file.
cp::Text& Etiket(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                 const std::string& metin, float yazi = 36.f, const std::string& anahtar = "");
// A button with a localised caption child ("Yazi").
cp::Button& Dugme(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                  const std::string& anahtar, std::function<void()> tik);
// A procedural icon ("star", "lock", "circle", ...) that takes no taps.
cp::Image& Simge(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                 const std::string& sprite, cp::Color32 renk);
// The game's name in large letters with a red and blue beacon bar under it and a
// beacon light at each end, centred at `konum`; `boy` is the letter size.
// A read-only progress bar: a dark rounded track filled in `dolgu`, no knob, 0 to `ust`.
cp::Slider& DurumCubugu(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                        cp::Color32 dolgu, float ustDeger);
void OyunAdi(cp::Engine& e, cp::SceneObject* ust, cp::Vec2 konum, float boy);
cp::Toggle& Anahtar(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum,
                    const std::string& etiketAnahtari);
cp::Dropdown& Secici(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum,
                     const std::string& etiketAnahtari, std::initializer_list<const char*> secenekler);

}  // namespace menu_arayuz
