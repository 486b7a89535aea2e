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
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Find.h"

namespace engine {

namespace {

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
uniform vec3 u_toLight[4];
uniform vec3 u_lightColor[4];
uniform int u_look;
// Shadows of light u_shadowLight: 0 none, 1 one comparison, 2 filtered over 3×3 texels.
uniform int u_shadowMode;
uniform int u_shadowLight;
uniform mat4 u_shadowMatrix;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;       // texture coordinates per texel
uniform float u_shadowNormalBias;  // metres along the normal
uniform float u_shadowDepthBias;   // map depth units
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
void main() {
    vec4 albedo = u_color * texture(u_mainTex, v_uv);
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient;
    for (int i = 0; i < u_lightCount; ++i) {
        float ndotl = max(dot(n, u_toLight[i]), 0.0);
        if (i == u_shadowLight && u_shadowMode != 0 && ndotl > 0.0) ndotl *= Lit(n, ndotl);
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

Color ApplyLook(Color c, int look) {
    if (look != Camera::kEyeVisionLook)
        return c;
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    float k = 0.2f + 1.1f * l;
    return {math::Clamp01(0.1f * k), math::Clamp01(1.0f * k), math::Clamp01(0.25f * k), c.a};
}

// Half the side of the square around the camera that the main light's shadow map covers.
constexpr float kShadowRadius = 30.0f;

struct Draw {
    const MeshRenderer* renderer;
    glm::mat4 model;
    float viewDepth;
    const Texture2D* texture;  // for the sort by state; null: white
};

// Axis-aligned bounds of each built-in mesh in its own space (centre, half extents).
struct LocalBounds {
    glm::vec3 centre{0}, extents{0};
};
const LocalBounds& BoundsOf(PrimitiveType type) {
    static const auto table = [] {
        std::array<LocalBounds, kPrimitiveTypeCount> t{};
        for (int i = 0; i < kPrimitiveTypeCount; ++i) {
            const Mesh& m = Mesh::Primitive(static_cast<PrimitiveType>(i));
            if (m.vertices.empty()) continue;
            glm::vec3 lo = m.vertices[0].position, hi = lo;
            for (const MeshVertex& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            t[static_cast<std::size_t>(i)] = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
        }
        return t;
    }();
    return table[static_cast<std::size_t>(type)];
}

// World bounds of a mesh under `model`: the box's centre moved, its extents through |M|.
void WorldBounds(PrimitiveType type, const glm::mat4& model, glm::vec3& centre, glm::vec3& extents) {
    const LocalBounds& b = BoundsOf(type);
    centre = glm::vec3(model * glm::vec4(b.centre, 1));
    const glm::mat3 m(model);
    extents = glm::abs(m[0]) * b.extents.x + glm::abs(m[1]) * b.extents.y + glm::abs(m[2]) * b.extents.z;
}

// The six planes of a view-projection's clip volume (inside: dot(n, p) + d >= 0).
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& vp) {
        const glm::mat4 t = glm::transpose(vp);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }
    // False only for a box wholly outside one plane; boxes that are not finite are kept.
    bool MayContain(const glm::vec3& centre, const glm::vec3& extents) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            const float reach = glm::dot(glm::abs(n), extents);
            if (glm::dot(n, centre) + p.w + reach < 0) return false;
        }
        return true;
    }
};

}  // namespace

struct Renderer::Impl {
    ShaderProgram program{kVertexShader, kFragmentShader};
    struct Uniforms {
        GLint model, viewProjection, normalMatrix, tiling, color, mainTex, ambient, lightCount, toLight, lightColor,
            look, shadowMode, shadowLight, shadowMatrix, shadowMap, shadowTexel, shadowNormalBias, shadowDepthBias;
    } u{};
    std::vector<GpuMesh> meshes;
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
    int width = 1, height = 1;
    int maxSamples = 0;
    bool hasFrame = false;
    bool glErrorReported = false;
    long frames = 0;
    FrameStats stats;
    // Kept between frames for their memory.
    std::vector<Draw> casting_, opaque_, transparent_;
    std::vector<ShadowPass::Caster> casterScratch;

    Impl() {
        GLuint id = program.id();
        u.model = glGetUniformLocation(id, "u_model");
        u.viewProjection = glGetUniformLocation(id, "u_viewProjection");
        u.normalMatrix = glGetUniformLocation(id, "u_normalMatrix");
        u.tiling = glGetUniformLocation(id, "u_tiling");
        u.color = glGetUniformLocation(id, "u_color");
        u.mainTex = glGetUniformLocation(id, "u_mainTex");
        u.ambient = glGetUniformLocation(id, "u_ambient");
        u.lightCount = glGetUniformLocation(id, "u_lightCount");
        u.toLight = glGetUniformLocation(id, "u_toLight");
        u.lightColor = glGetUniformLocation(id, "u_lightColor");
        u.look = glGetUniformLocation(id, "u_look");
        u.shadowMode = glGetUniformLocation(id, "u_shadowMode");
        u.shadowLight = glGetUniformLocation(id, "u_shadowLight");
        u.shadowMatrix = glGetUniformLocation(id, "u_shadowMatrix");
        u.shadowMap = glGetUniformLocation(id, "u_shadowMap");
        u.shadowTexel = glGetUniformLocation(id, "u_shadowTexel");
        u.shadowNormalBias = glGetUniformLocation(id, "u_shadowNormalBias");
        u.shadowDepthBias = glGetUniformLocation(id, "u_shadowDepthBias");
        meshes.reserve(kPrimitiveTypeCount);
        for (int i = 0; i < kPrimitiveTypeCount; ++i)
            meshes.emplace_back(Mesh::Primitive(static_cast<PrimitiveType>(i)));
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    }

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

