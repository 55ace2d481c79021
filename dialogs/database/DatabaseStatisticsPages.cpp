/*
 * Fills two pages of the database sheet with computed statistics: one summarises the questions
 * singly, in a nominal and a numeric grid, the other crosses them in pairs and grades each
 * relation by significance. Both take their records from CollectSamples and pass their rules to
 * the study's statistics. Refresh does the work when a page opens, when its rules are confirmed
 * and when the sheet's sample changes. Results are gathered first and the grids written
 * afterwards, so a computation stopped by the user closes the sheet without leaving a half-filled
 * grid.
 */
#include "dialogs/database/DatabaseStatisticsPages.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "platform/win/WinConstants.h"
#include "shell/options/SetupProperties.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/numeric/StatisticN.h"
#include "stats/StatisticXX.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/hooks/ProgressDialogs.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{

constexpr int StatisticsNumericGrid = 4;
constexpr int ResultsRulesButton = 5;
// Control ids count within one page's dialog: 4 and 5 are the numeric grid and the rules button on
// the summary, but the two buttons on the relations page.
constexpr int RelationsRulesButton = 4;
constexpr int RelationsThresholdsButton = 5;
// The closed, scale and numeric types.
constexpr unsigned StatisticsCountedTypes = 31;
// The options sheet's thresholds page.
constexpr int StatisticsThresholdsPage = 33154;

// Grid cells are written as UTF-8; GridText converts them back when a page is exported.
std::string StatisticsUtf8(const String& text) { return text.ToUTF8().GetText(); }

std::unique_ptr<ProgressSteps> StatisticsWait(int steps)
{
    // Without a registered dialog service the result is null: the computation then runs without a
    // progress window and can't be stopped.
    ProgressDialogs* dialogs = Service<ProgressDialogs>::Find();
    return dialogs ? dialogs->Open(InterfaceText("Calculs statistiques"), steps, true) : nullptr;
}

// Advances the progress by one step as well as asking whether to stop, so it has to be called once
// per step and not as a mere test.
bool StatisticsStopped(const std::unique_ptr<ProgressSteps>& wait) { return wait && wait->Step(); }

// Sets the column count from the headers, so it must run before data cells are written. Row 0 has
// to exist already, which is why callers set the row count first.
void StatisticsHeader(GridCtrl& grid, const std::vector<String>& headers)
{
    (void)grid.SetColumnCount(static_cast<int>(headers.size()));
    for (std::size_t c = 0; c < headers.size(); ++c)
        (void)grid.SetCellText(0, static_cast<int>(c), StatisticsUtf8(headers[c]));
}

} // namespace

// The summary.

DBaseResultsPage::DBaseResultsPage(Study& study) : DBasePage(study, 33082)
{
    MapCommand(ResultsRulesButton, [this] { EditRules(); });
}

void DBaseResultsPage::ApplyOffset()
{
    // The nominal grid keeps half the extra height; the numeric grid below it
    // takes the other half and the extra width.
    const int half = offset.cy / 2;
    GrowItem(3, offset.cx, half);
    MoveItemBy(StatisticsNumericGrid, 0, half);
    // The odd pixel goes to the lower grid. With 101 extra pixels the upper grid grows by 50, the
    // lower one moves by 50 and grows by 51, so its bottom edge moves by 101, just like the button
    // below it.
    GrowItem(StatisticsNumericGrid, offset.cx, offset.cy - half);
    MoveItemBy(ResultsRulesButton, 0, offset.cy);
}

bool DBaseResultsPage::OnInitDialog()
{
    DBasePage::OnInitDialog();
    // The base class only attaches control 3, so the second grid is attached and set up here.
    if (numericGrid.SubclassDlgItem(StatisticsNumericGrid, Window::GetHandle()))
        PrepareGrid(numericGrid, false);
    (void)grid.SetFixedColumnCount(0);
    // Comes last because it writes into both grids, which must be attached by then.
    Refresh();
    return true;
}

