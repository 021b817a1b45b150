#include "frontend/sdl/sdl_frontend.h"

#include "platform/quality.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "frontend/gl/gl_api.h"
#include "frontend/gl/png_writer.h"
#include "frontend/sdl/sdl_host.h"
#include "frontend/sdl/sdl_input.h"
#include "frontend/sdl/stderr_capture.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cp {

namespace {

void* LoadGl(const char* name) { return sdl::GlEntryPoint(name); }

#if defined(__SANITIZE_ADDRESS__)
// The GL driver (Mesa, LLVM) keeps allocations for the process's life and is unloaded
// with the context, after which the leak checker cannot name it. Sanitizer builds keep
// the driver's modules mapped so the suppressions below can match them.
const char* const kDriverModules[] = {"dri", "gallium", "LLVM", "EGL", "GLX", "glapi", "GLdispatch",
                                      "libdrm", "libexpat", "libwayland", "libX11", "libxcb"};

int PinDriverModule(struct dl_phdr_info* info, size_t, void*) {
  if (!info->dlpi_name || !*info->dlpi_name) return 0;
  for (const char* m : kDriverModules)
    if (std::strstr(info->dlpi_name, m)) {
      dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
      break;
    }
  return 0;
}
void PinDriverModules() { dl_iterate_phdr(&PinDriverModule, nullptr); }
#else
void PinDriverModules() {}
#endif

std::string EnvShown(const char* name) {
  const char* v = std::getenv(name);
  return std::string(name) + (v && *v ? "=" + std::string(v) : " unset");
}

// How to run without a display, told with every "no display" error.
constexpr const char* kWithoutDisplay =
    "--headless runs without a window; SDL_VIDEODRIVER=offscreen draws without showing one";

}  // namespace

std::unique_ptr<FrontEnd> CreateWindowFrontEnd(const FrontEndOptions& options, std::string& error) {
  return SdlFrontEnd::Create(options, error);
}

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Create(const FrontEndOptions& o, std::string& error) {
  std::unique_ptr<SdlFrontEnd> f(new SdlFrontEnd());
  f->options_ = o;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool driverAsked = driver && *driver;
  // Off-screen frames need no display: without one, SDL's off-screen driver serves.
  if (o.offscreen && !driverAsked && !sdl::HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // A window needs a display. SDL would fall back to its off-screen driver and the game
  // would run on, unseen, for ever; only an off-screen driver asked for by name is used.
  if (!o.offscreen && !driverAsked && !sdl::HasDisplay()) {
    error = std::string("no display (DISPLAY and WAYLAND_DISPLAY are unset); ") + kWithoutDisplay;
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // What the display, GL and sound libraries print on their own while they are looked
  // for goes to the log file; the terminal gets the game's own message about it.
  sdl::StderrCapture quiet;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  f->sdlStarted_ = true;
  if (o.windowSystemUp) o.windowSystemUp();
  const char* chosen = SDL_GetCurrentVideoDriver();
  const std::string video = chosen ? chosen : "";
  if (!o.offscreen && !driverAsked && (video == "offscreen" || video == "dummy")) {
    error = "no display can be reached (" + EnvShown("DISPLAY") + ", " + EnvShown("WAYLAND_DISPLAY") + "); " +
            kWithoutDisplay;
    return nullptr;
  }
  f->drivers_.video = video;

  const sdl::GlContextKind kind = sdl::ContextKind();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn into our own target
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, kind.alphaBits);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  f->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                flags);
  if (!f->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  f->SetIcon(o.iconRgba, o.iconSize);
  f->windowedWidth_ = o.width;
  f->windowedHeight_ = o.height;
  if (o.fullScreen && !o.offscreen) f->SetFullScreen(true);
  f->context_ = SDL_GL_CreateContext(f->window_);
  if (!f->context_) {
    error = std::string(kind.name) + " context: " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(f->window_, f->context_);
  if (!o.offscreen) {
    f->vsync_ = sdl::HostPacesFrames() || (SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1);
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(f->window_)), &mode) == 0 &&
        mode.refresh_rate > 0)
      f->refresh_ = mode.refresh_rate;
  }
  std::string missing;
  if (!gl::Load(&LoadGl, missing)) {
    error = "OpenGL entry point missing: " + missing;
    return nullptr;
  }
  PinDriverModules();
  if (const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER))) {
    const std::string renderer = name;
    f->drivers_.glRenderer = renderer;
    if (const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION)))
      f->drivers_.glRenderer += std::string(" (OpenGL ") + version + ")";
    f->softwareGl_ = RendererClassOf(renderer) == RendererClass::Software;
  }
  gl::GlRenderer::Options ro;
  ro.assetDir = o.assetDir;
  ro.dialect = kind.dialect;
  ro.qualityColumn = o.qualityColumn;
  f->renderer_ = gl::GlRenderer::Create(ro, error);
  if (!f->renderer_) return nullptr;
  int w = o.width, h = o.height;
  if (!o.offscreen) SDL_GL_GetDrawableSize(f->window_, &w, &h);
  f->renderer_->SetTargetSize(w, h);
  // Off-screen frames (screenshots) are silent and open no sound device; a window opens
  // its own once the first frame is shown.
  f->drivers_.audio = o.offscreen ? "none (off-screen frames are silent)" : "opened after the first frame";
  f->librarySaid_ = quiet.Release();
  return f;
}

