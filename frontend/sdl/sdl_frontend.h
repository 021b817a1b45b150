#pragma once
// The SDL2 window front end: an OpenGL 3.3 core context (shown, or hidden for
// off-screen frames), SDL events turned into pointer events, keys and gamepad axes,
// and the GL renderer. Game code never sees this type.
#include <SDL.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/gl/gl_renderer.h"
#include "engine/render_scale.h"
#include "frontend/sdl/audio_mixer.h"
#include "frontend/sdl/sdl_input.h"

namespace cp {

class SdlFrontEnd : public FrontEnd {
 public:
  static std::unique_ptr<SdlFrontEnd> Create(const FrontEndOptions& options, std::string& error);
  ~SdlFrontEnd() override;

  bool PumpEvents(Engine& engine) override;
  void Present(Engine& engine) override;
  bool SaveScreenshot(Engine& engine, const std::string& path, std::string& error) override;
  bool focused() const override { return focused_; }
  void MeasurePasses(bool on) override;
  std::vector<PassTime> PassTimes() const override;
  bool vsync() const override { return vsync_ && !paceSelf_; }
  double refreshRate() const override { return refresh_; }
  PresentTimes lastPresent() const override { return lastPresent_; }
  bool softwareGl() const override { return softwareGl_; }
  Drivers drivers() const override { return drivers_; }
  void SetIcon(const std::vector<unsigned char>& rgba, int size) override;
  bool fullScreen() const override { return fullScreen_; }
  void windowedSize(int& width, int& height) const override {
    width = windowedWidth_;
    height = windowedHeight_;
  }
  // When a frame paced by the loop is due: a refresh period after the last one was due,
  // shown at once when that has passed, and on a fresh grid from `now` once it is more
  // than a period behind (so a stall is not followed by a rush of frames). `last` is
  // the zero time point before the first frame, which is shown at once: there is no
  // refresh before it to keep to, and the window would stay empty a period longer.
  static std::chrono::steady_clock::time_point NextRefresh(std::chrono::steady_clock::time_point last,
                                                           std::chrono::steady_clock::time_point now,
                                                           std::chrono::steady_clock::duration period);
  // Full screen at the desktop's resolution, or back to the window. False (and no
  // change) when the system refuses.
  bool SetFullScreen(bool on);

  // Draws the current frame off screen and reads it back, top row first.
  bool RenderFrame(Engine& engine, std::vector<unsigned char>& rgba, int& width, int& height);
  gl::GlRenderer& renderer() { return *renderer_; }
  // The sound device; nullptr when the game runs silent (off, off-screen, no device).
  audio::AudioOutput* audio() { return audio_.get(); }
  // Feeds one SDL event to the engine (PumpEvents does this for the queue). False for
  // a request to close the window.
  bool HandleEvent(Engine& engine, const SDL_Event& e);

 private:
  SdlFrontEnd() = default;
  void UpdateSize(Engine& engine);
  bool HandleWindowEvent(Engine& engine, const SDL_WindowEvent& e);
  void HandlePadEvent(Input& in, const SDL_Event& e);
  Vec2 WindowToCanvas(Engine& engine, float x, float y) const;
  void ReportSilence(Engine& engine);
  // What the first frame does not wait for, once it is shown: the pads and the sound
  // device (the sounds of the first frame still play; they start a frame later).
  void OpenTheRest();

  FrontEndOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<gl::GlRenderer> renderer_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  unsigned long long rumbleCount_ = 0;  // the game's rumble requests passed on so far
  std::set<Key> padKeys_;  // gamepad buttons held, let go when the pad goes
  sdl::FingerIds fingers_;
  Engine* urlEngine_ = nullptr;
  bool sdlStarted_ = false;
  std::unique_ptr<audio::AudioOutput> audio_;
  std::string silence_;  // why there is no sound, logged once
  std::string librarySaid_;  // what the libraries printed to stderr while the window and device were made
  bool shown_ = false;       // a frame was shown
  bool restOpen_ = false;    // OpenTheRest ran
  std::string audioOpened_;  // the sound device's driver, logged once it opens
  Drivers drivers_;
  bool focused_ = true;
  bool softwareGl_ = false;
  bool fullScreen_ = false;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  // Set while the window comes back from full screen: size changes still queued from the
  // full-screen switch must not be taken for the player's own window size.
  bool restoring_ = false;
  // Frame pacing: the display's vsync where the driver honours it, else each frame is
  // shown at the refresh it is due at, on a steady grid of the display's rate.
  void CheckVsync(std::chrono::steady_clock::time_point swapped);
  std::chrono::steady_clock::duration RefreshPeriod() const;
  bool vsync_ = false;
  bool paceSelf_ = false;
  int quickSwaps_ = 0;  // swaps in a row that came back well inside a refresh
  double refresh_ = 60;
  std::chrono::steady_clock::time_point lastSwap_{}, nextFrame_{}, lastShown_{};
  PresentTimes lastPresent_;
  RenderScaleGovernor scaleGovernor_;
};

}  // namespace cp
