/*
 * Links a graphic to the RectTransform of its own game object and gathers triangles into batches
 * in a UiDrawList. Drawing code calls UiBeginTriangles first, which continues the last command or
 * opens a new one, then adds quads or triangles that extend that last command. No other command
 * may be pushed between the two steps, or the vertices would be counted to the wrong one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void Graphic::Awake() { RectTransform::Of(GetGameObject()).graphic_ = Ref<Graphic>(this); }

void Graphic::OnDestroy() {
    // Clears the link only while it still names this graphic, so one that registered later on the
    // same object keeps its place.
    if (auto* rt = RectTransform::Find(GetGameObject()); rt && rt->graphic_.Get() == this) rt->graphic_.Reset();
}

RectTransform& Graphic::GetRectTransform() { return RectTransform::Of(GetGameObject()); }

Color Graphic::DrawColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

namespace detail {

void UiBeginTriangles(UiDrawList& list, const RectTransform& rt, const std::shared_ptr<Texture2D>& texture, int canvasOrder) {
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    // A batch continues only if texture, clipping and canvas order agree and its vertices end
    // where new ones begin: a command starting at 6 with 12 vertices needs a list of exactly 18.
    if (!list.commands.empty()) {
        UiDrawCommand& last = list.commands.back();
        if (last.kind == UiDrawCommand::Kind::Triangles && last.texture == texture && last.clipped == rt.clipped_ &&
            (!rt.clipped_ || last.clip == rt.clip_) && last.canvasOrder == canvasOrder &&
            last.firstVertex + last.vertexCount == first)
            return;
    }
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Triangles;
    c.texture = texture;
    c.firstVertex = first;
    c.clip = rt.clip_;
    c.clipped = rt.clipped_;
    c.canvasOrder = canvasOrder;
    list.commands.push_back(std::move(c));
}

void UiAddTriangle(UiDrawList& list, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    list.vertices.push_back(a);
    list.vertices.push_back(b);
    list.vertices.push_back(c);
    list.commands.back().vertexCount += 3;
}

void UiAddQuad(UiDrawList& list, const RectTransform& rt, const Rect& local, Vector4 uv, Color color) {
    // Empty or inverted rectangles add nothing, so callers may pass collapsed patches.
    if (local.width <= 0 || local.height <= 0) return;
    const auto& m = rt.ScreenAffine();
    const UiVertex v0{m.Apply({local.x, local.y}), {uv.x, uv.y}, color};
    const UiVertex v1{m.Apply({local.x, local.yMax()}), {uv.x, uv.w}, color};
    const UiVertex v2{m.Apply({local.xMax(), local.yMax()}), {uv.z, uv.w}, color};
    const UiVertex v3{m.Apply({local.xMax(), local.y}), {uv.z, uv.y}, color};
    UiAddTriangle(list, v0, v1, v2);
    UiAddTriangle(list, v0, v2, v3);
}

}  // namespace detail
void Graphic::RecordLook(UiStateRecord& record) const {
    record.Add(color);
    record.Add(tint);
    record.Add(raycastTarget);
    record.Add(IsActiveAndEnabled());
}

}  // namespace engine