void SdlFrontEnd::SetIcon(const std::vector<unsigned char>& rgba, int size) {
  if (!window_ || size <= 0 || rgba.size() != std::size_t(size) * size * 4) return;
  // SDL copies the pixels; the surface only lends them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), size, size, 32,
                                                         size * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
}

void SdlFrontEnd::OpenTheRest() {
  restOpen_ = true;
  if (options_.offscreen) return;
  sdl::StderrCapture quiet;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pad is fine
  std::string why = "sound is turned off";
  if (options_.audio) {
    audio::MixerOptions mo;
    mo.sounds = options_.sounds;
    audio_ = audio::AudioOutput::Open(why, mo);
  }
  if (!audio_) silence_ = "audio: " + why + "; the game runs silent";
  const char* audioDriver = audio_ ? SDL_GetCurrentAudioDriver() : nullptr;
  drivers_.audio = audioDriver ? audioDriver : "none";
  audioOpened_ = "audio driver: " + drivers_.audio;
  librarySaid_ += quiet.Release();
}

SdlFrontEnd::~SdlFrontEnd() {
  audio_.reset();
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

void SdlFrontEnd::UpdateSize(Engine& engine) {
  if (!options_.offscreen) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) renderer_->SetTargetSize(w, h);
    engine.ui().SetSafeInsets(sdl::SafeInsets());
  }
  engine.ui().SetScreenSize(Vec2(static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())));
}

Vec2 SdlFrontEnd::WindowToCanvas(Engine& engine, float x, float y) const {
  // Mouse positions are in window points, which differ from pixels on high-DPI screens.
  int ww = renderer_->width(), wh = renderer_->height();
  if (!options_.offscreen) SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 canvas = engine.ui().CanvasSize(Vec2(1920.f, 1080.f));
  return Vec2(x / static_cast<float>(std::max(1, ww)) * canvas.x,
              (1.f - y / static_cast<float>(std::max(1, wh))) * canvas.y);
}

bool SdlFrontEnd::SetFullScreen(bool on) {
  if (on == fullScreen_) return true;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  fullScreen_ = on;
  if (!on && windowedWidth_ > 0 && windowedHeight_ > 0) {
    // Back to the size the player left, even where no window manager restores it.
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    restoring_ = true;
  }
  return true;
}

