/*
 * Holds the GLSL texts of the renderer's passes and a table that pairs them into programs with
 * their defines. The macros tested in the texts are not defined there, so they must be set ahead
 * of the source. The sun's depth pass feeds the shadow lookup of the scene. Scene and sky write
 * one less the glow amount to alpha, which the first glow step turns back with 1 - a before the
 * blur and the final add. The composite writes alpha 1, so the glow must be taken from the scene
 * and not from the composited frame.
 */
#include "frontend/gl/shader_sources.h"

namespace cp::gl::shaders {

// Meshes: one instance per renderer (model matrix, normal matrix, material).
// params: x roughness, y metallic, z surface texture layer + 1 (0: none), w its tile size in metres.
const char* const kSceneVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_hub;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec3 i_n0;
layout(location = 8) in vec3 i_n1;
layout(location = 9) in vec3 i_n2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_emission;
layout(location = 12) in vec4 i_params;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emission;
out vec4 v_shadow;
out vec4 v_params;
void main() {
  mat4 model = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = model * vec4(a_pos, 1.0);
  v_world = world.xyz;
  v_normal = mat3(i_n0, i_n1, i_n2) * a_normal;
  // A wheel's hub is bright metal whatever the tyre's colour.
  v_color = mix(i_color, vec4(0.72, 0.74, 0.78, i_color.a), a_hub);
  v_emission = i_emission.rgb;
  v_params = vec4(mix(i_params.xy, vec2(0.3, 0.8), a_hub), i_params.zw * (1.0 - a_hub));
  v_shadow = u_lightViewProj * world;
  gl_Position = u_viewProj * world;
}
)";

// Defines: MAX_LIGHTS (point and spot lights), SHADOW_TAPS (0 no sun shadows, 1 a hard
// edge, 4 one filtered lookup, 16 four), LIGHTS (0: the frame has no point or spot
// light, the loop over them is left out), LIGHT_HIGHLIGHTS (1: the lights also put
// highlights on shiny surfaces), TEXTURED (1: the mesh has a surface texture),
// SURFACE_DETAIL (1: surface textures at two sizes), GLOW (1: alpha is one less how
// much the pixel glows, else 1), FOG (0 no haze, 1 haze between a start and an end,
// 2 haze thickening exponentially).
const char* const kSceneFs = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emission;
in vec4 v_shadow;
in vec4 v_params;
uniform vec3 u_camPos;
uniform vec3 u_sunDir;      // direction the sunlight travels
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_fogColor;
// Haze: x start, y 1 / (end - start) (FOG 1), z the density (FOG 2), w 1 / thinning height (0: none).
uniform vec4 u_fog;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform int u_shadowOn;
uniform sampler2DArray u_surface;
uniform int u_lightCount;
uniform vec4 u_lightPos[MAX_LIGHTS];    // xyz position, w range
uniform vec4 u_lightColor[MAX_LIGHTS];  // rgb colour * intensity, w: 0 point, 1 spot
uniform vec4 u_lightDir[MAX_LIGHTS];    // xyz spot direction, w cos(half angle)
layout(location = 0) out vec4 o_color;

float Shadow(vec3 n, vec3 l) {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  if (u_shadowOn == 0) return 1.0;
  vec3 p = v_shadow.xyz * 0.5 + 0.5;  // the sun's projection is orthographic: w is 1
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float ndl = clamp(dot(n, l), 0.0, 1.0);
  float d = p.z - mix(0.0025, 0.0006, ndl);
  float t = u_shadowTexel;
#if SHADOW_TAPS <= 4
  return texture(u_shadowMap, vec3(p.xy, d));
#else
  float s = texture(u_shadowMap, vec3(p.xy + vec2(-0.75, -0.75) * t, d));
  s += texture(u_shadowMap, vec3(p.xy + vec2(0.75, -0.75) * t, d));
  s += texture(u_shadowMap, vec3(p.xy + vec2(-0.75, 0.75) * t, d));
  s += texture(u_shadowMap, vec3(p.xy + vec2(0.75, 0.75) * t, d));
  return s * 0.25;
#endif
#endif
}

