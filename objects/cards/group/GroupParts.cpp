// The parts of a group card that the rebuilding after a recomputation
// makes: the name label, the header colour, the sorting of the list and of
// the closed by numeric rows, and the legends of the charts.
#include "objects/cards/group/GroupObject.h"

#include "objects/ObjectServices.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/SeriesColours.h"

#include "core/Service.h"
#include "core/MissingValue.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"

#include <algorithm>
#include <set>

namespace
{

// A legend text cut to the settings' longest label ("LongeurMaximum").
String GroupLegendText(const String& text)
{
    // A negative setting becomes 0 here, so Abbreviate is never given a negative length.
    return text.Abbreviate(std::max(Service<ResultsSetup>::Get().GetLabelMaximumLength(), 0));
}

// The value of the first category of a list statistic; missing without categories.
double GroupFirstCategoryValue(const StatisticF& statistic)
{
    // The count is tested first because an empty statistic has no entry 0 to read. The missing
    // value then takes its place in the comparison of SortFlatStatistics.
    return statistic.GetCounts().GetCount() > 0 ? statistic.GetCounts()[0] : MissingValue;
}

} // namespace

// Returns null when the title part is switched off, so the caller must test the result. Otherwise
// the caller owns the new label.
std::unique_ptr<Label> GroupObject::BuildNameLabel() const
{
    if (!parts[TitlePart])
        return nullptr;
    return MakeGroupLabel(DescriptionGroup, GetName(), true);
}

// Stores the colour in the card and returns it too. The background of the description group is set
// first and stays for a card without a sheet and for colouring modes other than 1 and 3.
int GroupObject::UpdateHeaderColour()
{
    headerColour = groups[DescriptionGroup].background;
    const Question* first = GetQuestion(0);
    switch (sheet ? sheet->GetVariableColouring() : 0)
    {
    // The rules may be empty, and front() on an empty vector is undefined, so default rules stand
    // in.
    case 1: headerColour = ColourOfQuestionType(first, rules.empty() ? StatisticRules() : rules.front()); break;
    case 3: headerColour = ColourOfQuestionPart(first); break;
    default: break;
    }
    return headerColour;
}

// Orders the whole list by one question's sort mode, comparing the captions and the first category
// values of neighbouring statistics. Without a sort mode on any closed question the list keeps its
// order.
void GroupObject::SortFlatStatistics(ArrayList<StatisticF>& list) const
{
    const Question* question = nullptr;
    int mode = 0;
    bool asked = false;
    // The first closed question whose rules give a sort mode decides, and later ones are not
    // asked. closedRules runs parallel to closedQuestions, so one index serves both.
    for (int i = 0; i < closedQuestions.GetCount() && !asked; ++i)
        if (closedRules[static_cast<std::size_t>(i)]->GetSortMode(closedQuestions[i], mode))
        {
            asked = true;
            question = closedQuestions[i];
        }
    if (!asked)
        return;
    const int count = list.GetCount();
    auto captionOf = [&](const StatisticF& s) { return s.GetQuestion() ? Caption(*s.GetQuestion()) : String(); };
    // A bubble sort from the end: pass k carries the entry that belongs at place k down to it.
    // With four entries, pass 0 compares the places 2 and 3, then 1 and 2, then 0 and 1. The
    // bounds are fixed, so the sort ends whatever CompareCaptions answers for equal entries. Only
    // pointers are exchanged.
    for (int k = 0; k < count; ++k)
        for (int l = count - 1; l > k; --l)
        {
            const StatisticF& a = *list[l - 1];
            const StatisticF& b = *list[l];
            if (!CompareCaptions(question, mode, captionOf(a), captionOf(b), GroupFirstCategoryValue(a),
                                   GroupFirstCategoryValue(b)))
                std::swap(list[l - 1], list[l]);
        }
}

// Sorts the categories of each row separately, row i by the rules of closedQuestions[i]. The cell
// in column 0 decides each exchange and the other cells of the row repeat it, so a category index
// keeps one meaning across the row. This relies on the cells of a row starting with their
// categories in the same order.
void GroupObject::SortClosedNumericRows(TableOf<StatisticFN>& cells) const
{
    for (int i = 0; i < cells.GetRowCount() && i < closedQuestions.GetCount(); ++i)
    {
        const Question* question = closedQuestions[i];
        int mode = 0;
        StatisticFN* first = cells.GetColumnCount() > 0 ? cells(i, 0) : nullptr;
        if (!first || !closedRules[static_cast<std::size_t>(i)]->GetSortMode(question, mode))
            continue;
        const int count = first->GetCategoryCount();
        const StatisticF* frequencies = first->GetFrequencies();
        // A shown missing category stands at index 0 and must stay there. With four categories and
        // start 1, the pairs compared are 2 and 3, then 1 and 2, so index 0 is never moved.
        const int start = frequencies && frequencies->IsMissingShown() ? 1 : 0;
        for (int s = start; s < count; ++s)
            for (int k = count - 1; k > s; --k)
            {
                // Labels and values are read again at each step, because an exchange below also
                // changes the deciding cell in column 0.
                const Strings& labels = first->GetCategoryLabels();
                if (CompareCaptions(question, mode, labels.GetAt(k - 1), labels.GetAt(k),
                                      first->GetCategoryValue(fnShown, k - 1), first->GetCategoryValue(fnShown, k)))
                    continue;
                // Cells of one row may share their closed question's frequencies: each is swapped once.
                std::set<const StatisticF*> swapped;
                for (int j = 0; j < cells.GetColumnCount(); ++j)
                {
                    StatisticFN* cell = cells(i, j);
                    if (!cell)
                        continue;
                    cell->SwapCategories(k - 1, k);
                    const StatisticF* shared = cell->GetFrequencies();
                    // A second exchange of the same two categories would undo the first, so two
                    // cells with the same frequencies must cause only one. The set is made anew
                    // for each pair, which lets the next pair move these frequencies again.
                    if (shared && swapped.insert(shared).second)
                        const_cast<StatisticF*>(shared)->SwapCategories(k - 1, k);
                }
            }
    }
}

