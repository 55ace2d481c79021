// Turning a group card's variables into statistics: the questions are sorted
// into closed and numeric ones, then exactly one case of the group (closed
// with numeric, numeric only, one closed, several closed) asks the source for
// its statistics.
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/group/GroupStatisticsSource.h"

#include "objects/ObjectServices.h"
#include "objects/results/ResultsSetup.h"

#include "core/Service.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/numeric/StatisticN.h"
#include "stats/numeric/StatisticNN.h"
#include "stats/multivariate/StatisticXXX.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "survey/Survey.h"

#include <algorithm>
#include <optional>

namespace
{

// The index of the first switch set, in the order of the pairs; -1 when none.
int FirstShownStatistic(std::initializer_list<std::pair<int, int>> switches)
{
    // The result is the second number of the pair, not its position: when fnSum is the first
    // switch on, ComputeClosedWithNumeric gets 4. Earlier pairs win when several switches are on.
    for (const auto& [on, index] : switches)
        if (on)
            return index;
    return -1;
}

// A list of rules pointers for the factorial analysis; it owns nothing.
struct BorrowedRules
{
    explicit BorrowedRules(const std::vector<StatisticRules*>& source)
    {
        for (StatisticRules* r : source)
            list.Add(r);
    }
    // The list is emptied before its own destructor runs, so the rules, which belong to the card,
    // outlive it.
    ~BorrowedRules() { list.SetCount(0); }
    BorrowedRules(const BorrowedRules&) = delete;
    BorrowedRules& operator=(const BorrowedRules&) = delete;

    ArrayList<StatisticRules> list;
};

} // namespace

// Drops all results of the previous recomputation. closedRules and numericRules point into the
// card's rules, so they must go before EvenRules can change that vector.
void GroupObject::ClearComputed()
{
    closedQuestions.SetCount(0);
    numericQuestions.SetCount(0);
    closedRules.clear();
    numericRules.clear();
    flatStatistics.SetCount(0);
    crossStatistics.SetSize(0, 0);
    closedNumericStatistics.SetSize(0, 0);
    numericPairStatistics.SetCount(0);
    threeWayStatistic = nullptr;
    numericStatistics.Clear();
    // The statistics added later stay owned by their source, so these collections must not delete
    // them.
    numericStatistics.SetOwns(false);
    referenceStatistics.Clear();
    referenceStatistics.SetOwns(false);
    analysis = nullptr;
}

// Splits the variables into two pairs of parallel lists, where closedRules[i] belongs to
// closedQuestions[i] and likewise for the numeric ones. The order of the variables is kept within
// each list. False means no variables or too many, and then the lists stay empty.
bool GroupObject::ClassifyVariables()
{
    const int count = static_cast<int>(variables.size());
    if (count < 1 || count > Service<ResultsSetup>::Get().GetMaxGroupVariables())
        return false;
    // Must come before the loop, which indexes the rules by variable and keeps pointers to them.
    // Any later change in the vector's size could leave those pointers dangling.
    EvenRules();
    const String weighting = sheet ? sheet->GetWeightingName() : String();
    const Question* weight = survey && !weighting.IsEmpty() ? survey->FindQuestion(weighting) : nullptr;
    for (int i = 0; i < count; ++i)
    {
        // A variable without a question enters neither list, so a position in the lists can differ
        // from the variable's own. If variable 0 is not found, variable 1 becomes entry 0 of its
        // list.
        Question* q = GetQuestion(i);
        if (!q)
            continue;
        StatisticRules& r = rules[static_cast<std::size_t>(i)];
        // Set even when null, which removes a weighting left from an earlier recomputation.
        r.weightQuestion = weight;
        if (r.IsNumeric(*q))
        {
            numericQuestions.Add(q);
            numericRules.push_back(&r);
        }
        else
        {
            closedQuestions.Add(q);
            closedRules.push_back(&r);
        }
    }
    return true;
}

