/*
 * Builds materials and mesh objects, supplies ready-made sky, light and fog settings, and plays
 * keyframed animations. An animation runs from Play, which checks the clip and shows its first
 * moment, through OnFrame, which moves the time on, to Apply, which writes the pose into the
 * transform and UI components of its own object. Playback stops by itself at the clip's end and
 * keeps the last pose.
 */
#include "platform/render.h"

#include <algorithm>

#include "platform/ui.h"

namespace cp {

std::shared_ptr<Material> Material::Make(std::string name, Vec4 color, Vec4 emission) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->emission = emission;
  return m;
}

SceneObject& AddMeshPart(Engine& engine, SceneObject* parent, const MeshPart& part) {
  SceneObject& o = engine.CreateObject(part.name, parent);
  o.transform().SetLocalPosition(part.localPosition);
  auto& mr = o.AddComponent<MeshRenderer>();
  mr.shape = part.shape;
  mr.size = part.size;
  mr.material = part.material;
  mr.castShadows = part.castShadows;
  return o;
}

EnvironmentLook EnvironmentLook::Day() { return EnvironmentLook{}; }

EnvironmentLook EnvironmentLook::Dusk() {
  EnvironmentLook l;
  l.skyZenith = Vec3(0.16f, 0.2f, 0.42f);
  l.skyHorizon = Vec3(0.93f, 0.56f, 0.36f);
  l.skyAmbient = Vec3(0.34f, 0.3f, 0.36f);
  l.groundAmbient = Vec3(0.16f, 0.11f, 0.09f);
  // The factor dims all three channels alike and keeps the hue: the result is about (0.8, 0.5,
  // 0.3).
  l.sunlight = Vec3(1.f, 0.62f, 0.38f) * 0.8f;
  l.fogStart = 60.f;
  l.fogEnd = 380.f;
  l.sunDisk = 1.6f;
  l.stars = 0.f;
  l.glow = 1.2f;
  return l;
}

EnvironmentLook EnvironmentLook::Night() {
  // Dark, a little blue, with just enough moonlight to see the shapes: the lamps,
  // headlights and beacons do the work.
  EnvironmentLook l;
  l.skyZenith = Vec3(0.01f, 0.015f, 0.04f);
  l.skyHorizon = Vec3(0.05f, 0.07f, 0.12f);
  l.skyAmbient = Vec3(0.07f, 0.08f, 0.12f);
  l.groundAmbient = Vec3(0.025f, 0.025f, 0.03f);
  l.sunlight = Vec3(0.16f, 0.19f, 0.28f);
  l.fogStart = 30.f;
  l.fogEnd = 260.f;
  l.sunDisk = 0.7f;
  l.stars = 1.f;
  l.glow = 1.6f;
  return l;
}

// An unknown name returns false and leaves `out` as it was; the match is exact, so "Day" is not
// found.
bool EnvironmentLook::ByName(const std::string& name, EnvironmentLook& out) {
  if (name == "day") out = Day();
  else if (name == "dusk") out = Dusk();
  else if (name == "night") out = Night();
  else return false;
  return true;
}

// Restarts from zero even in mid-play. The count goes up even when there is no clip or no keys to
// play.
void Animation::Play() {
  playing_ = clip && !clip->keys.empty();
  t_ = 0.f;
  ++playCount_;
  if (playing_) Apply(0.f);
}

// Shows the pose at time zero without playing, and leaves the play count alone.
void Animation::Rewind() {
  playing_ = false;
  t_ = 0.f;
  if (clip && !clip->keys.empty()) Apply(0.f);
}

void Animation::OnStart() {
  if (playAutomatically) Play();
}

void Animation::OnFrame() {
  if (!playing_) return;
  t_ += engine().frameDeltaTime();
  if (t_ >= clip->length()) {
    // Clamped so the final Apply lands exactly on the end, however long the last frame took.
    t_ = clip->length();
    playing_ = false;
  }
  Apply(t_);
}

// Reads `clip` unchecked: Play and Rewind test it first, and OnFrame relies on `playing_`, so the
// clip must stay set during playback.
void Animation::Apply(float t) {
  const auto& keys = clip->keys;
  // Each channel interpolates between the keys that carry it.
  auto sample = [&](auto has, auto get, auto apply) {
    const AnimationKey* before = nullptr;
    const AnimationKey* after = nullptr;
    // Keys must be in time order, as the last match before `t` and the first after it win. With
    // keys at 0 and 2 and `t` at 0.5, `u` is 0.25.
    for (const auto& k : keys) {
      if (!has(k)) continue;
      if (k.time <= t) before = &k;
      if (k.time >= t && !after) after = &k;
    }
    if (!before && !after) return;
    // Outside a channel's keys the nearest one holds; both pointers are then equal and the span is
    // zero, which must not be divided by.
    if (!before) before = after;
    if (!after) after = before;
    float span = after->time - before->time;
    float u = span > 0 ? (t - before->time) / span : 1.f;
    apply(get(*before) + (get(*after) - get(*before)) * u);
  };
  sample([](const AnimationKey& k) { return k.hasPosition; }, [](const AnimationKey& k) { return k.position; },
         [&](Vec2 p) {
           if (auto* r = sceneObject().GetComponent<UIRect>()) r->anchoredPosition = p;
         });
  sample([](const AnimationKey& k) { return k.hasScale; }, [](const AnimationKey& k) { return k.scale; },
         [&](Vec3 s) { transform().SetLocalScale(s); });
  sample([](const AnimationKey& k) { return k.hasColor; }, [](const AnimationKey& k) { return k.color; },
         [&](Vec4 c) {
           if (auto* img = sceneObject().GetComponent<Image>()) img->color = ToColor32(c);
           if (auto* lbl = sceneObject().GetComponent<LabelBase>()) lbl->color = ToColor32(c);
         });
}

}  // namespace cp