// The surface texture multiplies the base colour (0.5 in the texture leaves it as it
// is). Laid in world space, projected along the face's main axis. Only the program for
// textured meshes (TEXTURED 1) looks it up.
vec3 Surface(vec3 base, vec3 n) {
#if !TEXTURED
  return base;
#endif
  vec3 a = abs(n);
  vec2 uv = (a.y >= a.x && a.y >= a.z) ? v_world.xz : ((a.x >= a.z) ? v_world.zy : v_world.xy);
  uv /= max(v_params.w, 0.01);
  float layer = v_params.z - 1.0;
  vec3 detail = texture(u_surface, vec3(uv, layer)).rgb * 2.0;
#if SURFACE_DETAIL
  // The same texture four times larger and turned breaks up the repeats. Fifteen
  // repeats of the fine layer (60 m) are whole repeats of this one too, so a world
  // moved back by whole road segments shows the same ground.
  vec2 big = mat2(3.0, -2.0, 2.0, 3.0) / 15.0 * uv;
  vec3 broad = texture(u_surface, vec3(big, layer)).rgb * 2.0;
  detail *= mix(vec3(1.0), broad, 0.6);
#endif
  return base * detail;
}

// x to the power s, as Schlick writes it: one division instead of a logarithm and an
// exponential, and the same highlight to the eye.
float Highlight(float x, float s) {
  x = max(x, 0.0);
  return x / (s - s * x + x) * (s + 8.0) / 25.0;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = u_camPos - v_world;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  vec3 l = -u_sunDir;
  float roughness = clamp(v_params.x, 0.05, 1.0);
  float metallic = clamp(v_params.y, 0.0, 1.0);
  vec3 base = Surface(v_color.rgb, n);
  float hemi = n.y * 0.5 + 0.5;
  vec3 ambient = mix(u_groundAmbient, u_skyAmbient, hemi) * base;
  float ndl = max(dot(n, l), 0.0);
  float shadow = ndl > 0.0 ? Shadow(n, l) : 1.0;
  vec3 h = normalize(l + v);
  float shininess = mix(256.0, 4.0, roughness);
  vec3 specColor = mix(vec3(0.04), base, metallic);
  float highlight = Highlight(dot(n, h), shininess);
  vec3 diffuse = base * (1.0 - metallic * 0.7);
  vec3 color = ambient + (diffuse * ndl + specColor * highlight * ndl) * u_sunColor * shadow;
#if LIGHTS
  for (int i = 0; i < MAX_LIGHTS; ++i) {
    if (i >= u_lightCount) break;
    vec3 toL = u_lightPos[i].xyz - v_world;
    float d2 = dot(toL, toL);
    float range = u_lightPos[i].w;
    if (d2 >= range * range) continue;
    float d = sqrt(d2);
    vec3 pl = toL / max(d, 1e-4);
    float att = 1.0 - d / range;
    att *= att;
    if (u_lightColor[i].w > 0.5) {
      float cd = dot(-pl, u_lightDir[i].xyz);
      att *= smoothstep(u_lightDir[i].w, mix(u_lightDir[i].w, 1.0, 0.3), cd);
    }
    float pd = max(dot(n, pl), 0.0);
#if LIGHT_HIGHLIGHTS
    vec3 hl = normalize(pl + v);
    float sl = Highlight(dot(n, hl), shininess);
    color += (diffuse * pd + specColor * sl * pd) * att * u_lightColor[i].rgb;
#else
    color += diffuse * (pd * att) * u_lightColor[i].rgb;
#endif
  }
#endif
  color += v_emission;
#if FOG == 1
  float f = clamp((dist - u_fog.x) * u_fog.y, 0.0, 1.0);
#elif FOG == 2
  float f = 1.0 - exp(-u_fog.z * dist);
#else
  float f = 0.0;
#endif
#if FOG != 0
  f = f * f * (3.0 - 2.0 * f);
  if (u_fog.w > 0.0) f /= 1.0 + max(v_world.y, 0.0) * u_fog.w;
  color = mix(color, u_fogColor, f);
#endif
  float alpha = v_color.a;
#if GLOW
  // Opaque pixels tell the glow pass how brightly they shine. Kept as one less the
  // amount, so what does not shine is opaque in the frame as it stands.
  if (alpha > 0.999) alpha = 1.0 - clamp(max(max(v_emission.r, v_emission.g), v_emission.b), 0.0, 1.0) * (1.0 - f);
#endif
  o_color = vec4(color, alpha);
}
)";