void DBaseResultsPage::EditRules()
{
    StatisticRulesDialog dialog(rules, &study, nullptr);
    // Confirmed rules need a full recomputation, as they can move a question from one grid to the
    // other.
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
        Refresh();
}

void DBaseResultsPage::Refresh()
{
    if (!survey)
        return;
    Samples samples;
    CollectSamples(samples);
    const int count = survey->GetQuestionCount();
    // Covers all questions, including those of uncounted types, because the loop takes its step
    // before it looks at the type.
    std::unique_ptr<ProgressSteps> wait = StatisticsWait(count);
    // These raw pointers are read after the loop, so a statistic must stay alive through the later
    // GetStatisticX calls. Each list runs parallel to its list of questions and must grow together
    // with it.
    std::vector<StatisticF*> nominal;
    std::vector<const Question*> nominalQuestions;
    std::vector<StatisticN*> numeric;
    std::vector<const Question*> numericQuestions;
    int categories = 0;
    for (int i = 0; i < count; ++i)
    {
        if (StatisticsStopped(wait))
        {
            // CloseSheet doesn't leave this method, hence the return; the grids haven't been
            // touched yet.
            CloseSheet();
            return;
        }
        const Question& question = *survey->GetQuestion(i);
        // 31 sets the lowest five bits, so a type with none of them is left out of both grids.
        if ((question.GetType() & StatisticsCountedTypes) == 0)
            continue;
        Statistic* statistic = study.statistics.GetStatisticX(samples, question, rules);
        // The rules have a say besides the class: a StatisticF whose question they treat as
        // numeric is kept out of the nominal grid and goes on to the second cast. A result that
        // passes neither test, null included, leaves the question out.
        if (auto* counts = dynamic_cast<StatisticF*>(statistic); counts && !rules.IsNumeric(question))
        {
            nominal.push_back(counts);
            nominalQuestions.push_back(&question);
            // The question with the most categories sets the width: questions with 2 and 5
            // categories make 7 columns, two fixed headings and five categories.
            categories = std::max(categories, counts->GetCategoryCount());
        }
        else if (auto* measures = dynamic_cast<StatisticN*>(statistic))
        {
            numeric.push_back(measures);
            numericQuestions.push_back(&question);
        }
    }
    const bool grouping = study.thousandsSeparator != 0;
    std::vector<String> headers{InterfaceText("Variable Nominale"), InterfaceText("Non réponse")};
    for (int c = 1; c <= categories; ++c)
        headers.push_back(InterfaceText("Modalité n°") + std::to_string(c).c_str());
    (void)grid.SetRowCount(1 + static_cast<int>(nominal.size()));
    StatisticsHeader(grid, headers);
    for (std::size_t r = 0; r < nominal.size(); ++r)
    {
        const int row = static_cast<int>(r) + 1;
        StatisticF& statistic = *nominal[r];
        (void)grid.SetCellText(row, 0, StatisticsUtf8(ListedName(*nominalQuestions[r])));
        (void)grid.SetCellText(row, 1, StatisticsUtf8(FormatRoundedNumber(statistic.GetMissingWeight(), grouping)));
        Vector percentages;
        // Percentages and counts are read by the same index c, so each cell joins a label with its
        // own count and share.
        statistic.GetPercentages(0, percentages);
        for (int c = 0; c < statistic.GetCategoryCount(); ++c)
            (void)grid.SetCellText(row, 2 + c,
                                   StatisticsUtf8(statistic.GetLabels().GetAt(c) + " (" +
                                                  FormatRoundedNumber(statistic.GetCounts()[c], grouping) + " ; " +
                                                  study.FormatPercent(percentages[c]) + ")"));
    }
    (void)numericGrid.SetRowCount(1 + static_cast<int>(numeric.size()));
    StatisticsHeader(numericGrid, {InterfaceText("Variable Numérique"), InterfaceText("Non réponse"),
                                   InterfaceText("Moyenne"), InterfaceText("Ecart-type"), InterfaceText("Min"),
                                   InterfaceText("Max"), InterfaceText("Somme")});
    for (std::size_t r = 0; r < numeric.size(); ++r)
    {
        const int row = static_cast<int>(r) + 1;
        StatisticN& statistic = *numeric[r];
        const Question* question = numericQuestions[r];
        // The order has to follow the seven headers above, and the loop's 7 is the length of both
        // lists; a new measure changes all three.
        const String cells[] = {ListedName(*question),
                                FormatRoundedNumber(statistic.GetMissingWeight(), grouping),
                                study.FormatNumber(statistic.Mean()),
                                study.FormatNumber(statistic.StandardDeviation()),
                                study.FormatValue(statistic.Minimum(), question),
                                study.FormatValue(statistic.Maximum(), question),
                                study.FormatValue(statistic.WeightedSum(), question)};
        for (int c = 0; c < 7; ++c)
            (void)numericGrid.SetCellText(row, c, StatisticsUtf8(cells[c]));
    }
    // Shading and fitting come after the text: the one walks the final rows and columns, the other
    // measures what the cells hold.
    ShadeRows(grid);
    ShadeRows(numericGrid);
    FitColumns(grid, 0);
    FitColumns(numericGrid, 0);
    grid.Invalidate();
    numericGrid.Invalidate();
}

