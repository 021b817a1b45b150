// The window's own keys and focus: F11 and Alt+Enter toggle full screen, and losing the
// focus is what pauses the run.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

class WindowKeys : public rendertest::RenderFixture {
 protected:
  void Key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    EXPECT_TRUE(front_->HandleEvent(t_.engine(), e));
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    EXPECT_TRUE(front_->HandleEvent(t_.engine(), e));
  }
};

TEST_F(WindowKeys, F11AndAltEnterToggleFullScreenOtherKeysDoNot) {
  OpenFrontEnd(320, 180);
  ASSERT_FALSE(front_->fullScreen());
  struct Case {
    SDL_Scancode key;
    Uint16 mod;
    bool toggles;
  } cases[] = {
      {SDL_SCANCODE_F11, KMOD_NONE, true},        {SDL_SCANCODE_RETURN, KMOD_LALT, true},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},   {SDL_SCANCODE_RETURN, KMOD_NONE, false},
      {SDL_SCANCODE_F10, KMOD_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    const bool before = front_->fullScreen();
    Key(SDL_KEYDOWN, c.key, c.mod);
    Key(SDL_KEYUP, c.key, c.mod);
    EXPECT_EQ(front_->fullScreen(), c.toggles ? !before : before);
  }
  int w = 0, h = 0;
  front_->windowedSize(w, h);
  EXPECT_EQ(w, 320);  // full screen does not change the size the window comes back to
  EXPECT_EQ(h, 180);
}

TEST_F(WindowKeys, FocusComesAndGoesWithTheWindowEvents) {
  OpenFrontEnd(320, 180);
  EXPECT_TRUE(front_->focused());
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(front_->focused());
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(front_->focused());
}

// Each kind of event reaches what it is for: a request to close ends the run, losing
// the focus lets go of held keyboard keys (a pad's buttons are held on the pad, not in
// the window, and stay), and pad buttons come and go as pad keys.
TEST_F(WindowKeys, EventsReachWhatTheyAreForAndOnlyACloseEndsTheRun) {
  OpenFrontEnd(320, 180);
  cp::Input& in = t_.engine().input();
  auto pad = [&](Uint32 type, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(b);
    return front_->HandleEvent(t_.engine(), e);
  };
  EXPECT_TRUE(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(in.KeyDown(cp::Key::PadA));
  Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  EXPECT_TRUE(in.KeyDown(cp::Key::W));
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(in.KeyDown(cp::Key::W));
  EXPECT_TRUE(in.KeyDown(cp::Key::PadA));
  EXPECT_TRUE(pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(in.KeyDown(cp::Key::PadA));
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);

  struct Case {
    const char* what;
    Uint32 type;
    Uint8 windowEvent;
    bool goesOn;
  } cases[] = {{"quit", SDL_QUIT, 0, false},
               {"close", SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, false},
               {"resize", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, true},
               {"focus", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true},
               {"pad gone", SDL_CONTROLLERDEVICEREMOVED, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Event e{};
    e.type = c.type;
    e.window.event = c.windowEvent;
    EXPECT_EQ(front_->HandleEvent(t_.engine(), e), c.goesOn);
  }
}

}  // namespace