// Clears the old results, chooses a source, classifies the variables and runs one case. A
// statisticsSource set on the card goes before the study's cache; with neither, the card stays
// cleared.
void GroupObject::Recompute()
{
    ClearComputed();
    Statistics* cache = study ? study->GetStatistics() : nullptr;
    if (!statisticsSource && !cache)
        return;
    // Declared outside the condition so that the adapter lives until the end of the method, as the
    // reference below may point to it.
    std::optional<CacheStatisticsSource> cacheSource;
    if (!statisticsSource)
        cacheSource.emplace(*cache);
    GroupStatisticsSource& source = statisticsSource ? *statisticsSource : *cacheSource;
    Samples samples;
    CollectSamples(samples, true);
    if (!ClassifyVariables())
        return;
    const int c = closedQuestions.GetCount();
    const int n = numericQuestions.GetCount();
    // Two closed and one numeric question take the first branch. No usable question at all gives c
    // of 0 and goes to ComputeNumericOnly, which returns at once for fewer than two.
    if (c >= 1 && n >= 1)
        ComputeClosedWithNumeric(source, samples);
    else if (c == 0)
        ComputeNumericOnly(source, samples);
    else if (c == 1)
    {
        const unsigned type = closedQuestions[0]->GetType();
        // A single closed question has nothing to be crossed with, so only a factorial analysis is
        // asked for, and only for this chart kind and these question types.
        if (ChartKind(chartModel) == 11 && (type == TypeMultiple || type == TypeOrdered || type == TypeText))
        {
            FactorAnalysisOptions options;
            options.multiple = true;
            options.labelQuestion = NamingQuestion();
            options.codeQuestion = ColouringQuestion();
            options.supplementaryQuestion = IllustrativeQuestion();
            ComputeAnalysis(source, samples, closedQuestions, closedRules, options);
        }
    }
    else if (reorderPending)
    {
        // The flag is cleared before the method calls itself; otherwise the second run would come
        // here again without end. The restart is needed because a moved variable changes the order
        // of the question and rules lists.
        reorderPending = false;
        (void)ReorderVariables();
        Recompute();
    }
    else
        ComputeClosedOnly(source, samples);
}

// Questions and rules must be parallel lists. The borrowed list exists only during the call, and
// the result may be null.
void GroupObject::ComputeAnalysis(GroupStatisticsSource& source, const Samples& samples, const Questions& questions,
                                  const std::vector<StatisticRules*>& analysisRules, const FactorAnalysisOptions& o)
{
    BorrowedRules borrowed(analysisRules);
    analysis = source.GetFactorialAnalysis(samples, questions, borrowed.list, o);
}

