#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/application.h"

namespace cp {

namespace {
// Reference size of the canvas a rect belongs to (the nearest Canvas up the tree).
Vec2 ReferenceSizeOf(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (const Canvas* c = p->GetComponent<Canvas>()) return c->referenceSize;
  return Vec2(1920.f, 1080.f);
}
}  // namespace

Rect2 UIRect::CanvasRect() const {
  Rect2 parentRect;
  SceneObject* p = sceneObject().parent();
  UIRect* pr = p ? p->GetComponent<UIRect>() : nullptr;
  // Only the direct parent counts: if it has no UIRect, the rect is laid out against the whole
  // canvas, even when an object further up has one.
  if (pr) {
    parentRect = pr->CanvasRect();
  } else {
    parentRect = {Vec2(0.f), sceneObject().engine().ui().CanvasSize(ReferenceSizeOf(sceneObject()))};
  }
  // A safe area ignores its own anchors, pivot and size and fills its parent less the insets.
  if (sceneObject().GetComponent<SafeArea>()) return sceneObject().engine().ui().Inset(parentRect, ReferenceSizeOf(sceneObject()));
  Vec2 psize = parentRect.size();
  Vec2 aMin = parentRect.min + anchorMin * psize;
  Vec2 aMax = parentRect.min + anchorMax * psize;
  // With equal anchors sizeDelta is the whole size; with split anchors it is added to the
  // stretched span. On a parent 1000 wide, anchors and pivot at 0.5, position 100 and sizeDelta
  // 200 give a pivot at 600 and a rect from 500 to 700.
  Vec2 size = (aMax - aMin) + sizeDelta;
  // The pivot sits at the anchor reference point plus the anchored position.
  Vec2 anchorRef = aMin + (aMax - aMin) * pivot;
  Vec2 pivotPos = anchorRef + anchoredPosition;
  Rect2 r;
  r.min = pivotPos - size * pivot;
  r.max = r.min + size;
  return r;
}

// Walks the rows with y as the distance down from the top. Padding 10, spacing 5 and rows 40 and
// 30 high put the tops at 10 and 55 and end at 85, to which fitHeight adds the bottom padding.
void VerticalStack::Arrange() {
  float y = paddingTop;
  bool first = true;
  for (UIRect* r : rows) {
    // A hidden row takes neither height nor spacing, so the rows below close up.
    if (!r || !r->sceneObject().activeSelf()) continue;
    if (!first) y += spacing;
    first = false;
    // Both anchors on the top edge make sizeDelta.y the row's real height, which the running sum
    // relies on. The x layout is left alone.
    r->anchorMin.y = r->anchorMax.y = 1.f;
    r->pivot.y = 1.f;
    r->anchoredPosition.y = -y;
    y += r->sizeDelta.y;
  }
  if (fitHeight)
    if (auto* own = sceneObject().GetComponent<UIRect>()) own->sizeDelta.y = y + paddingBottom;
  // Overlays copy their row only after the loop has placed it; copied earlier, they would trail
  // one layout behind.
  for (const Overlay& o : overlays) {
    if (!o.rect || !o.row) continue;
    o.rect->anchorMin = o.row->anchorMin;
    o.rect->anchorMax = o.row->anchorMax;
    o.rect->pivot = o.row->pivot;
    o.rect->anchoredPosition = o.row->anchoredPosition;
    o.rect->sizeDelta = o.row->sizeDelta;
  }
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  auto handlers = onClick;  // a handler may rebind the button
  for (auto& f : handlers)
    if (f) f();
  return true;
}

void Slider::SetValueWithoutNotify(float v) {
  // std::clamp needs its bounds in order, so sorting them lets a slider run from a high minValue
  // to a low maxValue.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  value_ = v;
}

void Slider::SetValue(float v) {
  float old = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping and rounding, so pushing a slider past the end it already rests on
  // notifies nobody.
  if (value_ != old) {
    auto handlers = onValueChanged;
    for (auto& f : handlers)
      if (f) f(value_);
  }
}

// Sets a display value apart from value_: it is clamped but not rounded, and no handler runs.
void Slider::SetShownValue(float v) {
  shownValue_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  shown_ = true;
}

float Slider::shownNormalizedValue() const {
  if (maxValue == minValue) return 0.f;
  return (shownValue() - minValue) / (maxValue - minValue);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.f;
  // Holds for a reversed range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return (value_ - minValue) / (maxValue - minValue);
}

void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  on_ = on;
  auto handlers = onValueChanged;
  for (auto& f : handlers)
    if (f) f(on_);
}

