/*
 * Chooses the colours of chart series and table categories from a card's palette setting, and
 * reads and writes that setting in both file syntaxes. The functions that take a statistic settle
 * mode 2 themselves, by comparing a value with a reference, and pass the other modes to
 * SeriesColour with a position and a count. SeriesColour resolves stored values through
 * GetListColour and takes list colours from the shared ResultSettings service, so that service
 * must be available before a colour is asked for. In both syntaxes the mode is read first, because
 * it decides which other values are present.
 */
#include "objects/results/SeriesColours.h"

#include "objects/results/ResultSettings.h"

#include "core/Service.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "core/MissingValue.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/numeric/StatisticNNN.h"
#include "stats/multivariate/Vector.h"
#include "survey/Question.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{

inline constexpr int White = 16777215;

ResultSettings& Settings()
{
    return Service<ResultSettings>::Get();
}

// Beyond the list's end the first entry is left out of the cycle: with four colours, indexes 4, 5,
// 6 and 7 give entries 1, 2, 3 and 1.
int Cycled(const std::vector<std::uint32_t>& list, int index)
{
    // Widened before taking the absolute value, since the lowest int has no positive counterpart
    // in an int.
    const long long i = std::llabs(static_cast<long long>(index));
    const long long length = static_cast<long long>(list.size());
    if (length == 0)
        return GetBuiltInColour(index);
    // A single colour needs its own case, as the cycle below would divide by length - 1, which is
    // 0.
    if (length == 1)
        return static_cast<int>(list[0]);
    if (i < length)
        return static_cast<int>(list[static_cast<std::size_t>(i)]);
    return static_cast<int>(list[static_cast<std::size_t>((i - 1) % (length - 1) + 1)]);
}

// Each byte of the colour moved by the fraction towards the matching byte of the target.
int Blend(int from, int to, double fraction)
{
    int result = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int x1 = (from >> shift) & 0xFF;
        const int x2 = (to >> shift) & 0xFF;
        // The cast drops the fraction: halfway from 0 to 255 gives 127.
        const int x = x1 + static_cast<int>(fraction * (x2 - x1));
        result |= (x & 0xFF) << shift;
    }
    return result;
}

// Positions 1 to n are split into a c1 band, a white middle of about a third and a c2 band. For n
// = 7, m drops from 2 to 1, so 1 to 3 take c1, 4 is white and 5 to 7 take c2.
int TwoBands(int i, int n, int c1, int c2)
{
    int m = n / 3;
    // Lowering m here keeps n - m even, so that the two coloured bands are equally long; m of 0 is
    // left alone, which for n = 4 gives two bands of two and no white.
    if (m > 0 && n % 3 == 1)
        --m;
    if ((n - m) / 2 < i && i <= (n + m) / 2)
        return White;
    return i > n / 2 ? c2 : c1;
}

int CustomColour(const PaletteSettings& palette, int i)
{
    const int length = static_cast<int>(Settings().GetColourList().size());
    if (length == 0)
        return GetSeriesColour(i);
    // The remainder of a negative number is negative in C++, so it is moved back into range: with
    // four list colours, -1 becomes 3.
    int position = i % length;
    if (position < 0)
        position += length;
    // The custom list may be shorter than the colour list; positions it does not cover take the
    // series colour of the original index.
    if (position < static_cast<int>(palette.custom.size()))
        return GetListColour(palette.custom[static_cast<std::size_t>(position)]);
    return GetSeriesColour(i);
}

String JoinNumbers(const std::vector<int>& numbers)
{
    String text;
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        if (i > 0)
            text.AppendChar(' ');
        text += Variant(numbers[i]).ToString();
    }
    return text;
}

// Reverses JoinNumbers and also accepts tabs and repeated blanks, since empty parts are dropped.
std::vector<int> SplitNumbers(const String& text)
{
    std::vector<int> numbers;
    StringTokens parts(text.GetText(), String(" \t"));
    for (const String* part : parts)
        if (!part->IsEmpty())
            numbers.push_back(Variant(*part).ToInt());
    return numbers;
}

// A negative mode m stands for mode 6 with palette -m - 1.
bool SetMode(PaletteSettings& palette, int mode)
{
    // For example -1 selects palette 0 and -3 palette 2. The result tells the readers that the
    // palette is already set, so that they do not overwrite it with a separately stored value.
    if (mode >= 0)
    {
        palette.mode = mode;
        return false;
    }
    palette.mode = 6;
    palette.palette = -mode - 1;
    return true;
}

} // namespace

int GetBuiltInColour(int index)
{
    return static_cast<int>(Settings().GetBuiltInColour(index));
}

int GetSeriesColour(int index)
{
    return Cycled(Settings().GetColourList(), index);
}

int GetPaletteColour(int palette, int index)
{
    if (palette < 0 || palette >= Settings().GetPaletteCount())
        return GetSeriesColour(index);
    return Cycled(Settings().GetPaletteColours(palette), index);
}