const char* const kShadowVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_lightViewProj;
void main() {
  gl_Position = u_lightViewProj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0));
}
)";

// There is no colour to write: the depth that rasterisation stores is the whole result. The empty
// main stays because GLSL ES needs a fragment shader to link a program. Neither shadow stage reads
// the instance colour or discards anything, so an instance drawn here casts a full shadow whatever
// its alpha.
const char* const kShadowFs = R"(
void main() {}
)";

// A triangle that covers the screen, for the sky and the passes over the whole frame.
const char* const kFullscreenVs = R"(
out vec2 v_ndc;
out vec2 v_uv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky behind everything (drawn at the far plane where nothing else was): a
// gradient from the horizon to the zenith, the sun or moon with its halo (define
// SKY_SUN 1), and stars (SKY_STARS 1). The view direction through each corner of the
// screen is worked out here; across the screen it runs linearly, so each pixel only
// normalises it.
const char* const kSkyVs = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_camPos;
out vec3 v_dir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // The far plane's point, homogeneous (its w is the same all over the screen and
  // positive), less the eye: a multiple of the direction that keeps linear.
  vec4 w = u_invViewProj * vec4(p, 1.0, 1.0);
  v_dir = w.xyz - u_camPos * w.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root lets the horizon colour give way quickly: at up = 0.25 the sky is already
// halfway to the zenith. Below the horizon it darkens to 85 % of the horizon colour by up = -1/6.
// u_sunCos.x must be less than u_sunCos.y, since the outer edge has the smaller cosine and
// smoothstep needs rising edges. Clamping c at 0 matters because an even power would also light
// the side opposite the sun. Stars hash the direction cut into cells of 1/420: u_stars 1 lights
// about 0.4 % of them, 0 none, and they fade out towards the horizon and behind the disk.
const char* const kSkyFs = R"(
in vec3 v_dir;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sunDir;    // direction the sunlight travels
uniform vec3 u_sunColor;
uniform vec2 u_sunCos;    // cosines of the disk's outer and inner edge
uniform float u_stars;
uniform float u_glowOn;   // 1: alpha is one less the glow (the sun's disk glows)
layout(location = 0) out vec4 o_color;
void main() {
  vec3 dir = normalize(v_dir);
  float up = dir.y;
  vec3 sky = mix(u_horizon, u_zenith, sqrt(clamp(up, 0.0, 1.0)));
  sky = mix(sky, u_horizon * 0.85, clamp(-up * 6.0, 0.0, 1.0));
  float disk = 0.0;
#if SKY_SUN
  float c = dot(dir, -u_sunDir);
  disk = smoothstep(u_sunCos.x, u_sunCos.y, c);
  // The halo falls off as the 48th power of the cosine, by squaring.
  float c2 = max(c, 0.0);
  c2 *= c2;
  float c4 = c2 * c2;
  float c8 = c4 * c4;
  float c16 = c8 * c8;
  sky += u_sunColor * (disk * 1.5 + c16 * c16 * c16 * 0.35);
#endif
#if SKY_STARS
  vec3 q = floor(dir * 420.0);
  float hsh = fract(sin(dot(q, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
  float star = step(1.0 - 0.004 * u_stars, hsh) * smoothstep(0.04, 0.3, up);
  sky += vec3(0.75 + 0.25 * fract(hsh * 97.0)) * star * (1.0 - disk);
#endif
  o_color = vec4(sky, 1.0 - disk * u_glowOn);
}
)";

// Glow, step 1: a quarter-size copy of what shines (colour times its glow amount),
// four bilinear taps covering each 4 x 4 block of the scene. With MS_SAMPLES > 0 the
// scene is still multisampled: each tap filters the pixels it covers, each pixel the
// mean of its samples, as a lookup of the resolved scene would (desktop GL only; GLSL
// ES 3.00 reads the resolved scene).
const char* const kGlowDownFs = R"(
in vec2 v_ndc;
in vec2 v_uv;
uniform vec2 u_texel;  // one source pixel
layout(location = 0) out vec4 o_color;
#if MS_SAMPLES > 0 && !defined(GL_ES)
uniform sampler2DMS u_srcMs;
vec4 Pixel(ivec2 p) {
  p = clamp(p, ivec2(0), ivec2(1.0 / u_texel + 0.5) - 1);
  vec4 c = vec4(0.0);
  for (int s = 0; s < MS_SAMPLES; ++s) c += texelFetch(u_srcMs, p, s);
  return c / float(MS_SAMPLES);
}
vec4 Lookup(vec2 uv) {
  vec2 f = uv / u_texel - 0.5;
  ivec2 i = ivec2(floor(f));
  vec2 w = f - floor(f);
  return mix(mix(Pixel(i), Pixel(i + ivec2(1, 0)), w.x), mix(Pixel(i + ivec2(0, 1)), Pixel(i + ivec2(1, 1)), w.x),
             w.y);
}
#else
uniform sampler2D u_src;
vec4 Lookup(vec2 uv) { return texture(u_src, uv); }
#endif
vec3 Shine(vec2 uv) {
  vec4 c = Lookup(uv);
  return c.rgb * (1.0 - c.a);
}
void main() {
  vec3 s = Shine(v_uv + vec2(-1.0, -1.0) * u_texel) + Shine(v_uv + vec2(1.0, -1.0) * u_texel) +
           Shine(v_uv + vec2(-1.0, 1.0) * u_texel) + Shine(v_uv + vec2(1.0, 1.0) * u_texel);
  o_color = vec4(s * 0.25, 1.0);
}
)";

// Glow, step 2: a separable blur (nine texels in five bilinear taps) along u_dir.
const char* const kBlurFs = R"(
in vec2 v_ndc;
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_dir;  // one texel along the blur
layout(location = 0) out vec4 o_color;
void main() {
  vec3 s = texture(u_src, v_uv).rgb * 0.2270270270;
  s += texture(u_src, v_uv + u_dir * 1.3846153846).rgb * 0.3162162162;
  s += texture(u_src, v_uv - u_dir * 1.3846153846).rgb * 0.3162162162;
  s += texture(u_src, v_uv + u_dir * 3.2307692308).rgb * 0.0702702703;
  s += texture(u_src, v_uv - u_dir * 3.2307692308).rgb * 0.0702702703;
  o_color = vec4(s, 1.0);
}
)";

