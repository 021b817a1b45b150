/*
 * Checks the front end's pure helpers without opening a window or a GL context: mesh building,
 * sprite lookup, button tint, and the translation of SDL keys, pad buttons and axes. The mesh
 * tests walk the index list three at a time and judge winding by the cross product of two edges.
 * The input tests compare fixed SDL codes and raw axis readings with the expected engine values.
 * No test shares state with another, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "frontend/gl/flat_batch.h"
#include "frontend/gl/mesh_shapes.h"
#include "frontend/gl/ui_painter.h"
#include "frontend/sdl/sdl_input.h"

namespace {

using namespace cp;

TEST(MeshShapes, ConvexShapesFaceOutwardAndFitTheUnitBox) {
  struct Case {
    MeshShape shape;
    const char* name;
  } cases[] = {{MeshShape::Box, "box"}, {MeshShape::Cylinder, "cylinder"}, {MeshShape::Sphere, "sphere"},
               {MeshShape::Cone, "cone"}, {MeshShape::Wheel, "wheel"}};
  // The shadow map's coarser shapes fit and face the same way, with no more facets.
  for (bool shadow : {false, true}) {
  for (auto& c : cases) {
    gl::MeshData m = shadow ? gl::BuildShadowShape(c.shape) : gl::BuildShape(c.shape);
    ASSERT_FALSE(m.indices.empty()) << c.name;
    if (shadow) {
      // Index counts stand in for facet counts, three per triangle.
      EXPECT_LE(m.indices.size(), gl::BuildShape(c.shape).indices.size()) << c.name;
    }
    // The triangle loop below reads i, i + 1 and i + 2, so a count that is not a multiple of three
    // would run past the end.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex sets both corners.
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : m.vertices) {
      Vec3 p(v.pos[0], v.pos[1], v.pos[2]);
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    // The wider tolerance covers only the full wheel, and only along X; its Y and Z still have to
    // meet 0.5 within 1e-5.
    float slack = c.shape == MeshShape::Wheel && !shadow ? 0.021f : 1e-5f;  // the hub stands out a little
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], -0.5f, k == 0 ? slack : 1e-5f) << c.name;
      EXPECT_NEAR(hi[k], 0.5f, k == 0 ? slack : 1e-5f) << c.name;
    }
    int inward = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      auto P = [&](std::size_t k) {
        auto& v = m.vertices[m.indices[i + k]];
        return Vec3(v.pos[0], v.pos[1], v.pos[2]);
      };
      Vec3 face = glm::cross(P(1) - P(0), P(2) - P(0));
      Vec3 centroid = (P(0) + P(1) + P(2)) / 3.f;
      // A triangle collapsed to a line or point has a zero normal; its dot product of 0 would be
      // counted as inward.
      if (glm::length(face) < 1e-9f) continue;
      // From the shape's centre (the wheel's hub faces included) every face points away.
      if (glm::dot(face, centroid) <= 0.f) ++inward;
    }
    EXPECT_EQ(inward, 0) << c.name;
  }
  }
}

TEST(MeshShapes, PlaneAndQuadAreTwoSided) {
  for (auto [shape, axis] : {std::pair{MeshShape::Plane, 1}, std::pair{MeshShape::Quad, 2}}) {
    gl::MeshData m = gl::BuildShape(shape);
    int pos = 0, neg = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      auto P = [&](std::size_t k) {
        auto& v = m.vertices[m.indices[i + k]];
        return Vec3(v.pos[0], v.pos[1], v.pos[2]);
      };
      // The component along the shape's normal axis gives the side a triangle faces: Y for the
      // plane, Z for the quad.
      float d = glm::cross(P(1) - P(0), P(2) - P(0))[axis];
      (d > 0 ? pos : neg)++;
    }
    // Two triangles per side, so the rectangle survives back-face culling from either direction.
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(neg, 2);
  }
}

TEST(SpriteNames, KnownShapesAndPlainFallback) {
  EXPECT_EQ(gl::SpriteByName("star").mode, gl::FlatMode::Star);
  EXPECT_EQ(gl::SpriteByName("lock").mode, gl::FlatMode::Lock);
  EXPECT_EQ(gl::SpriteByName("circle").mode, gl::FlatMode::Circle);
  EXPECT_EQ(gl::SpriteByName("arrow").mode, gl::FlatMode::Arrow);
  EXPECT_EQ(gl::SpriteByName("rounded").mode, gl::FlatMode::Rect);
  // Rounded shares the Rect mode with the fallback, so only the radius tells them apart.
  EXPECT_GT(gl::SpriteByName("rounded").radius, 0.f);
  EXPECT_EQ(gl::SpriteByName("bilinmeyen").mode, gl::FlatMode::Rect);
  EXPECT_EQ(gl::SpriteByName("").radius, 0.f);
}

TEST(ButtonTint, DisabledBeatsPressedBeatsHovered) {
  Button b;
  b.colors.normalColor = {1, 1, 1, 255};
  b.colors.highlightedColor = {2, 2, 2, 255};
  b.colors.pressedColor = {3, 3, 3, 255};
  b.colors.disabledColor = {4, 4, 4, 128};
  EXPECT_EQ(gl::TintOf(b), b.colors.normalColor);
  // Flags pile up from here on: each step leaves the earlier ones set, which is what proves the
  // precedence.
  b.hovered = true;
  EXPECT_EQ(gl::TintOf(b), b.colors.highlightedColor);
  b.pressed = true;
  EXPECT_EQ(gl::TintOf(b), b.colors.pressedColor);
  b.interactable = false;
  EXPECT_EQ(gl::TintOf(b), b.colors.disabledColor);
}

TEST(SdlInput, KeysByPosition) {
  struct Case {
    SDL_Scancode code;
    Key key;
  } cases[] = {{SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_SPACE, Key::Space},
               {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_1, Key::Key1}, {SDL_SCANCODE_KP_3, Key::Key3},
               {SDL_SCANCODE_P, Key::P}, {SDL_SCANCODE_H, Key::H}, {SDL_SCANCODE_M, Key::M},
               {SDL_SCANCODE_Q, Key::Q}, {SDL_SCANCODE_E, Key::E}, {SDL_SCANCODE_T, Key::T},
               {SDL_SCANCODE_K, Key::K}, {SDL_SCANCODE_L, Key::L}, {SDL_SCANCODE_R, Key::R},
               {SDL_SCANCODE_V, Key::V}};
  for (auto& c : cases) EXPECT_EQ(sdl::KeyOf(c.code), c.key) << SDL_GetScancodeName(c.code);
  // A key the game has no use for yields an empty optional, not some default key.
  EXPECT_FALSE(sdl::KeyOf(SDL_SCANCODE_F12).has_value());
}

// The gamepad's buttons come in as pad buttons of their own, never as keyboard keys:
// what they do is the controls file's business, not the front end's.
TEST(SdlInput, PadButtonsComeInAsThemselves) {
  struct Case {
    SDL_GameControllerButton button;
    std::optional<Key> key;
  } cases[] = {{SDL_CONTROLLER_BUTTON_Y, Key::PadY},
               {SDL_CONTROLLER_BUTTON_X, Key::PadX},
               {SDL_CONTROLLER_BUTTON_A, Key::PadA},
               {SDL_CONTROLLER_BUTTON_B, Key::PadB},
               {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
               {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
               {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
               {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
               {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
               {SDL_CONTROLLER_BUTTON_RIGHTSTICK, Key::PadRightStick},
               {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt}};
  for (auto& c : cases) {
    EXPECT_EQ(sdl::PadKeyOf(c.button), c.key) << static_cast<int>(c.button);
    // The guide button expects no key, so there is nothing to dereference.
    if (c.key) {
      EXPECT_TRUE(IsPadKey(*c.key));
    }
  }
  // The sticks count up as positive, the triggers from 0.
  EXPECT_EQ(sdl::PadAxisOf(SDL_CONTROLLER_AXIS_LEFTY), PadAxis::LeftY);
  // SDL's Y axis grows downwards, hence the flipped sign. The negative end is one step longer:
  // -32768 / 32767 would give 1.00003 in size, outside the float tolerance, so full deflection has
  // to land on 1 exactly.
  EXPECT_FLOAT_EQ(sdl::PadAxisValue(PadAxis::LeftY, -32768), 1.f);
  EXPECT_FLOAT_EQ(sdl::PadAxisValue(PadAxis::LeftX, 32767), 1.f);
  EXPECT_FLOAT_EQ(sdl::PadAxisValue(PadAxis::RightTrigger, 32767), 1.f);
  EXPECT_FLOAT_EQ(sdl::PadAxisValue(PadAxis::LeftTrigger, 0), 0.f);
}

TEST(SdlInput, StickAndTriggerScaling) {
  EXPECT_FLOAT_EQ(sdl::StickValue(0), 0.f);
  EXPECT_FLOAT_EQ(sdl::StickValue(3000), 0.f);  // inside the dead zone
  EXPECT_FLOAT_EQ(sdl::StickValue(32767), 1.f);
  EXPECT_FLOAT_EQ(sdl::StickValue(-32768), -1.f);
  // Output ramps from the dead zone's edge, not from zero: with an edge at 0.15, (0.575 - 0.15) /
  // 0.85 = 0.5. The tolerance absorbs the cast to int.
  EXPECT_NEAR(sdl::StickValue(static_cast<int>(32767 * 0.575f)), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(sdl::TriggerValue(0), 0.f);
  EXPECT_FLOAT_EQ(sdl::TriggerValue(32767), 1.f);
  // 16000 is about 0.488 of full travel. Put through the same 0.15 dead zone as the stick it would
  // come to about 0.398 and fail here.
  EXPECT_GT(sdl::TriggerValue(16000), 0.4f);
}

}  // namespace
