/*
 * Answers result presentation from the program's Setup: colours, palettes, language and media
 * files are looked up there at each call, while the table styles are parsed once and kept in this
 * object. GetTableStyles opens the contents file and hands it to ReadTableStyles, which passes
 * each "tableaux" element to ReadStylesElement. Palette numbers outside the catalogue give an
 * empty answer.
 */
#include "shell/settings/SetupResultSettings.h"

#include "core/io/InputStream.h"
#include "core/xml/XMLReader.h"
#include "shell/settings/Setup.h"

namespace
{

void ReadStylesElement(XMLReader& reader, const String& languageCode, std::vector<TableStyle>& styles)
{
    if (!reader.EnterElement(reader.GetStartName()))
        return;
    // The closing of the element is checked before and after reading a node, so an element without
    // entries ends the loop as well. Each entry is skipped to its end, whether its style was kept
    // or not.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        TableStyle style;
        if (ReadTableStyle(reader, languageCode, style) && !style.id.IsEmpty())
            styles.push_back(std::move(style));
        reader.SkipElement();
    }
}

} // namespace

bool ReadTableStyles(InputStream& input, const String& languageCode, std::vector<TableStyle>& styles)
{
    XMLReader reader(input);
    if (reader.ReadDeclaration() == 0)
        return false;
    while (reader.ReadNode())
        if (reader.GetStartName().Compare("tableaux", false) == 0)
            ReadStylesElement(reader, languageCode, styles);
    return true;
}

// The styles are read for the language in force at the first call; a later change of language does
// not read them again. The caller gets the list itself, so its changes last.
std::vector<TableStyle>& SetupResultSettings::GetTableStyles()
{
    if (!stylesRead)
    {
        // Set before the file is tried, so a missing or unreadable file gives an empty list and is
        // not opened again at each call.
        stylesRead = true;
        const File file = setup.FindLanguageFile("contenus.xml");
        FileInputStream input;
        if (file.Exists() && input.Open(file))
            (void)ReadTableStyles(input, GetLanguageCode(), styles);
    }
    return styles;
}

const std::vector<std::uint32_t>& SetupResultSettings::GetColourList() const
{
    return setup.colours;
}

int SetupResultSettings::GetPaletteCount() const
{
    return static_cast<int>(setup.catalogue.palettes.size());
}

std::vector<std::uint32_t> SetupResultSettings::GetPaletteColours(int palette) const
{
    if (palette < 0 || palette >= GetPaletteCount())
        return {};
    return setup.catalogue.palettes[static_cast<std::size_t>(palette)].colours;
}

String SetupResultSettings::GetPaletteName(int palette) const
{
    if (palette < 0 || palette >= GetPaletteCount())
        return String();
    return setup.catalogue.palettes[static_cast<std::size_t>(palette)].name;
}

std::uint32_t SetupResultSettings::GetBuiltInColour(int index) const
{
    return Setup::GetColour(index);
}

String SetupResultSettings::GetLanguageCode() const
{
    return setup.interfaceCode.IsEmpty() ? String("FR") : setup.interfaceCode;
}

String SetupResultSettings::FindMediaFile(const String& name) const
{
    if (name.IsEmpty())
        return String();
    const File found = setup.FindMediaFile(name);
    return found.Exists() ? String(found) : String();
}
