#pragma once
// The widget builder every scene uses. Each widget is made from a small definition
// whose every field has a default, so a definition names only what differs:
//
//   arayuz::Dugme(e, &panel, {.ad = "B_devam", .yer = arayuz::Orta({0, 120}, {460, 110}),
//                             .dilAnahtari = "park_devam", .tik = [&k] { k.OyunaDevamEt(); }});
//
// Designated initialisers must follow the order of declaration; the fields are ordered
// name, place, content, look, behaviour. The look (colours, sprite and corner radius,
// font size and weight) is plain data, so a screen is restyled by changing definitions,
// not code.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace arayuz {

cp::Color32 Renk(int r, int g, int b, int a = 255);
inline constexpr cp::Color32 kBeyaz{255, 255, 255, 255};

// Where a rect sits in its parent: its anchors (points of the parent, 0..1), its own
// pivot, the offset of the pivot from the anchor and its size (canvas units). Anchors
// apart stretch the rect with the parent; `boyut` then adds to the stretched size.
struct Yerlesim {
  cp::Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  cp::Vec2 pivot{0.5f};
  cp::Vec2 konum{0.f};
  cp::Vec2 boyut{100.f, 100.f};
};
// Centred on the parent's centre, offset by `konum`.
Yerlesim Orta(cp::Vec2 konum, cp::Vec2 boyut);
// Stretched over the whole parent.
Yerlesim TamEkran();
// Pinned at `nokta` of the parent (a corner, an edge's middle, ...) by the same point of
// itself, so a positive `konum` from the left or bottom edge and a negative one from the
// right or top edge keeps it inside.
Yerlesim Kose(cp::Vec2 nokta, cp::Vec2 konum, cp::Vec2 boyut);
// Anchored at `capa` of the parent by its own `pivot`.
Yerlesim Bagli(cp::Vec2 capa, cp::Vec2 pivot, cp::Vec2 konum, cp::Vec2 boyut);

// The picture of a rect: a colour over a procedural sprite ("" a plain rectangle;
// "rounded", "tile", "circle", "star", "lock", "check", "ring", "arrow").
struct Zemin {
  cp::Color32 renk{255, 255, 255, 255};
  std::string sprite{};
  // Canvas units; negative keeps the sprite's own rounding.
  float koseYaricapi = -1.f;
};

struct NesneTanimi {
  std::string ad{};
  Yerlesim yer{};
};

struct ResimTanimi {
  std::string ad{};
  Yerlesim yer{};
  Zemin zemin{};
  // Pictures take no part in tap routing unless they ask to.
  bool tiklamaHedefi = false;
};

struct YaziTanimi {
  std::string ad{};
  Yerlesim yer{};
  std::string metin{};
  // A language key: the label shows that key's text from the language file once it
  // starts (until then `metin`).
  std::string dilAnahtari{};
  float punto = 36.f;
  bool kalin = false;
  cp::Color32 renk{255, 255, 255, 255};
  cp::TextAlign hiza = cp::TextAlign::Center;
  // A plate drawn behind the text (none while its colour is fully transparent).
  Zemin plaka{cp::Color32{0, 0, 0, 0}};
  // Shrinks (and at worst cuts) the text to stay in its rect: for values the screen does
  // not choose, such as totals and times.
  bool sigdir = false;
};

struct DugmeTanimi {
  std::string ad{};
  Yerlesim yer{};
  // The caption, in a child label (none when both are empty).
  std::string dilAnahtari{};
  std::string metin{};
  Zemin zemin{cp::Color32{38, 84, 170, 255}, "rounded"};
  std::string yaziAdi = "Text";  // the caption child's name
  float punto = 40.f;
  bool kalin = true;
  cp::Color32 yaziRengi{255, 255, 255, 255};
  float yaziKenari = 0.f;  // the caption keeps this far from the left and right edges
  cp::ColorBlock renkler{};  // normal, highlighted, pressed, disabled tints
  bool etkilesimli = true;
  std::function<void()> tik{};
  // The back key presses it while it is on screen (a panel's way back, a dialog's "no").
  bool iptal = false;
  // The keys' focus starts on it when its screen opens.
  bool odakOncelikli = false;
};

// A read-only bar (no knob) from `alt` to `ust`, filled in `dolgu`.
struct DurumCubuguTanimi {
  std::string ad{};
  Yerlesim yer{};
  Zemin zemin{cp::Color32{20, 32, 62, 255}, "rounded"};
  cp::Color32 dolgu{255, 189, 41, 255};
  float alt = 0.f, ust = 1.f, deger = 0.f;
};

// A settings row: a caption right-aligned left of `konum`, the control right of it.
struct AnahtarTanimi {
  std::string ad{};
  cp::Vec2 konum{0.f};
  std::string etiketAnahtari{};
  float punto = 36.f;
  // The switch draws itself; a picture under it shows only when given a colour.
  Zemin zemin{cp::Color32{0, 0, 0, 0}};
  bool acik = false;
};

struct SeciciTanimi {
  std::string ad{};
  cp::Vec2 konum{0.f};
  std::string etiketAnahtari{};
  std::vector<std::string> secenekler{};
  float punto = 36.f;
  // The box draws itself in the game's colours; a picture under it only when given one.
  Zemin zemin{cp::Color32{0, 0, 0, 0}};
  cp::Color32 yaziRengi{255, 255, 255, 255};
};

// A named rect, child of `ust` (a root rect when null).
cp::SceneObject& Nesne(cp::Engine& e, cp::SceneObject* ust, const NesneTanimi& t);
cp::Image& Resim(cp::Engine& e, cp::SceneObject* ust, const ResimTanimi& t);
cp::Text& Yazi(cp::Engine& e, cp::SceneObject* ust, const YaziTanimi& t);
// The same definition made as a rich-text label (inline <b>, <color>, <size> tags).
cp::RichText& ZenginYazi(cp::Engine& e, cp::SceneObject* ust, const YaziTanimi& t);
cp::Button& Dugme(cp::Engine& e, cp::SceneObject* ust, const DugmeTanimi& t);
cp::Slider& DurumCubugu(cp::Engine& e, cp::SceneObject* ust, const DurumCubuguTanimi& t);
cp::Toggle& Anahtar(cp::Engine& e, cp::SceneObject* ust, const AnahtarTanimi& t);
cp::Dropdown& Secici(cp::Engine& e, cp::SceneObject* ust, const SeciciTanimi& t);

// Gives an existing object its rect.
cp::UIRect& Rect(cp::SceneObject& o, const Yerlesim& y);
// Gives an existing object its picture.
cp::Image& ResimVer(cp::SceneObject& o, const Zemin& z, bool tiklamaHedefi = false);
// Swallows taps on a panel's background so that widgets under it cannot be reached.
void TiklamaEngeli(cp::SceneObject& panel);

}  // namespace arayuz