void Dropdown::SetValueWithoutNotify(int v) {
  // With no options yet the index is kept as given; RefreshShownValue then leaves the caption as
  // it was.
  if (!options.empty()) v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  value_ = v;
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int old = value_;
  SetValueWithoutNotify(v);
  if (value_ != old) {
    auto handlers = onValueChanged;
    for (auto& f : handlers)
      if (f) f(value_);
  }
}

void Dropdown::RefreshShownValue() {
  if (captionText && value_ >= 0 && value_ < static_cast<int>(options.size()))
    captionText->text = options[static_cast<std::size_t>(value_)].text;
}

// ---------------- UiSystem ----------------

float UiSystem::CanvasScale(Vec2 ref) const {
  if (screenSize_.x <= 0.f || screenSize_.y <= 0.f || ref.x <= 0.f || ref.y <= 0.f) return 1.f;
  // Pixels per canvas unit. The smaller ratio is taken so the whole reference area fits in the
  // window.
  return std::min(screenSize_.x / ref.x, screenSize_.y / ref.y);
}

Vec2 UiSystem::CanvasSize(Vec2 ref) const {
  if (screenSize_.x <= 0.f || screenSize_.y <= 0.f) return ref;
  // The side that limits the scale keeps its reference length exactly.
  float k = CanvasScale(ref);
  // A 960x1080 window with a 1920x1080 reference has ratios 0.5 and 1, so k is 0.5 and the canvas
  // is 1920x2160: the spare side grows beyond its reference.
  Vec2 size = screenSize_ / k;
  if (screenSize_.x / ref.x <= screenSize_.y / ref.y)
    size.x = ref.x;
  else
    size.y = ref.y;
  return size;
}

void UiSystem::SetSafeInsets(Insets px) {
  // Kept in window pixels, since each canvas may have its own scale; negative insets count as zero
  // so they cannot widen a rect.
  safeInsets_ = {std::max(0.f, px.left), std::max(0.f, px.bottom), std::max(0.f, px.right), std::max(0.f, px.top)};
}

Rect2 UiSystem::SafeRect(Vec2 ref) const { return Inset({Vec2(0.f), CanvasSize(ref)}, ref); }

Rect2 UiSystem::Inset(Rect2 r, Vec2 ref) const {
  float k = CanvasScale(ref);
  // Pixels become canvas units here: an inset of 100 pixels at scale 0.5 takes 200 units.
  r.min += Vec2(safeInsets_.left, safeInsets_.bottom) / k;
  r.max -= Vec2(safeInsets_.right, safeInsets_.top) / k;
  // Insets larger than the window leave an empty rect at its centre, never a negative one.
  if (r.max.x < r.min.x) r.min.x = r.max.x = (r.min.x + r.max.x) * 0.5f;
  if (r.max.y < r.min.y) r.min.y = r.max.y = (r.min.y + r.max.y) * 0.5f;
  return r;
}

Vec2 UiSystem::ScreenToCanvas(Vec2 pixel, Vec2 ref) const {
  Vec2 screen = screenSize_.x > 0.f && screenSize_.y > 0.f ? screenSize_ : ref;
  Vec2 canvas = CanvasSize(ref);
  // Pixel y runs down from the top and canvas y up from the bottom, hence the flip: pixel row 0
  // lands on the canvas's top edge.
  return Vec2(pixel.x / screen.x * canvas.x, (screen.y - pixel.y) / screen.y * canvas.y);
}