int GetListColour(int value)
{
    const std::vector<std::uint32_t>& list = Settings().GetColourList();
    // The index test comes first, so a plain small number is a list entry. The literal flag lifts
    // a stored colour above the list's size: 0x02000003 gives colour 3, not entry 3.
    if (value >= 0 && value < static_cast<int>(list.size()))
        return static_cast<int>(list[static_cast<std::size_t>(value)]);
    // Negative values are kept out because their high bits would pass for the flag; -1 is returned
    // as it is.
    if (value > 0 && (value & LiteralColourFlag) != 0)
        return value & 0xFFFFFF;
    return value;
}

int SeriesColour(const PaletteSettings& palette, int i, int n)
{
    const int c1 = GetListColour(palette.colour1);
    const int c2 = GetListColour(palette.colour2);
    switch (palette.mode)
    {
    case 1:
        return CustomColour(palette, i);
    case 3:
        // Modes 3 to 5 reserve position 0 for the first series colour and use the card's own
        // colours from position 1 on.
        return i == 0 ? GetSeriesColour(0) : c1;
    case 4:
        if (i == 0)
            return GetSeriesColour(0);
        // Dividing by n + 1 keeps the last shade short of white: for n = 3 the fractions are 1/4,
        // 2/4 and 3/4. Mode 5 divides by n instead, so its last position reaches the second colour
        // in full.
        return n == 0 ? c1 : Blend(c1, White, static_cast<double>(i) / (n + 1));
    case 5:
        if (i == 0)
            return GetSeriesColour(0);
        if (!palette.continuous)
            return TwoBands(i, n, c1, c2);
        return n == 0 ? c1 : Blend(c1, c2, static_cast<double>(i) / n);
    case 6:
        return GetPaletteColour(palette.palette, i);
    // Mode 2 ends here too, since no statistic is at hand to compare with.
    default:
        return GetSeriesColour(i);
    }
}

// Modes 3 to 5 hand over only their base colours, without the shades or bands that SeriesColour
// works out, and mode 2 gives the plain series colours.
std::vector<int> SeriesColourList(const PaletteSettings& palette)
{
    const int length = static_cast<int>(Settings().GetColourList().size());
    std::vector<int> colours;
    switch (palette.mode)
    {
    case 1:
        for (int i = 0; i < length; ++i)
            colours.push_back(i < static_cast<int>(palette.custom.size())
                                  ? GetListColour(palette.custom[static_cast<std::size_t>(i)])
                                  : GetSeriesColour(i));
        return colours;
    case 3:
    case 4:
        return {GetSeriesColour(0), GetListColour(palette.colour1)};
    case 5:
        return {GetSeriesColour(0), GetListColour(palette.colour1), GetListColour(palette.colour2)};
    case 6:
        // As many as the series colours, so that a chart's series take the
        // colours SeriesColour gives its categories.
        for (int i = 0; i < length; ++i)
            colours.push_back(GetPaletteColour(palette.palette, i));
        return colours;
    default:
        break;
    }
    for (int i = 0; i < length; ++i)
        colours.push_back(GetSeriesColour(i));
    return colours;
}

int CategoryColour(const PaletteSettings& palette, const StatisticF& statistic, int category)
{
    const int count = statistic.GetCategoryCount();
    if (palette.mode == 2)
    {
        const Vector& counts = statistic.GetCounts();
        // The category is checked against the counts as well as the category count, because it
        // indexes that vector next.
        if (category < 0 || category >= count || category >= counts.GetCount())
            return GetBuiltInColour(7);
        return statistic.GetMeanCount() <= counts[category] ? GetBuiltInColour(8) : GetBuiltInColour(9);
    }
    int position = statistic.GetShownCategory(category);
    // A category that is not shown takes the position after the last one.
    if (position < 0)
        position = count;
    int n = statistic.IsMissingShown() ? count - 1 : count;
    // With three categories counted but five in the question, n is 5, so in mode 4 position 1 is
    // blended by 1/6 rather than 1/4.
    if (const Question* question = statistic.GetQuestion())
        n = std::max(n, question->GetModalityCount());
    return SeriesColour(palette, position, n);
}

int CrossedCategoryColour(const PaletteSettings& palette, const StatisticNNN& statistic, int category)
{
    const int count = statistic.GetCategoryCount();
    // The shift by one keeps category 0 off position 0, which modes 3 to 5 reserve.
    if (palette.mode != 2)
        return SeriesColour(palette, category + 1, count);
    if (category < 0 || category >= count)
        return GetBuiltInColour(7);
    const double mean = statistic.GetCategoryValue(0, category);
    // The comparison is strict, so a mean equal to the overall mean gives colour 9, unlike the two
    // functions that give 8 on equality.
    return mean != MissingValue && statistic.GetMean() < mean ? GetBuiltInColour(8) : GetBuiltInColour(9);
}

