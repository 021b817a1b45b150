#pragma once
// UI widgets as scene components. A scene's canvas has a reference size of
// 1920 x 1080 and scales to the window; a rect's anchored position is the offset of
// its pivot from its anchor, in canvas units, Y up.
//
// The canvas rule: a canvas scales uniformly so that its reference size fits the
// window, and grows along the window's longer side. At 16:9 it is exactly 1920 x 1080,
// at 4:3 1920 x 1440, at 19.5:9 2340 x 1080. The reference rect, centred, is therefore
// always on screen whole: a layout built for 1920 x 1080 around the centre is never cut,
// and what hangs from an edge or corner follows the window's edge (or the safe area's,
// see SafeArea).
//
// A value set from code that differs from the shown one notifies the widget's
// handlers, exactly as a player's change would.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace cp {

// Marks the root of a UI tree.
class Canvas : public Component {
 public:
  Vec2 referenceSize{1920.f, 1080.f};
  int sortOrder = 0;  // higher draws on top
};

struct Rect2 {
  Vec2 min{0.f}, max{0.f};  // canvas units, origin bottom-left, Y up
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UIRect : public Component {
 public:
  Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.f};
  Vec2 sizeDelta{100.f, 100.f};

  void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
  // Rectangle in canvas units, from the parent rect (the canvas for a top rect).
  Rect2 CanvasRect() const;
};

// A rect that is its parent's rect less the window's safe-area insets (cut-outs, rounded
// corners, system bars), whatever its own anchors say. Under a full-screen parent it is
// the safe area; under a panel that slides it slides along. HUD pieces that hang from
// the screen's edges hang from a safe-area rect, so nothing a player must read or touch
// sits under a notch. Backgrounds stay on the full canvas.
class SafeArea : public Component {};

// Lays rows out one under another inside its own rect, top to bottom in the order of
// `rows`: the first row `paddingTop` below the rect's top, `spacing` between rows; a
// row keeps its horizontal place. Inactive rows take no room, so a row the game hides
// leaves no hole. With fitHeight the rect's height follows its rows (plus the padding).
// It lays out when it starts and every frame. Rows are pinned to the rect's top by their
// own top edge. An overlay takes the place and size of its row without taking room of
// its own: made later, it draws over everything made between.
class VerticalStack : public Component {
 public:
  std::vector<UIRect*> rows;
  struct Overlay {
    UIRect* rect;
    UIRect* row;
  };
  std::vector<Overlay> overlays;
  float spacing = 24.f;
  float paddingTop = 30.f, paddingBottom = 30.f;
  bool fitHeight = true;
  void OnStart() override { Arrange(); }
  void OnFrame() override { Arrange(); }
  void Arrange();
};

enum class TextAlign { Left, Center, Right };

// Shared look of both label kinds.
class LabelBase : public Component {
 public:
  std::string text;
  float fontSize = 36.f;
  Color32 color{255, 255, 255, 255};
  TextAlign align = TextAlign::Center;
  bool bold = false;
  // Extra room after every letter, as a fraction of the font size (a big title's
  // letters kept from touching).
  float letterSpacing = 0.f;
  // Lines may break inside a word too (long codes and data without spaces).
  bool breakWords = false;
  // Shrinks the text as far as needed (down to a third of its size) to stay inside the
  // rect, and beyond that cuts it with an ellipsis, rather than run over its neighbours.
  // For texts the screen does not choose: totals, times, names.
  bool fitToRect = false;
  void SetText(std::string t) { text = std::move(t); }
};
// Plain text label.
class Text : public LabelBase {};
// Rich text label (inline <b>, <color=#rrggbb>, <size=N> tags in the text).
class RichText : public LabelBase {};

class Image : public Component {
 public:
  std::string sprite;  // sprite name; empty draws a plain rectangle in `color`
  Color32 color{255, 255, 255, 255};
  // Corner radius of a rectangular sprite, in canvas units; negative keeps the sprite's
  // own rounding.
  float cornerRadius = -1.f;
  bool shown() const { return enabled(); }
  void SetShown(bool on) { SetEnabled(on); }
  bool raycastTarget = true;
};

struct ColorBlock {
  Color32 normalColor{255, 255, 255, 255};
  Color32 highlightedColor{245, 245, 245, 255};
  Color32 pressedColor{200, 200, 200, 255};
  Color32 disabledColor{200, 200, 200, 128};
};

