// The frequency table, the summary and the notes of a one-variable card.
#include "objects/cards/variable/VariableObject.h"
#include "objects/cards/variable/VariableRowRules.h"

#include "objects/ObjectServices.h"
#include "objects/labels/Label.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/formats/ResultsFormat.h"
#include "objects/results/SeriesColours.h"
#include "objects/results/ResultsSetup.h"
#include "ui/texts/Translation.h"
#include "objects/results/ResultsTexts.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/text/NumberText.h"
#include "core/time/DateTime.h"
#include "stats/Probability.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFd.h"
#include "stats/frequencies/StatisticFm.h"
#include "stats/frequencies/StatisticV.h"

#include <cmath>

namespace
{

// An empty text still yields the pair of tags, so a figure without a value does not give an empty
// string.
String BoldText(const String& text)
{
    return "<B>" + text + "</B>";
}

// Exact comparison is intended: a missing figure holds the marker value itself, not a computed
// number close to it.
bool IsMissingNumber(double value)
{
    return value == MissingValue;
}

// Whether every shown category still stands for one code of the question:
// none merged into another, none removed.
bool HasOneCodePerCategory(const StatisticF& categories)
{
    // Entry 0 of the map is not a code, so the loop starts at 1 and the count below subtracts 1. A
    // negative entry is a removed code.
    const Array<int>& map = categories.GetCategoryMap();
    for (int k = 1; k < map.GetCount(); ++k)
        if (map[k] < 0)
            return false;
    // The row of missing answers stands for no code and is left out. With 5 codes and 6 rows, one
    // of them the missing row, 5 equals 5; merging two codes leaves 4 and gives false.
    const int shown = categories.GetCategoryCount() - (categories.IsMissingShown() ? 1 : 0);
    return map.GetCount() - 1 == shown;
}

} // namespace

// Gives null when the table part is off or there are no categories, so FillTable can rely on a
// valid pointer. The caller owns the table; the pointer FillTable returns is the same object and
// is not needed here.
std::unique_ptr<Cells> VariableObject::MakeTable(StatisticF* categories, const Vector& percentages,
                                                 const Vector& referenceVector, const Vector& referencePercentages,
                                                 double referenceTotal)
{
    if (!parts[TablePart] || !categories)
        return nullptr;
    auto made = std::make_unique<Cells>(border.color);
    ApplyTableSettings(*made);
    FillTable(*made, categories, percentages, referenceVector, referencePercentages, referenceTotal);
    return made;
}

