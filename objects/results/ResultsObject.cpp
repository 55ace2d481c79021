/*
 * Holds the presentation settings of a result card as plain fields and passes them on to the
 * labels, charts and tables the card builds. GetProperty and SetProperty sort a property number by
 * range to the font groups, the chart options, the table colours or the shown parts, and leave
 * unknown numbers to ProfileObject. Decimals and grouping may be left at -1, and the Effective
 * methods then look to the study, so code that formats should ask them and not the fields.
 * Painting and hit tests rely on descriptionLabel, which is null until a card has been built with
 * one.
 */
#include "objects/results/ResultsObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/Graphic.h"
#include "objects/labels/Label.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/formats/FormatsHandles.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/formats/TableStyle.h"

#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "core/text/NumberPattern.h"
#include "core/text/NumberText.h"
#include "stats/StatisticRules.h"
#include "survey/Survey.h"

#include <algorithm>

ResultsObject::ResultsObject(ObjectSheet* sheet, unsigned kind) : ProfileObject(sheet, kind)
{
    // The remaining groups keep the defaults of ResultsFontGroup; the description starts out bold
    // and with its own alignment and background.
    groups[DescriptionGroup].font.Copy({"Arial", 8, FontStyleBold});
    groups[DescriptionGroup].alignment = 1;
    groups[DescriptionGroup].background = 12632256;
    groups[TotalsGroup].alignment = 0;
    background = 16777215;
}

ResultsObject::~ResultsObject() = default;

const Translation* ResultsObject::GetStudyTranslation() const
{
    return study ? study->GetTranslation() : nullptr;
}

Variant ResultsObject::GetFontGroupProperty(int number) const
{
    // The totals have five properties, without an alignment, so they can't go through the six-step
    // formula below: it would answer 45 with the alignment instead of the colour.
    if (number >= 42)
    {
        const ResultsFontGroup& totals = groups[TotalsGroup];
        switch (number)
        {
        case 42: return Variant(totals.font.face);
        case 43: return Variant(totals.font.size);
        case 44: return Variant(totals.font.style);
        case 45: return Variant(totals.colour);
        default: return Variant(totals.background);
        }
    }
    // Numbers 18 to 41 are four blocks of six. For 31, 13 / 6 gives group 2, the chart, and 13 % 6
    // gives 1, the font size.
    const ResultsFontGroup& group = groups[(number - 18) / 6];
    switch ((number - 18) % 6)
    {
    case 0: return Variant(group.font.face);
    case 1: return Variant(group.font.size);
    case 2: return Variant(group.font.style);
    case 3: return Variant(group.alignment);
    case 4: return Variant(group.colour);
    default: return Variant(group.background);
    }
}

void ResultsObject::SetFontGroupProperty(int number, const Variant& value)
{
    const int index = number >= 42 ? TotalsGroup : (number - 18) / 6;
    // The totals group has no alignment: its slot 3 is the colour.
    int slot = number >= 42 ? number - 42 : (number - 18) % 6;
    // Moves 45 from slot 3 to 4, the colour, and 46 from 4 to 5, the background, so that the
    // switch below serves all five groups.
    if (number >= 42 && slot >= 3)
        ++slot;
    ResultsFontGroup& group = groups[index];
    // A font is replaced as a whole, so changing its face, size or style hands the other two back
    // as they are.
    Font& font = group.font;
    switch (slot)
    {
    case 0: font.Copy({value.ToString(), font.size, font.style}); break;
    case 1: font.Copy({font.face, value.ToInt(), font.style}); break;
    case 2: font.Copy({font.face, font.size, value.ToInt()}); break;
    case 3: group.alignment = value.ToInt(); break;
    case 4: group.colour = value.ToInt(); break;
    default: group.background = value.ToInt(); break;
    }
}