// The 3-D scene scaled to the frame. Writes an opaque frame for the UI to be drawn over.
const char* const kCompositeFs = R"(
in vec2 v_ndc;
in vec2 v_uv;
uniform sampler2D u_scene;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = vec4(texture(u_scene, v_uv).rgb, 1.0);
}
)";

// The blurred glow, added over the frame where something shines (blended one to one);
// alpha 1 makes the shining pixels opaque again.
const char* const kGlowAddFs = R"(
in vec2 v_ndc;
in vec2 v_uv;
uniform sampler2D u_glow;
uniform float u_glowStrength;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = vec4(texture(u_glow, v_uv).rgb * u_glowStrength, 1.0);
}
)";

// Flat quads: the UI, text and world sprites. `mode` picks what the fragment is:
// 0 rectangle (param: corner radius), 1 glyph from the atlas, 2 circle, 3 star,
// 4 lock, 5 arrow (pointing +X), 6 check mark, 7 ring, 8 trophy, 9 beacon (siren),
// 10 horn, 11 camera, 12 pause, 13 vignette (clear centre, dark edges), 14 play,
// 15 arc. A software rasteriser works through every branch of a shader for every pixel,
// so the batch is drawn in runs by kind, each with a program of its own: FLAT_KIND 0
// the plain shapes (0, 2, 7, 13) that cover most of a screen, 1 glyphs, 2 everything
// (the icons).
const char* const kFlatVs = R"(layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_local;   // xy offset from the shape's centre, zw half size
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_mode;    // x mode, y parameter
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_local;
out vec4 v_color;
flat out int v_mode;
out float v_param;
void main() {
  v_uv = a_uv;
  v_local = a_local;
  v_color = a_color;
  v_mode = int(a_mode.x + 0.5);
  v_param = a_mode.y;
  gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

// Shapes are signed distances, negative inside, in the units of v_local: min joins two parts, and
// max with a negated part cuts it out. main turns the distance into coverage over one pixel by
// fwidth: on the edge 0.5, half a pixel inside 1, half a pixel outside 0. Rectangles without a
// corner radius skip this and fill their quad. A mode that the compiled FLAT_KIND does not handle
// gets the constant -1 and so paints a solid rectangle; each run must therefore be drawn with the
// program that knows its modes, and a new icon needs its branch in Icon.
const char* const kFlatFs = R"(in vec2 v_uv;
in vec4 v_local;
in vec4 v_color;
flat in int v_mode;
in float v_param;
uniform sampler2D u_atlas;
uniform vec2 u_atlasSize;
layout(location = 0) out vec4 o_color;

float sdBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
#if FLAT_KIND == 2
float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}
float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-0.809016994375, -0.587785252292);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// iq's isosceles trapezoid: half widths r1 at y = -he and r2 at y = +he.
float sdTrapezoid(vec2 p, float r1, float r2, float he) {
  vec2 k1 = vec2(r2, he);
  vec2 k2 = vec2(r2 - r1, 2.0 * he);
  p.x = abs(p.x);
  vec2 ca = vec2(p.x - min(p.x, (p.y < 0.0) ? r1 : r2), abs(p.y) - he);
  vec2 cb = p - k1 + k2 * clamp(dot(k1 - p, k2) / dot(k2, k2), 0.0, 1.0);
  float sg = (cb.x < 0.0 && ca.y < 0.0) ? -1.0 : 1.0;
  return sg * sqrt(min(dot(ca, ca), dot(cb, cb)));
}
float sdTrophy(vec2 p, float s) {
  // A bowl (flat rim, round bottom) on a stem, a step and a plinth, handles either side.
  vec2 c = vec2(0.0, 0.34 * s);
  float bowl = min(sdBox(p - vec2(0.0, 0.57 * s), vec2(0.5 * s, 0.23 * s), 0.03 * s),
                   max(length(p - c) - 0.5 * s, p.y - 0.57 * s));
  vec2 q = vec2(abs(p.x) - 0.5 * s, p.y - 0.5 * s);
  float handle = max(abs(length(q) - 0.2 * s) - 0.07 * s, -q.x);
  float stem = sdBox(p - vec2(0.0, -0.3 * s), vec2(0.09 * s, 0.18 * s), 0.0);
  float step_ = sdBox(p - vec2(0.0, -0.5 * s), vec2(0.24 * s, 0.06 * s), 0.02 * s);
  float plinth = sdBox(p - vec2(0.0, -0.7 * s), vec2(0.42 * s, 0.13 * s), 0.04 * s);
  return min(min(min(bowl, handle), stem), min(step_, plinth));
}
float sdBeacon(vec2 p, float s) {
  // A dome on a base with three rays of light above it.
  vec2 c = vec2(0.0, -0.25 * s);
  float dome = max(length(p - c) - 0.42 * s, c.y - p.y);
  float base = sdBox(p - vec2(0.0, -0.45 * s), vec2(0.6 * s, 0.13 * s), 0.04 * s);
  float d = min(dome, base);
  for (int i = 0; i < 3; ++i) {
    float a = radians(40.0 + 50.0 * float(i));
    vec2 dir = vec2(cos(a), sin(a));
    d = min(d, sdSegment(p, c + dir * 0.6 * s, c + dir * 0.88 * s) - 0.065 * s);
  }
  return d;
}
float sdHorn(vec2 p, float s) {
  // A bell widening to the right from a mouthpiece on the left.
  float bell = sdTrapezoid(vec2(p.y, p.x - 0.18 * s), 0.16 * s, 0.58 * s, 0.48 * s);
  float mouth = sdBox(p - vec2(-0.56 * s, 0.0), vec2(0.26 * s, 0.11 * s), 0.05 * s);
  return min(bell, mouth) - 0.02 * s;
}
float sdCamera(vec2 p, float s) {
  // A rounded body with a viewfinder bump and a lens ring.
  float body = min(sdBox(p - vec2(0.0, -0.12 * s), vec2(0.82 * s, 0.5 * s), 0.14 * s),
                   sdBox(p - vec2(-0.28 * s, 0.44 * s), vec2(0.26 * s, 0.12 * s), 0.04 * s));
  vec2 lc = vec2(0.06 * s, -0.12 * s);
  float lens = length(p - lc);
  return min(max(body, -(lens - 0.33 * s)), lens - 0.2 * s);
}
float sdPause(vec2 p, float s) {
  vec2 q = vec2(abs(p.x) - 0.3 * s, p.y);
  return sdBox(q, vec2(0.15 * s, 0.62 * s), 0.05 * s);
}
float sdPlay(vec2 p, float s) {
  // A triangle pointing +X, its corners slightly rounded.
  vec2 a = vec2(-0.42 * s, 0.62 * s), b = vec2(0.66 * s, 0.0), c = vec2(-0.42 * s, -0.62 * s);
  vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float sg = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), sg * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), sg * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), sg * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y) - 0.06 * s;
}
float Icon(vec2 p, vec2 hs, float s) {
  if (v_mode == 3) return sdStar5(p + vec2(0.0, 0.06 * s), s * 0.98, 0.45);
  if (v_mode == 4) {
    float body = sdBox(p - vec2(0.0, -0.3 * s), vec2(0.72 * s, 0.56 * s), 0.14 * s);
    vec2 q = p - vec2(0.0, 0.22 * s);
    float ring = q.y > 0.0 ? abs(length(q) - 0.44 * s) - 0.12 * s
                           : max(abs(abs(q.x) - 0.44 * s) - 0.12 * s, -q.y - 0.3 * s);
    float d = min(body, ring);
    float hole = min(length(p - vec2(0.0, -0.2 * s)) - 0.13 * s,
                     sdBox(p - vec2(0.0, -0.42 * s), vec2(0.055 * s, 0.2 * s), 0.0));
    return max(d, -hole);
  }
  if (v_mode == 5) {
    float shaft = sdBox(p - vec2(-0.3 * s, 0.0), vec2(0.55 * s, 0.16 * s), 0.04 * s);
    vec2 a = vec2(0.95 * s, 0.0);
    vec2 n1 = normalize(vec2(0.62, 0.78)), n2 = normalize(vec2(0.62, -0.78));
    float head = max(max(dot(p - a, n1), dot(p - a, n2)), 0.05 * s - p.x);
    return min(shaft, head);
  }
  if (v_mode == 6) {
    float d = min(sdSegment(p, vec2(-0.62, 0.02) * s, vec2(-0.18, -0.45) * s),
                  sdSegment(p, vec2(-0.18, -0.45) * s, vec2(0.65, 0.55) * s));
    return d - 0.13 * s;
  }
  if (v_mode == 8) return sdTrophy(p, s);
  if (v_mode == 9) return sdBeacon(p, s);
  if (v_mode == 10) return sdHorn(p, s);
  if (v_mode == 11) return sdCamera(p, s);
  if (v_mode == 12) return sdPause(p, s);
  if (v_mode == 14) return sdPlay(p, s);
  if (v_mode == 15) {
    // A thick arc: the band's middle runs through (0, 0.4 h) and (+-0.95 w, -0.4 h) of
    // the half sizes w, h, on a circle below the rect; param 1 turns it upside down.
    vec2 q = vec2(p.x, v_param > 0.5 ? -p.y : p.y);
    float c = -0.9025 * hs.x * hs.x / (1.6 * hs.y);
    float r = 0.4 * hs.y - c;
    return max(abs(length(q - vec2(0.0, c)) - r) - 0.3 * hs.y, abs(q.x) - hs.x);
  }
  return -1.0;
}
#endif
float Shape(vec2 p, vec2 hs) {
  float s = min(hs.x, hs.y);
  if (v_mode == 0) return sdBox(p, hs, min(v_param, s));
  if (v_mode == 2) return length(p) - s;
  if (v_mode == 7) return abs(length(p) - s * 0.85) - s * 0.15;
#if FLAT_KIND == 2
  return Icon(p, hs, s);
#else
  return -1.0;
#endif
}

