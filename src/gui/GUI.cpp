// GUI.cpp -- the buttons and the wavy label.
//
// A button is a rounded pill around its label: 4 px of margin on the left,
// 5 px on the right, 2 px above and below, never smaller than 10 x 10.
// A click counts only on the frame the left button goes down over it; in that
// frame the label is left out, which gives the press a visible flash.
#include "gui/GUI.h"

#include <raylib.h>

#include <cmath>

#include "app/globals.h"

namespace {

constexpr float kSpacing = 1.0f;
constexpr float kMinSide = 10.0f;
constexpr float kRoundness = 1.0f;
constexpr int kSegments = 10;
constexpr Color kHoverFill = {127, 106, 79, 255};
constexpr Color kIdleFill = {76, 63, 47, 255};
constexpr float kTitleSize = 50.0f;
constexpr Vector2 kTitlePivot = {50.0f, 0.0f};

Rectangle ButtonRect(float x, float y, Vector2 labelSize) {
    float width = labelSize.x + 5.0f + 4.0f;
    float height = labelSize.y + 4.0f;
    return Rectangle{x, y, width > kMinSide ? width : kMinSide, height > kMinSide ? height : kMinSide};
}

float CentredX(float labelWidth) { return static_cast<float>(GetRenderWidth()) * 0.5f - labelWidth * 0.5f; }

// Draws the button whose label measures `labelSize`; true when clicked now.
bool MeasuredButton(float x, float y, float fontSize, const std::string &label, Vector2 labelSize) {
    Rectangle rect = ButtonRect(x, y, labelSize);
    if (CheckCollisionPointRec(GetMousePosition(), rect)) {
        DrawRectangleRounded(rect, kRoundness, kSegments, kHoverFill);
        if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) return true;
    } else {
        DrawRectangleRounded(rect, kRoundness, kSegments, kIdleFill);
    }
    DrawTextEx(DefaultFont, label.c_str(), Vector2{x + 4.0f, y + 2.0f}, fontSize, kSpacing, WHITE);
    return false;
}

}  // namespace

namespace GUI {

bool Button(float x, float y, float fontSize, std::string label) {
    Vector2 size = MeasureTextEx(DefaultFont, label.c_str(), fontSize, kSpacing);
    return MeasuredButton(x, y, fontSize, label, size);
}

bool ButtonCenter(float y, float fontSize, std::string label) {
    Vector2 size = MeasureTextEx(DefaultFont, label.c_str(), fontSize, kSpacing);
    return MeasuredButton(CentredX(size.x), y, fontSize, label, size);
}

void WavyLabelCenter(float y, std::string label) {
    Vector2 size = MeasureTextEx(DefaultFont, label.c_str(), kTitleSize, kSpacing);
    float rotation = static_cast<float>(std::sin(2.0 * GetTime()));
    float x = CentredX(size.x);
    float drawnY = static_cast<float>(std::sin(GetTime()) * 4.0 + y);
    DrawTextPro(DefaultFont, label.c_str(), Vector2{x, drawnY}, kTitlePivot, rotation, kTitleSize, kSpacing,
                WHITE);
}

}  // namespace GUI
