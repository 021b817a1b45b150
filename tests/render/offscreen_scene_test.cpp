// A small scene drawn off screen: ground, a red box ahead of the camera, a label and a
// button. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "render/render_fixture.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/test_engine.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace cp;

using namespace rendertest;

class OffscreenScene : public RenderFixture {
 protected:
  void SetUp() override {
    OpenFrontEnd(640, 360);
    if (IsSkipped()) return;
    Build();
  }

  void Build() {
    Engine& e = t_.engine();
    auto& camObj = e.CreateObject("Kamera");
    camObj.transform().SetPosition(Vec3(0.f, 2.f, -6.f));
    camObj.transform().LookAt(Vec3(0.f, 1.f, 0.f));
    cam_ = &camObj.AddComponent<Camera>();
    auto& sun = e.CreateObject("Gunes");
    sun.transform().SetEulerAngles(Vec3(50.f, -30.f, 0.f));
    sun.AddComponent<Light>().type = Light::Type::Directional;
    auto& ground = e.CreateObject("Zemin");
    auto& g = ground.AddComponent<MeshRenderer>();
    g.shape = MeshShape::Plane;
    g.size = Vec3(60.f, 1.f, 60.f);
    g.SetMaterial(Material::Make("zemin", Vec4(0.35f, 0.37f, 0.4f, 1.f)));
    auto& box = e.CreateObject("Kutu");
    box.transform().SetPosition(Vec3(0.f, 1.f, 0.f));
    auto& b = box.AddComponent<MeshRenderer>();
    b.size = Vec3(1.5f);
    b.SetMaterial(Material::Make("kirmizi", Vec4(0.85f, 0.08f, 0.06f, 1.f)));
    // A cylinder on the right (+X) tells left from right.
    auto& right = e.CreateObject("Sag");
    right.transform().SetPosition(Vec3(3.f, 0.75f, 0.f));
    auto& rc = right.AddComponent<MeshRenderer>();
    rc.shape = MeshShape::Sphere;
    rc.size = Vec3(1.5f);
    rc.SetMaterial(Material::Make("yesil", Vec4(0.1f, 0.8f, 0.2f, 1.f)));

    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& label = e.CreateObject("Yazi", &canvas);
    auto& lr = label.AddComponent<UIRect>();
    lr.anchorMin = lr.anchorMax = Vec2(0.5f, 1.f);
    lr.pivot = Vec2(0.5f, 1.f);
    lr.anchoredPosition = Vec2(0.f, -40.f);
    lr.sizeDelta = Vec2(1200.f, 140.f);
    auto& txt = label.AddComponent<Text>();
    txt.text = "Çakar Park — Şoför İğne ÜÖ";
    txt.fontSize = 72.f;
    txt.bold = true;
    label_ = &lr;
    auto& button = e.CreateObject("Buton", &canvas);
    auto& br = button.AddComponent<UIRect>();
    br.anchorMin = br.anchorMax = Vec2(0.f, 0.f);
    br.pivot = Vec2(0.f, 0.f);
    br.anchoredPosition = Vec2(60.f, 60.f);
    br.sizeDelta = Vec2(360.f, 120.f);
    auto& img = button.AddComponent<Image>();
    img.sprite = "rounded";
    img.color = Color32{40, 90, 200, 255};
    button_ = &button.AddComponent<Button>();
    auto& bl = e.CreateObject("ButonYazi", &button);
    auto& blr = bl.AddComponent<UIRect>();
    blr.anchorMin = Vec2(0.f);
    blr.anchorMax = Vec2(1.f);
    blr.sizeDelta = Vec2(0.f);
    bl.AddComponent<Text>().text = "Oyna";
    buttonRect_ = &br;
  }

  Camera* cam_ = nullptr;
  UIRect* label_ = nullptr;
  UIRect* buttonRect_ = nullptr;
  Button* button_ = nullptr;
};

TEST_F(OffscreenScene, BoxSkyAndLabelShow) {
  Frame f = Render();
  ASSERT_EQ(f.w, 640);
  ASSERT_EQ(f.h, 360);
  Color32 centre = f.At(f.w / 2, f.h / 2 + 20);
  EXPECT_GT(centre.r, 120) << "the red box is at the centre";
  EXPECT_LT(centre.g, centre.r / 3);
  EXPECT_LT(centre.b, centre.r / 3);
  Color32 sky = ToColor32(cam_->clearColor);
  EXPECT_LE(Diff(f.At(5, 2), sky), 6) << "sky colour at the top";
  // The label's rect shows glyph pixels different from the sky around it.
  Rect2 lr = label_->CanvasRect();
  auto [x0, y0] = ToPixel(f, lr.min);
  auto [x1, y1] = ToPixel(f, lr.max);
  int bright = 0;
  for (int y = y1; y < y0; ++y)
    for (int x = x0; x < x1; ++x)
      if (Diff(f.At(x, y), sky) > 200) ++bright;
  EXPECT_GT(bright, 200) << "white label text over the sky";
}