// First decides the list of columns, then walks that same list for the titles, the category rows
// and the total, which keeps the three aligned. Column 0 holds the row titles, so the figures
// start at column 1. The running sums gathered in the rows feed the total, which is therefore
// written last even when it stands at the top.
Cells* VariableObject::FillTable(Cells& cells, StatisticF* categories, const Vector& percentages,
                                 const Vector& referenceVector, const Vector& referencePercentages,
                                 double referenceTotal)
{
    // The columns are registered again below; without clearing, a second fill would add them
    // twice.
    registeredColumns.clear();
    const bool multiple = IsMultipleQuestion();
    const bool ordered = question && question->GetType() == 4;
    const bool hasReference = referenceVector.GetCount() > 0;
    // Text before a colon in the reference is its caption: "Norm:1" gives "Norm". Without a colon
    // the general caption is used, and the column can be registered in modes 4 and 5.
    const int colon = reference.FindChar(':');
    // Columns in order: count, percentage, importance, interval, reference.
    struct Column
    {
        int what;
        String caption;
    };
    std::vector<Column> columns;
    if (showCounts)
        columns.push_back({0, ResultsText(33370, "Nb")});
    // Cumulating takes precedence in the caption. Otherwise base 0 means automatic: observations
    // for a multiple question, citations for the others.
    if (showPercents)
        columns.push_back({1, cumulative ? ResultsText(33371, "% cum.")
                                         : (percentBase == 1 || (percentBase == 0 && multiple))
                                               ? ResultsText(33372, "% obs.")
                                               : ResultsText(33373, "% cit.")});
    // Importance exists for questions of type 4 only, whatever the switch says.
    if (showImportance && ordered)
        columns.push_back({2, ResultsText(33374, "Imp.")});
    if (showInterval)
        columns.push_back({3, ResultsText(33375, "IC")});
    if (hasReference)
    {
        String caption;
        // Modes 4 and 5 have no case of their own and take their caption from the reference text.
        switch (referenceMode)
        {
        case 1: caption = ResultsText(33379, "Ech."); break;
        case 2: caption = ResultsText(33380, "Vue"); break;
        case 3:
            caption = referenceProfile.Describe(ResultsText(33411, "Indéfini"), survey, GetStudyTranslation(), true);
            break;
        default: caption = colon >= 0 ? reference.Left(colon) : ResultsText(33381, "Ext"); break;
        }
        columns.push_back({4, caption});
    }
    int row = 0;
    if (columnTitles)
    {
        cells.CornerCell(std::make_unique<ResultsCell>(*this), 0, 0, 1, 1);
        for (std::size_t c = 0; c < columns.size(); ++c)
            cells.ColumnTitleCell(std::make_unique<ResultsCell>(*this, nullptr, columns[c].caption, 1, true), 0,
                                  static_cast<int>(c) + 1, 1, 1);
        row = 1;
    }
    const int n = categories->GetCategoryCount();
    // A truncation of 0 or less shows everything. With 12 categories, a truncation of 5 writes 5
    // rows and one of 20 writes 12. A truncated table has no total, since its sums would cover
    // only the rows shown.
    const int shown = truncation > 0 ? std::min(truncation, n) : n;
    const bool totalShown = totalRow != 0 && truncation <= 0;
    // A total at the top reserves its row now and is filled after the loop. With column titles it
    // takes row 1 and the categories start at row 2; -1 means that the total follows the last
    // category.
    const int totalAt = totalRow == 2 ? row : -1;
    if (totalShown && totalRow == 2)
        ++row;
    const double base = BaseTotal(*categories);
    Vector halfWidths;
    // Base 0 is resolved as in the percentage caption, to 1 for a multiple question and 2
    // otherwise, so the intervals match the percentages beside them. The vector stays empty when
    // the column is off.
    if (showInterval)
        categories->GetConfidenceIntervals(percentBase == 0 ? (multiple ? 1 : 2) : percentBase, risk, halfWidths);
    const int labelLimit = Service<ResultsSetup>::Get().GetLabelLengthLimit();
    // One long label sets the flag for the title cells of every row. Categories cut by the
    // truncation count too.
    bool longLabels = false;
    for (int j = 0; j < n; ++j)
        longLabels = longLabels || categories->GetLabels().GetAt(j).GetLength() > labelLimit;
    // Null when the statistic holds no scores; the importance figures are then blank.
    const StatisticFm* ranked = dynamic_cast<const StatisticFm*>(categories);
    Array<std::int8_t> markers;
    // Both sides must be in the same unit: percentages against reference percentages, or counts
    // (the null) against reference counts. Without a reference the empty referenceVector is
    // passed, which selects the comparison with the mean count.
    ComputeVariableRowMarkers(formats, *categories, referencePercents && hasReference ? &percentages : nullptr,
                              referencePercents && hasReference ? referencePercentages : referenceVector, markers);
    std::unique_ptr<ResultsCellVariables> cellVariables = MakeVariableRowVariables(*this, *categories);
    double previousValue = MissingValue;
    double countSum = 0;
    double percentSum = 0;
    double referenceSum = 0;
    double referencePercentSum = 0;
    for (int j = 0; j < shown; ++j, ++row)
    {
        const double count = categories->GetCounts()[j];
        // The percentages can be fewer than the categories; a row beyond their end has a missing
        // percentage rather than a read past the vector.
        const double percentage = j < percentages.GetCount() ? percentages[j] : MissingValue;
        cells.RowTitleCell(std::make_unique<ResultsCell>(*this, nullptr, categories->GetLabels().GetAt(j), 0,
                                                         longLabels, CategoryColour(palette, *categories, j)),
                           row, 0, 1, 1);
        VariableRowFigures figures;
        figures.category = j;
        figures.count = count;
        figures.percentage = percentage;
        // The rules judge the count when that column is shown, else the percentage, and always the
        // row's own figure, even in a cumulative table.
        figures.value = showCounts ? count : percentage;
        figures.previous = previousValue;
        figures.marker = j < markers.GetCount() ? markers[j] : 0;
        // Updated only after the figures have taken the former value. The first row therefore has
        // no previous value.
        previousValue = figures.value;
        const ResultsFormat* rowFormat = FindVariableRowFormat(formats, *categories, figures, cellVariables.get());
        int column = 1;
        for (const Column& c : columns)
        {
            String text;
            int alignment = 2;
            bool registered = true;
            double barValue = MissingValue;
            switch (c.what)
            {
            case 0:
                // A missing count is left out of the running sum: 10, missing, 5 cumulate to 10,
                // 10, 15.
                if (!IsMissingNumber(count))
                    countSum += count;
                text = BoldText(FormatNumberForSheet(cumulative ? countSum : count));
                break;
            case 1:
                // The sum is kept even when the table is not cumulative, because the total row
                // shows it.
                if (!IsMissingNumber(percentage))
                    percentSum += percentage;
                barValue = cumulative ? percentSum : percentage;
                text = BoldText(FormatPercent(barValue));
                break;
            case 2:
                // With counts and percentages off, importance is the first figure column of the
                // table.
                if (!showCounts && !showPercents)
                    importanceFirst = true;
                text = BoldText(ranked ? FormatNumber(ranked->GetScore(j)) : String());
                break;
            case 3:
            {
                // The percentage column comes earlier in the same row and has already added this
                // value when it is shown. Adding it again would turn 20 and 30 into 100 instead of
                // 50.
                if (!showPercents && !IsMissingNumber(percentage))
                    percentSum += percentage;
                const double p = cumulative ? percentSum : percentage;
                const double h = j < halfWidths.GetCount() ? halfWidths[j] : MissingValue;
                // The lower bound stops at 0: 3 with a half width of 5 reads 0 < f < 8. The cell
                // stays empty when either number is missing.
                if (!IsMissingNumber(p) && !IsMissingNumber(h))
                    text = BoldText(FormatPercent(std::max(0.0, p - h))) + " < f < " + BoldText(FormatPercent(p + h));
                alignment = 1;
                registered = false;
                break;
            }
            default:
            {
                // With column titles on, a profile reference (mode 3) or one captioned by the text
                // before its colon is not registered as an index column.
                registered = !columnTitles || referenceMode == 1 || referenceMode == 2 ||
                             ((referenceMode == 4 || referenceMode == 5) && colon < 0);
                if (referencePercents)
                {
                    const double r = j < referencePercentages.GetCount() ? referencePercentages[j] : MissingValue;
                    if (!IsMissingNumber(r))
                        referencePercentSum += r;
                    text = BoldText(FormatPercent(cumulative ? referencePercentSum : r));
                }
                else
                {
                    referenceSum += referenceVector[j];
                    text = BoldText(FormatNumberForSheet(cumulative ? referenceSum : referenceVector[j]));
                }
                break;
            }
            }
            // The row's rule goes to its first figure; the reference has its own.
            const ResultsFormat* cellFormat = c.what == 4 ? FixedColourFormat(GetBuiltInColour(0)) : rowFormat;
            // Clearing the rule after its first use limits it to the row's first figure.
            // cellFormat has to be chosen before this, or no cell would receive it.
            if (c.what != 4)
                rowFormat = nullptr;
            // A bar colour set draws the percentage as a bar behind its figure.
            if (c.what == 1 && percentBar != -1)
                cells.BodyCell(std::make_unique<PartCell>(*this, cellFormat, text, percentBar, barValue), row, column,
                               1, 1);
            else
                cells.BodyCell(std::make_unique<ResultsCell>(*this, cellFormat, text, alignment, false), row, column,
                               1, 1);
            // Columns are registered on the first row alone, once each. A table without rows
            // registers none.
            if (registered && j == 0)
            {
                cells.AddIndex(column);
                registeredColumns.push_back(column);
            }
            ++column;
        }
    }
    if (totalShown)
    {
        // After the loop, row is one past the last category. With titles and 4 categories, a total
        // at the bottom goes to row 5.
        const int at = totalAt >= 0 ? totalAt : row;
        cells.TotalRowTitleCell(
            std::make_unique<TotalCell>(*this, nullptr, BoldText(ResultsText(33382, "Total")), 0, longLabels), at, 0,
            1, 1);
        int column = 1;
        for (const Column& c : columns)
        {
            String text;
            switch (c.what)
            {
            // This is the base from BaseTotal, not countSum, so it can differ from the sum of the
            // rows above. MakeNotes compares the two and adds a sentence when they differ.
            case 0: text = BoldText(FormatNumberForSheet(base)); break;
            case 1:
            {
                // A sum away from 100 is left blank for a multiple question: 60 and 70 give 130
                // and no figure. For other questions it is blank only when the setup asks for
                // totals at 100 and the base is observations. The tolerance absorbs rounding in
                // the additions.
                const bool off100 = std::fabs(percentSum - 100) > 1e-10;
                const bool onObservations = percentBase == 1 || (percentBase == 0 && multiple);
                if (!(multiple && off100) &&
                    !(Service<ResultsSetup>::Get().ShowsTotalOnlyAt100() && onObservations && off100))
                    text = BoldText(FormatPercent(percentSum));
                break;
            }
            case 4:
                text = referencePercents ? BoldText(FormatPercent(referencePercentSum))
                                         : BoldText(FormatNumberForSheet(referenceTotal));
                break;
            // Importance and interval have no total, but still get an empty cell so that the total
            // row has one for each column.
            default: break;
            }
            cells.TotalRowCell(std::make_unique<TotalCell>(*this, c.what == 4 ? FixedColourFormat(GetBuiltInColour(0))
                                                                                 : nullptr,
                                                           text, 2, false),
                               at, column++, 1, 1);
        }
    }
    SpreadFormats(cells, true, columnTitles != 0);
    return &cells;
}

