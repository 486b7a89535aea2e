// The OpenGL entry points: 3.3 core declared straight from libGL on the desktop, OpenGL ES 3.0
// (WebGL 2) in a page. Included only by the renderer's sources: nothing outside engine/render sees GL.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// WebGL 2: no border colour (the shadow map clamps to its edge) and one glDrawBuffers for all.
#define TALLOWBY_GLES 1
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace engine::gl {

// The shaders are written once, in GLSL 3.30 core; in a page their first line is swapped for this
// GLSL ES 3.00 header, with the precisions the desktop takes for granted.
#ifdef TALLOWBY_GLES
inline constexpr int kMinimumVersion = 30;  // major × 10 + minor
inline constexpr const char* kMinimumVersionName = "OpenGL ES 3.0 (WebGL 2)";
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr int kMinimumVersion = 33;
inline constexpr const char* kMinimumVersionName = "OpenGL 3.3";
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace engine::gl