// A screen of UI alone (the boot screen's first frame) does not wait for what drawing
// in 3-D needs; the first frame with a mesh makes it.
TEST_F(OffscreenScene, TheFirstFrameWithSomethingIn3DMakesItsTargets) {
  std::vector<MeshRenderer*> meshes = t_.engine().FindComponents<MeshRenderer>();
  for (MeshRenderer* m : meshes) m->SetEnabled(false);
  gl::GlRenderer& r = front_->renderer();
  Frame ui = Render("_ui");
  EXPECT_FALSE(r.sceneTargetsMade());
  EXPECT_EQ(r.shadowMapSize(), 0);
  Color32 sky = ToColor32(cam_->clearColor);
  EXPECT_LE(Diff(ui.At(ui.w / 2, ui.h / 2 + 20), sky), 6) << "nothing in 3-D: the clear colour";
  for (MeshRenderer* m : meshes) m->SetEnabled(true);
  Frame both = Render("_3d");
  EXPECT_TRUE(r.sceneTargetsMade());
  EXPECT_EQ(r.shadowMapSize(), r.quality().shadowMapSize);
  EXPECT_GT(both.At(both.w / 2, both.h / 2 + 20).r, 120) << "the red box is drawn";
}

// The frame record (what the render benchmark's reference redraws) holds every mesh,
// caster and quad the frame drew, and recording leaves the picture as it is.
TEST_F(OffscreenScene, TheFrameRecordHoldsWhatTheFrameDrew) {
  gl::GlRenderer& r = front_->renderer();
  // The first frame draws the shadow map's still part, so the record has its casters.
  r.SetRecording(true);
  Frame recorded = Render("_recorded");
  r.SetRecording(false);
  const int meshesDrawn = r.stats().meshes, quadsDrawn = r.stats().flatQuads;
  Frame plain = Render("_plain");
  ASSERT_EQ(plain.rgba.size(), recorded.rgba.size());
  EXPECT_TRUE(plain.rgba == recorded.rgba);
  const auto& rec = r.record();
  ASSERT_TRUE(rec.scene3d);
  int meshes = 0, instances = 0;
  for (const auto* runs : {&rec.opaqueRuns, &rec.transparentRuns})
    for (const auto& run : *runs) {
      meshes += run.count;
      EXPECT_LE((run.first + run.count) * gl::GlRenderer::FrameRecord::kInstanceFloats,
                static_cast<int>(rec.instances.size()));
    }
  for (const auto* runs : {&rec.stillRuns, &rec.movingRuns})
    for (const auto& run : *runs) instances += run.count;
  EXPECT_EQ(meshes, meshesDrawn);
  EXPECT_TRUE(rec.shadowOn);
  EXPECT_TRUE(rec.stillRedrawn);
  EXPECT_GE(instances, 2) << "the box and the ball cast into the shadow map";
  EXPECT_EQ(static_cast<int>((rec.uiFlat.size() + rec.sceneFlat.size()) / 6), quadsDrawn);
  EXPECT_GT(rec.uiFlat.size(), 0u);
  EXPECT_EQ(rec.sceneW, r.sceneWidth());
  EXPECT_FALSE(rec.sceneDefines.empty());
}

TEST_F(OffscreenScene, PlusXIsOnTheRight) {
  Frame f = Render();
  // The green sphere at +X is right of the centre.
  int greenLeft = 0, greenRight = 0;
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) {
      Color32 c = f.At(x, y);
      if (c.g > 100 && c.g > c.r * 2 && c.g > c.b * 2) (x < f.w / 2 ? greenLeft : greenRight)++;
    }
  EXPECT_GT(greenRight, 500);
  EXPECT_EQ(greenLeft, 0);
}

// A shake moves the view, never the camera: offset to the right, the box slides left.
TEST_F(OffscreenScene, ViewOffsetShiftsTheViewAndLeavesTheTransform) {
  auto redCentre = [](const Frame& f) {
    long sum = 0, n = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        Color32 c = f.At(x, y);
        if (c.r > 120 && c.g < c.r / 3 && c.b < c.r / 3) sum += x, ++n;
      }
    return n ? static_cast<float>(sum) / static_cast<float>(n) : -1.f;
  };
  float still = redCentre(Render());
  Vec3 pos = cam_->transform().position();
  cam_->viewOffset = Vec3(0.6f, 0.f, 0.f);
  float shaken = redCentre(Render());
  EXPECT_GT(still, 0.f);
  EXPECT_LT(shaken, still - 10.f);
  EXPECT_EQ(cam_->transform().position(), pos);
  cam_->viewOffset = Vec3(0.f);
  EXPECT_NEAR(redCentre(Render()), still, 0.5f);
}