// Builds the text line by line from the switches in values. The category statistic and the
// distribution can each be null, and the lines that depend on them are then left out. Gives null
// when the part is off, there is no main statistic or nothing was written, so no empty label is
// made.
std::unique_ptr<Label> VariableObject::MakeSummary(StatisticX* main, StatisticF* categories,
                                                   const StatisticV* distribution, double referenceTotal)
{
    if (!parts[ValuesPart] || !main)
        return nullptr;
    const bool multiple = IsMultipleQuestion();
    String text;
    // The rate is the complement of the missing share: 12.5 % missing gives 87.5 %.
    if (values.showResponseRate)
        text += ResultsText(33383, "Taux de réponse :") + " " +
                BoldText(FormatPercent(100.0 - main->GetMissingPercentage())) + "\r\n";
    if (values.showMode)
    {
        String mode;
        double weight = 0;
        if (categories)
        {
            int best = -1;
            // The strict comparison keeps the first of equal categories: counts 8, 12, 12 give the
            // second one. If no count is above 0, best stays -1 and the line is left out.
            for (int j = 0; j < categories->GetCategoryCount(); ++j)
                if (categories->GetCounts()[j] > weight)
                {
                    weight = categories->GetCounts()[j];
                    best = j;
                }
            if (best >= 0)
                mode = "'" + categories->GetLabels().GetAt(best) + "'";
        }
        else if (distribution)
        {
            // Without categories the mode is a number from the distribution, and a missing one
            // leaves the line out.
            const double value = distribution->Mode(weight);
            if (!IsMissingNumber(value))
                mode = FormatNumber(value);
        }
        if (!mode.IsEmpty())
            text += BoldText(mode) + " (" + BoldText(FormatNumberForSheet(weight)) + " " +
                    InterfaceText(multiple ? "citations" : "observations") + ")\r\n";
    }
    if (values.showDistinctValues)
        text += BoldText(Variant(main->GetDistinctCount()).ToString()) + " " +
                ResultsText(33386, "valeurs différentes") + "\r\n";
    if (values.showMeanCount && categories)
    {
        const int n = categories->GetCategoryCount();
        double sum = 0;
        for (int j = 0; j < n; ++j)
            sum += categories->GetCounts()[j];
        // Every category row counts, including those a truncated table hides: 10, 20 and 30 give
        // 20. No categories give an empty figure instead of a division by zero.
        text += ResultsText(33387, "Effectif moyen :") + BoldText(n ? FormatNumber(sum / n) : String()) + "\r\n";
    }
    // The cast comes first, so the question is consulted only for a date statistic.
    if (const auto* dates = dynamic_cast<const StatisticFd*>(categories); dates && question->GetType() == 128)
        text += DateLines(*dates);
    if (distribution)
    {
        const StatisticV& d = *distribution;
        String line;
        if (values.showMean && !IsMissingNumber(d.Mean()))
            line += Literal("Moyenne") + " = " + BoldText(FormatNumber(d.Mean()));
        // Mean and deviation share one line. The three spaces are added only when the mean was
        // written before.
        if (values.showDeviation && !IsMissingNumber(d.StandardDeviation()))
            line += (line.IsEmpty() ? String() : String("   ")) + Literal("Ecart-type") + " = " +
                    BoldText(FormatNumber(d.StandardDeviation()));
        if (!line.IsEmpty())
            text += line + "\r\n";
        if (values.showMedian && !IsMissingNumber(d.Median()))
            text += Literal("Médiane") + " = " + BoldText(FormatNumber(d.Median())) + "\r\n";
        if (values.showMinMax && !IsMissingNumber(d.Minimum()) && !IsMissingNumber(d.Maximum()))
            text += "Min = " + BoldText(FormatValue(d.Minimum(), question)) + "   Max = " +
                    BoldText(FormatValue(d.Maximum(), question)) + "\r\n";
        if (values.showSum && !IsMissingNumber(d.WeightedSum()))
            text += "Somme = " + BoldText(FormatValue(d.WeightedSum(), question)) + "\r\n";
        // Both limits must exist, since the line gives them as a pair.
        const double low = d.Percentile(values.lowPercentile);
        const double high = d.Percentile(values.highPercentile);
        if (values.showPercentiles && !IsMissingNumber(low) && !IsMissingNumber(high))
            text += "Percentiles = " + BoldText(FormatNumber(low)) + " (" + FormatPercent(values.lowPercentile) +
                    ") - " + BoldText(FormatNumber(high)) + " (" + FormatPercent(values.highPercentile) + ")\r\n";
        // Uses the same two percentile limits but has its own switch, so it can appear without the
        // line above.
        const double trimmed = d.TrimmedMean(values.lowPercentile, values.highPercentile);
        if (values.showPercentileMean && !IsMissingNumber(trimmed))
            text += "m (" + FormatPercent(values.lowPercentile) + " - " + FormatPercent(values.highPercentile) +
                    ") = " + BoldText(FormatNumber(trimmed)) + "\r\n";
    }
    // The notes come last and share the label; with every other switch off they can make up the
    // whole text.
    if (values.showNotes)
        text += MakeNotes(referenceTotal, categories);
    if (text.IsEmpty())
        return nullptr;
    return MakeGroupLabel(ValuesGroup, text, true);
}

