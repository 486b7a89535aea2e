/*
 * Connects component fields to the names they are known by as text, and file endings to the
 * functions that load such files. All of it goes into shared registries, so RegisterRenderTypes
 * has to run before a component or resource of these kinds is asked for by name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"

namespace engine {

void RegisterRenderTypes() {
    auto& r = ComponentRegistry::Global();
    r.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("rendererIndex", &Camera::rendererIndex);
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("model", &MeshRenderer::model)
        .Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color);
    // The light's kind goes by the name "lightType" although the member is called type, so data
    // has to use the registered name.
    r.Register<Light>("Light")
        .Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
    r.Register<RenderSettings>("RenderSettings").Field("ambientLight", &RenderSettings::ambientLight);
    Resources::RegisterLoader<Texture2D>({".png"},
                                         [](const std::filesystem::path& file) { return Texture2D::LoadPng(file); });
    // Models: content/resources/NAME.glb (glTF 2.0 binary).
    Resources::RegisterLoader<Model>({".glb"}, [](const std::filesystem::path& file) { return Model::LoadFile(file); });
    // Loading a material asks Resources for each texture it names, so the loader for .png must be
    // registered by then as well.
    Resources::RegisterLoader<Material>({".mat.json"}, [](const std::filesystem::path& file) {
        return Material::LoadFile(file, [](const std::string& name) { return Resources::Load<Texture2D>(name); });
    });
}

}  // namespace engine
