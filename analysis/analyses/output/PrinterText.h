#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/gdi/GdiObjects.h"

#include <string>

namespace platform
{
class DeviceContext;
}

// The texts both print jobs put on paper: the printer fonts made from the
// analysis font, their line heights, word-wrapped texts and the header's
// names.
namespace quorin
{

struct PrinterFonts
{
    platform::FontHandle text, label, bold;
};
PrinterFonts MakePrinterFonts(int dpi);

// The font's text height plus 4.
int PrinterLineHeight(platform::DeviceContext& dc, const platform::FontHandle& font);
// The height the text takes word-wrapped in the box's width (drawn when asked).
int WrappedPrinterText(platform::DeviceContext& dc, const std::string& text, platform::Rect box, unsigned format,
                       bool draw);

inline constexpr const char* PrintApplicationName = "Le Quorin";
// The questionnaire's title, else the survey file's name.
std::string PrintedSurveyTitle();

} // namespace quorin
