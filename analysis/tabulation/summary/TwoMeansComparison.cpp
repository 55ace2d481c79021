/*
 * Compares the means of two questions with Student's t test on a pooled variance. CompareTwoMeans
 * fetches the accumulated statistics of both questions, CompareMeanStatistics does the arithmetic,
 * and the resulting sentence goes into the notes of the current result. The user then sees the
 * legend dialog, and the sentence stays only if that dialog returns 1.
 */
#include "analysis/tabulation/summary/SummaryTables.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "analysis/shell/ShellMessages.h"

#include <cmath>

namespace quorin
{

namespace
{

// The Student scale of the significance grades.
constexpr int StudentScale = 4;

std::string Number(double v, int decimals) { return FormatDecimalText(true, decimals, v); }

} // namespace

// Slot 6 is the count, 3 the sum and 4 the sum of squares. Values 1, 2, 3 against 4, 5, 6 give
// means 2 and 5, squared deviations 2 and 2, a pooled variance of 4 / 4 = 1, an error of about
// 0.816, t of about -3.67 and 4 degrees of freedom.
MeansStudent CompareMeanStatistics(const std::array<double, 10>& first, const std::array<double, 10>& second)
{
    MeansStudent r;
    const double n1 = first[6];
    const double n2 = second[6];
    // Needs an observation on each side and more than two in total, or the divisions below would
    // have a zero divisor.
    if (n1 == NotCounted || n2 == NotCounted || n1 < 1.0 || n2 < 1.0 || n1 + n2 <= 2.0)
        return r;
    const double m1 = first[3] / n1;
    const double m2 = second[3] / n2;
    // Sums of squared deviations, each (n - 1) s^2.
    const double q1 = std::max(0.0, first[4] - first[3] * first[3] / n1);
    const double q2 = std::max(0.0, second[4] - second[3] * second[3] / n2);
    const double pooled = (q1 + q2) / (n1 + n2 - 2.0);
    const double error = std::sqrt(pooled * (1.0 / n1 + 1.0 / n2));
    // Adding 0.5 before the truncating cast rounds to the nearest integer.
    r.degrees = static_cast<int>(n1 + n2 - 2.0 + 0.5);
    // Without any spread t cannot be divided out: equal means give confidence 0, different ones
    // give 1.
    if (error <= 0.0)
    {
        r.t = m1 == m2 ? 0.0 : UndefinedStatistic;
        r.confidence = m1 == m2 ? 0.0 : 1.0;
    }
    else
    {
        r.t = (m1 - m2) / error;
        r.confidence = StudentConfidence(r.t, r.degrees);
    }
    r.valid = true;
    return r;
}

int CompareTwoMeans(int q1, int q2)
{
    ResultTable* t = CurrentResult();
    const SurveyDocument& doc = EngineSurvey();
    if (!t || !IsValidQuestionIndex(doc, q1) || !IsValidQuestionIndex(doc, q2))
        return 0;
    const QuestionAccumulator* a = QuestionCounts(q1);
    const QuestionAccumulator* b = QuestionCounts(q2);
    if (!a || !b)
        return 0;
    const MeansStudent r = CompareMeanStatistics(a->stats, b->stats);
    if (!r.valid)
        return 0;
    t->Statistics()[9] = r.confidence;
    const int decimals = Display().numberDecimals;
    // Copied before the sentence is appended, so that the notes can be put back if the dialog is
    // not accepted.
    const std::string kept = t->Notes;
    t->Notes += "\r\n" +
                FillPlaceholders(PaperText(-1, "Comparaison des moyennes de '#' et '#' :"),
                                 {GetQuestionName(doc, q1), GetQuestionName(doc, q2)}) +
                "\r\n" +
                FillPlaceholders(PaperText(-1, "t = #, p = #, #"),
                                 {Number(r.t, decimals), CapHundredPercent(Number(100.0 * r.confidence, decimals)) + "%",
                                  SignificanceWording(r.confidence, StudentScale, 0)}) +
                "\r\n";
    if (EditResultLegend() == 1)
        return 1;
    t->Notes = kept;
    return 0;
}

} // namespace quorin