    void DropUnusedTextures() {
        std::erase_if(textures, [](const auto& kv) { return kv.second.source.expired(); });
    }

    void EnsureTargets(const QualitySettings::Level& level) {
        int samples = std::min(level.msaaSamples, maxSamples);
        int rw = width, rh = height;
        // A multisampled image resolves only into one of its own size, so sampling and scaling
        // never go together.
        if (samples == 0) {
            rw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * level.renderScale)));
            rh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * level.renderScale)));
        }
        if (!frame || frame->width() != width || frame->height() != height) {
            frame = std::make_unique<RenderTarget>(width, height, 0);
            hasFrame = false;
        }
        if (rw == width && rh == height && samples == 0)
            scene.reset();
        else if (!scene || scene->width() != rw || scene->height() != rh || scene->samples() != samples)
            scene = std::make_unique<RenderTarget>(rw, rh, samples);
    }

    void DrawOne(const Draw& d) {
        const MeshRenderer& r = *d.renderer;
        glm::mat3 linear(d.model);
        float det = glm::determinant(linear);
        if (std::abs(det) < 1e-12f || !std::isfinite(det))
            return;  // flattened to nothing
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        // A mirroring scale turns the winding around.
        glFrontFace(det < 0 ? GL_CCW : GL_CW);
        Color c = r.EffectiveColor();
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(u.color, c.r, c.g, c.b, c.a);
        Vector2 tiling = r.material ? r.material->mainTextureScale : Vector2{1, 1};
        glUniform2f(u.tiling, tiling.x, tiling.y);
        TextureFor(r.EffectiveTexture()).Bind(0);
        meshes[static_cast<std::size_t>(r.mesh)].Draw();
        ++stats.drawCalls;
    }

    // Renders the main light's shadow map when the level has shadows; false when there is none
    // this frame. Leaves `target` bound.
    bool RenderShadows(const Camera& cam, const QualitySettings::Level& level, const RenderTarget& target,
                       const Vector3& lightDirection, const std::vector<Draw>& opaque, glm::mat4& shadowMatrix) {
        if (level.shadowMapSize <= 0 || shadowsFailed)
            return false;
        try {
            if (!shadows)
                shadows = std::make_unique<ShadowPass>();
            std::vector<ShadowPass::Caster>& casters = casterScratch;
            casters.clear();
            casters.reserve(opaque.size());
            for (const Draw& d : opaque) casters.push_back({d.renderer->mesh, d.model, BoundsOf(d.renderer->mesh).extents});
            shadowMatrix = shadows->Render(level.shadowMapSize, lightDirection, cam.GetTransform().Position(),
                                           kShadowRadius, casters,
                                           [this](PrimitiveType p) { meshes[static_cast<std::size_t>(p)].Draw(); });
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

    void DrawScene(const Camera& cam, const Color& ambient, const QualitySettings::Level& level,
                   const RenderTarget& target) {
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const glm::mat4 view = cam.worldToCameraMatrix();
        const glm::mat4 viewProjection = cam.projectionMatrix(aspect) * view;

        std::array<float, kMaxLights * 3> toLight{}, lightColor{};
        int count = 0;
        // The brightest light casts the shadows.
        int mainLight = -1;
        float mainStrength = 0;
        Vector3 mainDirection{0, -1, 0};
        for (Light* l : FindObjectsOfType<Light>()) {
            if (!l->Enabled() || count == kMaxLights)
                continue;
            Vector3 dir = l->direction();
            if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !std::isfinite(dir.z))
                continue;
            for (int k = 0; k < 3; ++k) {
                toLight[static_cast<std::size_t>(count * 3 + k)] = -dir[k];
                float ck = k == 0 ? l->color.r : k == 1 ? l->color.g : l->color.b;
                lightColor[static_cast<std::size_t>(count * 3 + k)] = ck * l->intensity;
            }
            float strength = std::max({l->color.r, l->color.g, l->color.b}) * l->intensity;
            if (std::isfinite(strength) && strength > mainStrength) {
                mainStrength = strength;
                mainLight = count;
                mainDirection = dir;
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
                const bool seeThrough = r->EffectiveColor().a < 0.999f;
                Draw d{r, model, depth, r->material ? r->material->mainTexture().get() : nullptr};
                if (!seeThrough)
                    casting.push_back(d);
                glm::vec3 centre, extents;
                WorldBounds(r->mesh, model, centre, extents);
                if (!frustum.MayContain(centre, extents)) {
                    ++stats.culled;
                    continue;
                }
                (seeThrough ? transparent : opaque).push_back(d);
            }
        }
        // Opaque meshes by state (mesh, then texture), near to far within each, so a frame binds
        // each mesh and texture once and the depth test rejects hidden fragments early.
        std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
            if (a.renderer->mesh != b.renderer->mesh) return a.renderer->mesh < b.renderer->mesh;
            if (a.texture != b.texture) return std::less<const Texture2D*>()(a.texture, b.texture);
            if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;
            return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
        });
        // The casters in a stable order (the registry's changes with enables): by mesh, then pose.
        std::sort(casting.begin(), casting.end(), [](const Draw& a, const Draw& b) {
            if (a.renderer->mesh != b.renderer->mesh) return a.renderer->mesh < b.renderer->mesh;
            return std::lexicographical_compare(&a.model[0][0], &a.model[0][0] + 16, &b.model[0][0], &b.model[0][0] + 16);
        });

        glm::mat4 shadowMatrix(1);
        const bool shadowed =
            mainLight >= 0 && RenderShadows(cam, level, target, mainDirection, casting, shadowMatrix);

        glUseProgram(program.id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
        glUniform1i(u.mainTex, 0);
        glUniform1i(u.look, cam.rendererIndex == Camera::kEyeVisionLook ? 1 : 0);
        glUniform1i(u.lightCount, count);
        glUniform3fv(u.toLight, kMaxLights, toLight.data());
        glUniform3fv(u.lightColor, kMaxLights, lightColor.data());
        glUniform1i(u.shadowMap, 1);
        glUniform1i(u.shadowMode, shadowed ? (level.shadowFiltering ? 2 : 1) : 0);
        glUniform1i(u.shadowLight, mainLight);
        if (shadowed) {
            shadows->Bind(1, level.shadowFiltering);
            glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
            glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadows->size()));
            glUniform1f(u.shadowNormalBias, shadows->texelSize());
            glUniform1f(u.shadowDepthBias, shadows->texelSize() / shadows->depthRange());
            stats.shadowMapSize = shadows->size();
        }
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
        try {
            if (!particles)
                particles = std::make_unique<ParticlePass>();
            stats.particles = particles->Draw(view, viewProjection, cam.rendererIndex);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("renderer: particles: ") + e.what());
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindVertexArray(0);
        glUseProgram(0);
    }
};

