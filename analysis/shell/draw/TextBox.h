#pragma once

#include "platform/gdi/DeviceContext.h"

#include <array>
#include <string>
#include <vector>

// The analysis program's own text measuring and its multi-line text box.
// Under OwnTextMetrics widths come from the program's width table instead of
// the device, so that charts and listings lay out alike everywhere.
namespace quorin
{

struct TextMetricsState
{
    bool ownTextMetrics = false;
    std::array<int, 256> widths{}; // per byte of the code page
    int interfaceFontHeight = 13;
    int lastTextBoxHeight = 0;
};

TextMetricsState& TextMetricsTables();
// The width table measured on the device (accented letters as their plain letter).
void InitTextMetrics(platform::DeviceContext* dc);
int TextWidth(platform::DeviceContext& dc, const std::string& text);
// The width and one space.
int MeasureTextWidth(platform::DeviceContext& dc, const std::string& text);
// The larger of the widest word and the words' total width shared over the
// lines; words end at spaces, line breaks and the text analysis's word separators.
int FitWidthForLines(platform::DeviceContext& dc, const std::string& text, int lines);

inline constexpr unsigned TextBoxCentre = 1;
inline constexpr unsigned TextBoxRight = 2;
inline constexpr unsigned TextBoxMultiLine = 16;
inline constexpr unsigned TextBoxNoWrap = 0x80000;
inline constexpr unsigned TextBoxNoClip = 0x100000;

// The lines DrawTextBox writes for the rectangle.
std::vector<std::string> LayOutTextBox(platform::DeviceContext& dc, const std::string& text, const platform::Rect& rect,
                                       unsigned flags);
// Writes the text in the current text colour; the height used + 1 goes to
// TextMetricsTables().lastTextBoxHeight.
void DrawTextBox(platform::DeviceContext& dc, const std::string& text, const platform::Rect& rect, unsigned flags);

} // namespace quorin