Variant ResultsObject::GetChartProperty(int number) const
{
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    switch (number)
    {
    case 60: return Variant(chartPosition);
    case 61: return Variant(relief);
    case 62: return Variant(gradings);
    case 63: return Variant(grid);
    case 64: return Variant(filled);
    case 65: return Variant(lineWidth);
    case 66: return Variant(fixedWidthOn);
    // Lengths go in and out as text through the setup, while the field holds tenths of a
    // millimetre: the default 300 is 30 mm.
    case 67: return Variant(setup.FormatLength(fixedWidth));
    case 68: return Variant(fixedHeightOn);
    case 69: return Variant(setup.FormatLength(fixedHeight));
    case 70: return Variant(limitsOn);
    case 71: return Variant(limitMin);
    case 72: return Variant(limitMax);
    case 73: return Variant(targetOn);
    case 74: return Variant(targetValue);
    case 75: return Variant(targetColour);
    case 76: return Variant(dualDifference);
    case 77: return Variant(dualTwoParts);
    case 78: return Variant(dualSplit);
    case 79: return Variant(joinNaN);
    case 80: return Variant(libraryOptions);
    case 81: return Variant(palette.mode);
    // The field may hold a position in the settings' colour list instead of a colour. It is turned
    // into a colour here, and StoredListColour does the reverse when the property is set.
    case 82: return Variant(GetListColour(palette.colour1));
    case 83: return Variant(GetListColour(palette.colour2));
    case 84: return Variant(palette.continuous);
    case 85: return Variant(palette.palette);
    default: break;
    }
    // Numbers 86 to 141 are the custom series colours 0 to 55. A series beyond the stored list
    // answers its own index, which stands for "not customised": with three stored entries, 90
    // gives 4.
    const int i = number - 86;
    return Variant(i < static_cast<int>(palette.custom.size()) ? palette.custom[static_cast<std::size_t>(i)] : i);
}

namespace
{

// The index of a colour in the settings' series list, else the colour itself.
int StoredListColour(int colour)
{
    // If the list holds the same colour twice, the first position is taken.
    const std::vector<std::uint32_t>& list = Service<ResultSettings>::Get().GetColourList();
    for (std::size_t k = 0; k < list.size(); ++k)
        if (static_cast<int>(list[k]) == colour)
            return static_cast<int>(k);
    return colour;
}

// Keeps the list as short as possible: an entry equal to its own index means no custom colour, and
// such entries are not kept at the end. GetChartProperty gives the same answer for a missing
// entry, so trimming loses nothing.
void SetCustomSeriesColour(std::vector<int>& custom, int i, int v)
{
    if (v != i)
    {
        // Fills the gap with entries that equal their index. Setting series 2 to 5 in an empty
        // list gives {0, 1, 5}.
        while (static_cast<int>(custom.size()) <= i)
            custom.push_back(static_cast<int>(custom.size()));
        custom[static_cast<std::size_t>(i)] = v;
        return;
    }
    // A series beyond the list already has its default, so nothing needs to grow.
    if (i >= static_cast<int>(custom.size()))
        return;
    custom[static_cast<std::size_t>(i)] = i;
    // Putting series 2 of {0, 1, 5} back to 2 gives {0, 1, 2}, and the loop then empties the list.
    // With {7, 1, 2} it stops at {7}.
    while (!custom.empty() && custom.back() == static_cast<int>(custom.size()) - 1)
        custom.pop_back();
}

} // namespace