bool SdlFrontEnd::HandleEvent(Engine& engine, const SDL_Event& e) {
  Input& in = engine.input();
  UiSystem& ui = engine.ui();
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      return HandleWindowEvent(engine, e.window);
    case SDL_APP_WILLENTERBACKGROUND:
      fingers_.Clear();
      ui.ReleaseAllPointers();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      // F11 and Alt+Enter belong to the window, not to the game.
      const SDL_Scancode sc = e.key.keysym.scancode;
      const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
      if (sc == SDL_SCANCODE_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
        if (e.type == SDL_KEYDOWN) SetFullScreen(!fullScreen_);
        break;
      }
      if (auto k = sdl::KeyOf(e.key.keysym.scancode)) in.SetKey(*k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      ui.PointerDown(WindowToCanvas(engine, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      ui.PointerUp(WindowToCanvas(engine, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      ui.PointerMove(WindowToCanvas(engine, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    // Every finger is a pointer of its own (ids from 1), so one can hold the throttle
    // while another steers.
    case SDL_FINGERDOWN:
      if (int id = fingers_.Down(e.tfinger.touchId, e.tfinger.fingerId))
        ui.PointerDown(sdl::FingerToCanvas(ui, e.tfinger.x, e.tfinger.y), id);
      break;
    case SDL_FINGERMOTION:
      if (int id = fingers_.Find(e.tfinger.touchId, e.tfinger.fingerId))
        ui.PointerMove(sdl::FingerToCanvas(ui, e.tfinger.x, e.tfinger.y), id);
      break;
    case SDL_FINGERUP:
      if (int id = fingers_.Up(e.tfinger.touchId, e.tfinger.fingerId))
        ui.PointerUp(sdl::FingerToCanvas(ui, e.tfinger.x, e.tfinger.y), id);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandlePadEvent(in, e);
      break;
    default:
      break;
  }
  return true;
}

// The window closed, resized (the size to go back to from full screen kept), or its
// focus gained or lost. False for a request to close it.
bool SdlFrontEnd::HandleWindowEvent(Engine& engine, const SDL_WindowEvent& e) {
  Input& in = engine.input();
  if (e.event == SDL_WINDOWEVENT_CLOSE) return false;
  if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    UpdateSize(engine);
    if (!fullScreen_ && !options_.offscreen) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      // Only a size as large as the screen can be left over from full screen.
      SDL_DisplayMode screen{};
      const bool screenSized = SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &screen) == 0 &&
                               w == screen.w && h == screen.h;
      if (restoring_ && !screenSized) restoring_ = false;
      if (!restoring_) {
        windowedWidth_ = w;
        windowedHeight_ = h;
      }
    }
  }
  if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    focused_ = true;
    in.SetWindowFocused(true);
  }
  // Lifts that happen elsewhere never reach us: a held slider or key would stay held.
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    focused_ = false;
    in.SetWindowFocused(false);
    fingers_.Clear();
    engine.ui().ReleaseAllPointers();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
      if (!IsPadKey(static_cast<Key>(k))) in.SetKey(static_cast<Key>(k), false);
  }
  return true;
}

// A pad plugged in or out (its axes and held buttons let go), moved or pressed.
void SdlFrontEnd::HandlePadEvent(Input& in, const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) in.SetPadAxis(static_cast<PadAxis>(a), 0.f);
        for (Key k : padKeys_) in.SetKey(k, false);
        padKeys_.clear();
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (auto a = sdl::PadAxisOf(e.caxis.axis)) in.SetPadAxis(*a, sdl::PadAxisValue(*a, e.caxis.value));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (auto k = sdl::PadKeyOf(e.cbutton.button)) {
        in.SetKey(*k, down);
        if (down)
          padKeys_.insert(*k);
        else
          padKeys_.erase(*k);
      }
      break;
    }
    default:
      break;
  }
}

void SdlFrontEnd::ReportSilence(Engine& engine) {
  if (!audioOpened_.empty()) {
    engine.log().Info(audioOpened_);
    audioOpened_.clear();
  }
  if (!librarySaid_.empty()) {
    std::size_t from = 0;
    while (from < librarySaid_.size()) {
      std::size_t end = librarySaid_.find('\n', from);
      if (end == std::string::npos) end = librarySaid_.size();
      if (end > from) engine.log().Info("library: " + librarySaid_.substr(from, end - from));
      from = end + 1;
    }
    librarySaid_.clear();
  }
  if (silence_.empty()) return;
  engine.log().Warning(silence_);
  silence_.clear();
}

bool SdlFrontEnd::PumpEvents(Engine& engine) {
  if (shown_ && !restOpen_) OpenTheRest();
  ReportSilence(engine);
  if (!options_.offscreen && urlEngine_ != &engine) {
    urlEngine_ = &engine;
    engine.app().SetUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
  }
  UpdateSize(engine);
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!HandleEvent(engine, e)) open = false;
  // The game's latest rumble, to the pads that have a motor.
  const Input::RumbleRequest& r = engine.input().rumble();
  if (r.count != rumbleCount_) {
    rumbleCount_ = r.count;
    auto level = static_cast<Uint16>(r.strength * 65535.f);
    auto ms = static_cast<Uint32>(r.seconds * 1000.0);
    for (auto& [id, pad] : pads_)
      if (SDL_GameControllerHasRumble(pad)) SDL_GameControllerRumble(pad, level, level, ms);
  }
  return open;
}

