#pragma once
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A label: one or more lines of text in its rectangle, placed by `alignment`. Lines break at
// "\n", and at spaces too when `wrap` is on. Text that does not fit spills over the rectangle
// rather than vanishing.
class Text : public Graphic {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    std::string text;
    AssetRef<Font> font{Font::Default(), "DejaVu Sans"};  // see Font.h
    float fontSize = 48.0f;            // canvas units per em
    Anchor alignment = Anchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1.0f;          // times the font's line height
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    float outlineWidth = 0.0f;         // canvas units; 0 for none. Numbers over the scene want ~4.

    // The width the text takes at its size, without wrapping, in canvas units.
    float PreferredWidth() const;
    // For buttons and animation events: text = value.
    void SetText(const std::string& value) { text = value; }
    void Populate(UiBuilder& builder, const UiRect& rect) override;
    static void Reflect(TypeDecl& d);

private:
    const Font& ResolvedFont() const { return font ? *font : *Font::Default(); }
};

} // namespace engine
