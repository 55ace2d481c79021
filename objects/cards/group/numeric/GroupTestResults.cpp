// The label of test results and comment of a group card: one line per
// cross or closed-by-numeric cell, the correlation of two numeric
// questions, the alpha of a scale of several.
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/group/GroupBoldText.h"

#include "objects/labels/Label.h"
#include "objects/results/ResultsSetup.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/Statistic.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/numeric/StatisticNN.h"

#include <cmath>

namespace
{

} // namespace

String GroupObject::TestResultsPrefix(const Question* row, const Question* column) const
{
    // A negative setting is raised to 0 before it is used as a length.
    const int length = std::max(Service<ResultsSetup>::Get().GetMaxCaptionLength(), 0);
    const String rowCaption = row ? Caption(*row).Abbreviate(length) : String();
    const String columnCaption = column ? Caption(*column).Abbreviate(length) : String();
    // A missing question leaves its side empty, but the slash stays, so the two places can still
    // be told apart.
    return rowCaption + " / " + columnCaption + " ";
}

// Builds the text in a fixed order: cross cells, mixed cells, the pair of numeric questions, the
// alpha, then the comment. Each result ends with its own line break. The tests and the comment are
// switched separately, so either can appear alone.
String GroupObject::MakeTestResultsText(const TableOf<StatisticFF>& cross, const TableOf<StatisticFN>& mixed,
                                        const String& note) const
{
    String text;
    if (showTest == 1)
    {
        // The names are needed only to tell several cells apart. The count covers positions, null
        // ones included: a 1 by 2 table with one empty cell still gets the prefix.
        const bool crossPrefix = cross.GetRowCount() * cross.GetColumnCount() > 1;
        for (int r = 0; r < cross.GetRowCount(); ++r)
            for (int c = 0; c < cross.GetColumnCount(); ++c)
                if (const StatisticFF* ff = cross(r, c))
                {
                    if (crossPrefix)
                        text += TestResultsPrefix(ff->GetFirstQuestion(), ff->GetSecondQuestion());
                    text += "p = " + GroupBoldText(FormatPercent(ff->TestValue())) +
                            " ; chi2 = " + GroupBoldText(FormatNumber(ff->ChiSquare())) +
                            " ; ddl = " + GroupBoldText(IntegerText(ff->GetDegreesOfFreedom())) + " (" +
                            GroupBoldText(GetSignificanceText(ff->SignificanceClass())) + ")\r\n";
                }
        const bool mixedPrefix = mixed.GetRowCount() * mixed.GetColumnCount() > 1;
        for (int r = 0; r < mixed.GetRowCount(); ++r)
            for (int c = 0; c < mixed.GetColumnCount(); ++c)
                if (const StatisticFN* fn = mixed(r, c))
                {
                    if (mixedPrefix)
                        text += TestResultsPrefix(fn->GetFirstQuestion(), fn->GetSecondQuestion());
                    // Both are filled by the call below: the first is shown as p, the second as F.
                    double test = 0;
                    double f = 0;
                    fn->GetAnalysisOfVariance(test, f);
                    text += "p = " + GroupBoldText(FormatPercent(test)) +
                            " ; F = " + GroupBoldText(FormatNumber(f)) + " (" +
                            GroupBoldText(GetSignificanceText(fn->SignificanceClass())) + ")\r\n";
                }
        // The regression line is written for exactly one pair; with several pairs nothing is
        // written for them.
        if (numericPairStatistics.GetCount() == 1)
        {
            const StatisticNN& nn = *numericPairStatistics[0];
            const double r = nn.GetCorrelation();
            const double b = nn.GetIntercept();
            // The signs are written apart from the absolute values, so they stay outside the bold
            // text and the equation reads naturally: a slope of 2 with an intercept of -3 gives
            // "2x - 3", not "2x + -3".
            text += "r = " + String(r < 0 ? "-" : "+") + GroupBoldText(FormatNumber(std::fabs(r))) + " (" +
                    GroupBoldText(GetSignificanceText(nn.SignificanceClass())) +
                    ") y = " + GroupBoldText(FormatNumber(nn.GetSlope())) + "x" + (b < 0 ? " - " : " + ") +
                    GroupBoldText(FormatNumber(std::fabs(b))) + "\r\n";
        }
        // The alpha needs at least three numeric questions; two are covered by the correlation
        // above.
        if (numericStatistics.GetCategoryCount() > 2)
        {
            Samples samples;
            CollectSamples(samples, true);
            text += "Alpha de Cronbach = " + GroupBoldText(FormatNumber(numericStatistics.CronbachAlpha(samples))) +
                    "\r\n";
        }
    }
    if (showComment == 1)
    {
        // Reads the card's current analysis. During a rebuild that can be the temporary one of a
        // list layout, so the comment then matches the map being drawn.
        const String comment = CommentText(analysis) + note;
        // The results already end with a line break, so this one adds a blank line, and only when
        // there is something on both sides of it.
        if (!comment.IsEmpty() && !text.IsEmpty())
            text += "\r\n";
        text += comment;
    }
    return text;
}

// Returns null when the part is switched off or the text is empty; the rebuild then gives the
// label no row in the grid.
std::unique_ptr<Label> GroupObject::BuildValuesLabel(const TableOf<StatisticFF>& cross,
                                                     const TableOf<StatisticFN>& mixed, const String& note) const
{
    if (!parts[ValuesPart])
        return nullptr;
    const String text = MakeTestResultsText(cross, mixed, note);
    return text.IsEmpty() ? nullptr : MakeGroupLabel(ValuesGroup, text, true);
}
