#pragma once
// What the renderer draws: meshes with materials, sprites, lights, cameras, and
// keyframe animations. These are data; the front end's renderer reads them every
// frame, and headless runs keep them exactly the same.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace cp {

struct Material {
  std::string name;
  Vec4 color{1.f};          // base colour, linear 0..1
  Vec4 emission{0.f};       // added light (lamps, beacons)
  float roughness = 0.6f;
  float metallic = 0.f;
  std::string texture;      // procedural texture name ("asphalt", "stripes", ...) or empty
  static std::shared_ptr<Material> Make(std::string name, Vec4 color, Vec4 emission = Vec4(0.f));
};

enum class MeshShape { Box, Cylinder, Plane, Sphere, Wheel, Cone, Quad };

class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.f};  // extents in local units; a Cylinder/Wheel axis is local X, a Cone points +Y
  std::shared_ptr<Material> material;
  bool castShadows = true;
  void SetMaterial(std::shared_ptr<Material> m) { material = std::move(m); }
};

// A camera-facing or flat picture in the world.
class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Vec4 color{1.f};
  Vec2 size{1.f};
};

class Light : public Component {
 public:
  enum class Type { Directional, Point, Spot } type = Type::Point;
  Vec4 color{1.f};
  float intensity = 1.f;
  float range = 10.f;
  float spotAngle = 30.f;
  bool castShadows = false;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.f;
  bool isMain = true;
  Vec4 clearColor{0.53f, 0.71f, 0.86f, 1.f};
};

// Keyframe tween of a UI rect's anchored position, an object's local scale and an
// image's (or label's) colour. Keys are sorted by time; values between keys are linear.
struct AnimationKey {
  float time = 0.f;
  bool hasPosition = false;
  Vec2 position{0.f};  // anchored position of the object's UIRect
  bool hasScale = false;
  Vec3 scale{1.f};
  bool hasColor = false;
  Vec4 color{1.f};
};
struct AnimationClip {
  std::string name;
  std::vector<AnimationKey> keys;
  float length() const { return keys.empty() ? 0.f : keys.back().time; }
};

class Animation : public Component {
 public:
  std::shared_ptr<const AnimationClip> clip;  // the default clip
  bool playAutomatically = false;
  // Plays the default clip from its start.
  void Play();
  // Stops and shows the clip's first frame, as before it ever played.
  void Rewind();
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }
  void OnStart() override;
  void OnFrame() override;

 private:
  void Apply(float t);
  bool playing_ = false;
  float t_ = 0.f;
  int playCount_ = 0;
};

// The front end's renderer. Headless runs use none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(Engine& engine) = 0;
  // Reads back the last rendered frame as RGBA8, top row first.
  virtual bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) = 0;
};

}  // namespace cp