void GroupObject::ComputeClosedWithNumeric(GroupStatisticsSource& source, const Samples& samples)
{
    const int c = closedQuestions.GetCount();
    const int n = numericQuestions.GetCount();
    fnShown = FirstShownStatistic({{fnMean, 0}, {fnStdDev, 1}, {fnMinMax, 2}, {fnSum, 4}, {fnShare, 5},
                                   {fnMedian, 6}, {fnCount, 7}, {fnStudentT, 8}});
    // Two closed questions and one numeric one, with this placement, give a single three-way
    // statistic. The table of cells then stays empty, as ClearComputed left it.
    if (closedPlacement == 1 && c == 2 && n == 1)
    {
        threeWayStatistic = source.GetStatisticFFN(samples, *closedQuestions[0], *closedQuestions[1],
                                                   *numericQuestions[0], *closedRules[0], *closedRules[1],
                                                   *numericRules[0]);
        return;
    }
    closedNumericStatistics.SetSize(c, n);
    // Closed questions are the rows and numeric ones the columns, so cell (1, 2) crosses the
    // second closed question with the third numeric one. The cast leaves null in a cell whose
    // statistic is of another type, which readers must test for.
    for (int i = 0; i < c; ++i)
        for (int j = 0; j < n; ++j)
            closedNumericStatistics(i, j) = dynamic_cast<StatisticFN*>(
                source.GetStatisticXX(samples, *closedQuestions[i], *numericQuestions[j],
                                      *closedRules[static_cast<std::size_t>(i)],
                                      *numericRules[static_cast<std::size_t>(j)]));
    if (ChartKind(chartModel) == 11 && n > 1)
    {
        Questions all;
        // Closed rules come first and numeric ones after, in the same order as the questions
        // below. With two closed questions, the first numeric question and its rules are both at
        // index 2.
        std::vector<StatisticRules*> allRules = closedRules;
        for (int i = 0; i < c; ++i)
            all.Add(closedQuestions[i]);
        for (int j = 0; j < n; ++j)
            all.Add(numericQuestions[j]);
        allRules.insert(allRules.end(), numericRules.begin(), numericRules.end());
        FactorAnalysisOptions options;
        // n is at least 2 here, so only exactly two numeric questions use the shown statistic:
        // with fnShown at 4 the type is 4, but with three questions it is 0. The max turns the -1
        // of no switch into 0.
        options.valueType = n <= 2 ? std::max(fnShown, 0) : 0;
        ComputeAnalysis(source, samples, all, allRules, options);
        // The questions were only borrowed, so the list is emptied before it is destroyed.
        all.SetCount(0);
    }
}

void GroupObject::ComputeNumericOnly(GroupStatisticsSource& source, const Samples& samples)
{
    const int n = numericQuestions.GetCount();
    if (n <= 1)
        return;
    // Pairs the first numeric question with each other one: four questions give 0-1, 0-2 and 0-3.
    // A result of another type is left out, so a position in the list need not be j - 1.
    for (int j = 1; j < n; ++j)
        if (auto* pair = dynamic_cast<StatisticNN*>(source.GetStatisticXX(
                samples, *numericQuestions[0], *numericQuestions[j], *numericRules[0],
                *numericRules[static_cast<std::size_t>(j)])))
            numericPairStatistics.Add(pair);
    Strings captions;
    for (int j = 0; j < n; ++j)
    {
        numericStatistics.AddCategory(
            dynamic_cast<StatisticN*>(
                source.GetStatisticX(samples, *numericQuestions[j], *numericRules[static_cast<std::size_t>(j)])),
            Caption(*numericQuestions[j]));
        captions.AddString(Caption(*numericQuestions[j]));
    }
    if (ChartKind(chartModel) == 11)
    {
        FactorAnalysisOptions options;
        options.multiple = true;
        options.labelQuestion = NamingQuestion();
        options.codeQuestion = ColouringQuestion();
        options.supplementaryQuestion = IllustrativeQuestion();
        ComputeAnalysis(source, samples, numericQuestions, numericRules, options);
    }
    nnShown = FirstShownStatistic({{nnMean, 0}, {nnStdDev, 1}, {nnMinMax, 2}, {nnSum, 4}, {nnPercent, 5},
                                   {nnMedian, 6}, {nnCount, 7}});
    // Reference 2 takes the sheet's profiles and 3 the sample of an expression. Reference 1 leaves
    // the sample list empty, as do 2 without a sheet and 3 without a survey or a sample.
    if (nnReference >= 1 && nnReference <= 3)
    {
        Samples reference;
        if (nnReference == 2 && sheet)
            sheet->GetProfiles(reference);
        else if (nnReference == 3 && survey)
            if (Sample* sample = source.GetSample(*survey, referenceProfile.expression))
                reference.Add(sample);
        for (int j = 0; j < n; ++j)
            referenceStatistics.AddCategory(
                dynamic_cast<StatisticN*>(source.GetStatisticX(reference, *numericQuestions[j],
                                                               *numericRules[static_cast<std::size_t>(j)])),
                Caption(*numericQuestions[j]));
        // Clears the four lowest bits and keeps the others, so 31 becomes 16. It comes before the
        // regrouping below, which is given these same rules.
        numericRules[0]->simplifyFlags &= ~15;
    }
    numericStatistics.RegroupCategories(std::max(nnShown, 0), *numericRules[0], captions);
}

