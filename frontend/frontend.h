#pragma once
// The window side of the game: events in, frames out. The app picks a window front
// end or none (headless); the game never sees which.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/quality.h"

namespace cp {

class Engine;
class SoundBank;

struct FrontEndOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Çakar Park";
  // The window's icon for the task bar: iconSize x iconSize RGBA8, top row first (none
  // when empty; FrontEnd::SetIcon gives one later).
  std::vector<unsigned char> iconRgba;
  int iconSize = 0;
  bool offscreen = false;  // render without showing a window (screenshots)
  bool fullScreen = false;  // start full screen (F11 and Alt+Enter toggle it)
  bool audio = true;
  // In a window, the 3-D is drawn at a lower resolution while frames miss the refresh, as
  // far as the quality level allows (off: always at the level's own).
  bool adaptiveScale = true;
  std::string assetDir;  // where the fonts are looked for first (empty: the system's only)
  const SoundBank* sounds = nullptr;  // what the clips sound like (outlives the front end)
  // The quality table's column to draw with; empty: the one for the renderer found.
  std::optional<RendererClass> qualityColumn;
  // Called once the window system is up, before the window and its GL context are made.
  // Starting it may start a helper process (the desktop's session bus), and a process
  // forked while another thread holds a lock (the sanitizers' own, say) waits for ever:
  // work meant to go on while the window opens is started from here, not before.
  std::function<void()> windowSystemUp;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Turns window events into pointer events and input axes. False once the window
  // was closed.
  virtual bool PumpEvents(Engine& engine) = 0;
  // Draws the current frame and shows it; mixes the sounds that play.
  virtual void Present(Engine& engine) = 0;
  // Draws the current frame and writes it as a PNG. False with `error` set on failure.
  virtual bool SaveScreenshot(Engine& engine, const std::string& path, std::string& error) = 0;
  // Whether the window has the keyboard focus; the game pauses while it has not.
  virtual bool focused() const = 0;
  virtual bool fullScreen() const = 0;
  // The window's size as the player last left it in a window (not full screen).
  virtual void windowedSize(int& width, int& height) const = 0;

  // Measuring the renderer's passes on the graphics side (--stats): off until asked
  // for. PassTimes gives the milliseconds a frame of each pass, in pass order; empty
  // where the driver cannot time them.
  struct PassTime {
    std::string name;
    double ms = 0;
  };
  virtual void MeasurePasses(bool on) { (void)on; }
  virtual std::vector<PassTime> PassTimes() const { return {}; }
  // Whether the frames are drawn by a software rasterizer (no graphics processor). Its
  // timestamps fall when the target a pass drew into is done, so there the last pass
  // into a target carries the ones before it.
  virtual bool softwareGl() const { return false; }
  // Whether frames wait for the display's refresh (vsync), and the refresh rate the
  // loop paces to where it cannot (0: none known).
  virtual bool vsync() const { return false; }
  virtual double refreshRate() const { return 0; }
  // Where the last Present's time went, in seconds: issuing the frame's drawing to the
  // driver; the driver finishing it, where that can be told apart (a loop that paces
  // itself waits for it before the refresh); waiting for the refresh the frame is due at;
  // the swap, which hands the frame to the display (and, where the finish could not be
  // told apart, finishes it; with vsync it also holds the wait for the refresh).
  struct PresentTimes {
    double draw = 0, finish = 0, wait = 0, swap = 0;
    // The 3-D's resolution relative to the frame, as this one was drawn, and the quality
    // level's own.
    float scale = 1.f, levelScale = 1.f;
  };
  virtual PresentTimes lastPresent() const { return {}; }
  // What the run stands on, for the log's first lines: the GL renderer and its version,
  // the video and audio drivers (empty where unknown).
  struct Drivers {
    std::string glRenderer, video, audio;
  };
  virtual Drivers drivers() const { return {}; }
  // Gives the window its icon (size x size RGBA8, top row first) at any time.
  virtual void SetIcon(const std::vector<unsigned char>& rgba, int size) {
    (void)rgba;
    (void)size;
  }
};

// SDL2 window with the OpenGL 3.3 renderer and the SDL audio device. nullptr with
// `error` set when no window can be made.
std::unique_ptr<FrontEnd> CreateWindowFrontEnd(const FrontEndOptions& options, std::string& error);

}  // namespace cp