// Needs a question, whose record gives the date format, so the lines read as the answers do.
String VariableObject::DateLines(const StatisticFd& dates) const
{
    const String format = question->GetRecord().Format.Get();
    auto date = [&](double day) { return BoldText(DateTime(day).Format(format.GetText())); };
    String lines;
    if (values.showMean && !IsMissingNumber(dates.GetDateSum()))
        lines += Literal("Moyenne") + " = " + date(dates.GetDateSum()) + "\r\n";
    // Minimum and maximum are written together or not at all.
    if (values.showMinMax && !IsMissingNumber(dates.GetFirstDate()) && !IsMissingNumber(dates.GetLastDate()))
        lines += "Min = " + date(dates.GetFirstDate()) + "   Max = " + date(dates.GetLastDate()) + "\r\n";
    return lines;
}

// Says what the reference column is compared with. Mode 0 and unknown modes give an empty text.
// The total appears only where the sentence counts observations, in modes 2 and 3.
String VariableObject::ReferenceNote(double referenceTotal) const
{
    const String total = FormatNumberForSheet(referenceTotal);
    switch (referenceMode)
    {
    case 1:
        return referencePercents ? Literal("Référence : pourcentages pour l'échantillon total")
                                 : Literal("Référence : effectifs pour l'échantillon total");
    case 2:
        // A total of 250 gives "Référence : effectifs pour les 250 observations de la vue".
        return FillNoteText(referencePercents ? Literal("Référence : pourcentages pour les %s observations de la vue")
                                              : Literal("Référence : effectifs pour les %s observations de la vue"),
                            {total});
    case 3:
        // The joined pattern has two places, so the list must keep this order: the total, then the
        // profile, described with the same call as the column caption.
        return FillNoteText((referencePercents ? Literal("Référence : pourcentages pour les %s observations de ")
                                               : Literal("Référence : effectifs pour les %s observations de ")) +
                                "\"%s\"",
                            {total, referenceProfile.Describe(ResultsText(33411, "Indéfini"), survey,
                                                              GetStudyTranslation(), true)});
    case 4: return Literal("Référence : données externes");
    case 5: return Literal("Référence : données complémentaires");
    default: return String();
    }
}

