/*
 * Creates an OpenGL 3.3 core context through EGL without a window or surface and makes it current.
 * The constructor goes step by step and at the first failure stores a reason and returns, so ok_
 * becomes true only when all steps worked, and callers must check it before using GL. The
 * destructor undoes just what was reached.
 */
#include "GlTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

GlTestContext::GlTestContext() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error_ = "EGL has no eglGetPlatformDisplayEXT";
        return;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error_ = "no surfaceless EGL display";
        return;
    }
    display_ = display;
    // EGL creates OpenGL ES contexts unless told otherwise, so desktop OpenGL has to be chosen
    // before eglCreateContext.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error_ = "no OpenGL 3.3 core context from EGL";
        return;
    }
    // Stored before the context is made current, so that the destructor also frees it when that
    // next step fails.
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error_ = "cannot make the EGL context current";
        return;
    }
    ok_ = true;
}

GlTestContext::~GlTestContext() {
    // The display stays initialised: terminating it unloads the driver, whose leftovers the leak
    // checker could then no longer attribute.
    if (context_) {
        // EGL puts off destroying a context that is still current, so it is released from the
        // thread first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
}
