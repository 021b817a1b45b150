#pragma once
// Turns the UI widgets of every active canvas into flat quads: images (plain or
// procedural sprites) with their button tint, sliders, toggles, dropdowns and labels,
// the keys' focus ring,
// canvases by sort order and each in hierarchy order. No GL here: the renderer draws
// the batch.
#include "frontend/gl/flat_batch.h"
#include "frontend/gl/font_atlas.h"
#include "platform/ui.h"

namespace cp::gl {

// 2-D affine map of canvas points (an object's scale and turn about its pivot).
struct Affine2 {
  glm::mat2 m{1.f};
  Vec2 t{0.f};
  Vec2 operator()(Vec2 p) const { return m * p + t; }
  Affine2 operator*(const Affine2& o) const { return {m * o.m, m * o.t + t}; }
  bool identity() const { return m == glm::mat2(1.f); }
};

// The colour a selectable multiplies onto its image: disabled, pressed, hovered or normal.
Color32 TintOf(const Selectable& s);

class UiPainter {
 public:
  UiPainter(FontAtlas& atlas, FlatBatch& batch) : atlas_(atlas), batch_(batch) {}
  // `pixelsPerUnit`: window pixels per canvas unit.
  void Paint(Engine& engine, float pixelsPerUnit);
  // One label in a canvas rect (centred vertically, wrapped at the rect's width).
  void Label(const LabelBase& label, const Rect2& rect, const Affine2& xf, bool rich);
  void Text(std::string_view utf8, const text::Style& style, TextAlign align, const Rect2& rect, const Affine2& xf);

 private:
  void Walk(SceneObject& o, const Affine2& parent);
  void Quad(const Rect2& r, const Affine2& xf, Vec4 color, FlatMode mode, float param);
  void LaidOut(const std::vector<text::Run>& runs, TextAlign align, const Rect2& rect, const Affine2& xf,
               float baseSize);
  void Draw(const std::vector<text::Line>& lines, TextAlign align, const Rect2& rect, const Affine2& xf);
  void Slider(const cp::Slider& s, const Rect2& r, const Affine2& xf);
  // A read-only slider: a filled bar without a knob.
  void StatusBar(const cp::Slider& s, const Rect2& r, const Affine2& xf);
  void Toggle(const cp::Toggle& t, const Rect2& r, const Affine2& xf);
  void Dropdown(const cp::Dropdown& d, const Rect2& r, const Affine2& xf);
  void DropdownList(const cp::Dropdown& d, const Rect2& r, const Affine2& xf);
  // An outline `width` thick just inside `r`.
  void Ring(const Rect2& r, const Affine2& xf, float width, Vec4 color);
  // The keys' focus, around the focused widget.
  void FocusRing(const Rect2& r, const Affine2& xf);

  FontAtlas& atlas_;
  FlatBatch& batch_;
  float pixelsPerUnit_ = 1.f;
  struct OpenList {
    const cp::Dropdown* d;
    Rect2 rect;
    Affine2 xf;
  };
  std::vector<OpenList> openLists_;
  const Selectable* focused_ = nullptr;
  bool focusSeen_ = false;
  Rect2 focusRect_;
  Affine2 focusXf_;
};

}  // namespace cp::gl
