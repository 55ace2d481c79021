#pragma once

#include "objects/results/ResultSettings.h"
#include "objects/results/formats/TableStyle.h"

#include <vector>

class InputStream;
class Setup;

// The settings that result presentation reads, over the program's Setup:
// the table styles of the contents file (element "tableaux", read on first
// use), the colour list, the catalogue's palettes and the built-in colours.
class SetupResultSettings : public ResultSettings
{
public:
    explicit SetupResultSettings(const Setup& setup) : setup(setup) {}

    std::vector<TableStyle>& GetTableStyles() override;
    const std::vector<std::uint32_t>& GetColourList() const override;
    int GetPaletteCount() const override;
    std::vector<std::uint32_t> GetPaletteColours(int palette) const override;
    String GetPaletteName(int palette) const override;
    std::uint32_t GetBuiltInColour(int index) const override;
    String GetLanguageCode() const override;
    String FindMediaFile(const String& name) const override;

private:
    const Setup& setup;
    std::vector<TableStyle> styles;
    bool stylesRead = false;
};

// Appends the styles with an id of every element "tableaux" of a contents
// file; false (nothing appended) when the input is no XML file.
bool ReadTableStyles(InputStream& input, const String& languageCode, std::vector<TableStyle>& styles);
