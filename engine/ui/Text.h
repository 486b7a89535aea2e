// A text label. With rich text on, <color=#RRGGBB>...</color> (also #RRGGBBAA and named colours
// such as "red") colours parts of it; <b>, <i> and <size=N> are accepted and drawn plainly. The
// tags are parsed into runs once per change of the text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/UiDrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class Anchor {
        UpperLeft = 0, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };

    std::string text;
    std::string font = "DejaVuSans";
    float fontSize = 14;  // canvas units
    Anchor alignment = Anchor::UpperLeft;
    bool richText = true;
    // Wrap lines at the rectangle's width (else they run past it).
    bool wrap = true;
    float lineSpacing = 1.0f;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // The runs of the current text, in `base` colour outside tags (parsed again only after a change).
    const std::vector<UiTextRun>& Runs();
    // The text without its tags.
    std::string PlainText();

    // Splits rich text into runs. Unknown or malformed tags stay in the text as written; an
    // unclosed tag colours to the end.
    static std::vector<UiTextRun> ParseRichText(const std::string& text, Color base);
    // "#RRGGBB", "#RRGGBBAA" or a named colour; false when it is neither.
    static bool ParseColor(const std::string& value, Color& out);

    void Emit(UiDrawList& list, const RectTransform& rt, float alpha, int canvasOrder) override;
    void RecordLook(UiStateRecord& record) const override;

    // How often the runs were parsed (tests of the parse-once rule read it).
    int parseCount_ = 0;

private:
    std::vector<UiTextRun> runs_;
    std::string parsedText_;
    Color parsedColor_{-1, -1, -1, -1};
    bool parsedRich_ = false;
    mutable std::string lookText_, lookFont_;
    mutable std::uint64_t lookVersion_ = 0;
};

}  // namespace engine
