/*
 * Makes the UI components known by name to the engine's shared registry, so that scene data can
 * refer to them and their fields by string, and teaches the resource system to produce sprites.
 * Each registration ties a type name to a C++ class and chains its field names to member pointers,
 * with some methods exposed as named operations. Graphic and Selectable are registered ahead of
 * the controls that name them as a base. The sprite loader at the end runs later, when a sprite is
 * requested, and goes back through the resource system for its textures.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/io/JsonFile.h"

namespace engine {

// Must run before scene data naming these types is read. The strings are the names that data uses,
// so a C++ member can be renamed freely, while changing a string cuts off data already written
// with it.
void RegisterUiTypes() {
    auto& r = ComponentRegistry::Global();
    r.RegisterRecord<Rect>("Rect")
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    r.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Holds the two fields common to everything drawn; Image, RawImage and Text take them through
    // Base instead of listing them again.
    r.Register<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    r.Register<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in scene data
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Operation("SetNativeSize", &Image::SetNativeSize);
    r.Register<RawImage>("RawImage").Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
    r.Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Operation("SetText", &Text::SetText);
    r.Register<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Operation("SetInteractable", &Selectable::SetInteractable);
    r.Register<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick).Operation("Press", &Button::Press);
    // The value field is bound to the stored member value_, not to SetValue; code that wants the
    // setter's behaviour goes through the SetValue operation.
    r.Register<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
    r.Register<SafeArea>("SafeArea").Field("top", &SafeArea::top).Field("bottom", &SafeArea::bottom);
    r.Register<AspectRatioFitter>("AspectRatioFitter")
        .Field("aspectMode", &AspectRatioFitter::aspectMode)
        .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
    // Has no fields to set; the registration alone lets the name be used.
    r.Register<RectMask2D>("RectMask2D");
    // One loader serves both kinds of file and tells them apart by the full file name.
    Resources::RegisterLoader<Sprite>({".sprite.json", ".png"}, [](const std::filesystem::path& file) -> std::shared_ptr<Sprite> {
        const std::string f = file.filename().string();
        // The suffix is 12 characters long, so "coin.sprite.json" (16) gives the name "coin". A
        // file called just ".sprite.json" has no name left and fails the size test.
        if (f.size() > 12 && f.ends_with(".sprite.json")) {
            // stem() would drop only ".json" and leave "coin.sprite", hence the cut by length.
            // Textures the description asks for are fetched by resource name through the callback.
            return Sprite::FromJson(JsonFile::Read(file), f.substr(0, f.size() - 12),
                                    [](const std::string& name) { return Resources::Load<Texture2D>(name); });
        }
        // A picture: the texture resource of the same name, shared with materials that use it.
        std::string name = std::filesystem::relative(file, Resources::Root()).replace_extension().generic_string();
        // The name is the path below the resource root without its extension and with forward
        // slashes: "ui/coin.png" under the root becomes "ui/coin".
        auto tex = Resources::Load<Texture2D>(name);
        // When no texture resource comes back under that name, the picture is read straight from
        // the file.
        if (!tex) tex = Texture2D::LoadPng(file);
        // The sprite's own name is the bare file name, "coin", without the folders used in the
        // texture lookup.
        return Sprite::Create(std::move(tex), file.stem().string());
    });
}

}  // namespace engine