// Values are stored even while their switch is off: a limit or a target can be set first and
// turned on later, as ApplyChartSettings is what looks at the switches.
void ResultsObject::SetChartProperty(int number, const Variant& value)
{
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    switch (number)
    {
    case 60: chartPosition = value.ToInt(); break;
    case 61: relief = value.ToInt(); break;
    case 62: gradings = value.ToInt(); break;
    case 63: grid = value.ToInt(); break;
    case 64: filled = value.ToInt(); break;
    case 65: lineWidth = value.ToInt(); break;
    case 66: fixedWidthOn = value.ToInt(); break;
    case 67: fixedWidth = setup.ParseLength(value.ToString()); break;
    case 68: fixedHeightOn = value.ToInt(); break;
    case 69: fixedHeight = setup.ParseLength(value.ToString()); break;
    case 70: limitsOn = value.ToInt(); break;
    case 71: limitMin = value.ToDouble(); break;
    case 72: limitMax = value.ToDouble(); break;
    case 73: targetOn = value.ToInt(); break;
    case 74: targetValue = value.ToDouble(); break;
    case 75: targetColour = value.ToInt(); break;
    case 76: dualDifference = value.ToInt(); break;
    case 77: dualTwoParts = value.ToInt(); break;
    case 78: dualSplit = value.ToInt(); break;
    case 79: joinNaN = value.ToInt(); break;
    case 80: libraryOptions = value.ToString(); break;
    case 81: palette.mode = value.ToInt(); break;
    case 82: palette.colour1 = StoredListColour(value.ToInt()); break;
    case 83: palette.colour2 = StoredListColour(value.ToInt()); break;
    case 84: palette.continuous = value.ToInt(); break;
    case 85: palette.palette = value.ToInt(); break;
    default: SetCustomSeriesColour(palette.custom, number - 86, value.ToInt()); break;
    }
}

Variant ResultsObject::GetProperty(int number) const
{
    // The ranges are tested before the switch, whose cases are the single numbers between them. A
    // new property must stay out of these ranges or it will not reach its case.
    if (number >= 18 && number <= 46)
        return GetFontGroupProperty(number);
    if (number >= 60 && number <= 141)
        return GetChartProperty(number);
    if (number >= 53 && number <= 57)
        return Variant(tableColours[number - 53]);
    if (number >= 142 && number <= 146)
        return Variant(parts[number - 142]);
    switch (number)
    {
    case 47: return Variant(decimals);
    case 48: return Variant(percentDecimals);
    case 49: return Variant(grouping);
    case 50: return Variant(numberPattern);
    case 51: return Variant(GetFormatsHandle(formats));
    case 52: return Variant(tableStyle);
    case 58: return Variant(columnWidths);
    case 59: return Variant(truncation);
    default: return ProfileObject::GetProperty(number);
    }
}

void ResultsObject::SetProperty(int number, const Variant& value)
{
    // An empty value means "leave as it is": neither the field nor the base class sees it.
    if (value.IsEmpty())
        return;
    if (number >= 18 && number <= 46)
        SetFontGroupProperty(number, value);
    else if (number >= 60 && number <= 141)
        SetChartProperty(number, value);
    else if (number >= 53 && number <= 57)
        tableColours[number - 53] = value.ToInt();
    else if (number >= 142 && number <= 146)
        parts[number - 142] = value.ToInt();
    else
        switch (number)
        {
        case 47: decimals = value.ToInt(); break;
        case 48: percentDecimals = value.ToInt(); break;
        case 49: grouping = value.ToInt(); break;
        case 50: numberPattern = value.ToString(); break;
        case 51:
            // A stale or unknown handle sets nothing; our own list stays as it is.
            if (const ResultsFormats* source = FindFormatsByHandle(value.ToInt()); source && source != &formats)
                formats = *source;
            break;
        case 52: tableStyle = value.ToString(); break;
        case 58: columnWidths = value.ToString(); break;
        case 59: truncation = value.ToInt(); break;
        default: break;
        }
    // The base class is called for numbers handled above as well, and after the field has its new
    // value.
    ProfileObject::SetProperty(number, value);
}

int ResultsObject::HitPart(int x, int y)
{
    // Tested before the base class, so a point on the description gives this part and not what the
    // base would answer there.
    if (descriptionLabel && FindChildAt(x, y) == descriptionLabel)
        return DescriptionLabelPart;
    return ProfileObject::HitPart(x, y);
}

void ResultsObject::PaintFor(DC& dc, int record)
{
    if (!IsVisibleFor(record))
        return;
    // The frame is drawn first, so what the base class paints comes on top of it.
    if (descriptionLabel)
        DrawFrame(dc, rect, descriptionLabel->cell, descriptionFrameColour, true, -1);
    ProfileObject::PaintFor(dc, record);
}