// Base of every clickable widget.
class Selectable : public Component {
 public:
  ColorBlock colors;
  bool interactable = true;
  void SetInteractable(bool on) { interactable = on; }
  // When a screen opens, the keyboard's and pad's focus goes to a widget that asks for it
  // (the main choice of the screen) before any other.
  bool preferFocus = false;
  // Pointer state, maintained by the UI system.
  bool hovered = false;
  bool pressed = false;
  std::vector<std::function<void()>> onPointerDown;
  std::vector<std::function<void()>> onPointerUp;
};

class Button : public Selectable {
 public:
  std::vector<std::function<void()>> onClick;
  // The back key (Escape, the pad's east button) presses this button while it is on
  // screen: a panel's way back, a dialog's "no".
  bool cancel = false;
  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  // What a tap does: runs the click bindings when interactable.
  bool Click();
};

class Slider : public Selectable {
 public:
  float minValue = 0.f, maxValue = 1.f;
  bool wholeNumbers = false;
  enum class Direction { LeftToRight, BottomToTop } direction = Direction::LeftToRight;
  // False draws a read-only status bar: filled edge to edge in fillColor, no knob, and
  // not greyed out when it is not interactable.
  bool showHandle = true;
  Color32 fillColor{255, 189, 41, 255};
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  // Clamps to the range; notifies when the value changes.
  void SetValue(float v);
  // Sets without notifying (scene building).
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  // What the knob and fill show, when that is not the slider's own value: a control whose
  // quantity other inputs drive too (a drive slider shows the axis the car gets, the
  // keyboard's and the gamepad's share included). Clamped to the range; cleared, the
  // knob shows the value.
  void SetShownValue(float v);
  void ClearShownValue() { shown_ = false; }
  float shownValue() const { return shown_ ? shownValue_ : value_; }
  float shownNormalizedValue() const;

 private:
  float value_ = 0.f;
  bool shown_ = false;
  float shownValue_ = 0.f;
};

// Drawn as a switch: a pill-shaped track, green when on, with the knob at its right end
// when on and at its left end when off.
class Toggle : public Selectable {
 public:
  std::vector<std::function<void(bool)>> onValueChanged;
  Color32 trackOn{46, 170, 90, 255};
  Color32 trackOff{62, 70, 92, 255};
  Color32 knobColor{255, 255, 255, 255};
  bool isOn() const { return on_; }
  void SetIsOn(bool on);  // notifies when it changes
  void SetIsOnWithoutNotify(bool on) { on_ = on; }

 private:
  bool on_ = false;
};

class Dropdown : public Selectable {
 public:
  struct Option {
    std::string text;
  };
  std::vector<Option> options;
  LabelBase* captionText = nullptr;  // shows the chosen option's text
  std::vector<std::function<void(int)>> onValueChanged;
  // Its look: the closed box with a chevron, and the open list under it.
  Color32 boxColor{30, 54, 110, 255};
  Color32 arrowColor{255, 255, 255, 255};
  Color32 listColor{16, 26, 54, 255};
  Color32 chosenColor{38, 84, 170, 255};
  Color32 optionTextColor{255, 255, 255, 255};
  bool expanded = false;  // the option list is open (UI system)
  int highlighted = -1;   // the option the keys point at in the open list

  int value() const { return value_; }
  // Notifies when it changes; the caption shows the new option.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();

 private:
  int value_ = 0;
};

