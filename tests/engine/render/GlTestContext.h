// An off-screen OpenGL 3.3 core context for renderer tests (EGL without a surface, on Mesa's
// software rasteriser here), so that they need neither a window nor a display.
#pragma once

#include <string>

class GlTestContext {
public:
    GlTestContext();
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return ok_; }
    // Why there is no context, for the skip message.
    const std::string& error() const { return error_; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    bool ok_ = false;
    std::string error_;
};
