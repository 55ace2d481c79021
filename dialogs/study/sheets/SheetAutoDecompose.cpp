/*
 * Grows a segmentation tree under one node by repeatedly splitting it on the best-scoring
 * question. ListCandidates offers the free closed questions with their scores; the questions
 * passed to Decompose then compete again at every level, over the records of the node being split.
 * One mode scores a question by the size of its top category, the other by how strongly its
 * categories over-represent a target category. Each split makes two children, the retained
 * categories and the others, and only one of them is carried on to the next level. Without a study
 * there are no statistics and every score fails.
 */
#include "dialogs/study/sheets/SheetAutoDecompose.h"

#include "core/text/Variant.h"
#include "objects/cards/tree/NodeObject.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicFormatter.h"
#include "script/language/BasicTokens.h"
#include "sheets/Sheet.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

#include <cmath>

namespace
{

// Node properties written by the decomposition.
enum : int
{
    AutoCaptionBackground = 23,
    AutoShowTitle = 142,
    AutoShowValues = 144,
    AutoShowTable = 145,
    AutoShowChart = 146,
    AutoProfileActive = 14,
    AutoProfileName = 15,
    AutoProfileExpression = 16,
};

constexpr int AutoYellow = 65535;
constexpr int AutoSignificant = 3;
constexpr double AutoMinimumColumn = 10.0;
constexpr double AutoMinimumLift = 1.2;
// Lifts computed from whole counts: 1.2 itself must not be lost to rounding.
constexpr double AutoLiftTolerance = 1e-9;

// The count of a category (number from 1) in a statistic whose shown categories may differ.
double AutoCategoryCount(const StatisticF& f, int category)
{
    // Categories count from 1, while the shown position counts from 0 and may fall outside the
    // counts; such a category is taken as 0.
    const int shown = f.GetShownCategory(category);
    return shown >= 0 && shown < f.GetCounts().GetCount() ? f.GetCounts()[shown] : 0.0;
}

// Collected afresh from the node on each call, so each level is scored over its own node's
// records.
Samples AutoPopulation(const NodeObject& node)
{
    Samples samples;
    node.CollectSamples(samples, true);
    return samples;
}

void AutoSet(Object& node, int number, const Variant& value) { node.SetProperty(number, value); }

} // namespace

SheetAutoDecomposer::SheetAutoDecomposer(Sheet& sheet, NodeObject& node)
    : sheet(sheet), start(node), study(sheet.GetStudy()), survey(sheet.GetSurvey()),
      statistics(sheet.GetStudy() ? &sheet.GetStudy()->statistics : nullptr)
{
    // Must be set before any score is asked for, as these rules go with every statistics request.
    rules.scalesAsNumbers = 0;
}

// Looks at every profile collected for the node: one that reduces to codes of this same question
// rules it out. Without a survey no question is free.
bool SheetAutoDecomposer::IsFree(const NodeObject& node, const Question& question) const
{
    if (!survey)
        return false;
    std::vector<const Profile*> profiles;
    node.CollectProfiles(profiles);
    for (const Profile* profile : profiles)
    {
        Array<int> codes;
        if (profile->GetQuestionCodes(*survey, codes) == &question)
            return false;
    }
    return true;
}

bool SheetAutoDecomposer::TopCategory(const NodeObject& node, const Question& question, int& index, double& count,
                                      String& label)
{
    if (!statistics)
        return false;
    const auto* f = dynamic_cast<const StatisticF*>(statistics->GetStatisticX(AutoPopulation(node), question, rules));
    if (!f)
        return false;
    // Starting from a count of 0 with a strict comparison, empty categories never win and the
    // first of equal counts stays. Counts 12, 30, 30 give index 1.
    index = -1;
    count = 0;
    for (int category = 1; category <= question.GetModalityCount(); ++category)
    {
        const double n = AutoCategoryCount(*f, category);
        if (n > count)
        {
            index = category - 1;
            count = n;
        }
    }
    if (index < 0)
        return false;
    label = question.GetModalities().GetAt(index);
    return true;
}

// A question is never crossed with itself. The target gives the rows and the question the columns,
// the same layout as in TargetLift.
bool SheetAutoDecomposer::TargetSignificance(const NodeObject& node, const Question& question,
                                             const Question& target, double& p, double& chiSquare)
{
    if (!statistics || &question == &target)
        return false;
    const auto* table =
        dynamic_cast<const StatisticFF*>(statistics->GetStatisticXX(AutoPopulation(node), target, question, rules, rules));
    if (!table || table->SignificanceClass() < AutoSignificant)
        return false;
    p = table->TestValue();
    chiSquare = table->ChiSquare();
    return true;
}

