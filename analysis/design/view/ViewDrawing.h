#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <string>

namespace platform
{
class DeviceContext;
}

// The drawing of one row of the questionnaire view: part titles on light
// blue, questions on white with their icon, number, name, label, categories
// and controls, and the margin marks (skip rules, conditions, groups).
namespace quorin
{

struct SurveyDocument;

inline constexpr int MarginWidth = 20;
inline constexpr int LeftInset = 8;
inline constexpr int TextMargin = 5;
inline constexpr int IconSize = 16;

struct ViewLook
{
    platform::FontHandle normal;
    platform::FontHandle bold;
    platform::FontHandle italic;
    platform::ColorRef partColour = 0xFFEAEA; // red 234, green 234, blue 255
    std::array<int, 3> columns = {200, 350, 2000};
    // -2 a line at the top of the row drawn, -1 at its bottom, -3 none; on dropRow only.
    int dropIndicator = -3;
    int dropRow = -1;
};

// Row height for a font height: (height + 1) x 7 / 4.
int RowHeight(int fontHeight);
void DrawQuestionRow(const SurveyDocument& doc, platform::DeviceContext& dc, int row, const platform::Rect& rect,
                     bool selected, const ViewLook& look);
// Column 2's text of a question: the categories, the date mask, the controls.
std::string ControlsColumnText(const SurveyDocument& doc, int q);

} // namespace quorin