// Returns a reference so that a caller can change the colour in place. The values' group is also
// the answer when no part is shown, so there is a field to return in every case.
int& ResultsObject::FirstShownBackground(bool titleShown)
{
    if (titleShown)
        return groups[DescriptionGroup].background;
    if (parts[TextPart])
        return background;
    if (parts[TablePart])
        return groups[TableGroup].background;
    if (parts[ChartPart])
        return groups[ChartGroup].background;
    return groups[ValuesGroup].background;
}

int ResultsObject::FirstShownBackground(bool titleShown) const
{
    // Casting const away does no harm here, as the other overload just picks a field and its value
    // is copied.
    return const_cast<ResultsObject&>(*this).FirstShownBackground(titleShown);
}

int ResultsObject::EffectiveDecimals() const
{
    // The mark for "not set" is -1; 0 is a real choice and means no decimals. The study comes
    // next, and the general setup serves a card without a study.
    if (decimals != -1)
        return decimals;
    return study ? study->GetStudyDecimals() : Service<ResultsSetup>::Get().GetValueDecimals();
}

int ResultsObject::EffectivePercentDecimals() const
{
    if (percentDecimals != -1)
        return percentDecimals;
    return study ? study->GetStudyPercentDecimals() : Service<ResultsSetup>::Get().GetPercentDecimals();
}

bool ResultsObject::EffectiveGrouping() const
{
    // Three states: -1 follows the study, 0 is off and other values are on. Without a study there
    // is no grouping.
    if (grouping != -1)
        return grouping != 0;
    return study && study->UsesStudyGrouping();
}

String ResultsObject::FormatPercent(double value) const
{
    // A card with its own percent decimals formats by itself; otherwise the base class decides.
    if (percentDecimals != -1)
        return Service<ResultsSetup>::Get().FormatPercent(value, percentDecimals);
    return ProfileObject::FormatPercent(value);
}

String ResultsObject::FormatNumber(double value) const
{
    // A number pattern wins over the decimals and the grouping, which are then not looked at.
    if (!numberPattern.IsEmpty())
        return FormatNumberByPattern(value, numberPattern);
    return ::FormatNumber(value, EffectiveDecimals(), true, EffectiveGrouping());
}

String ResultsObject::FormatValue(double value, const Question* question) const
{
    if (!numberPattern.IsEmpty())
        return FormatNumberByPattern(value, numberPattern);
    // Type 16 questions with fewer than three decimals in their record are shown as whole numbers,
    // whatever decimals the card has set. Other values, and those without a question, take the
    // card's usual format.
    if (question && question->GetType() == 16 && question->GetRecord().NbDecimales < 3)
    {
        // Beyond 32 bits the rounding to an integer would overflow.
        if (value >= -2147483648.0 && value <= 2147483647.0)
            return FormatRoundedNumber(value, EffectiveGrouping());
        return ::FormatNumber(value, 0, true, EffectiveGrouping());
    }
    return FormatNumber(value);
}

void ResultsObject::ChangeTextSize(int step)
{
    // The floor is applied per group, so groups of different sizes can meet there: sizes 4 and 8
    // taken down by 2 become 3 and 6, and going up again gives 5 and 8.
    for (ResultsFontGroup& group : groups)
        group.font.Copy({group.font.face, std::max(3, group.font.size + step), group.font.style});
    ProfileObject::ChangeTextSize(step);
}

void ResultsObject::EndEdit(InPlaceEditor& editor)
{
    ProfileObject::EndEdit(editor);
    // Must follow the base call, which ends the edit, so that the test sees the text as it then
    // stands. An emptied text hides its part and a typed one shows it.
    parts[TextPart] = GetText().IsEmpty() ? 0 : 1;
}

std::unique_ptr<Label> ResultsObject::MakeLabel()
{
    if (!parts[TextPart])
        return nullptr;
    return ProfileObject::MakeLabel();
}

int ResultsObject::LimitCount(int n) const
{
    // With a truncation of 10, 25 entries give 10 and 8 give 8; zero or less means no limit.
    return truncation > 0 && truncation < n ? truncation : n;
}