// Pointer routing and widget look-ups for the front end, input scripts and tests.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  // Taps the button on the active object with that name as a finger would: in the middle
  // of the part of it that is on screen, through the same hit testing as a real tap, so
  // it reaches the button only when the button is on screen, nothing covers it there and
  // it is interactable. False (with a log line naming the reason, also put in `why`)
  // otherwise.
  bool PressButton(const std::string& objectName, std::string* why = nullptr);
  // Pointer events in canvas units of the topmost canvas (origin bottom-left). Each
  // pointer (0 is the mouse, touches count from 1) holds the widget it pressed until it
  // lifts: a slider follows only the pointer that pressed it, a widget held by one
  // pointer ignores the others, and hover follows the mouse alone.
  void PointerDown(Vec2 canvasPos, int pointerId = 0);
  void PointerMove(Vec2 canvasPos, int pointerId = 0);
  void PointerUp(Vec2 canvasPos, int pointerId = 0);
  // Every pointer lets go of what it holds, without a click (the window lost focus or
  // the app went to the background, so the lifts will never arrive).
  void ReleaseAllPointers();
  // The widget a tap at that point reaches, or nullptr. The topmost raycast target
  // under the point takes the tap: a widget, or a shown image with raycastTarget. An
  // image hands it to the widget on its own object or the nearest one above it (a
  // button's icon and caption plate press the button); an image with no widget above it
  // (a panel, a cover, an overlay) swallows it.
  Selectable* HitTest(Vec2 canvasPos) const;
  // Lays out every active VerticalStack now, so that what was shown or hidden since the
  // last frame is where it will be drawn. Taps and the painter call it first.
  void UpdateLayout();
  // ---- focus: the keyboard's and the gamepad's way through a screen ----
  // Widgets take focus when they are interactable, on screen and uncovered at their
  // middle, as a tap there would reach them; so a panel over a screen keeps focus in the
  // panel. The focus is shown once a key or button has moved or used it, and hidden
  // again by a tap or click (the player went back to the pointer).
  enum class FocusMove { Up, Down, Left, Right };
  std::vector<Selectable*> FocusCandidates() const;
  // The focused widget while it can take focus; else the screen's first: a widget that
  // prefers focus, else the topmost, leftmost one. nullptr on a screen without any.
  Selectable* Focused();
  // A screen that is worked by the keys says so every frame (a driving screen does not,
  // so its buttons never show focus).
  void SetFocusEnabled(bool on) { focusEnabled_ = on; }
  bool focusShown() const { return focusEnabled_ && keyboardMode_; }
  // Moves to the nearest widget that way. A focused slider takes left and right as a
  // change of its value, an open dropdown up and down as its option. The first key of a
  // pointer player only shows the focus.
  void MoveFocus(FocusMove d);
  // To the next widget in reading order (the last wraps to the first).
  void FocusNext();
  // What a tap would do to the focused widget: a button clicks, a switch flips, a
  // dropdown opens, and picks the option pointed at when open. True when it did.
  bool ActivateFocused();
  // The back key: an open dropdown closes, else the topmost cancel button on screen is
  // pressed. False when neither was there.
  bool Back();
  void Focus(Selectable* s) {
    focused_ = s;
    focusByDefault_ = false;
  }

  // Told of every button a tap or PressButton clicked (input-script recording); null for none.
  void SetClickObserver(std::function<void(const Button&)> observer) { clickObserver_ = std::move(observer); }

  // The window size in pixels, set by the front end. A canvas fits its reference size
  // into the window at one uniform scale and takes the rest of the window on its longer
  // side (the canvas rule above); until a size is set (headless) a canvas has exactly
  // its reference size.
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  Vec2 screenSize() const { return screenSize_; }
  Vec2 CanvasSize(Vec2 referenceSize) const;
  // Window pixels per canvas unit (1 until a size is set).
  float CanvasScale(Vec2 referenceSize) const;
  // Insets of the safe area from the window's edges, in pixels (a phone's notch and
  // rounded corners; none on a desktop window). Negative values count as 0.
  struct Insets {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
  };
  void SetSafeInsets(Insets pixels);
  Insets safeInsets() const { return safeInsets_; }
  // The safe area in canvas units of a canvas with that reference size.
  Rect2 SafeRect(Vec2 referenceSize) const;
  // `r` less the safe-area insets, in canvas units of a canvas with that reference size.
  Rect2 Inset(Rect2 r, Vec2 referenceSize) const;
  // Window pixel (origin top-left, Y down) to canvas units (origin bottom-left, Y up).
  Vec2 ScreenToCanvas(Vec2 pixel, Vec2 referenceSize = {1920.f, 1080.f}) const;

 private:
  void DragSlider(Slider& s, Vec2 canvasPos);
  // Lets go of what the pointer holds, telling the widget (no click); returns the widget
  // when it is still there and interactable.
  Selectable* Release(int pointerId, const std::vector<Selectable*>& live);
  // PointerUp; returns the button it clicked, if any.
  Button* Lift(Vec2 canvasPos, int pointerId);
  Engine& engine_;
  Selectable* focused_ = nullptr;
  bool focusByDefault_ = true;  // the screen chose it, not the player
  bool focusEnabled_ = false;
  bool keyboardMode_ = false;
  bool ShowFocus();  // false when it was hidden (the key that showed it does nothing else)
  std::map<int, Selectable*> pressed_;  // by pointer id
  std::function<void(const Button&)> clickObserver_;
  Vec2 screenSize_{0.f};
  Insets safeInsets_;
};

}  // namespace cp