int ValueCategoryColour(const PaletteSettings& palette, const StatisticNNN& values, const StatisticF* frequencies,
                        int category, int kind, int position, int count)
{
    // With several values side by side, colour tells the values apart and not the categories, so
    // this comes before the mode 2 test.
    if (count > 1)
        return SeriesColour(palette, position + 1, count);
    if (palette.mode != 2)
        return frequencies ? CategoryColour(palette, *frequencies, category) : 0;
    const int categories = values.GetCategoryCount();
    const double value =
        category >= 0 && category < categories ? values.GetCategoryValue(kind, category) : MissingValue;
    double reference = MissingValue;
    // The reference is the plain mean of the categories' values, without weights, and missing ones
    // are left out of both sum and count: 2, missing and 6 give 4.
    if (kind >= 2 && kind <= 8)
    {
        double sum = 0;
        int counted = 0;
        for (int i = 0; i < categories; ++i)
            if (const double each = values.GetCategoryValue(kind, i); each != MissingValue)
            {
                sum += each;
                ++counted;
            }
        reference = counted > 0 ? sum / counted : MissingValue;
    }
    else
        reference = values.GetValue(kind);
    if (value == MissingValue || reference == MissingValue)
        return GetBuiltInColour(7);
    return reference <= value ? GetBuiltInColour(8) : GetBuiltInColour(9);
}

int DistributionCategoryColour(const PaletteSettings& palette, const StatisticF& statistic,
                               const StatisticNNN* distributions, int category)
{
    if (palette.mode != 2)
        return CategoryColour(palette, statistic, category);
    return distributions ? CrossedCategoryColour(palette, *distributions, category) : GetBuiltInColour(7);
}

// Only the attributes the mode uses are written, all of them before the element they belong to.
void WritePaletteXML(XMLPropertyWriter& writer, const PaletteSettings& palette)
{
    writer.SetAttributeInt("mode", palette.mode);
    if (palette.mode == 1)
        writer.SetAttributeString("colors", JoinNumbers(palette.custom));
    if (palette.mode >= 3 && palette.mode <= 5)
        writer.SetAttributeString("color", FormatColor(palette.colour1));
    if (palette.mode == 5)
    {
        writer.SetAttributeString("color2", FormatColor(palette.colour2));
        writer.SetAttributeInt("continuous", palette.continuous);
    }
    // The palette number is written in colour form because ReadPaletteXML reads it back with
    // GetColor.
    if (palette.mode == 6)
        writer.SetAttributeString("palette", FormatColor(palette.palette));
    writer.WriteEmptyElement("colors");
}

bool ReadPaletteXML(XMLPropertyReader& reader, PaletteSettings& palette)
{
    if (reader.GetStartName().Compare("colors", false) != 0)
        return false;
    // Starting from the current mode keeps it when the attribute is absent. The local also keeps
    // the raw number, whose sign is needed below after SetMode has replaced palette.mode by 6.
    int mode = palette.mode;
    reader.GetAttributeInt("mode", mode);
    SetMode(palette, mode);
    if (palette.mode == 1)
    {
        if (const Variant* custom = reader.GetAttributes().Find("colors"))
            palette.custom = SplitNumbers(custom->ToString());
    }
    if (palette.mode >= 3 && palette.mode <= 5)
        reader.GetColor("color", palette.colour1);
    if (palette.mode == 5)
    {
        reader.GetColor("color2", palette.colour2);
        reader.GetAttributeInt("continuous", palette.continuous);
    }
    if (palette.mode == 6 && mode >= 0)
        reader.GetColor("palette", palette.palette);
    reader.SkipElement();
    return true;
}

// The mode and colour1 always take the first two places and the rest depends on the mode: mode 5
// with colours 3 and 5, continuous 1, gives "5 3 5 1".
void WritePaletteKeyed(PropertyOutputStream& stream, const PaletteSettings& palette)
{
    std::vector<int> numbers = {palette.mode, palette.colour1};
    if (palette.mode == 1)
        numbers.insert(numbers.end(), palette.custom.begin(), palette.custom.end());
    else if (palette.mode == 5)
        numbers.insert(numbers.end(), {palette.colour2, palette.continuous});
    else if (palette.mode == 6)
        numbers.push_back(palette.palette);
    stream.WriteString("Couleurs", JoinNumbers(numbers));
}

bool ReadPaletteKeyed(PropertyInputStream& stream, PaletteSettings& palette)
{
    if (!stream.IsKey("Couleurs"))
        return false;
    const std::vector<int> numbers = SplitNumbers(stream.GetValue());
    // Places beyond the end of a short list read as 0, whereas colour1 keeps its present value
    // when its place is absent.
    auto entry = [&](std::size_t k) { return k < numbers.size() ? numbers[k] : 0; };
    const bool negative = SetMode(palette, entry(0));
    if (numbers.size() > 1)
        palette.colour1 = numbers[1];
    // The start is held within the list, so a line holding only the mode gives an empty custom
    // list.
    if (palette.mode == 1)
        palette.custom.assign(numbers.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, numbers.size())),
                              numbers.end());
    else if (palette.mode == 5)
    {
        palette.colour2 = entry(2);
        palette.continuous = entry(3);
    }
    else if (palette.mode == 6 && !negative)
        palette.palette = entry(2);
    return true;
}