String ResultsObject::MakeNumberPattern(bool withSheetCheck, bool forPercent) const
{
    const String decimal(GetDecimalChar(), 1);
    if (forPercent)
    {
        // With two percent decimals and a point as decimal character this gives "#.##%%".
        String pattern = "#" + decimal;
        for (int i = 0; i < EffectivePercentDecimals(); ++i)
            pattern += "#";
        return pattern + "%%";
    }
    // With the check asked for, a pattern is made just for a sheet whose weighting has a name and
    // isn't rounded. The empty result tells the caller that there is no pattern. Percentages have
    // returned above and skip this test.
    if (withSheetCheck && (!sheet || sheet->GetWeightingName().IsEmpty() || sheet->IsWeightingRounded()))
        return String();
    String pattern = "#" + decimal;
    for (int i = 0; i < EffectiveDecimals(); ++i)
        pattern += "#";
    return pattern;
}

// The caller owns the label. The group's background is not passed on, so a caller that wants it
// has to apply it.
std::unique_ptr<Label> ResultsObject::MakeGroupLabel(int group, const String& text, bool wrap) const
{
    const ResultsFontGroup& look = groups[group];
    auto made = std::make_unique<Label>(look.alignment, wrap, true);
    made->font.Copy(look.font);
    made->colour = look.colour;
    made->SetText(text, GetStudyTranslation());
    return made;
}

std::unique_ptr<Label> ResultsObject::MakeDescriptionLabel() const
{
    // The new label is handed to the caller and not stored in descriptionLabel, which the card
    // sets while building.
    const String description = DescribeProfile();
    if (description.IsEmpty())
        return nullptr;
    return MakeGroupLabel(DescriptionGroup, description, true);
}

// The chart receives the effective decimals and grouping, not the raw fields, so it is not left
// with a -1 to resolve. Settings with a switch are copied just when it is on; otherwise the chart
// keeps the values it came with.
void ResultsObject::ApplyChartSettings(Graphic& chart) const
{
    const ResultsFontGroup& look = groups[ChartGroup];
    chart.font.Copy(look.font);
    chart.textColour = look.colour;
    chart.backgroundColour = look.background;
    chart.relief = relief != 0;
    chart.gradings = gradings != 0;
    chart.grid = grid != 0;
    chart.filled = filled != 0;
    chart.lineWidth = lineWidth;
    chart.decimals = EffectiveDecimals();
    chart.percentDecimals = EffectivePercentDecimals();
    chart.grouping = EffectiveGrouping() ? 1 : 0;
    chart.numberPattern = numberPattern;
    // The chart works in pixels, so the stored tenths of a millimetre are converted here, with
    // separate functions across and down.
    if (fixedWidthOn)
        chart.fixedWidth = ScreenMmTenthsToPixelsX(fixedWidth);
    if (fixedHeightOn)
        chart.fixedHeight = ScreenMmTenthsToPixelsY(fixedHeight);
    if (limitsOn)
    {
        chart.limitMin = limitMin;
        chart.limitMax = limitMax;
    }
    if (targetOn)
    {
        chart.targetValue = targetValue;
        chart.targetColour = targetColour;
    }
    // Mode 1 is the difference alone and mode 2 the two parts alone. With both properties set the
    // mode is 3, which turns neither of them on in the chart but still passes the split.
    if (const int mode = GetDualMode(); mode != 0)
    {
        chart.dualDifference = mode == 1;
        chart.dualTwoParts = mode == 2;
        chart.dualSplit = dualSplit;
    }
    chart.joinNaN = joinNaN != 0;
    chart.paletteMode = palette.mode;
    chart.paletteContinuous = palette.continuous != 0;
    chart.paletteColours = SeriesColourList(palette);
    chart.translation = GetStudyTranslation();
}

void ResultsObject::ApplyTableSettings(Cells& table) const
{
    // A style name that isn't found leaves the table with the look it had. The card's five colours
    // go along with the style, so without one they have no effect here.
    if (!tableStyle.IsEmpty())
        if (const TableStyle* style = Cells::FindTableStyle(tableStyle))
            table.SetStyle(style, tableColours);
    // Widths are one text separated by semicolons, in column order. They are added behind the
    // widths the table already has, so apply these settings once per table.
    Strings widths;
    widths.Split(columnWidths.GetText(), ';');
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    for (int i = 0; i < widths.GetCount(); ++i)
        table.columnWidths.push_back(ScreenMmTenthsToPixelsX(setup.ParseLength(widths.GetAt(i))));
}