namespace {
// The pointer id of taps made by name (input scripts, tests); real fingers count from 1.
constexpr int kNamedTapPointer = 1 << 20;
// Compares addresses only, so it may be asked about a widget that has since been destroyed.
bool IsLive(const std::vector<Selectable*>& live, const Selectable* s) {
  return std::find(live.begin(), live.end(), s) != live.end();
}
}  // namespace

bool UiSystem::PressButton(const std::string& objectName, std::string* why) {
  // The name may come from a file (an input script): logged with control characters
  // shown as "?", so it cannot write escape sequences to a terminal.
  std::string shown = objectName;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  auto refuse = [&](const std::string& reason) {
    engine_.log().Warning("button \"" + shown + "\" " + reason);
    if (why) *why = reason;
    return false;
  };
  SceneObject* o = engine_.Find(objectName);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b) {
    engine_.log().Warning("no active button named \"" + shown + "\"");
    if (why) *why = "no active button by that name";
    return false;
  }
  if (!b->interactable || !b->isActiveAndEnabled()) return refuse("is not interactable");
  UIRect* r = o->GetComponent<UIRect>();
  if (!r) return refuse("has no rect on screen");
  UpdateLayout();
  // The finger goes to the middle of what is on screen of the button.
  const Rect2 rect = r->CanvasRect();
  const Vec2 screen = CanvasSize(ReferenceSizeOf(*o));
  Rect2 seen{glm::max(rect.min, Vec2(0.f)), glm::min(rect.max, screen)};
  if (seen.min.x >= seen.max.x || seen.min.y >= seen.max.y) return refuse("is off screen");
  const Vec2 at = seen.center();
  if (HitTest(at) != b) return refuse("is covered");
  PointerDown(at, kNamedTapPointer);
  if (Lift(at, kNamedTapPointer) != b) return refuse("did not take the tap");
  return true;
}

