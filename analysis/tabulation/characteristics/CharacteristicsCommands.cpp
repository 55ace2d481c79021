/*
 * Checks the set-up of a characteristics table and edits the open one: its options, the order and
 * deletion of its rows and columns, and its widths. The operations on the open table fetch it
 * afresh and do nothing when it is absent. Options live both in a working copy and in the table;
 * load and store carry them across. Cells, criteria and the result table run in parallel, so an
 * exchange or deletion must change them together. The exchanges and the marked deletions leave
 * recomputing to their caller.
 */
#include "analysis/tabulation/characteristics/CharacteristicsCommands.h"

#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <algorithm>
#include <utility>

namespace quorin
{

namespace
{

constexpr int CharacteristicsFrequencyWord = 0;
// 90 is 64 + 16 + 8 + 2, four bits of the option word that the values and tests dialogs show as
// separate controls.
constexpr int CharacteristicsSpecificityWord = 90;
// The table's lines per row is where it keeps MaxListed.
constexpr int CharacteristicsLinesSetting = 8;

// Table rows and columns count from 1, so index 0 is refused; a last of 0 or less refuses every
// index.
bool CharacteristicsInRange(int index, int last) { return index >= 1 && index <= last; }

// MaxListed is held twice, in the options and in the table's profile; going through here keeps the
// two equal.
void CharacteristicsSetMaxListed(ResultTable& t, CharacteristicsData& d, int value)
{
    d.options.MaxListed = value;
    t.Profile[CharacteristicsLinesSetting] = value;
}

} // namespace

int CharacteristicsSetupError(int rowQuestion, int criteriaCount)
{
    if (rowQuestion < 0)
        return 567;
    if (criteriaCount <= 0)
        return 568;
    if (criteriaCount > MaximumCharacteristicsCriteria)
        return 9701;
    return 0;
}

std::string CharacteristicsSetupErrorText(int error)
{
    return error == 0 ? std::string() : LoadScreenString(error);
}

void ApplyRankingDefaults(CharacteristicsOptions& options)
{
    // A word already set is kept when ranking by specificity: 0 becomes 90, but 16 stays 16.
    if (options.rankingMode == 0)
        options.optionWord = CharacteristicsFrequencyWord;
    else if (options.optionWord == 0)
        options.optionWord = CharacteristicsSpecificityWord;
}

void LoadCharacteristicsOptions()
{
    const CharacteristicsData* d = CurrentCharacteristics();
    if (!d)
        return;
    // The minimum count, ranking mode and indicator kind are not taken from the table, so the
    // working copy keeps its own.
    CharacteristicsOptions& work = Characteristics().options;
    work.optionWord = d->options.optionWord;
    work.numericDisplay = d->options.numericDisplay;
    work.closedDisplay = d->options.closedDisplay;
    work.percentageBase = d->options.percentageBase;
    work.MaxListed = d->options.MaxListed;
    work.keepNonResponses = d->options.keepNonResponses;
}

void StoreCharacteristicsOptions()
{
    CharacteristicsData* d = CurrentCharacteristics();
    ResultTable* t = CurrentResult();
    if (!d || !t)
        return;
    const CharacteristicsOptions& work = Characteristics().options;
    d->options.optionWord = work.optionWord;
    d->options.numericDisplay = work.numericDisplay;
    d->options.closedDisplay = work.closedDisplay;
    d->options.percentageBase = work.percentageBase;
    d->options.keepNonResponses = work.keepNonResponses;
    // A negative limit is stored as 0, and the helper also writes it to the table's profile.
    CharacteristicsSetMaxListed(*t, *d, std::max(0, work.MaxListed));
    // The working copy only: they change the next pass, not this table's counts.
    d->options.MinCount = work.MinCount;
    d->options.rankingMode = work.rankingMode;
    d->options.indicatorKind = work.indicatorKind;
}

void SwapCharacteristicsRows(int a, int b)
{
    CharacteristicsData* d = CurrentCharacteristics();
    ResultTable* t = CurrentResult();
    if (!d || !t || a == b)
        return;
    // Lines of cells are numbered like the rows, from 1: 10 lines (0 to 9) give a last row of 9
    // even if the table has 12. Without cells, last is -1 and nothing is exchanged.
    const int last = std::min(t->RowCount, static_cast<int>(d->cells.size()) - 1);
    if (!CharacteristicsInRange(a, last) || !CharacteristicsInRange(b, last))
        return;
    ExchangeMeansRows(*t, a, b);
    std::swap(d->cells[static_cast<std::size_t>(a)], d->cells[static_cast<std::size_t>(b)]);
}

void SwapCharacteristicsColumns(int a, int b)
{
    CharacteristicsData* d = CurrentCharacteristics();
    ResultTable* t = CurrentResult();
    if (!d || !t || a == b)
        return;
    const int k = static_cast<int>(d->criteria.size());
    if (!CharacteristicsInRange(a, k) || !CharacteristicsInRange(b, k))
        return;
    ExchangeMeansColumns(*t, a, b);
    // Criteria count from 0 and table columns from 1, so column 3 is criteria[2] but line[3] in
    // the cells.
    std::swap(d->criteria[static_cast<std::size_t>(a - 1)], d->criteria[static_cast<std::size_t>(b - 1)]);
    for (auto& line : d->cells)
        if (static_cast<int>(line.size()) > std::max(a, b))
            std::swap(line[static_cast<std::size_t>(a)], line[static_cast<std::size_t>(b)]);
    std::vector<int>& setupCriteria = Characteristics().Criteria;
    if (setupCriteria.size() == d->criteria.size())
        std::swap(setupCriteria[static_cast<std::size_t>(a - 1)], setupCriteria[static_cast<std::size_t>(b - 1)]);
}

void DeleteMarkedCharacteristicsRows()
{
    CharacteristicsData* d = CurrentCharacteristics();
    ResultTable* t = CurrentResult();
    if (!d || !t)
        return;
    // From the bottom, so the rows still to examine keep their numbers; the
    // total row (the last) is never examined.
    for (int r = t->RowCount - 1; r >= 1; r--)
    {
        // A marked row without a line of cells stays, so the table and the cells lose the same
        // rows.
        if (!t->SelectionMarks[static_cast<std::size_t>(r)] || r >= static_cast<int>(d->cells.size()))
            continue;
        d->cells.erase(d->cells.begin() + r);
        RemoveResultRow(*t, r);
    }
    ResetTableSelection(*t);
}

void DeleteMarkedCharacteristicsColumns()
{
    CharacteristicsData* d = CurrentCharacteristics();
    ResultTable* t = CurrentResult();
    if (!d || !t)
        return;
    std::vector<int>& setupCriteria = Characteristics().Criteria;
    // Compared before the loop, because the deletions change the table's criteria. A set-up that
    // already differs from the table is left alone.
    const bool followSetup = setupCriteria == d->criteria;
    // At least one criterion stays: a table without columns has nothing to show.
    for (int j = t->ColumnCount; j >= 1; j--)
    {
        // The size is read again at each turn: with all of three columns marked, 3 and 2 go and
        // column 1 stays.
        if (!t->SelectionMarks[static_cast<std::size_t>(j)] || d->criteria.size() <= 1 ||
            j > static_cast<int>(d->criteria.size()))
            continue;
        d->criteria.erase(d->criteria.begin() + (j - 1));
        for (auto& line : d->cells)
            if (static_cast<int>(line.size()) > j)
                line.erase(line.begin() + j);
        RemoveResultColumn(*t, j);
    }
    if (followSetup)
        setupCriteria = d->criteria;
    ResetTableSelection(*t);
}

void DeleteCharacteristicsSelection()
{
    ResultTable* t = CurrentResult();
    if (!t || !CurrentCharacteristics())
        return;
    // Axis 1 means rows; any other value deletes columns. The recomputation follows even when
    // nothing was marked.
    if (t->SelectionAxis == 1)
        DeleteMarkedCharacteristicsRows();
    else
        DeleteMarkedCharacteristicsColumns();
    ComputeResultTable();
}

bool ApplyCharacteristicsKeyCommand(int command, bool control)
{
    CharacteristicsData* d = CurrentCharacteristics();
    ResultTable* t = CurrentResult();
    if (!d || !t)
        return false;
    const int step = control ? 1 : 5;
    bool changed = false;
    switch (command)
    {
    case 2:
        // Each width is narrowed on its own and must stay above 0: with step 5, a width of 5 stays
        // while one of 12 becomes 7.
        for (int* width : {&t->ColumnWidth, &t->LabelColumnWidth})
            if (*width - step > 0)
            {
                *width -= step;
                changed = true;
            }
        break;
    case 3:
        t->ColumnWidth += step;
        t->LabelColumnWidth += step;
        changed = true;
        break;
    case 4:
        if (d->options.MaxListed - 1 > 1)
        {
            CharacteristicsSetMaxListed(*t, *d, d->options.MaxListed - 1);
            changed = true;
        }
        break;
    case 5:
        if (d->options.MaxListed < d->capacity)
        {
            CharacteristicsSetMaxListed(*t, *d, d->options.MaxListed + 1);
            changed = true;
        }
        break;
    default: break;
    }
    if (changed)
        ComputeResultTable();
    return changed;
}

bool CharacteristicsKeyCommand(unsigned, bool control)
{
    return ApplyCharacteristicsKeyCommand(ReadFunctionKeyCommand(), control);
}

} // namespace quorin
