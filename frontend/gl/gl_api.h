/*
 * Keeps the renderer's GL entry points in two macro lists, each entry pairing a function pointer
 * type with a GL name less its prefix. The lists are expanded with different macros: here into
 * extern declarations, in the source file into null definitions and then into lookups, so one
 * added line reaches all three places. The pointers are globals that start null, so Load has to
 * return true before a required one is called. Even then an optional one may be null, which is why
 * the renderer tests TexImage2DMultisample before it chooses a multisampled texture. A second Load
 * overwrites the addresses for every user.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded at run time from the
// context's own loader (SDL_GL_GetProcAddress on the desktop, eglGetProcAddress on
// a phone). Call them as gl::Clear(...). Only what the renderer uses is listed: add a
// line to CP_GL_FUNCTIONS when a new entry point is needed.
#include <GL/glcorearb.h>

#include <string>

// X stands for the macro applied to each pair: X(PFNGLCLEARPROC, Clear) becomes a declaration of
// Clear in one expansion and a lookup of "glClear" in another. The name must be spelled as GL
// spells it, because the lookup string is built from it and the compiler cannot check it. The type
// must belong to the same function, since the loader's void pointer is cast to it unchecked. An
// entry here is required: where the lookup gives null, Load fails, and list order decides which
// missing name is reported. Each line but the last needs its backslash as the final character.
#define CP_GL_FUNCTIONS(X)                                              \
  X(PFNGLGETERRORPROC, GetError)                                        \
  X(PFNGLGETSTRINGPROC, GetString)                                      \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                  \
  X(PFNGLVIEWPORTPROC, Viewport)                                        \
  X(PFNGLSCISSORPROC, Scissor)                                          \
  X(PFNGLCLEARPROC, Clear)                                              \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                    \
  X(PFNGLCLEARDEPTHPROC, ClearDepth)                                    \
  X(PFNGLENABLEPROC, Enable)                                            \
  X(PFNGLDISABLEPROC, Disable)                                          \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                      \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                      \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                      \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                      \
  X(PFNGLCOLORMASKPROC, ColorMask)                                      \
  X(PFNGLCULLFACEPROC, CullFace)                                        \
  X(PFNGLFRONTFACEPROC, FrontFace)                                      \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                              \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                  \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                    \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                    \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                    \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                  \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                  \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                              \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                    \
  X(PFNGLTEXIMAGE3DPROC, TexImage3D)                                    \
  X(PFNGLTEXSUBIMAGE3DPROC, TexSubImage3D)                              \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                              \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                              \
  X(PFNGLTEXPARAMETERFVPROC, TexParameterfv)                            \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                    \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                    \
  X(PFNGLBUFFERDATAPROC, BufferData)                                    \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                              \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                          \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                          \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)          \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                  \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                  \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                    \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)              \
  X(PFNGLCREATESHADERPROC, CreateShader)                                \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                              \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                  \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                        \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                              \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                    \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                  \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                      \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                              \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                    \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                    \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                      \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                      \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                      \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                      \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                      \
  X(PFNGLUNIFORM1IVPROC, Uniform1iv)                                    \
  X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                    \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                    \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                    \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                        \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                          \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                          \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)          \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)            \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                        \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                  \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                        \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                  \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                          \
  X(PFNGLFINISHPROC, Finish)                                            \
  X(PFNGLFLUSHPROC, Flush)                                              \
  X(PFNGLGENQUERIESPROC, GenQueries)                                    \
  X(PFNGLDELETEQUERIESPROC, DeleteQueries)                              \
  X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)                     \
  X(PFNGLFENCESYNCPROC, FenceSync)                                      \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                            \
  X(PFNGLDELETESYNCPROC, DeleteSync)

// Entry points that some drivers lack (GLES 3.0 has timer queries only as an
// extension, and multisampled textures from 3.1): loaded when present, nullptr
// otherwise; callers check.
#define CP_GL_OPTIONAL_FUNCTIONS(X)                                     \
  X(PFNGLQUERYCOUNTERPROC, QueryCounter)                                \
  X(PFNGLGETQUERYOBJECTUI64VPROC, GetQueryObjectui64v)                  \
  X(PFNGLTEXIMAGE2DMULTISAMPLEPROC, TexImage2DMultisample)

namespace cp::gl {

// The extern makes these declarations only; without it, each source file that includes the header
// would define its own copy of every pointer and the program would not link. The semicolon sits
// inside the macro because the lists put nothing between their entries. Clear, for example, comes
// out as "extern PFNGLCLEARPROC Clear;" within cp::gl, where short names such as Enable or Finish
// do not collide with global ones. The pointer types come from the GL header and carry the
// platform's calling convention, so a call through the pointer is written like an ordinary
// function call.
#define CP_GL_DECLARE(type, name) extern type name;
// Both lists are declared alike, so a declaration does not show whether its entry is optional:
// look in the lists before adding a call, and test an optional pointer against nullptr first. The
// helper macro is undefined after use so that it does not leak into files that include this one.
// The two list macros have to stay defined, because the source file expands them again for the
// definitions and the loading. Moving an entry from one list to the other leaves its declaration
// the same and changes only whether Load fails without it.
CP_GL_FUNCTIONS(CP_GL_DECLARE)
CP_GL_OPTIONAL_FUNCTIONS(CP_GL_DECLARE)
#undef CP_GL_DECLARE

using ProcLoader = void* (*)(const char* name);
// Fills every entry point from `load`. False with the first missing required name in
// `missing`; optional ones that are missing stay nullptr.
bool Load(ProcLoader load, std::string& missing);

}  // namespace cp::gl