namespace {
// A raycast target: a widget, or an image that takes taps.
struct RaycastTarget {
  Selectable* widget = nullptr;
  const Image* image = nullptr;
  const SceneObject* object = nullptr;
};

// Draw order of UI objects: canvases by sort order, then depth-first in creation order.
void CollectTargets(SceneObject& o, std::vector<RaycastTarget>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  if (const Image* img = o.GetComponent<Image>(); img && img->raycastTarget && img->isActiveAndEnabled())
    out.push_back({nullptr, img, &o});
  // Pushed after the object's own image, so the widget wins over it. Interactable is not checked:
  // a greyed widget still blocks what lies behind it.
  for (auto* s : o.GetComponents<Selectable>())
    if (s->isActiveAndEnabled()) out.push_back({s, nullptr, &o});
  for (SceneObject* c : o.children()) CollectTargets(*c, out);
}

// The widget an image passes a tap to: on its own object or the nearest above it.
Selectable* OwningWidget(const SceneObject* o) {
  for (; o; o = o->parent())
    for (auto* s : o->GetComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}
}  // namespace

void UiSystem::UpdateLayout() {
  for (VerticalStack* v : engine_.FindComponents<VerticalStack>())
    if (v->enabled()) v->Arrange();
}

namespace {
std::vector<RaycastTarget> AllTargets(Engine& engine) {
  auto canvases = engine.FindComponents<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<RaycastTarget> targets;
  for (Canvas* cv : canvases) CollectTargets(cv->sceneObject(), targets);
  return targets;
}

Selectable* TopAt(const std::vector<RaycastTarget>& targets, Vec2 pos) {
  const RaycastTarget* top = nullptr;
  for (const RaycastTarget& t : targets) {
    UIRect* r = t.object->GetComponent<UIRect>();
    if (!r) continue;
    Rect2 rect = r->CanvasRect();
    if (auto* d = dynamic_cast<Dropdown*>(t.widget); d && d->expanded) {
      // The open option list hangs below the dropdown.
      rect.min.y -= rect.size().y * static_cast<float>(d->options.size());
    }
    if (rect.Contains(pos)) top = &t;  // later-drawn targets are on top
  }
  if (!top) return nullptr;
  return top->widget ? top->widget : OwningWidget(top->object);
}

// The part of a widget's rect that is on screen; empty when none is.
Rect2 SeenRect(const Selectable& s, Vec2 screen) {
  const UIRect* r = s.sceneObject().GetComponent<UIRect>();
  if (!r) return {};
  const Rect2 rect = r->CanvasRect();
  Rect2 seen{glm::max(rect.min, Vec2(0.f)), glm::min(rect.max, screen)};
  if (seen.min.x >= seen.max.x || seen.min.y >= seen.max.y) return {};
  return seen;
}
}  // namespace

Selectable* UiSystem::HitTest(Vec2 pos) const { return TopAt(AllTargets(engine_), pos); }

std::vector<Selectable*> UiSystem::FocusCandidates() const {
  std::vector<Selectable*> out;
  const auto targets = AllTargets(engine_);
  for (const RaycastTarget& t : targets) {
    Selectable* s = t.widget;
    if (!s || !s->interactable) continue;
    // A bare selectable only swallows taps (a panel's cover): nothing to use.
    if (!dynamic_cast<Button*>(s) && !dynamic_cast<Toggle*>(s) && !dynamic_cast<Slider*>(s) && !dynamic_cast<Dropdown*>(s))
      continue;
    // A read-only bar is no control.
    if (auto* sl = dynamic_cast<Slider*>(s); sl && !sl->showHandle) continue;
    const Rect2 seen = SeenRect(*s, CanvasSize(ReferenceSizeOf(s->sceneObject())));
    if (seen.size().x <= 0.f) continue;
    if (TopAt(targets, seen.center()) == s) out.push_back(s);
  }
  return out;
}

namespace {
Vec2 CentreOf(const Selectable& s) {
  const UIRect* r = s.sceneObject().GetComponent<UIRect>();
  return r ? r->CanvasRect().center() : Vec2(0.f);
}
// Reading order: top to bottom, then left to right.
bool Before(const Selectable* a, const Selectable* b) {
  const Vec2 pa = CentreOf(*a), pb = CentreOf(*b);
  if (std::abs(pa.y - pb.y) > 1.f) return pa.y > pb.y;
  return pa.x < pb.x;
}
}  // namespace

Selectable* UiSystem::Focused() {
  const auto c = FocusCandidates();
  Selectable* best = nullptr;
  for (Selectable* s : c)
    if (!best || (s->preferFocus && !best->preferFocus) || (s->preferFocus == best->preferFocus && Before(s, best)))
      best = s;
  // A focus the player moved stays while it can; one the screen chose gives way to a
  // widget that asks for focus and has become ready since (the next-level button once
  // it is enabled).
  const bool kept = std::find(c.begin(), c.end(), focused_) != c.end();
  if (kept && (!focusByDefault_ || !best || !best->preferFocus)) return focused_;
  focused_ = best;
  focusByDefault_ = true;
  return best;
}

bool UiSystem::ShowFocus() {
  if (keyboardMode_) return true;
  keyboardMode_ = true;
  Focused();
  return false;
}

void UiSystem::MoveFocus(FocusMove d) {
  if (!ShowFocus()) return;
  Selectable* from = Focused();
  if (!from) return;
  const bool vertical = d == FocusMove::Up || d == FocusMove::Down;
  if (auto* dd = dynamic_cast<Dropdown*>(from); dd && dd->expanded) {
    if (!vertical || dd->options.empty()) return;
    const int n = static_cast<int>(dd->options.size());
    dd->highlighted = std::clamp((dd->highlighted < 0 ? dd->value() : dd->highlighted) + (d == FocusMove::Down ? 1 : -1), 0, n - 1);
    return;
  }
  if (auto* sl = dynamic_cast<Slider*>(from); sl && !vertical && sl->direction == Slider::Direction::LeftToRight) {
    float step = (sl->maxValue - sl->minValue) / 20.f;
    if (sl->wholeNumbers) step = step < 0 ? -1.f : 1.f;
    sl->SetValue(sl->value() + (d == FocusMove::Right ? step : -step));
    return;
  }
  const Vec2 dir = d == FocusMove::Up ? Vec2(0.f, 1.f)
                   : d == FocusMove::Down ? Vec2(0.f, -1.f)
                   : d == FocusMove::Left ? Vec2(-1.f, 0.f)
                                          : Vec2(1.f, 0.f);
  const UIRect* fr = from->sceneObject().GetComponent<UIRect>();
  const Rect2 a = fr->CanvasRect();
  // A widget in line that way (side by side, or one above the other, whatever their
  // centres) wins over any that is not, the nearest first; else the nearest by a
  // distance that counts the sideways part twice.
  Selectable* best = nullptr;
  float bestScore = 0.f;
  bool bestInLine = false;
  for (Selectable* s : FocusCandidates()) {
    if (s == from) continue;
    const Rect2 b = s->sceneObject().GetComponent<UIRect>()->CanvasRect();
    const Vec2 delta = b.center() - a.center();
    const float along = glm::dot(delta, dir);
    if (along <= 1.f) continue;
    const bool inLine = vertical ? (b.min.x < a.max.x && b.max.x > a.min.x) : (b.min.y < a.max.y && b.max.y > a.min.y);
    const float score = inLine ? along : along + 2.f * std::abs(vertical ? delta.x : delta.y);
    if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore))
      best = s, bestScore = score, bestInLine = inLine;
  }
  if (best) focused_ = best, focusByDefault_ = false;
}

