#pragma once

#include "core/text/String.h"

#include <cstdint>
#include <vector>

struct TableStyle;

// The settings that result presentation reads: the table styles of the
// settings' contents file, the series colour list, the named palettes, the
// built-in 16-colour table, the interface language and the media files. The
// shell's settings implement it (installed at start-up as
// Service<ResultSettings>); tests install doubles that inject the tables.
class ResultSettings
{
public:
    virtual ~ResultSettings() = default;

    // The styles whose id is not empty, in file order; their preview
    // pictures are loaded into them on first use.
    virtual std::vector<TableStyle>& GetTableStyles() = 0;
    // The series colour list (Windows colour values).
    virtual const std::vector<std::uint32_t>& GetColourList() const = 0;
    virtual int GetPaletteCount() const = 0;
    // The colours of a palette; empty outside the palettes.
    virtual std::vector<std::uint32_t> GetPaletteColours(int palette) const = 0;
    // A palette's name in the interface language; empty outside the palettes.
    virtual String GetPaletteName(int) const { return String(); }
    // Entry k of the built-in 16-colour table (higher indexes cycle through 1-15).
    virtual std::uint32_t GetBuiltInColour(int index) const = 0;
    // The interface language's code, "FR" when none is set.
    virtual String GetLanguageCode() const = 0;
    // A media file by name as the settings find it; empty when not found.
    virtual String FindMediaFile(const String& name) const = 0;
};
