/*
 * Turns string ids, French literals and window captions into the text shown or printed. An id is
 * first resolved to its French text through a map built once from the bundle; every translation
 * then goes through LookupTranslation. The language and table prefix are read from the shared
 * Languages() state at each call, so a change of language shows in the next text fetched.
 */
#include "analysis/shell/texts/ScreenTexts.h"

#include "QuorinResources.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/win/Windows.h"

#include <unordered_map>

namespace quorin
{

namespace
{

// The bundle's texts in the code page, by id. Read from the bundle itself: the
// main program's table uses the same numbers for other texts.
const std::unordered_map<int, std::string>& QuorinTexts()
{
    // Built on the first call and then kept, so the returned reference stays valid between calls.
    static const std::unordered_map<int, std::string> texts = [] {
        std::unordered_map<int, std::string> map;
        const platform::ResourceBundle& bundle = resources::QuorinResources();
        // emplace keeps the first text when an id occurs twice.
        for (int i = 0; i < bundle.stringCount; i++)
            map.emplace(static_cast<int>(bundle.strings[i].id), platform::ResourceText(bundle.strings[i].text));
        return map;
    }();
    return texts;
}

std::string Translated(int id, int language)
{
    std::string french;
    if (!FindQuorinText(id, &french))
        return MissingText;
    // The cut comes before the lookup, so a longer text is searched by its first 255 bytes and a
    // table key must match that cut form.
    if (french.size() > MaxTextLength)
        french.resize(MaxTextLength);
    return LookupTranslation(french, language, Languages().tablePrefix);
}

platform::BOOL TranslateChild(platform::HWND child, platform::LPARAM)
{
    char text[512];
    if (platform::GetWindowText(child, text, sizeof text) > 0)
        platform::SetWindowText(
            child, LookupTranslation(text, Languages().screenLanguage, Languages().tablePrefix, 512).c_str());
    // A nonzero result makes EnumChildWindows go on to the next child.
    return 1;
}

} // namespace

void RegisterQuorinBundle()
{
    // The static initialiser runs the registration on the first call only; later calls find it
    // done.
    static const bool registered = [] {
        resources::RegisterQuorinResources();
        return true;
    }();
    (void)registered;
}

bool FindQuorinText(int id, std::string* text)
{
    const auto& texts = QuorinTexts();
    const auto found = texts.find(id);
    if (found == texts.end())
        return false;
    *text = found->second;
    return true;
}

std::string LoadScreenString(int base, int index)
{
    return Translated(base + index, Languages().screenLanguage);
}

// Uses paperTableLanguage, not paperLanguage: the language whose table serves the paper texts can
// differ from the paper language itself.
std::string LoadPaperString(int n) { return Translated(PaperTextBase + n, Languages().paperTableLanguage); }

void TranslateDialog(platform::HWND window)
{
    if (!platform::IsWindow(window))
        return;
    // The enumeration covers only the children, so the window's own caption is done by a direct
    // call.
    TranslateChild(window, 0);
    platform::EnumChildWindows(window, TranslateChild, 0);
}

std::string TranslateScreenText(const std::string& french, std::size_t capacity)
{
    return LookupTranslation(french, Languages().screenLanguage, Languages().tablePrefix, capacity);
}

std::string FrenchText(const char* utf8) { return platform::ResourceText(utf8); }

std::string PaperText(const char* utf8)
{
    return LookupTranslation(FrenchText(utf8), Languages().paperTableLanguage, Languages().tablePrefix);
}

} // namespace quorin
