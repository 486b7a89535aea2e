/*
 * Turns an image's settings into triangles for the draw list. Emit works out the colour, rectangle
 * and texture coordinates, opens a batch, and then takes one path: nine patches, a plain quad, a
 * quad cut along one axis, or a radial fan. The helpers above it work in the rectangle's local
 * space, and points reach the screen only through its affine transform. RecordLook must cover the
 * fields that Emit reads, or a change to them could go unnoticed by the layout pass.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace {

// Sprite texels per canvas unit: a sprite of 100 pixels per unit shows one texel per unit.
float UnitsPerTexel(const Sprite& s) { return 100.0f / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f); }

// Shrinks one side and centres the result: a 200 by 100 rectangle with aspect 1 becomes 100 by
// 100, moved right by 50. Without a positive aspect or size it is returned as it came.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

// Maps a point by its relative place in the rectangle; a side of zero length yields the lower
// texture coordinate instead of dividing by zero.
Vector2 LerpUv(const Vector4& uv, const Rect& r, Vector2 p) {
    const float tx = r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
    const float ty = r.height > 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty};
}

// Where the ray from the rectangle's centre at `angle` (radians, counter-clockwise from +x) leaves it.
Vector2 EdgePoint(const Rect& r, float angle) {
    const Vector2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float cx = std::cos(angle), sy = std::sin(angle);
    // The nearer of the vertical and horizontal sides ends the ray; a direction almost parallel to
    // a side skips it, avoiding division by nearly zero. With half sizes 100 and 50 at 45 degrees,
    // the distances are about 141 and 71, so the ray leaves at offset (50, 50).
    float t = 1e30f;
    if (std::fabs(cx) > 1e-6f) t = std::min(t, hw / std::fabs(cx));
    if (std::fabs(sy) > 1e-6f) t = std::min(t, hh / std::fabs(sy));
    return {c.x + cx * t, c.y + sy * t};
}

}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    auto& rt = GetRectTransform();
    // A sprite 64 texels wide at 50 pixels per unit has a factor of 2 and becomes 128 units wide.
    const float k = UnitsPerTexel(*sprite);
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = {sprite->rect.width * k, sprite->rect.height * k};
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Emit(UiDrawList& list, const RectTransform& rt, float alpha, int canvasOrder) {
    const Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Rect r = rt.rect();
    const Vector4 uv = sprite ? sprite->Uv() : Vector4{0, 0, 1, 1};
    detail::UiBeginTriangles(list, rt, sprite ? sprite->texture : nullptr, canvasOrder);
    if (preserveAspect && sprite && type != Type::Sliced && sprite->rect.height > 0)
        r = FitAspect(r, sprite->rect.width / sprite->rect.height);

    if (type == Type::Sliced && sprite && (sprite->border != Vector4{0, 0, 0, 0})) {
        // Nine patches: the border keeps its size (shrunk evenly when the rectangle is smaller).
        const float k = UnitsPerTexel(*sprite);
        float l = sprite->border.x * k, b = sprite->border.y * k, rr = sprite->border.z * k, t = sprite->border.w * k;
        // Borders of 30 and 10 in a width of 20 are halved to 15 and 5; the middle column is then
        // empty and UiAddQuad drops it.
        if (l + rr > r.width && l + rr > 0) {
            const float s = r.width / (l + rr);
            l *= s;
            rr *= s;
        }
        if (b + t > r.height && b + t > 0) {
            const float s = r.height / (b + t);
            b *= s;
            t *= s;
        }
        const float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
        const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
        const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
        // The inner cuts use the unscaled border in texels, so a shrunken border still shows its
        // whole strip of the texture.
        const float us[4] = {uv.x, (sprite->rect.x + sprite->border.x) / tw, (sprite->rect.xMax() - sprite->border.z) / tw, uv.z};
        const float vs[4] = {uv.y, (sprite->rect.y + sprite->border.y) / th, (sprite->rect.yMax() - sprite->border.w) / th, uv.w};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                detail::UiAddQuad(list, rt, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, c);
        return;
    }
    // Sliced images without a border also end up here, as does a filled image that is full.
    if (type != Type::Filled || fillAmount >= 1.0f) {
        detail::UiAddQuad(list, rt, r, uv, c);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        Vector4 puv = uv;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * amount;
            if (fillOrigin == 1) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * amount;
            if (fillOrigin == 1) part.y = r.yMax() - part.height;
        }
        // The texture is cut along with the rectangle, so the picture is uncovered, not squeezed:
        // a quarter fill from origin 1 across 0 to 200 draws 150 to 200 with the last quarter of
        // the texture's width.
        const Vector2 a = LerpUv(uv, r, part.min()), z = LerpUv(uv, r, part.max());
        puv = {a.x, a.y, z.x, z.y};
        detail::UiAddQuad(list, rt, part, puv, c);
        return;
    }
    // Radial: a fan from the centre through the start point, the corners swept past and the end.
    static constexpr float kPi = 3.14159265358979f;
    // Origins 0 to 3 start at the bottom, right, top and left, with y pointing up.
    const float startAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};
    const float start = startAngle[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;
    const Vector2 centre = r.center();
    // Room for the start, at most four corners and the end, as angles swept from the start.
    float along[6];
    int n = 0;
    along[n++] = 0;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    for (float c : corners) {
        // fmod keeps the sign of its input, so negative results move up one turn. On a square
        // filled clockwise by half from the top, the right-hand corners come at 45 and 135 degrees
        // and the left-hand ones lie past the 180 degree sweep.
        float d = std::fmod(dir * (c - start), 2 * kPi);
        if (d < 0) d += 2 * kPi;
        // Corners that coincide with the start or end are left out, as they would only add
        // slivers.
        if (d > 1e-5f && d < sweep - 1e-5f) along[n++] = d;
    }
    // At most four corners: an insertion sort (std::sort here trips a false -Warray-bounds in
    // GCC 12's optimiser).
    for (int i = 2; i < n; ++i)
        for (int j = i; j > 1 && along[j - 1] > along[j]; --j) std::swap(along[j - 1], along[j]);
    // Added after sorting, since each corner kept lies before it.
    along[n++] = sweep;
    const auto& m = rt.ScreenAffine();
    const UiVertex vc{m.Apply(centre), LerpUv(uv, r, centre), c};
    // With the corners among the points, each outer edge runs along a single side of the
    // rectangle.
    for (int i = 0; i + 1 < n; ++i) {
        const Vector2 a = EdgePoint(r, start + dir * along[i]);
        const Vector2 b = EdgePoint(r, start + dir * along[i + 1]);
        detail::UiAddTriangle(list, vc, {m.Apply(a), LerpUv(uv, r, a), c}, {m.Apply(b), LerpUv(uv, r, b), c});
    }
}

void Image::RecordLook(UiStateRecord& record) const {
    Graphic::RecordLook(record);
    record.Add(sprite.get());
    // The sprite's own fields are recorded too, because they can change while the pointer stays
    // the same.
    if (sprite) {
        record.Add(sprite->texture.get());
        record.Add(sprite->rect);
        record.Add(sprite->border);
        record.Add(sprite->pixelsPerUnit);
    }
    record.Add(type);
    record.Add(fillMethod);
    record.Add(fillOrigin);
    record.Add(fillAmount);
    record.Add(fillClockwise);
    record.Add(preserveAspect);
}

}  // namespace engine