bool DBaseResultsPage::GetText(String& text)
{
    // GridText ends its last row with CR LF, so the extra one leaves a blank line between the two
    // tables. Copy, save and print all take this text.
    text = GridText(grid) + "\r\n" + GridText(numericGrid);
    return true;
}

// The relations.

DBaseRelationsPage::DBaseRelationsPage(Study& study) : DBasePage(study, 33081)
{
    MapCommand(RelationsRulesButton, [this] { EditRules(); });
    MapCommand(RelationsThresholdsButton, [this] { EditThresholds(); });
}

const char* DBaseRelationsPage::SignificanceSymbol(int significanceClass)
{
    static const char* const symbols[] = {"X", "NS", "PS", "S", "TS"};
    // Out-of-range classes are clamped: 2 gives "PS", 7 gives "TS" and -1 gives "X". Callers that
    // want a blank for -1 have to test for it first.
    return symbols[std::clamp(significanceClass, 0, 4)];
}

void DBaseRelationsPage::ApplyOffset()
{
    DBasePage::ApplyOffset();
    // The buttons lie below the grid and move down by the full height it gained.
    MoveItemBy(RelationsRulesButton, 0, offset.cy);
    MoveItemBy(RelationsThresholdsButton, 0, offset.cy);
}

bool DBaseRelationsPage::OnInitDialog()
{
    DBasePage::OnInitDialog();
    (void)grid.SetFixedColumnCount(1);
    // The thresholds live in the settings, so the button is off when the page has no sheet or the
    // sheet no settings.
    EnableItem(RelationsThresholdsButton, sheet != nullptr && sheet->GetSetup() != nullptr);
    Refresh();
    return true;
}

void DBaseRelationsPage::Refresh()
{
    // Order 1 puts the questions with the most significant relations first. False means that the
    // user stopped the computation.
    if (!Compute(1))
        CloseSheet();
}

