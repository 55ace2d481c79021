#include "analysis/shell/draw/SharedFonts.h"

#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/Languages.h"
#include "platform/gdi/GdiObjects.h"

#include <array>
#include <cstddef>
#include <string>

namespace quorin
{
namespace
{

std::array<platform::FontHandle, static_cast<std::size_t>(SharedFont::Count)>& SharedFontTable()
{
    static std::array<platform::FontHandle, static_cast<std::size_t>(SharedFont::Count)> fonts;
    return fonts;
}

void SetSharedFont(SharedFont font, platform::FontHandle handle)
{
    SharedFontTable()[static_cast<std::size_t>(font)] = std::move(handle);
}

int SharedFontsScreenCharset()
{
    return GetLanguageCharset(Languages().screenLanguage);
}

platform::FontHandle SharedFontByPoints(const std::string& face, int points, int style)
{
    return CreateStyledFont(face, FontHeightFromPoints(points), style, SharedFontsScreenCharset());
}

void SetFontPair(SharedFont plain, SharedFont bold, const FontSetting& setting)
{
    SetSharedFont(plain, SharedFontByPoints(setting.face, setting.size, setting.style));
    SetSharedFont(bold, SharedFontByPoints(setting.face, setting.size, setting.style | FontBold));
}

} // namespace

void CreateInterfaceFonts()
{
    SetSharedFont(SharedFont::Link, SharedFontByPoints("Arial", 11, FontUnderline));
    // The interface's variable-pitch face, in the character set of the screen language.
    SetSharedFont(SharedFont::Interface, SharedFontByPoints("MS Sans Serif", 8, 0));
    SetSharedFont(SharedFont::InterfaceBold, SharedFontByPoints("MS Sans Serif", 8, FontBold));
}

void CreateDocumentFonts()
{
    const Settings& settings = CurrentSettings();
    SetFontPair(SharedFont::Questionnaire, SharedFont::QuestionnaireBold, settings.questionnaireFont);
    SetFontPair(SharedFont::Analysis, SharedFont::AnalysisBold, settings.analysisFont);
    SetSharedFont(SharedFont::Small, SharedFontByPoints("Arial", 9, 0));
    SetSharedFont(SharedFont::Fixed, SharedFontByPoints("Courier New", 10, 0));
    FontSetting listing = settings.textsFont;
    listing.face = "Courier New";
    SetFontPair(SharedFont::Listing, SharedFont::ListingBold, listing);
}

platform::HFONT GetSharedFont(SharedFont font)
{
    if (font == SharedFont::Count)
        return nullptr;
    return SharedFontTable()[static_cast<std::size_t>(font)].get();
}

void DeleteSharedGdi()
{
    for (platform::FontHandle& font : SharedFontTable())
        font.reset();
}

} // namespace quorin
