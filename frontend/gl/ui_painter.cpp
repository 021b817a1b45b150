/*
 * Draws the interface of every enabled canvas as quads and glyphs appended to one batch, where
 * later entries are meant to lie over earlier ones. Layout is updated first, then each canvas is
 * walked depth first, parents before children, with each object's turn and scale added to its
 * parent's transform. Controls draw themselves from their rect and current state, and text goes
 * through line layout and the font atlas. Open dropdown lists and the focus outline are only noted
 * during the walk and drawn after it. Those notes, the focused control and the pixel scale are
 * members that Paint sets, so the drawing methods rely on being called from it.
 */
#include "frontend/gl/ui_painter.h"

#include <algorithm>
#include <cmath>

namespace cp::gl {

namespace {

Vec4 Mul(Vec4 a, Color32 b) { return a * ToVec4(b); }

// Turns and scales about the pivot, which stays where it is: with pivot x = 10 and scale 2 the
// offset is -10, so 10 stays at 10 and 12 goes to 14. Only the Z angle and the X and Y scale are
// used.
Affine2 LocalAffine(const SceneObject& o, Vec2 pivotPoint) {
  const Transform& t = o.transform();
  Vec3 s = t.localScale();
  float z = glm::radians(t.localEulerAngles().z);
  // Canvas Y is up, so a positive turn about the view axis is counter-clockwise.
  glm::mat2 rot(std::cos(z), std::sin(z), -std::sin(z), std::cos(z));
  // Scale applies first, then the turn, so a stretched element keeps its right angles.
  glm::mat2 m = rot * glm::mat2(s.x, 0.f, 0.f, s.y);
  return {m, pivotPoint - m * pivotPoint};
}

}  // namespace

// The order is the priority: disabled wins over pressed, and pressed over hovered.
Color32 TintOf(const Selectable& s) {
  if (!s.interactable) return s.colors.disabledColor;
  if (s.pressed) return s.colors.pressedColor;
  if (s.hovered) return s.colors.highlightedColor;
  return s.colors.normalColor;
}

void UiPainter::Paint(Engine& engine, float pixelsPerUnit) {
  pixelsPerUnit_ = pixelsPerUnit;
  // Has to precede the walk, which reads the rects that layout produces.
  engine.ui().UpdateLayout();
  atlas_.SetPixelScale(pixelsPerUnit);
  auto canvases = engine.FindComponents<Canvas>();
  // Stable, so canvases with the same sortOrder keep the order in which they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  focused_ = engine.ui().focusShown() ? engine.ui().Focused() : nullptr;
  for (Canvas* c : canvases) {
    if (!c->enabled()) continue;
    // Both notes belong to one canvas; left over, they would repeat its lists and ring on the next
    // one.
    openLists_.clear();
    focusSeen_ = false;
    Walk(c->sceneObject(), Affine2{});
    // Open dropdown lists hang over everything else of their canvas, the focus over them.
    for (auto& l : openLists_) DropdownList(*l.d, l.rect, l.xf);
    if (focusSeen_) FocusRing(focusRect_, focusXf_);
  }
}

// Four bars just inside the rect. The side bars stop short of the top and bottom ones, so a
// translucent colour is not laid down twice at the corners.
void UiPainter::Ring(const Rect2& r, const Affine2& xf, float width, Vec4 color) {
  Quad({Vec2(r.min.x, r.max.y - width), r.max}, xf, color, FlatMode::Rect, 0.f);
  Quad({r.min, Vec2(r.max.x, r.min.y + width)}, xf, color, FlatMode::Rect, 0.f);
  Quad({Vec2(r.min.x, r.min.y + width), Vec2(r.min.x + width, r.max.y - width)}, xf, color, FlatMode::Rect, 0.f);
  Quad({Vec2(r.max.x - width, r.min.y + width), Vec2(r.max.x, r.max.y - width)}, xf, color, FlatMode::Rect, 0.f);
}

void UiPainter::FocusRing(const Rect2& r, const Affine2& xf) {
  // A dark edge outside a bright one: it reads on light buttons and on dark panels alike.
  const float gap = 6.f, bright = 6.f, dark = 3.f;
  // Measured outward from the control: 6 units of gap, the bright ring from 6 to 12, and the dark
  // one from 12 to 15.
  Rect2 inner{r.min - Vec2(gap), r.max + Vec2(gap)};
  Rect2 outer{inner.min - Vec2(bright), inner.max + Vec2(bright)};
  Ring({outer.min - Vec2(dark), outer.max + Vec2(dark)}, xf, dark, Vec4(0.04f, 0.05f, 0.1f, 0.9f));
  Ring(outer, xf, bright, Vec4(1.f, 0.82f, 0.2f, 1.f));
}

// Corners run counter-clockwise from the bottom left. The half size comes from the rect before the
// transform, so param, such as a corner radius, is in those same unscaled units.
void UiPainter::Quad(const Rect2& r, const Affine2& xf, Vec4 color, FlatMode mode, float param) {
  Vec2 p[4] = {xf(r.min), xf({r.max.x, r.min.y}), xf(r.max), xf({r.min.x, r.max.y})};
  Vec3 k[4];
  for (int i = 0; i < 4; ++i) k[i] = Vec3(p[i], 0.f);
  Vec2 h = r.size() * 0.5f;
  batch_.Shape(k, h, color, mode, param);
}

// An inactive or destroyed object hides its whole subtree. One without a UIRect, or with an empty
// rect, draws nothing itself but its children are still visited.
void UiPainter::Walk(SceneObject& o, const Affine2& parent) {
  if (!o.activeSelf() || o.destroyed()) return;
  Affine2 xf = parent;
  UIRect* ui = o.GetComponent<UIRect>();
  Rect2 rect;
  if (ui) {
    rect = ui->CanvasRect();
    // The pivot is a fraction of the rect, so 0.5 on both axes is its centre.
    Vec2 pivotPoint = rect.min + rect.size() * ui->pivot;
    xf = parent * LocalAffine(o, pivotPoint);
  }
  if (ui && rect.size().x > 0.f && rect.size().y > 0.f) {
    Selectable* sel = nullptr;
    for (auto* s : o.GetComponents<Selectable>())
      if (s->enabled()) sel = s;
    if (sel && sel == focused_) {
      focusSeen_ = true;
      focusRect_ = rect;
      focusXf_ = xf;
    }
    // Casting a null sel gives null, so an object without a control passes through all the casts
    // below.
    auto* slider = dynamic_cast<cp::Slider*>(sel);
    // A status bar is no control: it keeps its colours whether interactable or not.
    bool statusBar = slider && !slider->showHandle;
    Vec4 tint = sel && !statusBar ? ToVec4(TintOf(*sel)) : Vec4(1.f);
    if (auto* img = o.GetComponent<Image>(); img && img->enabled()) {
      SpriteShape sh = SpriteByName(img->sprite);
      float half = std::min(rect.size().x, rect.size().y) * 0.5f;
      // The sprite's radius is a fraction of half the shorter side. A cornerRadius of 0 or more
      // replaces it, in canvas units and capped at that half: on a 40 x 20 rect, 16 becomes 10.
      float param = sh.radius * half;
      if (img->cornerRadius >= 0.f && sh.mode == FlatMode::Rect) param = std::min(img->cornerRadius, half);
      Quad(rect, xf, Mul(tint, img->color), sh.mode, param);
    }
    if (statusBar)
      StatusBar(*slider, rect, xf);
    else if (slider)
      Slider(*slider, rect, xf);
    if (auto* t = dynamic_cast<cp::Toggle*>(sel)) Toggle(*t, rect, xf);
    if (auto* d = dynamic_cast<cp::Dropdown*>(sel)) Dropdown(*d, rect, xf);
    if (auto* l = o.GetComponent<LabelBase>(); l && l->enabled())
      Label(*l, rect, xf, dynamic_cast<RichText*>(l) != nullptr);
  }
  // Children come after everything their parent drew, so they appear on top and inherit its
  // transform.
  for (SceneObject* c : o.children()) Walk(*c, xf);
}

// Draws the bar, then the fill, then the knob, each over the one before. The bar takes 36% of the
// rect's thickness, the knob all of it.
void UiPainter::Slider(const cp::Slider& s, const Rect2& r, const Affine2& xf) {
  Vec4 tint = ToVec4(TintOf(s));
  bool horizontal = s.direction == cp::Slider::Direction::LeftToRight;
  float t = Clamp01(s.shownNormalizedValue());
  float thick = (horizontal ? r.size().y : r.size().x) * 0.36f;
  Rect2 bar = r;
  if (horizontal) {
    bar.min.y = r.center().y - thick * 0.5f, bar.max.y = r.center().y + thick * 0.5f;
  } else {
    bar.min.x = r.center().x - thick * 0.5f, bar.max.x = r.center().x + thick * 0.5f;
  }
  Quad(bar, xf, tint * Vec4(0.18f, 0.2f, 0.24f, 0.85f), FlatMode::Rect, thick * 0.5f);
  float d = horizontal ? r.size().y : r.size().x;
  // The knob stays inside the rect: its centre travels between half a knob from each end.
  float len = horizontal ? r.size().x : r.size().y;
  // On a 200 x 40 slider the knob is 40 wide and its centre runs from 20 to 180. A rect no longer
  // than two knobs gets no inset, so there the centre reaches the very ends.
  float inset = len > 2.f * d ? d * 0.5f : 0.f;
  auto at = [&](float u) { return (horizontal ? r.min.x : r.min.y) + inset + (len - 2.f * inset) * u; };
  float along = at(t);
  Vec2 c = horizontal ? Vec2(along, r.center().y) : Vec2(r.center().x, along);
  // A range across zero (steering, throttle with reverse) fills from its zero point,
  // so at rest it shows no fill.
  float lo = std::min(s.minValue, s.maxValue), hi = std::max(s.minValue, s.maxValue);
  // The division is only reached when the limits lie on either side of zero, so they differ. For
  // -1 to 1 on that 200-unit slider zero sits at 100, and a position of 0.25 puts the knob at 60,
  // filling 60 to 100.
  float zero = lo < 0.f && hi > 0.f ? at((0.f - s.minValue) / (s.maxValue - s.minValue)) : at(0.f);
  Rect2 fill = bar;
  (horizontal ? fill.min.x : fill.min.y) = std::min(zero, along);
  (horizontal ? fill.max.x : fill.max.y) = std::max(zero, along);
  // Leaves out a sliver of half a unit or less, as when the knob rests on the zero point.
  if (fill.size().x > 0.5f && fill.size().y > 0.5f)
    Quad(fill, xf, tint * Vec4(1.f, 0.74f, 0.16f, 1.f), FlatMode::Rect, thick * 0.5f);
  Rect2 knob{c - Vec2(d * 0.5f), c + Vec2(d * 0.5f)};
  // A faint dark disc at full size; the light one above it is 6% smaller on each side and leaves a
  // thin rim. Its alpha follows the tint, so it fades with the control.
  Quad(knob, xf, Vec4(0.f, 0.f, 0.f, 0.25f * tint.a), FlatMode::Circle, 0.f);
  Rect2 inner{knob.min + Vec2(d * 0.06f), knob.max - Vec2(d * 0.06f)};
  Quad(inner, xf, tint * Vec4(0.97f, 0.97f, 0.97f, 1.f), FlatMode::Circle, 0.f);
}

// A fill inside a padded trough, without knob or tint. A 200 x 20 bar gets padding of 2.8 and end
// radius of 7.2.
void UiPainter::StatusBar(const cp::Slider& s, const Rect2& r, const Affine2& xf) {
  bool horizontal = s.direction == cp::Slider::Direction::LeftToRight;
  float t = Clamp01(s.shownNormalizedValue());
  float thin = horizontal ? r.size().y : r.size().x;
  float pad = std::min(thin * 0.14f, 6.f);
  Rect2 in{r.min + Vec2(pad), r.max - Vec2(pad)};
  if (in.size().x <= 0.5f || in.size().y <= 0.5f) return;
  float radius = (thin - 2.f * pad) * 0.5f;
  Quad(in, xf, Vec4(0.f, 0.f, 0.f, 0.35f), FlatMode::Rect, radius);
  Rect2 fill = in;
  if (horizontal)
    fill.max.x = in.min.x + in.size().x * t;
  else
    fill.max.y = in.min.y + in.size().y * t;
  if (fill.size().x <= 0.5f || fill.size().y <= 0.5f) return;
  // A short fill is narrower than the full end radius allows, so the radius shrinks to half its
  // smaller side.
  float rf = std::min(radius, std::min(fill.size().x, fill.size().y) * 0.5f);
  Quad(fill, xf, ToVec4(s.fillColor), FlatMode::Rect, rf);
  // A lighter band along the top edge gives the fill some depth.
  Rect2 glans = fill;
  // The band covers 38% of the thickness and is pulled in at both ends to stay within the rounded
  // corners. On a vertical bar it runs along the left side.
  if (horizontal)
    glans.min.y = fill.max.y - fill.size().y * 0.38f, glans.min.x += rf * 0.5f, glans.max.x -= rf * 0.5f;
  else
    glans.max.x = fill.min.x + fill.size().x * 0.38f, glans.min.y += rf * 0.5f, glans.max.y -= rf * 0.5f;
  if (glans.size().x > 0.5f && glans.size().y > 0.5f)
    Quad(glans, xf, Vec4(1.f, 1.f, 1.f, 0.18f), FlatMode::Rect, std::min(glans.size().x, glans.size().y) * 0.5f);
}

void UiPainter::Toggle(const cp::Toggle& t, const Rect2& r, const Affine2& xf) {
  Vec4 tint = ToVec4(TintOf(t));
  // A switch as wide as the rect allows, at most twice as wide as it is high.
  float h = std::min(r.size().y * 0.66f, r.size().x * 0.5f), w = std::min(r.size().x, h * 2.f);
  Rect2 track{Vec2(r.center().x - w * 0.5f, r.center().y - h * 0.5f), Vec2(r.center().x + w * 0.5f, r.center().y + h * 0.5f)};
  Quad(track, xf, tint * ToVec4(t.isOn() ? t.trackOn : t.trackOff), FlatMode::Rect, h * 0.5f);
  // The knob is 80% of the height, which leaves a margin of 10% around it at either end.
  float d = h * 0.8f, m = (h - d) * 0.5f;
  float cx = t.isOn() ? track.max.x - m - d * 0.5f : track.min.x + m + d * 0.5f;
  Rect2 knob{Vec2(cx - d * 0.5f, r.center().y - d * 0.5f), Vec2(cx + d * 0.5f, r.center().y + d * 0.5f)};
  // Y points up, so subtracting moves the shadow down. It is drawn before the knob that covers
  // most of it.
  Rect2 shade{knob.min - Vec2(0.f, h * 0.04f), knob.max - Vec2(0.f, h * 0.04f)};
  Quad(shade, xf, Vec4(0.f, 0.f, 0.f, 0.3f * tint.a), FlatMode::Circle, 0.f);
  Quad(knob, xf, tint * ToVec4(t.knobColor), FlatMode::Circle, 0.f);
}

void UiPainter::Dropdown(const cp::Dropdown& d, const Rect2& r, const Affine2& xf) {
  Vec4 tint = ToVec4(TintOf(d));
  float h = r.size().y;
  Quad(r, xf, tint * ToVec4(d.boxColor), FlatMode::Rect, h * 0.22f);
  // A chevron pointing down at the right end: two strokes of an arrow's head.
  float a = h * 0.36f;
  Rect2 ar{Vec2(r.max.x - h * 0.55f - a * 0.5f, r.center().y - a * 0.5f),
           Vec2(r.max.x - h * 0.55f + a * 0.5f, r.center().y + a * 0.5f)};
  Vec2 c = ar.center();
  // glm fills matrices column by column, so this sends the shape's right to down, and the expanded
  // version sends it to up.
  Affine2 down{glm::mat2(0.f, -1.f, 1.f, 0.f), Vec2(0.f)};
  if (d.expanded) down.m = glm::mat2(0.f, 1.f, -1.f, 0.f);  // up while the list is open
  // Keeps the centre of the arrow in place, by the same rule as LocalAffine.
  down.t = c - down.m * c;
  Quad(ar, xf * down, tint * ToVec4(d.arrowColor), FlatMode::Arrow, 0.f);
  // The box writes its own caption only when no separate label is assigned; the range test covers
  // an empty list or no choice.
  if (!d.captionText && d.value() >= 0 && d.value() < static_cast<int>(d.options.size())) {
    Rect2 textRect{r.min + Vec2(h * 0.3f, 0.f), Vec2(r.max.x - h, r.max.y)};
    text::Style st{false, d.optionTextColor, h * 0.5f};
    Text(d.options[static_cast<std::size_t>(d.value())].text, st, TextAlign::Left, textRect, xf);
  }
  // Drawn here, the list would be covered by objects visited later, so Paint draws it after the
  // walk with the rect and transform saved now.
  if (d.expanded) openLists_.push_back({&d, r, xf});
}

// Rows hang downward from the box. With height 40, lower edge at 300 and three options, the rows
// are 260 to 300, 220 to 260 and 180 to 220, on a sheet from 176 to 298.
void UiPainter::DropdownList(const cp::Dropdown& d, const Rect2& r, const Affine2& xf) {
  float h = r.size().y;
  const float n = static_cast<float>(d.options.size());
  // The list: one dark rounded sheet under the box, a row per option, the chosen one lit.
  Rect2 sheet{Vec2(r.min.x, r.min.y - h * n - 4.f), Vec2(r.max.x, r.min.y - 2.f)};
  Rect2 shadow{sheet.min + Vec2(6.f, -8.f), sheet.max + Vec2(6.f, -8.f)};
  Quad(shadow, xf, Vec4(0.f, 0.f, 0.f, 0.35f), FlatMode::Rect, h * 0.22f);
  Quad(sheet, xf, ToVec4(d.listColor), FlatMode::Rect, h * 0.22f);
  for (std::size_t i = 0; i < d.options.size(); ++i) {
    // Rows as the taps find them: each one box-height tall, straight under the box.
    Rect2 row{Vec2(r.min.x, r.min.y - h * static_cast<float>(i + 1)), Vec2(r.max.x, r.min.y - h * static_cast<float>(i))};
    bool chosen = static_cast<int>(i) == d.value();
    if (static_cast<int>(i) == d.highlighted && !chosen) {
      // The option the keys point at: an outline, the chosen one keeps its fill.
      Rect2 lit{row.min + Vec2(6.f, 4.f), row.max - Vec2(6.f, 4.f)};
      Ring(lit, xf, 4.f, Vec4(1.f, 0.82f, 0.2f, 1.f));
    }
    if (chosen) {
      Rect2 lit{row.min + Vec2(6.f, 4.f), row.max - Vec2(6.f, 4.f)};
      Quad(lit, xf, ToVec4(d.chosenColor), FlatMode::Rect, h * 0.18f);
    } else if (i + 1 < d.options.size() && static_cast<int>(i + 1) != d.value()) {
      // A thin line between neighbouring rows, left out after the last row and on both sides of
      // the chosen one, whose fill already separates it.
      Rect2 line{Vec2(row.min.x + h * 0.3f, row.min.y - 1.f), Vec2(row.max.x - h * 0.3f, row.min.y + 1.f)};
      Quad(line, xf, Vec4(1.f, 1.f, 1.f, 0.1f), FlatMode::Rect, 0.f);
    }
    Rect2 textRect{row.min + Vec2(h * 0.3f, 0.f), Vec2(row.max.x - h * 0.3f, row.max.y)};
    text::Style st{chosen, d.optionTextColor, h * 0.5f};
    Text(d.options[i].text, st, TextAlign::Left, textRect, xf);
  }
}

// Tags are read only for rich labels; elsewhere they appear as written. A fitted label may shrink
// to a third of its size before being cut, while any other wraps at the rect's width and may run
// past its height.
void UiPainter::Label(const LabelBase& l, const Rect2& rect, const Affine2& xf, bool rich) {
  text::Style st{l.bold, l.color, l.fontSize, l.letterSpacing, l.breakWords};
  auto runs = rich ? text::ParseRichText(l.text, st) : text::PlainText(l.text, st);
  if (l.fitToRect) {
    constexpr float kSmallest = 1.f / 3;
    Draw(text::LayoutToFit(runs, atlas_, rect.size(), l.fontSize, kSmallest).lines, l.align, rect, xf);
  } else {
    LaidOut(runs, l.align, rect, xf, l.fontSize);
  }
}

void UiPainter::Text(std::string_view utf8, const text::Style& style, TextAlign align, const Rect2& rect,
                     const Affine2& xf) {
  LaidOut(text::PlainText(utf8, style), align, rect, xf, style.size);
}

void UiPainter::LaidOut(const std::vector<text::Run>& runs, TextAlign align, const Rect2& rect, const Affine2& xf,
                        float baseSize) {
  Draw(text::Layout(runs, atlas_, rect.size().x, baseSize), align, rect, xf);
}

// Centres the block of lines vertically, then works down from its top. Two lines of size 36 are
// 84.24 high, so around a centre of 100 the top is 142.12 and the first baseline 108.64.
void UiPainter::Draw(const std::vector<text::Line>& lines, TextAlign align, const Rect2& rect, const Affine2& xf) {
  float total = 0.f;
  for (auto& ln : lines) total += text::LineHeight(ln.size);
  float k = pixelsPerUnit_;
  // Rounds to whole device pixels so glyph bitmaps stay sharp: at 1.5 pixels per unit, 10.3
  // becomes 15 pixels, or 10. Under a turn or scale canvas positions no longer match the pixel
  // grid, so the value is left alone.
  auto snap = [&](float v) { return xf.identity() ? std::round(v * k) / k : v; };
  float top = rect.center().y + total * 0.5f;
  for (auto& ln : lines) {
    float baseline = snap(top - text::Ascent(ln.size));
    top -= text::LineHeight(ln.size);
    float x0 = align == TextAlign::Left ? rect.min.x
               : align == TextAlign::Right ? rect.max.x - ln.width
                                           : rect.center().x - ln.width * 0.5f;
    for (auto& g : ln.glyphs) {
      // Spaces need no quad; their width is already in the positions of the glyphs after them.
      if (g.code == U' ') continue;
      int px = FontAtlas::PixelSize(g.style.size, k);
      const FontAtlas::Glyph* gl = atlas_.Get(g.code, g.style.bold, px);
      if (!gl || gl->w == 0) continue;
      // The atlas measures in pixels, so offsets and sizes are divided by k to get canvas units.
      // The pen position and left offset are rounded together, which puts the bitmap's own edge on
      // a pixel.
      float gx = snap(x0 + g.x + static_cast<float>(gl->left) / k);
      float gy1 = baseline + static_cast<float>(gl->top) / k;
      float gy0 = gy1 - static_cast<float>(gl->h) / k;
      float gx1 = gx + static_cast<float>(gl->w) / k;
      Vec2 p[4] = {xf({gx, gy0}), xf({gx1, gy0}), xf({gx1, gy1}), xf({gx, gy1})};
      Vec3 c[4];
      for (int i = 0; i < 4; ++i) c[i] = Vec3(p[i], 0.f);
      // Atlas rows run top-down: the quad's bottom samples the bitmap's last row.
      Vec2 uv0(static_cast<float>(gl->x), static_cast<float>(gl->y + gl->h));
      Vec2 uv1(static_cast<float>(gl->x + gl->w), static_cast<float>(gl->y));
      batch_.Glyph(c, uv0, uv1, ToVec4(g.style.color));
    }
  }
}

}  // namespace cp::gl
