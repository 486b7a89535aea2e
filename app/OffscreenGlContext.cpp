/*
 * The constructor walks a chain of EGL steps: display, API, config, context, make current. A
 * failing step writes error_ and returns, and context_ is assigned only after the last one, so
 * Ok() means the context is current. The destructor undoes just as much as the two stored handles
 * say was reached.
 */
#include "app/OffscreenGlContext.h"

#include <cstdio>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace {
std::string Hex(EGLint code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(code));
    return buf;
}
}  // namespace

OffscreenGlContext::OffscreenGlContext() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error_ = "EGL has no eglGetPlatformDisplayEXT";
        return;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error_ = "no surfaceless EGL display (error " + Hex(eglGetError()) + ")";
        return;
    }
    // Kept only once initialized, so the destructor terminates the display even when a later step
    // fails.
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error_ = "EGL cannot bind desktop OpenGL (error " + Hex(eglGetError()) + ")";
        return;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configs) || configs < 1) config = nullptr;  // configless
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error_ = "no OpenGL 3.3 core context (error " + Hex(eglGetError()) + ")";
        return;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error_ = "cannot make the context current without a surface (error " + Hex(eglGetError()) + ")";
        // context_ is still null here, so the destructor would not destroy this context.
        eglDestroyContext(display, context);
        return;
    }
    context_ = context;
}

OffscreenGlContext::~OffscreenGlContext() {
    if (!display_) return;
    // Released first, because EGL puts off destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}
