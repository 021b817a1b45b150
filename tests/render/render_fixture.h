#pragma once
// Off-screen frames for the renderer's tests: a hidden window front end over a fresh
// engine, frames read back as pixels. Tests skip when no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/sdl/sdl_frontend.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace rendertest {

struct Frame {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  cp::Color32 At(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

inline int Diff(cp::Color32 a, cp::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class RenderFixture : public ::testing::Test {
 protected:
  // The renderer's features are tried at the full levels a graphics processor gets,
  // whatever renders here; `column` picks another column of the quality table.
  void OpenFrontEnd(int w, int h, std::optional<cp::RendererClass> column = cp::RendererClass::Gpu) {
    cp::FrontEndOptions o;
    o.width = w;
    o.height = h;
    o.offscreen = true;
    o.audio = false;
    o.qualityColumn = column;
    std::string why;
    front_ = cp::SdlFrontEnd::Create(o, why);
    if (!front_) GTEST_SKIP() << "no GL context: " << why;
  }

  // Renders the current frame; with CP_RENDER_SHOTS set, also writes it there as a PNG
  // named after the test (for looking at).
  Frame Render(const std::string& suffix = "") {
    Frame f;
    EXPECT_TRUE(front_->RenderFrame(t_.engine(), f.rgba, f.w, f.h));
    if (const char* dir = std::getenv("CP_RENDER_SHOTS")) {
      std::string err;
      auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      front_->SaveScreenshot(t_.engine(), std::string(dir) + "/" + info->name() + suffix + ".png", err);
    }
    return f;
  }

  // Canvas units to frame pixels (top row first).
  std::pair<int, int> ToPixel(const Frame& f, cp::Vec2 c) {
    cp::Vec2 size = t_->ui().CanvasSize(cp::Vec2(1920.f, 1080.f));
    int x = static_cast<int>(c.x / size.x * static_cast<float>(f.w));
    int y = static_cast<int>((1.f - c.y / size.y) * static_cast<float>(f.h));
    return {std::clamp(x, 0, f.w - 1), std::clamp(y, 0, f.h - 1)};
  }
  cp::Color32 AtCanvas(const Frame& f, cp::Vec2 c) {
    auto [x, y] = ToPixel(f, c);
    return f.At(x, y);
  }

  cptest::TestEngine t_;
  std::unique_ptr<cp::SdlFrontEnd> front_;
};

}  // namespace rendertest