// Reads the first cell of each row and appends its row categories to one common list. A row
// without that cell or statistic adds nothing, and an empty table gives an empty list, not null.
std::unique_ptr<Legends> GroupObject::BuildRowLegends(const TableOf<StatisticFF>& cells, bool endsOnly) const
{
    auto made = std::make_unique<Legends>();
    const Translation* translation = GetStudyTranslation();
    for (int r = 0; r < cells.GetRowCount() && cells.GetColumnCount() > 0; ++r)
    {
        const StatisticFF* cell = cells(r, 0);
        const StatisticF* statistic = cell ? cell->GetRowStatistic() : nullptr;
        if (!statistic)
            continue;
        const int n = statistic->GetCategoryCount();
        // With endsOnly and five categories, only 0 and 4 are added. A single category is both
        // first and last but is still added once.
        for (int i = 0; i < n; ++i)
            if (!endsOnly || i == 0 || i == n - 1)
                made->Add(GroupLegendText(statistic->GetLabels().GetAt(i)), groups[ChartGroup].font,
                          CategoryColour(palette, *statistic, i), translation);
    }
    return made;
}

// The counterpart of BuildRowLegends: the first row supplies the cell of each column, and the
// column statistic gives the labels and colours.
std::unique_ptr<Legends> GroupObject::BuildColumnLegends(const TableOf<StatisticFF>& cells, bool endsOnly) const
{
    auto made = std::make_unique<Legends>();
    const Translation* translation = GetStudyTranslation();
    for (int c = 0; c < cells.GetColumnCount() && cells.GetRowCount() > 0; ++c)
    {
        const StatisticFF* cell = cells(0, c);
        const StatisticF* statistic = cell ? cell->GetColumnStatistic() : nullptr;
        if (!statistic)
            continue;
        const int n = statistic->GetCategoryCount();
        for (int i = 0; i < n; ++i)
            if (!endsOnly || i == 0 || i == n - 1)
                made->Add(GroupLegendText(statistic->GetLabels().GetAt(i)), groups[ChartGroup].font,
                          CategoryColour(palette, *statistic, i), translation);
    }
    return made;
}

// One entry per numeric question, that is per column. Fewer than two columns or no row gives null,
// where the other legend builders return an empty list, so callers must test for it.
std::unique_ptr<Legends> GroupObject::BuildQuestionLegends(const TableOf<StatisticFN>& cells) const
{
    const int columns = cells.GetColumnCount();
    if (columns < 2 || cells.GetRowCount() < 1)
        return nullptr;
    auto made = std::make_unique<Legends>();
    for (int c = 0; c < columns; ++c)
    {
        const StatisticFN* cell = cells(0, c);
        const Question* numeric = cell ? cell->GetSecondQuestion() : nullptr;
        // A column without a cell still gets an entry, with an empty text, so entry c always
        // belongs to column c. Series are numbered from 1: three columns take the colours 1, 2 and
        // 3 of 3.
        made->Add(GroupLegendText(numeric ? Caption(*numeric) : String()), groups[ChartGroup].font,
                  SeriesColour(palette, c + 1, columns), GetStudyTranslation());
    }
    return made;
}

// Only the cell at row 0 and column 0 is read, and its frequencies name the categories for the
// whole chart. Without them the list comes back empty, not null.
std::unique_ptr<Legends> GroupObject::BuildCategoryLegends(const TableOf<StatisticFN>& cells) const
{
    auto made = std::make_unique<Legends>();
    const StatisticFN* cell = cells.GetRowCount() > 0 && cells.GetColumnCount() > 0 ? cells(0, 0) : nullptr;
    const StatisticF* statistic = cell ? cell->GetFrequencies() : nullptr;
    if (!statistic)
        return made;
    for (int i = 0; i < statistic->GetCategoryCount(); ++i)
        made->Add(GroupLegendText(statistic->GetLabels().GetAt(i)), groups[ChartGroup].font,
                  CategoryColour(palette, *statistic, i), GetStudyTranslation());
    return made;
}