int ResultsObject::ColourOfQuestionType(const Question* question, const StatisticRules& rules) const
{
    if (!question)
        return 12632256;
    // Question types are single-bit values, so they are mapped to consecutive colours by hand.
    // Types 8 and 16 take two entries each, depending on whether the rules treat scales as numbers
    // or put numbers in classes: a type 8 question gets entry 3 as numbers and 4 otherwise.
    int index = -1;
    switch (question->GetType())
    {
    case 1: index = 0; break;
    case 2: index = 1; break;
    case 4: index = 2; break;
    case 8: index = rules.scalesAsNumbers ? 3 : 4; break;
    case 16: index = rules.numbersInClasses ? 5 : 6; break;
    case 32: index = 7; break;
    case 64: index = 8; break;
    case 128: index = 9; break;
    default: break;
    }
    // A type outside the table gets the colour of no question.
    return index < 0 ? 12632256 : GetBuiltInColour(index);
}

int ResultsObject::ColourOfQuestionPart(const Question* question) const
{
    if (!question || !question->GetOwner())
        return 12632256;
    const Survey& owner = *question->GetOwner();
    const std::vector<const titrerec*> held = owner.GetPartsAt(question, false);
    // Must refer to the survey's own list, not a copy: the part's place is found below by
    // comparing addresses.
    const std::vector<titrerec>& table = owner.GetHeader().parts;
    if (held.empty() || table.empty())
        return 12632256;
    // When several parts are held at the question, the last one listed gives the colour.
    const titrerec* part = held.back();
    // A pointer from outside the list has no place in it, and the subtraction below would be
    // meaningless. Inside it, the fourth part gives colour 3.
    if (part < table.data() || part >= table.data() + table.size())
        return 12632256;
    return GetBuiltInColour(static_cast<int>(part - table.data()));
}

void ResultsObject::FeedBoxPlot(Graphic& chart, const BoxFigures& f, bool labels, bool quartiles, bool mean,
                                bool interval, double factor) const
{
    // The band stays missing unless both the interval and the mean are asked for and the mean and
    // deviation are known. Otherwise it is cut to the data: mean 10, deviation 4 and factor 2 give
    // 2 to 18, which a minimum of 5 and a maximum of 16 turn into 5 to 16.
    double low = MissingValue;
    double high = MissingValue;
    if (interval && mean && f.mean != MissingValue && f.deviation != MissingValue)
    {
        low = std::max(f.mean - factor * f.deviation, f.minimum);
        high = std::min(f.mean + factor * f.deviation, f.maximum);
    }
    // The position tells what a figure is, so one that isn't wanted is sent as MissingValue rather
    // than left out. The minimum and maximum come twice, first as figures and last as the scale.
    const double values[] = {f.minimum,
                             f.maximum,
                             quartiles ? f.median : MissingValue,
                             quartiles ? f.low : MissingValue,
                             quartiles ? f.high : MissingValue,
                             mean ? f.mean : MissingValue,
                             low,
                             high,
                             f.minimum,
                             f.maximum};
    for (double value : values)
        chart.AddValue(value);
    // Ten positions: the last four (band and scale) never carry a label.
    for (int i = 0; i < 10; ++i)
    {
        // A hidden label still adds an empty one, which keeps label i beside value i. The extremes
        // need just `labels`, while the quartile figures and the mean also need their own switch.
        const bool shown = labels && (i < 2 || (quartiles && i >= 2 && i <= 4) || (mean && i == 5));
        if (shown)
            chart.AddLabel(FormatNumber(values[i]));
        else
            chart.AddEmptyLabel();
    }
    for (int series = 1; series <= 3; ++series)
        chart.AddColour(SeriesColour(palette, series, 0));
}