bool SheetAutoDecomposer::TargetLift(const NodeObject& node, const Question& question, const Question& target,
                                     int targetIndex, double& score, Array<int>& retained)
{
    score = 0;
    retained.SetCount(0);
    if (!statistics || &question == &target)
        return false;
    const auto* table =
        dynamic_cast<const StatisticFF*>(statistics->GetStatisticXX(AutoPopulation(node), target, question, rules, rules));
    // The row and column statistics are needed below to turn category numbers into table
    // positions.
    if (!table || table->SignificanceClass() < AutoSignificant || !table->GetRowStatistic() ||
        !table->GetColumnStatistic())
        return false;
    Vector rowSums;
    Vector columnSums;
    const double total = table->GetMargins(rowSums, columnSums);
    // The target index counts from 0, category numbers from 1.
    const int row = table->GetRowStatistic()->GetShownCategory(targetIndex + 1);
    const double rowTotal = row >= 0 && row < rowSums.GetCount() ? rowSums[row] : 0.0;
    // Also covers a target category absent from the table; past this point the row is valid and
    // the share is not zero.
    if (rowTotal == 0 || total == 0)
        return false;
    // The lift compares the target's share within a column to its share overall. With 30 target
    // records in 100 the share is 0.3; a column of 20 holding 9 of them gives 0.45 / 0.3 = 1.5 and
    // is retained, while one holding 6 gives 1.0 and is not.
    const double share = rowTotal / total;
    for (int category = 1; category <= question.GetModalityCount(); ++category)
    {
        const int column = table->GetColumnStatistic()->GetShownCategory(category);
        if (column < 0 || column >= columnSums.GetCount())
            continue;
        const double columnTotal = columnSums[column];
        // Columns under 10 are passed over, as a few records could produce a high lift by chance.
        if (columnTotal == 0 || columnTotal < AutoMinimumColumn)
            continue;
        const double lift = table->GetCounts()(row, column) / columnTotal / share;
        if (lift >= AutoMinimumLift - AutoLiftTolerance)
        {
            retained.Add(category);
            score += lift;
        }
    }
    // True even when no category reached the minimum lift; the score is then 0, which BestSplit
    // never picks.
    return true;
}

std::vector<SheetAutoDecomposer::Candidate> SheetAutoDecomposer::ListCandidates(int mode, const Question* target,
                                                                               int sortColumn)
{
    std::vector<Candidate> list;
    if (!survey || (mode == ExplainTarget && !target))
        return list;
    for (int place = 0; place < survey->GetQuestionCount(); ++place)
    {
        Question* question = survey->GetQuestion(place);
        if (!question || (question->GetType() & ClosedTypes) == 0 || !IsFree(start, *question))
            continue;
        Candidate made;
        made.question = question;
        int index = 0;
        if (mode == BestStrata ? !TopCategory(start, *question, index, made.count, made.label)
                               : !TargetSignificance(start, *question, *target, made.p, made.chiSquare))
            continue;
        // Stays at the end unless a better place is found, which keeps survey order for any sort
        // column but 1.
        auto before = list.end();
        if (sortColumn == 1)
            for (auto it = list.begin(); it != list.end(); ++it)
            {
                // Insertion sort, best first. Strata go by falling count, and at equal counts the
                // question with fewer categories comes first. Targets go by rising p; a candidate
                // with an equal p is put before those already listed.
                const bool goesBefore =
                    mode == BestStrata ? it->count < made.count ||
                                             (it->count == made.count &&
                                              it->question->GetModalityCount() > question->GetModalityCount())
                                       : it->p >= made.p;
                if (goesBefore)
                {
                    before = it;
                    break;
                }
            }
        list.insert(before, made);
    }
    return list;
}

String SheetAutoDecomposer::ScoreText(int mode, const Candidate& candidate) const
{
    if (mode == BestStrata)
        return Variant(candidate.count).ToString() + " (" + candidate.label + ")";
    // Without a study the raw numbers are written instead of the study's formats.
    const String p = study ? study->FormatPercent(candidate.p) : Variant(candidate.p).ToString();
    const String chi = study ? study->FormatNumber(candidate.chiSquare) : Variant(candidate.chiSquare).ToString();
    return "p = " + p + " (chi2 = " + chi + ")";
}