// Returns false only when stopped; a missing survey gives true, so the sheet stays open. The order
// value is a grid column: 0 keeps the questions as collected, 1 sorts by the number of significant
// relations, and 2 + k by the class of the relation with question k.
bool DBaseRelationsPage::Compute(int order)
{
    if (!survey)
        return true;
    Questions questions;
    survey->CollectQuestions(StatisticsCountedTypes, questions);
    const int n = questions.GetCount();
    std::vector<String> headers{InterfaceText("Variable"), InterfaceText("Nb. Signif.")};
    for (int i = 0; i < n; ++i)
        headers.push_back(ListedName(*questions[i]));
    Samples samples;
    CollectSamples(samples);
    const int all = survey->GetQuestionCount();
    // The loops step once per question and once per pair, n + n(n - 1) / 2 = n(n + 1) / 2, so 10
    // questions take 55 steps. Based on all questions, the total is an upper bound when some types
    // are left out.
    std::unique_ptr<ProgressSteps> wait = StatisticsWait(all * (all + 1) / 2);
    // classes[i][j]: the class of the relation of questions i and j, -1 for a question with itself.
    std::vector<std::vector<int>> classes(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), -1));
    for (int i = 0; i < n; ++i)
    {
        if (StatisticsStopped(wait))
            return false;
        for (int j = i + 1; j < n; ++j)
        {
            if (StatisticsStopped(wait))
                return false;
            // Only pairs with j above i are computed and then mirrored, which halves the work. The
            // rules are passed twice, once for each question. A pair without a statistic gets
            // class 0.
            const StatisticXX* pair = study.statistics.GetStatisticXX(samples, *questions[i], *questions[j], rules, rules);
            const int significance = pair ? pair->SignificanceClass() : 0;
            classes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = significance;
            classes[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = significance;
        }
    }
    std::vector<int> significant(static_cast<std::size_t>(n), 0);
    // Classes 3 and 4, shown as "S" and "TS", add one each. The -1 of a question with itself never
    // counts.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            significant[static_cast<std::size_t>(i)] += classes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] > 2;
    // An order beyond the last question gives the key 0 for every row, so all rows tie.
    const auto key = [&](int i) {
        if (order == 1)
            return significant[static_cast<std::size_t>(i)];
        const int with = order - 2;
        return with >= 0 && with < n ? classes[static_cast<std::size_t>(i)][static_cast<std::size_t>(with)] : 0;
    };
    std::vector<int> rows;
    for (int i = 0; i < n; ++i)
    {
        auto at = rows.end();
        // Inserting before the first row whose key isn't larger sorts downwards and puts the later
        // of two equal questions first. Keys 2, 5, 2 for questions 0, 1, 2 give the rows 1, 2, 0.
        if (order != 0)
            at = std::find_if(rows.begin(), rows.end(), [&](int placed) { return key(placed) <= key(i); });
        rows.insert(at, i);
    }
    (void)grid.SetRowCount(1 + n);
    StatisticsHeader(grid, headers);
    for (int r = 0; r < n; ++r)
    {
        // Only the rows are reordered. The columns keep the collected order, so after sorting the
        // blank cells of questions with themselves needn't lie on the diagonal.
        const int q = rows[static_cast<std::size_t>(r)];
        (void)grid.SetCellText(r + 1, 0, StatisticsUtf8(ListedName(*questions[q])));
        (void)grid.SetCellText(r + 1, 1, std::to_string(significant[static_cast<std::size_t>(q)]));
        for (int c = 0; c < n; ++c)
        {
            // The negative class is caught here because SignificanceSymbol would clamp it to "X";
            // the cell stays blank instead.
            const int significance = classes[static_cast<std::size_t>(q)][static_cast<std::size_t>(c)];
            (void)grid.SetCellText(r + 1, 2 + c, significance < 0 ? std::string() : SignificanceSymbol(significance));
        }
    }
    ShadeRows(grid);
    FitColumns(grid, 0);
    grid.Invalidate();
    return true;
}

void DBaseRelationsPage::EditRules()
{
    StatisticRulesDialog dialog(rules, &study, nullptr);
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
        Refresh();
}

void DBaseRelationsPage::EditThresholds()
{
    // The checks come first because the settings are dereferenced in the call. The relations are
    // recomputed only when the options sheet returns true, since new thresholds can change the
    // classes.
    if (sheet && sheet->GetSetup() && ShowSetupProperties(*sheet->GetSetup(), &study, StatisticsThresholdsPage))
        Refresh();
}
