#pragma once

#include <vector>

class PropertyInputStream;
class StatisticF;
class StatisticNNN;
class PropertyOutputStream;
class XMLPropertyReader;
class XMLPropertyWriter;

// The colour sources of the settings (Service<ResultSettings>). A colour list
// of one colour gives that colour for every index; an empty one gives the
// built-in colour of the index.

// Entry |i| of the series colour list; beyond its end entries 1 to L-1 cycle.
int GetSeriesColour(int index);
// The same on palette p's own list; a p outside the palettes gives GetSeriesColour.
int GetPaletteColour(int palette, int index);
// A literal colour whose value is below the colour list's size is stored
// with this flag, so it is not read as a list entry; readers mask it off.
inline constexpr int LiteralColourFlag = 0x02000000;
// Entry v of the series colour list when it is one, else v itself (a stored
// colour, without the literal flag).
int GetListColour(int value);
// The built-in 16-colour table (7, 8 and 9: neutral, above and below).
int GetBuiltInColour(int index);

// The palette setting of a result card.
struct PaletteSettings
{
    // 0 series colours, 1 custom, 2 above or below a reference, 3 one colour,
    // 4 shades of one colour, 5 two colours, 6 a named palette.
    int mode = 0;
    // Indexes into the colour list, or colour values when not in it.
    int colour1 = 0;
    int colour2 = 5;
    int continuous = 0;
    int palette = 0;
    // Mode 1: per category, an index into the colour list.
    std::vector<int> custom;

    friend bool operator==(const PaletteSettings&, const PaletteSettings&) = default;
};

// The colour of category i (0-based) among n.
int SeriesColour(const PaletteSettings& palette, int i, int n);
// The colours handed to a chart.
std::vector<int> SeriesColourList(const PaletteSettings& palette);

// The colour of category k of a one-variable statistic: in mode 2 the
// built-in colour 7 beyond its categories, 8 when the category's count is at
// least the mean count, else 9; otherwise the series colour of its display
// position among the categories (the no-answer entry left out, at least the
// question's category count).
int CategoryColour(const PaletteSettings& palette, const StatisticF& statistic, int category);

// The colour of category k of numeric summaries by category (a numeric
// question by a closed one): in mode 2 the built-in colour 7 beyond the
// categories, 8 when the category's mean is above the overall mean, else 9;
// otherwise the series colour k + 1 among the categories.
int CrossedCategoryColour(const PaletteSettings& palette, const StatisticNNN& statistic, int category);
// The colour of category k of a question charted by a value kind v (0 mean
// ... 8 t value, as StatisticNNN reads them) at position c among d values:
// several values take the series colour c + 1 among d; in mode 2 the
// category's value against the mean of the categories' values (kinds 2 to 8)
// or the overall value (the others): 7 when either is missing, 8 when the
// reference is at most the value, else 9; otherwise CategoryColour of the
// question's frequencies (0 without them).
int ValueCategoryColour(const PaletteSettings& palette, const StatisticNNN& values, const StatisticF* frequencies,
                        int category, int kind, int position, int count);
// Mode 2: CrossedCategoryColour on the question's value distributions (7
// without them); otherwise CategoryColour of the statistic.
int DistributionCategoryColour(const PaletteSettings& palette, const StatisticF& statistic,
                               const StatisticNNN* distributions, int category);

// The element "colors" and the key "Couleurs".
void WritePaletteXML(XMLPropertyWriter& writer, const PaletteSettings& palette);
bool ReadPaletteXML(XMLPropertyReader& reader, PaletteSettings& palette);
void WritePaletteKeyed(PropertyOutputStream& stream, const PaletteSettings& palette);
bool ReadPaletteKeyed(PropertyInputStream& stream, PaletteSettings& palette);