void UiSystem::FocusNext() {
  if (!ShowFocus()) return;
  Selectable* from = Focused();
  auto c = FocusCandidates();
  if (c.empty()) return;
  std::stable_sort(c.begin(), c.end(), Before);
  auto it = std::find(c.begin(), c.end(), from);
  focused_ = (it == c.end() || it + 1 == c.end()) ? c.front() : *(it + 1);
  focusByDefault_ = false;
}

bool UiSystem::ActivateFocused() {
  if (!ShowFocus()) return false;
  Selectable* s = Focused();
  if (!s) return false;
  if (auto* b = dynamic_cast<Button*>(s)) return b->Click();
  if (auto* t = dynamic_cast<Toggle*>(s)) {
    t->SetIsOn(!t->isOn());
    return true;
  }
  if (auto* d = dynamic_cast<Dropdown*>(s)) {
    if (!d->expanded) {
      d->expanded = true;
      d->highlighted = d->value();
    } else {
      d->expanded = false;
      if (d->highlighted >= 0 && d->highlighted < static_cast<int>(d->options.size())) d->SetValue(d->highlighted);
    }
    return true;
  }
  return false;
}

bool UiSystem::Back() {
  // The focused widget may be gone with its scene: looked at only when it is still there.
  if (IsLive(engine_.FindComponents<Selectable>(), focused_))
    if (auto* d = dynamic_cast<Dropdown*>(focused_); d && d->expanded) {
      d->expanded = false;
      return true;
    }
  Button* top = nullptr;
  for (Selectable* s : FocusCandidates())
    if (auto* b = dynamic_cast<Button*>(s); b && b->cancel) top = b;  // the last drawn is on top
  return top && top->Click();
}

void UiSystem::DragSlider(Slider& s, Vec2 pos) {
  UIRect* r = s.sceneObject().GetComponent<UIRect>();
  if (!r) return;
  Rect2 rect = r->CanvasRect();
  float t = s.direction == Slider::Direction::LeftToRight
                ? (pos.x - rect.min.x) / std::max(1.f, rect.size().x)
                : (pos.y - rect.min.y) / std::max(1.f, rect.size().y);
  // Clamping keeps a drag beyond the rect at the nearer end. On a range of 0 to 10, a pointer 50
  // units into a 200-wide slider gives 2.5.
  s.SetValue(s.minValue + Clamp01(t) * (s.maxValue - s.minValue));
}


