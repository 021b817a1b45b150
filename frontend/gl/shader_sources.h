#pragma once
// The renderer's GLSL, written once for both dialects: the subset that GLSL 3.30 core
// and GLSL ES 3.00 share, without a #version line (see DialectLines). Sources that
// take defines name them in their comment.
namespace cp::gl::shaders {

extern const char* const kSceneVs;
extern const char* const kSceneFs;      // MAX_LIGHTS, SHADOW_TAPS, LIGHTS, LIGHT_HIGHLIGHTS,
                                        // TEXTURED, SURFACE_DETAIL, GLOW, FOG
extern const char* const kShadowVs;
extern const char* const kShadowFs;
extern const char* const kFullscreenVs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;         // SKY_SUN, SKY_STARS
extern const char* const kGlowDownFs;     // MS_SAMPLES
extern const char* const kBlurFs;
extern const char* const kCompositeFs;
extern const char* const kGlowAddFs;
extern const char* const kFlatVs;
extern const char* const kFlatFs;        // FLAT_KIND

// Every program the renderer builds, with the defines of each variant it can use, for
// checking the sources offline in both dialects.
struct ProgramSource {
  const char* name;
  const char* vertex;
  const char* fragment;
  const char* defines;  // one variant, "NAME VALUE" lines separated by ';' (may be empty)
};
extern const ProgramSource kAllPrograms[];
extern const int kAllProgramCount;

}  // namespace cp::gl::shaders