void main() {
  float alpha;
#if FLAT_KIND == 1
  alpha = texture(u_atlas, v_uv / u_atlasSize).r;
#else
#if FLAT_KIND == 2
  if (v_mode == 1) {
    alpha = texture(u_atlas, v_uv / u_atlasSize).r;
  } else
#endif
  if (v_mode == 0 && v_param <= 0.0) {
    alpha = 1.0;
  } else if (v_mode == 13) {
    // Clear over the middle, thickening towards the edges and most in the corners.
    vec2 q = v_local.xy / max(v_local.zw, vec2(1e-4));
    float r = length(q * vec2(0.85, 1.0));
    alpha = smoothstep(0.55, 1.25, r);
    alpha *= alpha;
  } else {
    float d = Shape(v_local.xy, v_local.zw);
    float aa = max(fwidth(d), 1e-4);
    alpha = clamp(0.5 - d / aa, 0.0, 1.0);
  }
#endif
  float a = v_color.a * alpha;
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb, a);
}
)";

// Each row is one build of a program: name, vertex text, fragment text, then its defines as NAME
// VALUE pairs parted by semicolons. Names repeat, so a name alone does not pick out a row. The
// scene rows take each listed value of SHADOW_TAPS and FOG at least once and switch the other
// features both on and off, but not in every combination. In the fourth row TEXTURED 0 makes
// Surface return early, so SURFACE_DETAIL 1 changes nothing there. A macro added to a text belongs
// in every row using that text; without MAX_LIGHTS, for one, the scene's light arrays have no
// size.
const ProgramSource kAllPrograms[] = {
    {"scene", kSceneVs, kSceneFs, "MAX_LIGHTS 6;SHADOW_TAPS 0;LIGHTS 0;LIGHT_HIGHLIGHTS 0;TEXTURED 0;SURFACE_DETAIL 0;GLOW 0;FOG 0"},
    {"scene", kSceneVs, kSceneFs, "MAX_LIGHTS 6;SHADOW_TAPS 1;LIGHTS 1;LIGHT_HIGHLIGHTS 0;TEXTURED 1;SURFACE_DETAIL 0;GLOW 0;FOG 1"},
    {"scene", kSceneVs, kSceneFs, "MAX_LIGHTS 8;SHADOW_TAPS 4;LIGHTS 0;LIGHT_HIGHLIGHTS 1;TEXTURED 1;SURFACE_DETAIL 1;GLOW 1;FOG 2"},
    {"scene", kSceneVs, kSceneFs, "MAX_LIGHTS 16;SHADOW_TAPS 16;LIGHTS 1;LIGHT_HIGHLIGHTS 1;TEXTURED 0;SURFACE_DETAIL 1;GLOW 1;FOG 1"},
    {"shadow", kShadowVs, kShadowFs, ""},
    {"sky", kSkyVs, kSkyFs, "SKY_SUN 0;SKY_STARS 0"},
    {"sky", kSkyVs, kSkyFs, "SKY_SUN 1;SKY_STARS 1"},
    {"glow_down", kFullscreenVs, kGlowDownFs, "MS_SAMPLES 0"},
    {"glow_down", kFullscreenVs, kGlowDownFs, "MS_SAMPLES 4"},
    {"blur", kFullscreenVs, kBlurFs, ""},
    {"composite", kFullscreenVs, kCompositeFs, ""},
    {"glow_add", kFullscreenVs, kGlowAddFs, ""},
    {"flat", kFlatVs, kFlatFs, "FLAT_KIND 0"},
    {"flat", kFlatVs, kFlatFs, "FLAT_KIND 1"},
    {"flat", kFlatVs, kFlatFs, "FLAT_KIND 2"},
};
// Taken from the array itself, so it follows the table when rows are added or removed; at present
// it is 15. The sizeof division works because the full array is defined just above: through a
// pointer, or a declaration without a size, the number of rows could not be worked out this way.
const int kAllProgramCount = static_cast<int>(sizeof(kAllPrograms) / sizeof(kAllPrograms[0]));

}  // namespace cp::gl::shaders