Selectable* UiSystem::Release(int pointerId, const std::vector<Selectable*>& live) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return nullptr;
  Selectable* s = it->second;
  // Erased before any handler runs, so a handler that presses or releases pointers finds this one
  // already free.
  pressed_.erase(it);
  if (!IsLive(live, s)) return nullptr;  // destroyed while held
  s->pressed = false;
  // A widget disabled while held loses its pressed look but gets no release handlers and no click.
  if (!s->interactable) return nullptr;
  auto handlers = s->onPointerUp;
  for (auto& f : handlers)
    if (f) f();
  return s;
}

// Lets go without a hit test, so release handlers run but nothing is clicked. The loop ends
// because each Release erases its entry first.
void UiSystem::ReleaseAllPointers() {
  auto widgets = engine_.FindComponents<Selectable>();
  while (!pressed_.empty()) Release(pressed_.begin()->first, widgets);
}

void UiSystem::PointerDown(Vec2 pos, int pointerId) {
  keyboardMode_ = false;
  auto widgets = engine_.FindComponents<Selectable>();
  // A pointer pressing again (its lift was lost) lets go of what it held first.
  Release(pointerId, widgets);
  UpdateLayout();
  Selectable* s = HitTest(pos);
  if (!s) return;
  for (const auto& [id, held] : pressed_)
    if (held == s) return;  // another pointer has it
  pressed_[pointerId] = s;
  if (!s->interactable) return;
  s->pressed = true;
  auto handlers = s->onPointerDown;
  for (auto& f : handlers)
    if (f) f();
  if (auto* sl = dynamic_cast<Slider*>(s)) DragSlider(*sl, pos);
}

void UiSystem::PointerMove(Vec2 pos, int pointerId) {
  auto widgets = engine_.FindComponents<Selectable>();
  if (pointerId == 0) {  // hover is the mouse's
    Selectable* over = HitTest(pos);
    for (Selectable* w : widgets) w->hovered = (w == over);
  }
  auto it = pressed_.find(pointerId);
  // Liveness comes first because dynamic_cast reads the object. No hit test is made, so a held
  // slider follows the pointer outside its rect.
  if (it != pressed_.end() && IsLive(widgets, it->second))
    if (auto* sl = dynamic_cast<Slider*>(it->second); sl && sl->interactable) DragSlider(*sl, pos);
}

void UiSystem::PointerUp(Vec2 pos, int pointerId) { Lift(pos, pointerId); }

// Returns the button whose click went through; toggles and dropdowns act here too but give null.
Button* UiSystem::Lift(Vec2 pos, int pointerId) {
  Selectable* s = Release(pointerId, engine_.FindComponents<Selectable>());
  if (!s) return nullptr;
  Selectable* over = HitTest(pos);
  if (over != s) return nullptr;
  if (auto* b = dynamic_cast<Button*>(s)) {
    // Copied before the click, whose handlers may replace the observer.
    auto observer = clickObserver_;
    if (!b->Click()) return nullptr;
    if (observer) observer(*b);
    return b;
  } else if (auto* t = dynamic_cast<Toggle*>(s)) {
    t->SetIsOn(!t->isOn());
  } else if (auto* d = dynamic_cast<Dropdown*>(s)) {
    if (!d->expanded) {
      d->expanded = true;
    } else {
      Rect2 rect = d->sceneObject().GetComponent<UIRect>()->CanvasRect();
      float h = rect.size().y;
      // Counts rows below the dropdown: bottom edge 200, height 40 and pointer at 150 give 1.25,
      // option 1. On the dropdown itself the result is negative, and floor keeps -0.5 from
      // becoming option 0, so the list just closes.
      int index = static_cast<int>(std::floor((rect.min.y - pos.y) / std::max(1.f, h)));
      // Closed before SetValue, so value handlers already see the list shut.
      d->expanded = false;
      if (index >= 0 && index < static_cast<int>(d->options.size())) d->SetValue(index);
    }
  }
  return nullptr;
}

}  // namespace cp