void SdlFrontEnd::Present(Engine& engine) {
  ReportSilence(engine);
  if (audio_) audio_->Present(engine);
  SDL_GL_MakeCurrent(window_, context_);
  UpdateSize(engine);
  if (options_.offscreen) {
    renderer_->Render(engine);
    return;
  }
  using Clock = std::chrono::steady_clock;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  const auto start = Clock::now();
  renderer_->RenderToScreen(engine, w, h);
  const auto drawn = Clock::now();
  auto finished = drawn;
  if (!vsync()) {
    // The frame is shown at the refresh it is due at, not whenever it happened to be
    // done: the driver finishes it first (waited for, so the time is told apart from the
    // wait), then the loop sleeps out the rest.
    nextFrame_ = NextRefresh(nextFrame_, drawn, RefreshPeriod());
    if (GLsync done = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
      const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(nextFrame_ - drawn).count();
      gl::ClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, left > 0 ? static_cast<GLuint64>(left) : 0);
      gl::DeleteSync(done);
    } else {
      gl::Flush();
    }
    finished = Clock::now();
    std::this_thread::sleep_until(nextFrame_);
  }
  const auto due = Clock::now();
  SDL_GL_SwapWindow(window_);
  const auto swapped = Clock::now();
  shown_ = true;
  if (vsync_ && !paceSelf_) CheckVsync(swapped);
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  const QualityPreset& level = renderer_->quality();
  lastPresent_ = {seconds(drawn - start), seconds(finished - drawn), seconds(due - finished), seconds(swapped - due),
                  static_cast<float>(renderer_->sceneWidth()) / static_cast<float>(std::max(1, renderer_->width())),
                  level.renderScale};
  if (options_.adaptiveScale) {
    // Where the loop paces itself the frame's busy time is known (all but the wait);
    // under vsync the wait hides in the swap, and only the time between frames tells.
    const double period = 1.0 / refresh_;
    const double busy = vsync() ? -1.0 : lastPresent_.draw + lastPresent_.finish + lastPresent_.swap;
    const double interval = lastShown_ == Clock::time_point{} ? period : seconds(swapped - lastShown_);
    scaleGovernor_.SetRange(level.lowestScale, level.renderScale);
    renderer_->SetScaleCap(scaleGovernor_.Frame(period, busy, interval));
  }
  lastShown_ = swapped;
}

std::chrono::steady_clock::duration SdlFrontEnd::RefreshPeriod() const {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / refresh_));
}

void SdlFrontEnd::CheckVsync(std::chrono::steady_clock::time_point swapped) {
  using Clock = std::chrono::steady_clock;
  const auto period = RefreshPeriod();
  // Some drivers accept a swap interval and never wait (software ones, virtual
  // displays): a run of swaps that return well inside a refresh gives them away.
  bool quick = lastSwap_ != Clock::time_point{} && swapped - lastSwap_ < period * 6 / 10;
  quickSwaps_ = quick ? quickSwaps_ + 1 : 0;
  lastSwap_ = swapped;
  if (quickSwaps_ < 30) return;
  paceSelf_ = true;
  nextFrame_ = swapped;
}

std::chrono::steady_clock::time_point SdlFrontEnd::NextRefresh(std::chrono::steady_clock::time_point last,
                                                                std::chrono::steady_clock::time_point now,
                                                                std::chrono::steady_clock::duration period) {
  if (last == std::chrono::steady_clock::time_point{}) return now;
  const auto due = last + period;
  return now > due + period ? now : due;
}

void SdlFrontEnd::MeasurePasses(bool on) {
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->timer().SetEnabled(on);
}

std::vector<FrontEnd::PassTime> SdlFrontEnd::PassTimes() const {
  std::vector<PassTime> out;
  for (const auto& p : renderer_->timer().passes())
    if (p.frames > 0) out.push_back({p.name, p.totalMs / p.frames});
  return out;
}

bool SdlFrontEnd::RenderFrame(Engine& engine, std::vector<unsigned char>& rgba, int& w, int& h) {
  SDL_GL_MakeCurrent(window_, context_);
  UpdateSize(engine);
  renderer_->Render(engine);
  return renderer_->ReadPixels(rgba, w, h);
}

bool SdlFrontEnd::SaveScreenshot(Engine& engine, const std::string& path, std::string& error) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!RenderFrame(engine, rgba, w, h)) {
    error = "the frame could not be read back";
    return false;
  }
  return gl::WritePng(path, rgba, w, h, error);
}

}  // namespace cp

#if defined(__SANITIZE_ADDRESS__)
// Allocations the GL driver and the display libraries keep for the process's life.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libEGL\nleak:libGLX\nleak:libglapi\n"
         "leak:libGLdispatch\nleak:libdrm\nleak:libwayland\nleak:libX11\nleak:libxcb\nleak:libSDL2\n";
}
#endif
