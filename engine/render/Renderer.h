// Draws the loaded scenes into the current OpenGL 3.3 context once per frame, from the camera with
// the highest depth, with Lambert shading of directional, point and spot lights plus an ambient
// term (the brightest directional light and the spot light nearest the camera casting shadows at
// the quality levels that have them), then the live particles
// of the playing particle systems; keeps the last frame for screenshots. Desktop only: headless
// runs install no renderer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {

class UiDrawList;

class Renderer : public Service {
public:
    static constexpr int kMaxLights = 8;

    struct FrameStats {
        int width = 0, height = 0;              // window
        int renderWidth = 0, renderHeight = 0;  // the 3D image before scaling
        int samples = 0;
        int qualityLevel = 0;
        int drawCalls = 0;
        int lights = 0;
        bool hadCamera = false;
        int uiDrawCalls = 0;  // screen controls drawn over the 3D image
        int outlines = 0;     // highlighted objects (Outline components) drawn
        int particles = 0;    // live particles of the particle systems drawn
        int shadowMapSize = 0;  // side of the main light's shadow map drawn; 0: no shadows
        int culled = 0;         // renderers left out: their bounds lie outside the view
        bool shadowMapRedrawn = false;  // false: the map of an earlier frame was still right
        int shadowCasters = 0;  // meshes drawn into the shadow map this frame
        int spotShadowMapSize = 0;  // side of the spot light's shadow map drawn; 0: none
    };

    // Needs a current OpenGL 3.3 core context for its whole life (it is destroyed before the
    // context). Throws std::runtime_error when the context is older or a shader does not build.
    Renderer(int width, int height);
    ~Renderer() override;

    // The window's drawable size in pixels; sizes below 1 count as 1.
    void SetViewportSize(int width, int height);
    void OnRender() override;

    // Writes the last finished frame, at window size, as a PNG. False (with the reason logged)
    // before the first frame or when the file cannot be written.
    bool Screenshot(const std::filesystem::path& file);
    // The last finished frame, RGBA8, bottom row first; empty before the first frame.
    std::vector<std::uint8_t> ReadFrame(int& width, int& height);
    const FrameStats& LastFrame() const;

    // Light that reaches every surface regardless of the lights (linear RGB), unless a scene's
    // RenderSettings gives its own.
    Color ambientLight{0.35f, 0.35f, 0.38f, 1};
    // The screen controls' draw list of this frame (null: none), drawn over the 3D image.
    std::function<const UiDrawList*()> uiSource;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