Renderer::Renderer(int width, int height) {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33)
        throw std::runtime_error("OpenGL 3.3 is needed; the context offers " + std::to_string(major) + "." +
                                 std::to_string(minor));
    impl_ = std::make_unique<Impl>();
    SetViewportSize(width, height);
}

Renderer::~Renderer() = default;

void Renderer::SetViewportSize(int width, int height) {
    impl_->width = std::max(1, width);
    impl_->height = std::max(1, height);
}

void Renderer::OnRender() {
    Impl& m = *impl_;
    const int level = QualitySettings::GetQualityLevel();
    const auto desc = QualitySettings::Current();
    try {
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
    Color clear = cam ? ApplyLook(cam->backgroundColor, cam->rendererIndex) : Color{0, 0, 0, 1};
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) {
        m.DrawScene(*cam, ambientLight, desc, target);
        // Highlights over the finished 3D image, through walls.
        try {
            if (!m.outlines)
                m.outlines = std::make_unique<OutlinePass>();
            const float aspect = static_cast<float>(m.width) / static_cast<float>(m.height);
            const glm::mat4 vp = cam->projectionMatrix(aspect) * cam->worldToCameraMatrix();
            m.stats.outlines = m.outlines->Draw(target, vp, static_cast<float>(target.width()) / static_cast<float>(m.width),
                                                [&m](PrimitiveType p) { m.meshes[static_cast<std::size_t>(p)].Draw(); });
        } catch (const std::exception& e) {
            Debug::LogError(std::string("renderer: outlines: ") + e.what());
        }
    }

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
    if (++m.frames % 600 == 0)
        m.DropUnusedTextures();
    if (GLenum err = glGetError(); err != GL_NO_ERROR && !m.glErrorReported) {
        m.glErrorReported = true;
        Debug::LogError("renderer: OpenGL error " + std::to_string(err) + " (reported once)");
    }
}

std::vector<std::uint8_t> Renderer::ReadFrame(int& width, int& height) {
    if (!impl_->hasFrame) {
        width = height = 0;
        return {};
    }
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
        Texture2D(w, h, std::move(px), file.stem().string()).SavePng(file);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("screenshot: ") + e.what());
        return false;
    }
    return true;
}

const Renderer::FrameStats& Renderer::LastFrame() const { return impl_->stats; }

}  // namespace engine
