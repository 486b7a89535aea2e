/*
 * Draws one frame per OnRender call: the 3D image goes into an off-screen target, is scaled or
 * resolved into a window-sized one when the two differ, gets the screen controls drawn over it and
 * is copied to the window. Impl owns the GL objects and the caches of uploaded meshes and
 * textures. DrawScene picks the lights, sorts the meshes, renders the shadow maps and then draws
 * opaque meshes, see-through meshes and particles. All passes share the state of one OpenGL
 * context, which must be current from construction on, so the order of binds and masks matters.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlinePass.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Find.h"

namespace engine {

namespace {

// Positions pass through world space because the fragment shader needs the world position for
// light distances and shadow look-ups. Normals have a matrix of their own (see DrawOne) and may
// change length here, since the fragment shader normalises them after interpolation. The outputs
// must match that shader's inputs in name and type, or the program does not link.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
uniform vec2 u_tiling;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_world;
void main() {
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_tiling;
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    gl_Position = u_viewProjection * world;
}
)";

// The look must match ApplyLook below, which tints the background the same way.
const char* kFragmentShader = R"(#version 330 core
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_world;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_ambient;
uniform int u_lightCount;
// Per light: position and kind (w: 0 directional, 1 point, 2 spot); the direction the light
// travels; colour × intensity; range, cosine of the cone's rim and of where it is full.
uniform vec4 u_lightPos[8];
uniform vec3 u_lightDir[8];
uniform vec3 u_lightColor[8];
uniform vec3 u_lightCone[8];
uniform int u_look;
// Shadows of light u_shadowLight (directional): 0 none, 1 one comparison, 2 filtered over 3×3 texels.
uniform int u_shadowMode;
uniform int u_shadowLight;
uniform mat4 u_shadowMatrix;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;       // texture coordinates per texel
uniform float u_shadowNormalBias;  // metres along the normal
uniform float u_shadowDepthBias;   // map depth units
// Shadows of spot light u_spotLight, as above; its texel grows with the distance from the light.
uniform int u_spotMode;
uniform int u_spotLight;
uniform mat4 u_spotMatrix;
uniform sampler2DShadow u_spotMap;
uniform float u_spotTexelPerMetre;
out vec4 o_color;
float Lit(vec3 n, float ndotl) {
    // Offset the lookup along the normal, more the more the surface slants away from the light,
    // so that a surface does not shadow itself.
    vec3 p = v_world + n * u_shadowNormalBias * (1.0 + 2.0 * (1.0 - ndotl));
    vec4 s = u_shadowMatrix * vec4(p, 1.0);
    if (s.z >= 1.0) return 1.0;
    float ref = s.z - u_shadowDepthBias;
    if (u_shadowMode == 1) return texture(u_shadowMap, vec3(s.xy, ref));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) sum += texture(u_shadowMap, vec3(s.xy + vec2(x, y) * u_shadowTexel, ref));
    return sum / 9.0;
}
float SpotLit(vec3 n, float ndotl, float dist) {
    vec3 p = v_world + n * u_spotTexelPerMetre * dist * (1.5 + 2.0 * (1.0 - ndotl));
    vec4 s = u_spotMatrix * vec4(p, 1.0);
    if (s.w <= 0.0) return 1.0;
    vec3 q = s.xyz / s.w;
    if (q.z >= 1.0 || q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0) return 1.0;
    // One look-up: at the high level the map compares with bilinear weights, which softens the
    // edge over a texel; the spot light covers much of the screen, so nine look-ups cost too much.
    return texture(u_spotMap, vec3(q.xy, q.z - 0.0004));
}
void main() {
    vec4 albedo = u_color * texture(u_mainTex, v_uv);
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient;
    for (int i = 0; i < u_lightCount; ++i) {
        int kind = int(u_lightPos[i].w + 0.5);
        vec3 toLight = -u_lightDir[i];
        float reach = 1.0;
        float dist = 0.0;
        if (kind != 0) {
            vec3 d = u_lightPos[i].xyz - v_world;
            dist = length(d);
            toLight = d / max(dist, 1e-5);
            float x = min(dist / max(u_lightCone[i].x, 1e-5), 1.0);
            reach = (1.0 - x * x) * (1.0 - x * x);
            if (kind == 2) {
                float c = dot(-toLight, u_lightDir[i]);
                float t = clamp((c - u_lightCone[i].y) / max(u_lightCone[i].z - u_lightCone[i].y, 1e-4), 0.0, 1.0);
                reach *= t * t * (3.0 - 2.0 * t);
            }
        }
        float ndotl = max(dot(n, toLight), 0.0) * reach;
        if (ndotl > 0.0) {
            if (i == u_shadowLight && u_shadowMode != 0) ndotl *= Lit(n, ndotl);
            if (i == u_spotLight && u_spotMode != 0) ndotl *= SpotLit(n, max(dot(n, toLight), 0.0), dist);
        }
        light += u_lightColor[i] * ndotl;
    }
    vec3 c = clamp(albedo.rgb * light, 0.0, 1.0);
    if (u_look == 1) {
        float l = dot(c, vec3(0.299, 0.587, 0.114));
        c = clamp(vec3(0.1, 1.0, 0.25) * (0.2 + 1.1 * l), 0.0, 1.0);
    }
    o_color = vec4(c, albedo.a);
}
)";

// Repeats the shader's arithmetic on the CPU, because the background is a clear colour that no
// shader touches. Brightness l becomes k = 0.2 + 1.1 l, which then scales a mostly green colour:
// white gives k = 1.3 and (0.13, 1, 0.325) after clamping, black gives k = 0.2 and (0.02, 0.2,
// 0.05), so even black keeps a faint glow.
Color ApplyLook(Color c, int look) {
    if (look != Camera::kEyeVisionLook)
        return c;
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    float k = 0.2f + 1.1f * l;
    return {math::Clamp01(0.1f * k), math::Clamp01(1.0f * k), math::Clamp01(0.25f * k), c.a};
}

// Half the side of the square around the camera that the main light's shadow map covers.
constexpr float kShadowRadius = 30.0f;

// One mesh to draw: a renderer's built-in mesh (part -1) or one part of its model.
struct Draw {
    const MeshRenderer* renderer;
    glm::mat4 model;
    // View-space z of the object's origin, larger meaning farther away. It is not the nearest
    // point of the mesh, and all parts of a model share it.
    float viewDepth;
    const Texture2D* texture;  // for the sort by state; null: white
    int part;
    // Points into Impl::meshes or into a cached model's parts. It stays valid through the frame
    // because adding entries to an unordered_map does not move the existing ones, and cached
    // entries are dropped only after drawing.
    const GpuMesh* gpu;
};

// A light chosen for this frame, in the shader's terms.
struct FrameLight {
    const Light* light;
    float score;  // lower first: directional lights, then the lights nearest the camera
};

// World bounds of what a renderer draws under `model`: the box's centre moved, its extents through |M|.
void WorldBounds(const MeshRenderer& r, const glm::mat4& model, glm::vec3& centre, glm::vec3& extents) {
    Vector3 lo, hi;
    r.LocalBounds(lo, hi);
    centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1));
    const glm::vec3 half = (hi - lo) * 0.5f;
    const glm::mat3 m(model);
    // The absolute columns add up how far each turned box axis reaches, which gives the smallest
    // upright box around the turned one. A cube with half extents 0.5, turned by 45° about the
    // vertical, gets 0.354 + 0.354 = 0.707 in both level directions and keeps 0.5 in height.
    extents = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
}

// The six planes of a view-projection's clip volume (inside: dot(n, p) + d >= 0).
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& vp) {
        // A point is inside when -w <= x, y, z <= w in clip space. glm stores columns, so the
        // transpose makes the matrix's rows available as t[0] to t[3], and each plane is one of
        // these inequalities: t[3] + t[0] stands for w + x >= 0. The planes are not normalised,
        // which is enough because only the sign of the result is used.
        const glm::mat4 t = glm::transpose(vp);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }
    // False only for a box wholly outside one plane; boxes that are not finite are kept.
    bool MayContain(const glm::vec3& centre, const glm::vec3& extents) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            // How far the box extends from its centre along the plane's normal. At a signed
            // distance of -2 a reach of 3 still crosses the plane and the box stays; at -4 the sum
            // is -1 and the box is rejected. A NaN makes the comparison false, which keeps the
            // box.
            const float reach = glm::dot(glm::abs(n), extents);
            if (glm::dot(n, centre) + p.w + reach < 0) return false;
        }
        return true;
    }
};

}  // namespace

// Holds what stays on the GPU between frames. Members are made in the order of declaration, so the
// program exists before the constructor body asks for its uniforms. The passes are made inside the
// frame's try blocks, so one that cannot be made costs its own effect and not the whole frame.
struct Renderer::Impl {
    ShaderProgram program{kVertexShader, kFragmentShader};
    struct Uniforms {
        GLint model, viewProjection, normalMatrix, tiling, color, mainTex, ambient, lightCount, lightPos, lightDir,
            lightColor, lightCone, look, shadowMode, shadowLight, shadowMatrix, shadowMap, shadowTexel, shadowNormalBias,
            shadowDepthBias, spotMode, spotLight, spotMatrix, spotMap, spotTexelPerMetre;
    } u{};
    std::vector<GpuMesh> meshes;
    struct CachedModel {
        // Weak, so that the cache does not keep a model alive that the game has let go.
        std::weak_ptr<Model> source;
        std::vector<GpuMesh> parts;
    };
    std::unordered_map<const Model*, CachedModel> models;
    GpuTexture white{*Texture2D::Solid(1, 1, {1, 1, 1, 1})};
    struct CachedTexture {
        std::weak_ptr<Texture2D> source;
        std::unique_ptr<GpuTexture> gpu;
    };
    std::unordered_map<const Texture2D*, CachedTexture> textures;
    std::unique_ptr<RenderTarget> scene;  // null when the frame target is drawn into directly
    std::unique_ptr<RenderTarget> frame;  // window size, single-sampled: the finished frame
    std::unique_ptr<UiRenderer> ui;       // made with the first screen control drawn
    std::unique_ptr<OutlinePass> outlines;  // made with the first frame that has a camera
    std::unique_ptr<ParticlePass> particles;  // made with the first frame that has a camera
    std::unique_ptr<ShadowPass> shadows;      // made with the first frame that draws shadows
    bool shadowsFailed = false;               // the map could not be made: drawn without shadows
    std::unique_ptr<ShadowPass> spotShadows;  // made with the first frame that draws a spot light's
    bool spotShadowsFailed = false;
    int width = 1, height = 1;
    int maxSamples = 0;
    // Set at the end of OnRender and cleared when the frame target is replaced, so ReadFrame does
    // not return the undefined contents of a new target.
    bool hasFrame = false;
    bool glErrorReported = false;
    long frames = 0;
    FrameStats stats;
    // Kept between frames for their memory.
    std::vector<Draw> casting_, opaque_, transparent_;
    std::vector<ShadowPass::Caster> casterScratch;

    Impl() {
        GLuint id = program.id();
        // Each name must be spelled as in the shaders. An unknown name gives -1, and the glUniform
        // calls ignore -1 without an error, so a misspelling shows up only as a wrong picture.
        u.model = glGetUniformLocation(id, "u_model");
        u.viewProjection = glGetUniformLocation(id, "u_viewProjection");
        u.normalMatrix = glGetUniformLocation(id, "u_normalMatrix");
        u.tiling = glGetUniformLocation(id, "u_tiling");
        u.color = glGetUniformLocation(id, "u_color");
        u.mainTex = glGetUniformLocation(id, "u_mainTex");
        u.ambient = glGetUniformLocation(id, "u_ambient");
        u.lightCount = glGetUniformLocation(id, "u_lightCount");
        u.lightPos = glGetUniformLocation(id, "u_lightPos");
        u.lightDir = glGetUniformLocation(id, "u_lightDir");
        u.lightColor = glGetUniformLocation(id, "u_lightColor");
        u.lightCone = glGetUniformLocation(id, "u_lightCone");
        u.look = glGetUniformLocation(id, "u_look");
        u.shadowMode = glGetUniformLocation(id, "u_shadowMode");
        u.shadowLight = glGetUniformLocation(id, "u_shadowLight");
        u.shadowMatrix = glGetUniformLocation(id, "u_shadowMatrix");
        u.shadowMap = glGetUniformLocation(id, "u_shadowMap");
        u.shadowTexel = glGetUniformLocation(id, "u_shadowTexel");
        u.shadowNormalBias = glGetUniformLocation(id, "u_shadowNormalBias");
        u.shadowDepthBias = glGetUniformLocation(id, "u_shadowDepthBias");
        u.spotMode = glGetUniformLocation(id, "u_spotMode");
        u.spotLight = glGetUniformLocation(id, "u_spotLight");
        u.spotMatrix = glGetUniformLocation(id, "u_spotMatrix");
        u.spotMap = glGetUniformLocation(id, "u_spotMap");
        u.spotTexelPerMetre = glGetUniformLocation(id, "u_spotTexelPerMetre");
        meshes.reserve(kPrimitiveTypeCount);
        // The meshes are stored in the order of the enum's values, because PrimitiveMesh uses the
        // value as an index.
        for (int i = 0; i < kPrimitiveTypeCount; ++i)
            meshes.emplace_back(Mesh::Primitive(static_cast<PrimitiveType>(i)));
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    }

    // Uploads a texture when it is first drawn and returns the same GPU copy while that texture
    // lives. Null gives the single white texel, which leaves the colour it is multiplied with
    // unchanged.
    const GpuTexture& TextureFor(const std::shared_ptr<Texture2D>& tex) {
        if (!tex)
            return white;
        auto& entry = textures[tex.get()];
        // The address may belong to a new texture once the old one is gone.
        if (!entry.gpu || entry.source.lock() != tex) {
            entry.source = tex;
            entry.gpu = std::make_unique<GpuTexture>(*tex);
        }
        return *entry.gpu;
    }

    // The model's parts on the GPU, uploaded with the first frame that draws it.
    const std::vector<GpuMesh>& ModelFor(const std::shared_ptr<Model>& model) {
        auto& entry = models[model.get()];
        // A new entry holds an empty weak pointer, which differs from the given model, so a first
        // request and a reused address take the same path. The model must not be null. The draw
        // lists point into parts, so an entry must not be rebuilt while they are in use.
        if (entry.source.lock() != model) {
            entry.source = model;
            entry.parts.clear();
            entry.parts.reserve(model->parts.size());
            for (const Model::Part& p : model->parts) entry.parts.emplace_back(p.mesh);
        }
        return entry.parts;
    }

    const GpuMesh& PrimitiveMesh(PrimitiveType p) const { return meshes[static_cast<std::size_t>(p)]; }

    // Issues just the mesh draws, without setting a program, matrix or texture. OutlinePass gets
    // this through the callback in OnRender, so those have to be bound before the callback runs.
    void DrawGeometry(const MeshRenderer& r) {
        if (r.model)
            for (const GpuMesh& g : ModelFor(r.model)) g.Draw();
        else
            PrimitiveMesh(r.mesh).Draw();
    }

    // Frees the GPU copies of textures and models whose last owner is gone. It must run outside
    // DrawScene, whose lists hold plain pointers into these caches.
    void DropUnusedTextures() {
        std::erase_if(textures, [](const auto& kv) { return kv.second.source.expired(); });
        std::erase_if(models, [](const auto& kv) { return kv.second.source.expired(); });
    }

    void EnsureTargets(const QualitySettings::Level& level) {
        // A pipeline asset may ask for up to 16 samples; on a driver that offers 8, the target is
        // made with 8.
        int samples = std::min(level.msaaSamples, maxSamples);
        int rw = width, rh = height;
        // A multisampled image resolves only into one of its own size, so sampling and scaling
        // never go together.
        if (samples == 0) {
            // Rounded to whole pixels and kept at 1 or more, because a target cannot have an empty
            // side. A window of 1281 × 720 at scale 0.5 gives lround(640.5) = 641 by 360.
            rw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * level.renderScale)));
            rh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * level.renderScale)));
        }
        if (!frame || frame->width() != width || frame->height() != height) {
            frame = std::make_unique<RenderTarget>(width, height, 0);
            hasFrame = false;
        }
        // At window size and without multisampling the extra copy would gain nothing, so OnRender
        // draws straight into frame. Otherwise the target is remade only when its size or sample
        // count changes. The new one is built before the old one is released, so a throw leaves
        // the old one in place.
        if (rw == width && rh == height && samples == 0)
            scene.reset();
        else if (!scene || scene->width() != rw || scene->height() != rh || scene->samples() != samples)
            scene = std::make_unique<RenderTarget>(rw, rh, samples);
    }

    void DrawOne(const Draw& d) {
        const MeshRenderer& r = *d.renderer;
        glm::mat3 linear(d.model);
        float det = glm::determinant(linear);
        // The determinant is the change in volume: a uniform scale of 0.0001 gives about 1e-12.
        // Below that the inverse for the normals would blow up, and a matrix with NaN or infinite
        // entries has no usable one. Such a mesh is skipped and not counted as a draw call.
        if (std::abs(det) < 1e-12f || !std::isfinite(det))
            return;  // flattened to nothing
        // The inverse transpose keeps normals at right angles to the surface under uneven scale.
        // Stretch x by 2 and a slope along (1, -1) runs along (2, -1): its normal (1, 1) becomes
        // (0.5, 1), still perpendicular, where the plain matrix would give (2, 1).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        // A mirroring scale turns the winding around.
        glFrontFace(det < 0 ? GL_CCW : GL_CW);
        Color c = r.EffectiveColor();
        Vector2 tiling = r.material ? r.material->mainTextureScale : Vector2{1, 1};
        // Fetched again as a shared pointer because TextureFor compares owners; the plain pointer
        // in Draw serves the sort alone.
        std::shared_ptr<Texture2D> texture;
        if (d.part >= 0) {
            const Model::Part& part = r.model->parts[static_cast<std::size_t>(d.part)];
            c = r.PartColor(part);
            tiling = r.PartTiling(part);
            texture = r.PartTexture(part);
        } else {
            texture = r.EffectiveTexture();
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(u.color, c.r, c.g, c.b, c.a);
        glUniform2f(u.tiling, tiling.x, tiling.y);
        TextureFor(texture).Bind(0);
        d.gpu->Draw();
        ++stats.drawCalls;
    }

    // Renders the main light's shadow map when the level has shadows; false when there is none
    // this frame. Leaves `target` bound.
    bool RenderShadows(const Camera& cam, const QualitySettings::Level& level, const RenderTarget& target,
                       const Vector3& lightDirection, const std::vector<ShadowPass::Caster>& casters,
                       glm::mat4& shadowMatrix) {
        // Returns before anything else is bound, so the target needs no rebinding here. Once the
        // pass has failed, shadowsFailed stays set for the life of this renderer, so the error is
        // logged once and not in each frame.
        if (level.shadowMapSize <= 0 || shadowsFailed)
            return false;
        try {
            if (!shadows)
                shadows = std::make_unique<ShadowPass>();
            shadowMatrix = shadows->Render(level.shadowMapSize, lightDirection, cam.GetTransform().Position(),
                                           kShadowRadius, casters);
            stats.shadowMapRedrawn = shadows->redrawn();
            stats.shadowCasters = shadows->castersDrawn();
        } catch (const std::exception& e) {
            shadowsFailed = true;
            Debug::LogError(std::string("renderer: shadows: ") + e.what() + "; drawing without them");
            target.Bind();
            return false;
        }
        target.Bind();
        return true;
    }

    // The spot light's map, as above.
    bool RenderSpotShadows(const QualitySettings::Level& level, const RenderTarget& target, const Light& spot,
                           const std::vector<ShadowPass::Caster>& casters, glm::mat4& matrix) {
        if (level.shadowMapSize <= 0 || spotShadowsFailed)
            return false;
        try {
            if (!spotShadows)
                spotShadows = std::make_unique<ShadowPass>();
            // The spot map gets a quarter of the level's size but at least 256: 2048 gives 512,
            // and 1024 gives 256. The angle is clamped because a perspective projection breaks
            // down at 0° and at 180°. DrawScene clamps it the same way for the lit cone, so the
            // two must change together.
            matrix = spotShadows->RenderSpot(std::max(256, level.shadowMapSize / 4), spot.position(), spot.direction(),
                                             std::clamp(spot.spotAngle, 1.0f, 179.0f), spot.range, casters);
        } catch (const std::exception& e) {
            spotShadowsFailed = true;
            Debug::LogError(std::string("renderer: spot light shadows: ") + e.what() + "; drawing without them");
            target.Bind();
            return false;
        }
        target.Bind();
        return true;
    }

    // Expects the target to be bound and cleared. Lights and meshes are gathered first, because
    // the shadow maps need both and have to be finished before the main program samples them.
    // Leaves no program or vertex array bound and all colour channels writable.
    void DrawScene(const Camera& cam, const Color& ambient, const QualitySettings::Level& level,
                   const RenderTarget& target) {
        // Taken from the window, not from the target, whose rounded size can have a slightly
        // different shape: 1281 × 721 has an aspect of 1.7767, its half-size image of 641 × 361
        // one of 1.7756. OnRender computes the outlines' aspect in the same way, so that they line
        // up with the meshes.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const glm::mat4 view = cam.worldToCameraMatrix();
        const glm::mat4 viewProjection = cam.projectionMatrix(aspect) * view;

        // Directional lights first, then the point and spot lights nearest the camera that can
        // reach it, up to kMaxLights.
        const Vector3 eye = cam.GetTransform().Position();
        std::vector<FrameLight> chosen;
        for (Light* l : FindObjectsOfType<Light>()) {
            if (!l->Enabled())
                continue;
            Vector3 dir = l->direction();
            // One light with a NaN would spoil the light sum of every pixel it is added to, so
            // lights with a broken direction or position are left out.
            if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !std::isfinite(dir.z))
                continue;
            float score = -1;
            if (l->type != LightType::Directional) {
                const Vector3 p = l->position();
                // Written as !(range > 0) so that a NaN range is rejected along with zero and
                // negative ones.
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !(l->range > 0) ||
                    !std::isfinite(l->range))
                    continue;
                // Distance from the camera to the edge of the light's reach: a light 12 m away
                // with a range of 10 scores 2, one 4 m away scores 0. Directional lights keep -1
                // and so sort first.
                score = std::max(0.0f, glm::length(p - eye) - l->range);
            }
            chosen.push_back({l, score});
        }
        // Stable, so lights with equal scores keep the order in which they were found. The cut
        // below then drops the highest scores; directional lights count towards the limit too.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const FrameLight& a, const FrameLight& b) { return a.score < b.score; });
        if (chosen.size() > static_cast<std::size_t>(kMaxLights))
            chosen.resize(kMaxLights);

        // Flat copies of the shader's arrays, with light i starting at i * 4 or i * 3. The shader
        // declares 8 elements for each, so kMaxLights and those declarations must change together.
        // The arrays are uploaded whole; unused entries stay zero and lie beyond u_lightCount.
        std::array<float, kMaxLights * 4> lightPos{};
        std::array<float, kMaxLights * 3> lightDir{}, lightColor{}, lightCone{};
        int count = 0;
        // The brightest directional light casts the shadows; so does the spot light nearest the camera.
        int mainLight = -1, spotLight = -1;
        float mainStrength = 0, spotDistance = 0;
        Vector3 mainDirection{0, -1, 0};
        for (const FrameLight& f : chosen) {
            const Light& l = *f.light;
            const Vector3 dir = l.direction(), pos = l.position();
            const auto i = static_cast<std::size_t>(count);
            for (int k = 0; k < 3; ++k) {
                lightPos[i * 4 + static_cast<std::size_t>(k)] = l.type == LightType::Directional ? 0.0f : pos[k];
                lightDir[i * 3 + static_cast<std::size_t>(k)] = dir[k];
                float ck = k == 0 ? l.color.r : k == 1 ? l.color.g : l.color.b;
                lightColor[i * 3 + static_cast<std::size_t>(k)] = ck * l.intensity;
            }
            // The shader tells the kinds apart by this number, so LightType has to keep the values
            // 0 directional, 1 point and 2 spot.
            lightPos[i * 4 + 3] = static_cast<float>(static_cast<int>(l.type));
            const float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
            lightCone[i * 3] = l.range;
            lightCone[i * 3 + 1] = std::cos(half);
            // Full strength reaches out to 80% of the half angle. For a spot angle of 60° the rim
            // lies at 30° (cosine 0.866) and full light begins within 24° (cosine 0.914); the
            // shader fades smoothly between the two. Cosines grow as angles shrink, so this value
            // is the larger one.
            lightCone[i * 3 + 2] = std::cos(half * 0.8f);
            const float strength = std::max({l.color.r, l.color.g, l.color.b}) * l.intensity;
            // mainStrength starts at 0, so a black light or one with a negative intensity is not
            // chosen. On equal strength the earlier light stays.
            if (l.type == LightType::Directional && l.shadows && std::isfinite(strength) && strength > mainStrength) {
                mainStrength = strength;
                mainLight = count;
                mainDirection = dir;
            }
            // By distance itself: every light whose reach covers the camera scores 0 above.
            const float away = glm::length(pos - eye);
            if (l.type == LightType::Spot && l.shadows && std::isfinite(strength) && strength > 0 &&
                (spotLight < 0 || away < spotDistance)) {
                // Index in the shader's arrays and also in chosen, since each chosen light is
                // packed in turn. The look-up of spot further down relies on this, so skipping a
                // light in this loop would break it.
                spotLight = count;
                spotDistance = away;
            }
            ++count;
        }
        stats.lights = count;

        // Every enabled renderer casts (shadows reach into the view from outside it); only those
        // whose bounds meet the view volume are drawn.
        std::vector<Draw>& casting = casting_;
        std::vector<Draw>& opaque = opaque_;
        std::vector<Draw>& transparent = transparent_;
        casting.clear();
        opaque.clear();
        transparent.clear();
        const Frustum frustum(viewProjection);
        if (auto* registry = RenderRegistry::CurrentOrNull()) {
            for (MeshRenderer* r : registry->Renderers()) {
                if (!r->IsActiveAndEnabled())
                    continue;
                glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
                float depth = (view * model[3]).z;
                glm::vec3 centre, extents;
                WorldBounds(*r, model, centre, extents);
                const bool inView = frustum.MayContain(centre, extents);
                if (!inView)
                    ++stats.culled;
                // A model draws part by part, each see-through or not by its own colour.
                const auto add = [&](Color c, const Texture2D* tex, int part, const GpuMesh* gpu) {
                    // Only the alpha of the given colour decides, not the texture's. See-through
                    // meshes cast no shadow. An alpha of 254/255, about 0.996, already counts as
                    // see-through, while rounding errors just below 1 do not.
                    const bool seeThrough = c.a < 0.999f;
                    Draw d{r, model, depth, tex, part, gpu};
                    if (!seeThrough)
                        casting.push_back(d);
                    if (inView)
                        (seeThrough ? transparent : opaque).push_back(d);
                };
                if (r->model) {
                    // The GPU parts have the order of model->parts, so one index serves both.
                    const std::vector<GpuMesh>& gpu = ModelFor(r->model);
                    for (std::size_t p = 0; p < gpu.size(); ++p) {
                        const Model::Part& part = r->model->parts[p];
                        add(r->PartColor(part), r->PartTexture(part).get(), static_cast<int>(p), &gpu[p]);
                    }
                } else {
                    add(r->EffectiveColor(), r->material ? r->material->mainTexture().get() : nullptr, -1,
                        &PrimitiveMesh(r->mesh));
                }
            }
        }
        // Opaque meshes by state (mesh, then texture), near to far within each, so a frame binds
        // each mesh and texture once and the depth test rejects hidden fragments early.
        std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
            // std::less gives a consistent order for unrelated pointers, which a plain < does not
            // promise.
            if (a.gpu != b.gpu) return std::less<const GpuMesh*>()(a.gpu, b.gpu);
            if (a.texture != b.texture) return std::less<const Texture2D*>()(a.texture, b.texture);
            if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;
            return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
        });
        // The casters in a stable order (the registry's changes with enables): by mesh, then pose.
        std::sort(casting.begin(), casting.end(), [](const Draw& a, const Draw& b) {
            if (a.renderer->mesh != b.renderer->mesh) return a.renderer->mesh < b.renderer->mesh;
            if (a.part != b.part) return a.part < b.part;
            // Compares the sixteen matrix entries in turn, so two casters with the same mesh in
            // different places come out in the same order, whatever order the registry lists them
            // in.
            return std::lexicographical_compare(&a.model[0][0], &a.model[0][0] + 16, &b.model[0][0], &b.model[0][0] + 16);
        });

        // The casters, with their bounds in their own space for the maps' regions.
        std::vector<ShadowPass::Caster>& casters = casterScratch;
        casters.clear();
        // Skipped when no light can use the list. The empty list then also keeps the spot light's
        // pass from running.
        if (level.shadowMapSize > 0 && (mainLight >= 0 || spotLight >= 0)) {
            casters.reserve(casting.size());
            for (const Draw& d : casting) {
                Vector3 lo, hi;
                d.renderer->LocalBounds(lo, hi);
                // The half size comes before the centre. Each part of a model carries the bounds
                // of its whole renderer.
                casters.push_back({d.gpu, d.model, (hi - lo) * 0.5f, (lo + hi) * 0.5f});
            }
        }
        glm::mat4 shadowMatrix(1), spotMatrix(1);
        const bool shadowed = mainLight >= 0 && RenderShadows(cam, level, target, mainDirection, casters, shadowMatrix);
        const Light* spot = spotLight >= 0 ? chosen[static_cast<std::size_t>(spotLight)].light : nullptr;
        bool spotShadowed = false;
        if (spot && !casters.empty()) {
            // Only what lies within the spot light's reach can shadow what it lights.
            std::vector<ShadowPass::Caster> near;
            near.reserve(casters.size());
            const Vector3 from = spot->position();
            for (const ShadowPass::Caster& c : casters) {
                const glm::vec3 centre(c.model * glm::vec4(c.centre, 1));
                const glm::mat3 m(c.model);
                const glm::vec3 ext = glm::abs(m[0]) * c.extent.x + glm::abs(m[1]) * c.extent.y + glm::abs(m[2]) * c.extent.z;
                // Treats the caster as a sphere around its box. With a range of 10 and half
                // extents of (1, 1, 1) the radius is 1.73, so a caster 11.5 away is kept and one
                // 12 away is dropped. The test ignores the cone, so it may keep more than needed.
                if (glm::length(centre - from) <= spot->range + glm::length(ext)) near.push_back(c);
            }
            spotShadowed = RenderSpotShadows(level, target, *spot, near, spotMatrix);
        }

        // The glUniform calls act on the program in use, so this must come after the shadow passes
        // and before the first uniform below.
        glUseProgram(program.id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
        glUniform1i(u.mainTex, 0);
        glUniform1i(u.look, cam.rendererIndex == Camera::kEyeVisionLook ? 1 : 0);
        glUniform1i(u.lightCount, count);
        glUniform4fv(u.lightPos, kMaxLights, lightPos.data());
        glUniform3fv(u.lightDir, kMaxLights, lightDir.data());
        glUniform3fv(u.lightColor, kMaxLights, lightColor.data());
        glUniform3fv(u.lightCone, kMaxLights, lightCone.data());

        // Set even when no shadow is drawn. Sampler uniforms start out at unit 0, and a shadow
        // sampler sharing a unit with the ordinary colour sampler makes the draw calls fail with
        // an OpenGL error.
        glUniform1i(u.shadowMap, 1);
        glUniform1i(u.shadowMode, shadowed ? (level.shadowFiltering ? 2 : 1) : 0);
        // Is -1 when no light qualifies, which matches no index in the shader's loop.
        glUniform1i(u.shadowLight, mainLight);
        if (shadowed) {
            shadows->Bind(1, level.shadowFiltering);
            glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
            glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadows->size()));
            // Both offsets follow the texel size, because a coarser map makes larger errors. The
            // depth offset is one texel's length as a share of the map's depth: a texel of 0.03 m
            // in a depth range of 100 m would give 0.0003.
            glUniform1f(u.shadowNormalBias, shadows->texelSize());
            glUniform1f(u.shadowDepthBias, shadows->texelSize() / shadows->depthRange());
            stats.shadowMapSize = shadows->size();
        }
        glUniform1i(u.spotMap, 2);
        glUniform1i(u.spotMode, spotShadowed ? (level.shadowFiltering ? 2 : 1) : 0);
        glUniform1i(u.spotLight, spotShadowed ? spotLight : -1);
        if (spotShadowed) {
            spotShadows->Bind(2, level.shadowFiltering);
            glUniformMatrix4fv(u.spotMatrix, 1, GL_FALSE, glm::value_ptr(spotMatrix));
            glUniform1f(u.spotTexelPerMetre, spotShadows->texelSize());
            stats.spotShadowMapSize = spotShadows->size();
        }

        // Set afresh in each frame, so the meshes do not depend on what the passes or the screen
        // controls left behind.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // The frame stays opaque whatever alpha a texture carries, so screenshots are too.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        for (auto& d : opaque) DrawOne(d);
        if (!transparent.empty()) {
            // Back to front, without writing depth, so that what lies behind still shows through.
            // Equal depths keep a fixed order (the registry's order changes with enables).
            std::sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) {
                if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
                return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
            });
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (auto& d : transparent) DrawOne(d);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        // Particles come after the meshes, whose depth is complete by then. A failure is caught
        // here so that the colour mask, the vertex array and the program are still put back below.
        try {
            if (!particles)
                particles = std::make_unique<ParticlePass>();
            stats.particles = particles->Draw(view, viewProjection, cam.rendererIndex);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("renderer: particles: ") + e.what());
        }
        // glClear obeys the colour mask too. With alpha still masked, the next frame's clear could
        // not set it to 1.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindVertexArray(0);
        glUseProgram(0);
    }
};

Renderer::Renderer(int width, int height) {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Checked before Impl is made, because its shaders are written for version 330 and would not
    // compile on an older context. The two numbers are joined into one for the comparison: 3.3
    // becomes 33 and 4.1 becomes 41.
    if (major * 10 + minor < gl::kMinimumVersion)
        throw std::runtime_error(std::string(gl::kMinimumVersionName) + " is needed; the context offers " + std::to_string(major) + "." +
                                 std::to_string(minor));
    impl_ = std::make_unique<Impl>();
    SetViewportSize(width, height);
}

// Defined here because deleting Impl needs its full definition, which exists in this file alone.
Renderer::~Renderer() = default;

void Renderer::SetViewportSize(int width, int height) {
    // A minimised window can report a size of 0. Holding both sides at 1 keeps the aspect ratio's
    // division and the targets valid. The targets themselves follow in EnsureTargets with the next
    // OnRender.
    impl_->width = std::max(1, width);
    impl_->height = std::max(1, height);
}

void Renderer::OnRender() {
    Impl& m = *impl_;
    // Used for the statistics only. What is drawn follows desc, which can differ from the chosen
    // level through a device cap or a pipeline asset.
    const int level = QualitySettings::GetQualityLevel();
    const auto desc = QualitySettings::Current();
    try {
        // On failure the frame ends before the statistics are reset, so LastFrame still gives the
        // numbers of the last frame that got past this point.
        m.EnsureTargets(desc);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("renderer: ") + e.what());
        return;
    }
    m.stats = {};
    m.stats.width = m.width;
    m.stats.height = m.height;
    m.stats.qualityLevel = level;
    const RenderTarget& target = m.scene ? *m.scene : *m.frame;
    m.stats.renderWidth = target.width();
    m.stats.renderHeight = target.height();
    m.stats.samples = target.samples();
    target.Bind();

    Camera* cam = Camera::Current();
    m.stats.hadCamera = cam != nullptr;
    // Without a camera the image is cleared to black, and the screen controls are still drawn over
    // it.
    Color clear = cam ? ApplyLook(cam->backgroundColor, cam->rendererIndex) : Color{0, 0, 0, 1};
    // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) {
        const RenderSettings* settings = RenderSettings::Current();
        m.DrawScene(*cam, settings ? settings->ambientLight : ambientLight, desc, target);
        // Highlights over the finished 3D image, through walls.
        try {
            if (!m.outlines)
                m.outlines = std::make_unique<OutlinePass>();
            const float aspect = static_cast<float>(m.width) / static_cast<float>(m.height);
            const glm::mat4 vp = cam->projectionMatrix(aspect) * cam->worldToCameraMatrix();
            // The third value is the number of image pixels per window pixel, 0.5 at half
            // resolution, so the pass can allow for the scaling that follows.
            m.stats.outlines = m.outlines->Draw(target, vp, static_cast<float>(target.width()) / static_cast<float>(m.width),
                                                [&m](const MeshRenderer& r) { m.DrawGeometry(r); });
        } catch (const std::exception& e) {
            Debug::LogError(std::string("renderer: outlines: ") + e.what());
        }
    }

    // Has to come before the screen controls, which would be overwritten by this copy.
    if (m.scene)
        m.scene->BlitTo(m.frame->framebuffer(), m.width, m.height);
    // Screen controls at full window resolution, over the (possibly scaled) 3D image.
    if (uiSource) {
        if (const UiDrawList* list = uiSource(); list && !list->commands.empty()) {
            m.frame->Bind();
            try {
                if (!m.ui)
                    m.ui = std::make_unique<UiRenderer>();
                m.stats.uiDrawCalls = m.ui->Draw(*list, m.width, m.height);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("renderer: screen controls: ") + e.what());
            }
        }
    }
    // Without a window (an off-screen context) there is no default framebuffer to present to.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        m.frame->BlitTo(0, m.width, m.height);
    m.hasFrame = true;
    // At 60 frames per second this runs about every ten seconds, after the frame's draw lists have
    // served their purpose.
    if (++m.frames % 600 == 0)
        m.DropUnusedTextures();
    // The error is fetched in each frame even after the report; only the logging stops.
    if (GLenum err = glGetError(); err != GL_NO_ERROR && !m.glErrorReported) {
        m.glErrorReported = true;
        Debug::LogError("renderer: OpenGL error " + std::to_string(err) + " (reported once)");
    }
}

// Returns the finished picture with its screen controls, at window size whatever the render scale.
// Before the first finished frame both sizes are 0 and the result is empty, which Screenshot takes
// as failure.
std::vector<std::uint8_t> Renderer::ReadFrame(int& width, int& height) {
    if (!impl_->hasFrame) {
        width = height = 0;
        return {};
    }
    // Read from the target, because SetViewportSize may already have changed Impl's own width and
    // height while the picture still has the old size.
    width = impl_->frame->width();
    height = impl_->frame->height();
    return impl_->frame->ReadPixels();
}

bool Renderer::Screenshot(const std::filesystem::path& file) {
    int w = 0, h = 0;
    auto px = ReadFrame(w, h);
    if (px.empty()) {
        Debug::LogError("screenshot " + file.string() + ": no frame has been drawn yet");
        return false;
    }
    try {
        // The pixels are moved into the texture, so px must not be used after this. An exception
        // from making or saving the image is logged and becomes a false result.
        Texture2D(w, h, std::move(px), file.stem().string()).SavePng(file);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("screenshot: ") + e.what());
        return false;
    }
    return true;
}

// The reference shows the live statistics, which the next OnRender overwrites; copy them to
// compare frames.
const Renderer::FrameStats& Renderer::LastFrame() const { return impl_->stats; }

}  // namespace engine
