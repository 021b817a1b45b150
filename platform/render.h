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
#include "platform/ui.h"

namespace cp {

struct Material {
  std::string name;
  Vec4 color{1.f};          // base colour, linear 0..1
  // Light the surface gives off itself (lamp lenses, beacons, lit signs): added after
  // the lighting, so it reads by day and by night; bright emission glows on quality
  // levels with glow. 0..1 per channel is a lamp; above 1 a lamp seen up close.
  Vec4 emission{0.f};
  float roughness = 0.6f;
  float metallic = 0.f;
  // Procedural surface detail laid over the base colour in world space (so ground
  // pieces tile without seams): one of the kTexture names below, or empty for none.
  // An unknown name draws plain and is logged once.
  std::string texture;
  float textureScale = 1.f;  // pattern size: 2 makes it twice as coarse
  static std::shared_ptr<Material> Make(std::string name, Vec4 color, Vec4 emission = Vec4(0.f));
};

// The procedural surface textures.
inline constexpr char kTextureAsphalt[] = "asphalt";    // fine grain with darker patches
inline constexpr char kTextureGrass[] = "grass";        // blades and clumps, light and dark green
inline constexpr char kTextureConcrete[] = "concrete";  // smooth slabs with pores and seams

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

// A light in the scene. The first enabled directional light is the sun (or the moon)
// and casts the shadows. Point and spot lights (lamps, beacons, headlights) light what
// lies within `range` of them, fading to nothing at the range; they follow their
// object every frame, so lights on a moving car move with it. How many of them light
// a frame is a quality-level item: the nearest to the camera win.
// A label drawn in the world (a road sign's lettering): its lines lie on the object's
// local XY plane, read from the object's -Z side (X to the reader's right, Y up), centred
// on the object's origin. `fontSize` is in metres here. Being a plain text label, it is
// localised by DilToText like any other.
class WorldText : public Text {
 public:
  float width = 0.f;  // metres the lines wrap at and align within; 0: one line, no wrapping
};

class Light : public Component {
 public:
  enum class Type { Directional, Point, Spot } type = Type::Point;
  Vec4 color{1.f};
  float intensity = 1.f;
  float range = 10.f;      // metres (point and spot)
  float spotAngle = 30.f;  // full cone angle, degrees (spot); the cone looks along the object's +Z
  bool castShadows = false;
};

// The light and air of a scene: the sky, the ambient light, the haze that swallows the
// distance, how strong the sun is, and how brightly lit lamps glow. Looks are plain
// data; the named ones are the game's presets.
struct EnvironmentLook {
  Vec3 skyZenith{0.28f, 0.5f, 0.86f};   // the sky straight up
  Vec3 skyHorizon{0.7f, 0.82f, 0.94f};  // the sky at the horizon; the haze takes this colour
  Vec3 skyAmbient{0.36f, 0.42f, 0.5f};     // light from the sky on faces turned up
  Vec3 groundAmbient{0.17f, 0.15f, 0.13f};  // light bounced from the ground on faces turned down
  Vec3 sunlight{1.f};  // multiplies the sun's colour (night: a dim, blue moon)
  // Haze: none up to fogStart metres from the camera, hiding everything from fogEnd on
  // (the far end of a road is never seen). fogEnd <= fogStart turns the haze off.
  float fogStart = 80.f;
  float fogEnd = 450.f;
  // Metres above the ground at which the haze is half as thick, so hilltops and
  // mountains stand out of it while the road's end is hidden; 0: as thick at any height.
  float fogHeight = 0.f;
  float sunDisk = 1.f;  // size of the sun (or moon) drawn in the sky; 0 draws none
  float stars = 0.f;    // 0 none, 1 a clear night sky
  float glow = 1.f;     // strength of the glow around emissive surfaces (0 none)

  static EnvironmentLook Day();
  static EnvironmentLook Dusk();
  static EnvironmentLook Night();
  // The preset of a name: "day", "dusk" or "night". False for any other name (`out`
  // is left as it was).
  static bool ByName(const std::string& name, EnvironmentLook& out);
  bool operator==(const EnvironmentLook&) const = default;
};

// Puts a look on the scene it belongs to: the first enabled one on an active object
// is the scene's look, and changing `look` takes effect from the next frame (a level
// can switch its scene to night). A scene without one keeps the plain look of its
// camera: the clear colour as sky and haze.
class Environment : public Component {
 public:
  EnvironmentLook look = EnvironmentLook::Day();
};

class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.f;
  bool isMain = true;
  Vec4 clearColor{0.53f, 0.71f, 0.86f, 1.f};
  // Laid over the view for drawing only: metres along the camera's own axes and a roll
  // in degrees about its view direction (a shake, a view kept out of a wall). The
  // transform never moves, so whatever steers the camera is not disturbed by it.
  Vec3 viewOffset{0.f};
  float viewRoll = 0.f;
  // Turns the drawn view from where the offset put it, in degrees: first about the
  // world's up axis (viewYaw, to the right), then about its own right axis (viewPitch,
  // up), so the horizon stays level. A view framed to show more of what lies ahead,
  // with the same eye point.
  float viewYaw = 0.f;
  float viewPitch = 0.f;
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

// A child object that shows one mesh, the building block of every model the game puts
// together from boxes (the police car, the civilian cars, the lot's dressing): the object
// at `localPosition` under `parent` (none: a root) with a MeshRenderer of that shape, size
// and material.
struct MeshPart {
  std::string name;
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.f};
  Vec3 localPosition{0.f};
  std::shared_ptr<Material> material;
  bool castShadows = true;
};
SceneObject& AddMeshPart(Engine& engine, SceneObject* parent, const MeshPart& part);

// The front end's renderer. Headless runs use none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(Engine& engine) = 0;
  // Reads back the last rendered frame as RGBA8, top row first.
  virtual bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) = 0;
};

}  // namespace cp