// Moves the closed question with the fewest modalities to the front, counting only types with one
// of the four lowest bits set. Returns true when such a question is found, even if it already
// stands first.
bool GroupObject::ReorderVariables()
{
    const Question* fewest = nullptr;
    for (int i = 0; i < closedQuestions.GetCount(); ++i)
    {
        const Question* q = closedQuestions[i];
        // The strict comparison keeps the earlier question on a tie: counts of 5, 3 and 3 choose
        // the second.
        if ((q->GetType() & 15) != 0 && (!fewest || q->GetModalityCount() < fewest->GetModalityCount()))
            fewest = q;
    }
    if (!fewest)
        return false;
    // The variable is searched for by its question, because positions in closedQuestions can
    // differ from those in variables.
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (GetQuestion(static_cast<int>(i)) == fewest)
        {
            if (i > 0)
                MoveVariable(static_cast<int>(i), 0);
            return true;
        }
    return false;
}

void GroupObject::ComputeClosedOnly(GroupStatisticsSource& source, const Samples& samples)
{
    const int c = closedQuestions.GetCount();
    // Layout 2 always makes a flat list, and layout 0 does so only when the questions share their
    // categories. Every other case makes a cross table.
    if (tableLayout == 2 || (tableLayout == 0 && SharedCategoriesQuestion()))
    {
        // A flag stays on only if all the questions have it: 1, 1 and 0 become 0 for all three.
        // Reading all the rules before writing any keeps the result independent of their order,
        // and the flat statistics then treat these answers alike.
        bool allIgnoreMissing = true;
        bool allIgnoreNotConcerned = true;
        for (const StatisticRules* r : closedRules)
        {
            allIgnoreMissing = allIgnoreMissing && r->ignoreMissing;
            allIgnoreNotConcerned = allIgnoreNotConcerned && r->ignoreNotConcerned;
        }
        for (StatisticRules* r : closedRules)
        {
            r->ignoreMissing = allIgnoreMissing ? 1 : 0;
            r->ignoreNotConcerned = allIgnoreNotConcerned ? 1 : 0;
        }
        for (int i = 0; i < c; ++i)
            if (auto* flat = dynamic_cast<StatisticF*>(
                    source.GetStatisticX(samples, *closedQuestions[i], *closedRules[static_cast<std::size_t>(i)])))
                flatStatistics.Add(flat);
        return;
    }
    // Leaves at least one question for the columns and one for the rows: with four questions, a
    // setting of 9 becomes 3. c must be at least 2, as Recompute ensures, since std::clamp is
    // undefined when its bounds cross.
    const int k = std::clamp(columnVariables, 1, c - 1);
    crossStatistics.SetSize(c - k, k);
    // The first k questions are the columns and the rest the rows. With four questions and k of 1,
    // cell (2, 0) crosses closedQuestions[3] with closedQuestions[0].
    for (int i = 0; i < c - k; ++i)
        for (int j = 0; j < k; ++j)
            crossStatistics(i, j) = dynamic_cast<StatisticFF*>(
                source.GetStatisticXX(samples, *closedQuestions[k + i], *closedQuestions[j],
                                      *closedRules[static_cast<std::size_t>(k + i)],
                                      *closedRules[static_cast<std::size_t>(j)]));
    if (ChartKind(chartModel) == 11)
    {
        FactorAnalysisOptions options;
        options.multiple = map.correspondenceBasis != 0;
        options.columnQuestions = columnVariables;
        options.labelQuestion = NamingQuestion();
        options.codeQuestion = ColouringQuestion();
        options.supplementaryQuestion = IllustrativeQuestion();
        ComputeAnalysis(source, samples, closedQuestions, closedRules, options);
    }
}