// A framing turn is drawn, never applied to the camera: turned right the box slides
// left, tilted up it slides down, and back at zero the view is as before.
TEST_F(OffscreenScene, ViewTurnTiltsTheDrawnViewOnly) {
  auto redCentre = [](const Frame& f) {
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        Color32 c = f.At(x, y);
        if (c.r > 120 && c.g < c.r / 3 && c.b < c.r / 3) sx += x, sy += y, ++n;
      }
    return n ? Vec2(static_cast<float>(sx / n), static_cast<float>(sy / n)) : Vec2(-1.f);
  };
  const Vec2 still = redCentre(Render());
  ASSERT_GT(still.x, 0.f);
  const Quat rot = cam_->transform().rotation();
  const struct {
    float yaw, pitch;
    int dx, dy;  // which way the box moves on the screen (rows count down)
  } turns[] = {{6.f, 0.f, -1, 0}, {-6.f, 0.f, 1, 0}, {0.f, 6.f, 0, 1}, {0.f, -6.f, 0, -1}};
  for (const auto& t : turns) {
    SCOPED_TRACE("yaw " + std::to_string(t.yaw) + " pitch " + std::to_string(t.pitch));
    cam_->viewYaw = t.yaw;
    cam_->viewPitch = t.pitch;
    const Vec2 turned = redCentre(Render());
    EXPECT_EQ(turned.x < still.x - 10.f, t.dx < 0);
    EXPECT_EQ(turned.x > still.x + 10.f, t.dx > 0);
    EXPECT_EQ(turned.y > still.y + 10.f, t.dy > 0);  // image rows run downwards
    EXPECT_EQ(turned.y < still.y - 10.f, t.dy < 0);
    EXPECT_EQ(cam_->transform().rotation(), rot);
  }
  cam_->viewYaw = cam_->viewPitch = 0.f;
  const Vec2 back = redCentre(Render());
  EXPECT_NEAR(back.x, still.x, 0.5f);
  EXPECT_NEAR(back.y, still.y, 0.5f);
}

// A world label is drawn on its object's plane, read from its -Z side: left-aligned
// within its width, its letters lie on the reader's left; empty, it draws nothing.
TEST_F(OffscreenScene, WorldTextLiesOnItsPlaneReadFromTheFront) {
  Engine& e = t_.engine();
  cam_->transform().SetPosition(Vec3(0.f, 1.f, -6.f));
  cam_->transform().SetRotation(Quat(1.f, 0.f, 0.f, 0.f));
  auto& o = e.CreateObject("Tabela");
  o.transform().SetPosition(Vec3(0.f, 1.f, -2.f));
  auto& w = o.AddComponent<WorldText>();
  w.fontSize = 0.5f;
  w.width = 3.f;
  w.align = TextAlign::Left;
  w.bold = true;
  w.color = Color32{255, 240, 0, 255};
  auto yellow = [](const Frame& f, bool left) {
    int n = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = left ? 0 : f.w / 2; x < (left ? f.w / 2 : f.w); ++x) {
        Color32 c = f.At(x, y);
        n += c.r > 200 && c.g > 190 && c.b < 80;
      }
    return n;
  };
  w.text = "";
  Frame none = Render();
  EXPECT_EQ(yellow(none, true) + yellow(none, false), 0);
  w.text = "IIII";
  Frame f = Render();
  EXPECT_GT(yellow(f, true), 200);
  EXPECT_EQ(yellow(f, false), 0);
}

TEST_F(OffscreenScene, ButtonTintFollowsPointerState) {
  Rect2 r = buttonRect_->CanvasRect();
  Frame normal = Render();
  auto [px, py] = ToPixel(normal, r.center() + Vec2(-120.f, -30.f));
  Color32 n = normal.At(px, py);
  EXPECT_LE(Diff(n, Color32{40, 90, 200, 255}), 12) << "normal colour is the image's";
  button_->pressed = true;
  Color32 p = Render().At(px, py);
  // pressedColor (200,200,200) multiplies onto the image colour.
  EXPECT_LE(Diff(p, Color32{31, 71, 157, 255}), 12);
  button_->pressed = false;
  button_->interactable = false;
  Color32 d = Render().At(px, py);
  EXPECT_LT(d.b, n.b) << "disabled tint is half transparent grey";
}

TEST_F(OffscreenScene, ScreenshotMatchesTheFrame) {
  Frame f = Render();
  auto path = std::filesystem::path(::testing::TempDir()) / "cp_render_shot.png";
  std::string err;
  ASSERT_TRUE(front_->SaveScreenshot(t_.engine(), path.string(), err)) << err;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, f.w);
  EXPECT_EQ(h, f.h);
  // Top-left pixel of the file is the frame's top-left (sky), not its bottom row.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(px[i], f.rgba[static_cast<std::size_t>(i)]);
  std::size_t last = (static_cast<std::size_t>(h - 1) * w) * 4;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(px[last + i], f.rgba[last + i]);
  stbi_image_free(px);
  std::filesystem::remove(path);
  EXPECT_FALSE(front_->SaveScreenshot(t_.engine(), "/nonexistent-dir/x.png", err));
  EXPECT_FALSE(err.empty());
}

}  // namespace