bool SheetAutoDecomposer::BestSplit(const NodeObject& node, const std::vector<Question*>& candidates,
                                    const Options& options, std::size_t& best, Array<int>& retained)
{
    // Only a score above 0 can win, and on a tie the earlier candidate stays. The outputs are
    // written only for a winner, so they mean nothing when the answer is false.
    double bestScore = 0;
    bool found = false;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        double score = 0;
        Array<int> codes;
        if (options.mode == ExplainTarget)
        {
            if (!options.target ||
                !TargetLift(node, *candidates[i], *options.target, options.targetIndex, score, codes))
                continue;
        }
        else
        {
            int index = 0;
            String label;
            if (!TopCategory(node, *candidates[i], index, score, label))
                continue;
            // In strata mode a single category is retained, turned from an index into a number
            // from 1.
            codes.Add(index + 1);
        }
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
            retained = codes;
            found = true;
        }
    }
    return found;
}

// Candidates come by value because each question used is erased from the list, so no question
// splits twice. Growth stops at the requested number of levels, or earlier when no candidate
// scores; the final settings, recalculation and layout run even if no level was made.
int SheetAutoDecomposer::Decompose(std::vector<Question*> candidates, const Options& options)
{
    // Holds the start, then the branch set aside at each level.
    std::vector<NodeObject*> recorded{&start};
    NodeObject* current = &start;
    int level = 0;
    while (current && level < options.levels)
    {
        std::size_t best = 0;
        Array<int> chosen;
        if (!BestSplit(*current, candidates, options, best, chosen))
            break;
        const Question& v = *candidates[best];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
        Array<int> rest;
        for (int category = 1; category <= v.GetModalityCount(); ++category)
            if (chosen.IndexOf(category) < 0)
                rest.Add(category);
        // For these two types the second branch negates the first one's expression instead of
        // listing the remaining codes. Where a record can carry several codes, listing them would
        // let it fall into both branches.
        const bool negated = v.GetType() == TypeMultiple || v.GetType() == TypeOrdered;
        Profile a;
        a.SetCodesCondition(v, chosen);
        Profile b;
        if (negated)
            b.expression = Basic::GetKeywordName(TokenNot) + " " + a.expression;
        else
            b.SetCodesCondition(v, rest);
        // A lone remaining category needs no collective name; several, or a negation, are shown as
        // the question's name followed by "Autres".
        if (negated || rest.GetCount() > 1)
            b.SetName(QuoteScriptName(v.GetName()) + " : " + InterfaceText("Autres"));
        sheet.SetNodeChildren(*current, {&a, &b});
        const std::vector<NodeObject*>& children = current->GetChildNodes();
        if (children.size() < 2)
            break; // a program without segmentation trees
        if (options.mode == ExplainTarget && options.target)
        {
            // The retained branch describes the target category, so its weight can be followed
            // from level to level. The index written here counts from 0.
            AutoSet(*children[0], NodeObject::DescribeItemProperty, Variant(1));
            AutoSet(*children[0], NodeObject::DescribedNameProperty, Variant(options.target->GetName()));
            AutoSet(*children[0], NodeObject::DescribedIndexProperty, Variant(options.targetIndex));
        }
        // With splitFirst the retained categories are split further and the others set aside;
        // otherwise it is the reverse.
        recorded.push_back(options.splitFirst ? children[1] : children[0]);
        current = options.splitFirst ? children[0] : children[1];
        ++level;
    }
    // Begins at 1 to leave out the starting node. The last node carried on was never recorded, so
    // it is not highlighted either.
    for (std::size_t i = 1; i < recorded.size(); ++i)
        AutoSet(*recorded[i], AutoCaptionBackground, Variant(AutoYellow));
    if (options.mode == ExplainTarget && options.target)
    {
        if (options.startProfile)
        {
            // Written after the splits, so they were scored on the starting node as it stood
            // before this selection. The code counts from 1, hence the + 1.
            Profile selected;
            selected.SetCodeCondition(*options.target, options.targetIndex + 1, false);
            AutoSet(start, AutoProfileActive, Variant(1));
            AutoSet(start, AutoProfileName, Variant(selected.GetDisplayName(survey, nullptr)));
            AutoSet(start, AutoProfileExpression, Variant(selected.expression));
        }
        AutoSet(start, AutoShowTitle, Variant(1));
        AutoSet(start, AutoShowValues, Variant(0));
        AutoSet(start, AutoShowTable, Variant(1));
        AutoSet(start, AutoShowChart, Variant(0));
        AutoSet(start, NodeObject::IllustrateProperty, Variant(1));
        AutoSet(start, NodeObject::IllustratingNameProperty, Variant(options.target->GetName()));
    }
    (void)sheet.Recalculate(true);
    // Done once, after all the splits and property changes, rather than at each level.
    sheet.OrganiseTree(start, -1);
    return level;
}