// Gathers the sentences that explain how the figures were obtained, in a fixed order: question and
// rules first, then the percentages, the importance and the reference. Works without a question or
// categories by leaving out what depends on them.
String VariableObject::MakeNotes(double referenceTotal, StatisticF* categories) const
{
    String notes;
    if (question)
    {
        // The note functions take lists of questions and rules; a one-variable card passes lists
        // of one, in matching order.
        const std::vector<const Question*> one{question};
        const std::vector<const StatisticRules*> oneRules{&rules};
        if (question->GetType() == 8)
            notes += ScaleValuationNote(one);
        if (question->GetType() == 4 && rules.answerRank > 0)
            notes += FillNoteText(Literal("Uniquement la réponse au rang %s"), {Variant(rules.answerRank).ToString()}) +
                     "\r\n";
        if (question->GetType() == 16 && rules.CountsInClasses(*question))
            notes += NumericClassesNote(one, oneRules);
        // Tested before it is added, so that a card without grouped categories gets no blank line.
        const String grouped = GroupedCategoriesNote(one, oneRules);
        if (!grouped.IsEmpty())
            notes += grouped + "\r\n";
    }
    // The sentence explains the percentage total, so it is written only when the table, the total
    // row and the percentages are shown.
    if (parts[TablePart] && categories && totalRow != 0 && showPercents)
    {
        double sum = 0;
        for (int j = 0; j < categories->GetCategoryCount(); ++j)
            sum += categories->GetCounts()[j];
        // A base that differs from the sum of the counts means percentages that do not add up to
        // 100, for example 100 observations with 130 answers. A single-answer question can owe
        // this only to removals. For a multiple one, HasOneCodePerCategory tells whether removed
        // or merged codes must be mentioned besides the multiple answers.
        if (BaseTotal(*categories) != sum)
            notes += (!IsMultipleQuestion()
                          ? Literal("Somme des pourcentages différente de 100 du fait des suppressions.")
                      : HasOneCodePerCategory(*categories)
                          ? Literal("Somme des pourcentages différente de 100 du fait des réponses multiples.")
                          : Literal("Somme des pourcentages différente de 100 du fait des réponses multiples et des "
                                    "suppressions.")) +
                     "\r\n";
    }
    // The same condition as the importance column, with the question's number of positions as the
    // top of the scale.
    if (showImportance && question && question->GetType() == 4)
        notes += FillNoteText(Literal("L'importance varie de 0 à %s, elle est calculée comme le rang moyen auquel la "
                                      "modalité a été citée."),
                              {Variant(question->GetPositions()).ToString()}) +
                 "\r\n";
    // Mode 0 is tested here because ReferenceNote would return an empty text and leave a bare line
    // break.
    if (referenceMode != 0)
        notes += ReferenceNote(referenceTotal) + "\r\n";
    return notes;
}
