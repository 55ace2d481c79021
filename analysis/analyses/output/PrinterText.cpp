/*
 * Makes the printer fonts from the analysis font setting, and measures and draws the texts that go
 * on paper. The measuring functions return heights, from which the page layout works out where the
 * next text or drawing starts.
 */
#include "analysis/analyses/output/PrinterText.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/settings/Settings.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>

namespace quorin
{

PrinterFonts MakePrinterFonts(int dpi)
{
    const FontSetting& setting = CurrentSettings().analysisFont;
    platform::LogFont font;
    font.faceName = setting.face.empty() ? std::string("Arial") : setting.face;
    // A negative height asks for the character height in pixels: size 10 at 600 dpi gives -83
    // after integer division, and the text and bold fonts, two points larger, get -100. Sizes
    // below 6 count as 6.
    font.height = -std::max(6, setting.size) * dpi / 72;
    PrinterFonts fonts;
    fonts.label = platform::CreateFontIndirect(font);
    font.height = -(std::max(6, setting.size) + 2) * dpi / 72;
    fonts.text = platform::CreateFontIndirect(font);
    font.weight = 700;
    fonts.bold = platform::CreateFontIndirect(font);
    return fonts;
}

int PrinterLineHeight(platform::DeviceContext& dc, const platform::FontHandle& font)
{
    const platform::FontHandle before = dc.SelectFont(font);
    const int height = dc.GetTextExtent("Ag").cy + 4;
    (void)dc.SelectFont(before);
    return height;
}

int WrappedPrinterText(platform::DeviceContext& dc, const std::string& text, platform::Rect box, unsigned format,
                       bool draw)
{
    if (text.empty())
        return 0;
    // DT_CALCRECT resizes the rectangle it is given, so a copy is measured and the box keeps its
    // own height for drawing; the returned height may exceed the box.
    platform::Rect measured = box;
    (void)dc.DrawText(text, measured, format | platform::DT_WORDBREAK | platform::DT_CALCRECT);
    if (draw)
        (void)dc.DrawText(text, box, format | platform::DT_WORDBREAK);
    return measured.Height();
}

std::string PrintedSurveyTitle()
{
    const SurveyDocument& doc = TheSurvey();
    if (!doc.questionnaire.Titre.IsEmpty())
        return doc.questionnaire.Titre.Get();
    const std::string& name = doc.surveyFileName;
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace quorin
