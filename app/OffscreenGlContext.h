// An OpenGL 3.3 core context with no window and no display server (Mesa's surfaceless EGL
// platform), for pictures made by commands: the renderer draws into its own targets anyway.
#pragma once

#include <string>

class OffscreenGlContext {
public:
    // Made current on success; otherwise Ok() is false and Error() says why.
    OffscreenGlContext();
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool Ok() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};
