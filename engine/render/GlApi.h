// The OpenGL 3.3 core entry points, declared straight from libGL. Included only by the renderer's
// sources: nothing outside engine/render sees GL.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
