/*
 * Turns the scores of the questions in scope into editable lines, reads such lines back, and lists
 * the total score of each selected observation. A heading line in brackets opens a question and
 * the lines after it carry its categories in order. Headings and labels are not looked up on the
 * way back: StoreScaleList matches by position alone, so the scope and the line order must be the
 * same as when ScaleListLines ran.
 */
#include "analysis/tools/scores/Scores.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace quorin::tools
{

namespace
{

// Takes what follows the last equals sign. A line without one gives an empty text, which counts as
// no score typed.
std::string ScorePart(const std::string& line)
{
    const std::size_t eq = line.rfind('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

std::string Trim(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The format must take exactly one double. Text beyond 63 characters is cut.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::vector<std::string> ScaleListLines(const SurveyDocument& doc)
{
    std::vector<std::string> lines;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (!IsQuestionInScoreScope(doc, q))
            continue;
        const QuestionRecord& r = doc.Question(q);
        lines.push_back(std::string("[") + r.Libelle.Get() + "]");
        const bool scored = HasScores(r);
        for (int c = 1; c <= std::min(r.NbModalites, 255); c++)
        {
            std::string label = GetCategoryLabel(doc, q, c);
            std::replace(label.begin(), label.end(), '=', ':');
            // The leading spaces also keep a label that begins with a bracket from being read back
            // as a heading, since only the first character of a line is tested.
            lines.push_back("   " + label + "=" +
                            (scored ? ScoreText(r.Ponderations[static_cast<std::size_t>(c)]) : std::string()));
        }
    }
    return lines;
}

// One inner list per heading; lines before the first heading are ignored. "[Q]", "   A=2", "   B="
// give 2 and NoScore, or 2 and 0 with withEmptyAsZero.
std::vector<std::vector<double>> ScaleListScores(const std::vector<std::string>& lines, bool withEmptyAsZero)
{
    std::vector<std::vector<double>> scores;
    for (const std::string& line : lines)
    {
        if (!line.empty() && line[0] == '[')
        {
            scores.emplace_back();
            continue;
        }
        if (scores.empty())
            continue;
        const std::string typed = Trim(ScorePart(line));
        // Any line under a heading adds an entry, even a blank one, so a line inserted or removed
        // shifts the categories after it.
        scores.back().push_back(typed.empty() ? (withEmptyAsZero ? 0.0 : NoScore) : ParseNumberText(typed.c_str()));
    }
    return scores;
}

// Returns whether at least one score differs from what was stored; only then is the document
// marked modified.
bool StoreScaleList(SurveyDocument& doc, const std::vector<std::string>& lines)
{
    const std::vector<std::vector<double>> scores = ScaleListScores(lines, false);
    bool changed = false;
    std::size_t listed = 0;
    for (int q = 0; q < doc.QuestionCount() && listed < scores.size(); q++)
    {
        if (!IsQuestionInScoreScope(doc, q))
            continue;
        QuestionRecord& r = doc.Question(q);
        // The index advances only for questions in scope, which keeps it in step with the
        // headings.
        const std::vector<double>& typed = scores[listed++];
        // Entry k belongs to category k + 1, so the limit keeps the index within 255.
        for (std::size_t k = 0; k < typed.size() && k < 255; k++)
            if (r.Ponderations[k + 1] != typed[k])
            {
                r.Ponderations[k + 1] = typed[k];
                changed = true;
            }
        (void)NormaliseScores(r);
    }
    if (changed)
        doc.modified = true;
    return changed;
}

ScoresListing ListScores(SurveyDocument& doc, int illustrating, bool detail)
{
    ScoresListing listing;
    listing.maximum = MaxScore(doc, nullptr);
    const int digits = DigitCount(std::max(1, doc.observationCount));
    // The extremes start at opposite ends of the range so that the first total replaces both;
    // lowest() is needed because min() of a double is a small positive number.
    double lowest = std::numeric_limits<double>::max();
    double highest = std::numeric_limits<double>::lowest();
    double sum = 0;
    int scored = 0;
    bool whole = true;
    OpenWaitDialog(0, doc.observationCount);
    SetWaitText(FrenchText("Calcul des scores..."));
    for (int i = 0; i < doc.observationCount; i++)
    {
        (void)StepWaitDialog(i, doc.observationCount);
        if (IsObservationSelected(doc, i) == 0)
            continue;
        std::string parts;
        const double total = TotalScore(doc, i, nullptr, &parts);
        // An observation without a total is still listed, with a dash, but stays out of the range
        // and the mean.
        std::string score = total == NoScore ? std::string("    -") : Format("%5g", total);
        if (total != NoScore)
        {
            lowest = std::min(lowest, total);
            highest = std::max(highest, total);
            sum += total;
            scored++;
            whole = whole && std::floor(total) == total;
        }
        char number[32];
        // The observation number is padded to a common width so that the column lines up.
        std::snprintf(number, sizeof number, "%*d", digits, i + 1);
        std::string line = number;
        if (illustrating >= 0 && illustrating < doc.QuestionCount())
            line += "\t" + FormatAnswer(doc, illustrating, i, nullptr, 255);
        line += "\t= " + score;
        if (detail)
            line += Format("/%g", listing.maximum) + " (" + parts + ")";
        listing.lines.push_back(line);
    }
    CloseWaitDialog();
    // Without a scored observation the summary stays empty, which also avoids dividing by zero.
    if (scored > 0)
    {
        const int decimals = Display().numberDecimals;
        listing.summary = PaperText("Les scores sont compris entre # et #, la moyenne est de #");
        // Totals of 3 and 4 show a range without decimals, while their mean of 3.5 uses the
        // configured number; one fractional total gives the range decimals too.
        listing.summary = FillPlaceholders(listing.summary, {FormatDecimalText(false, whole ? 0 : decimals, lowest),
                                                             FormatDecimalText(false, whole ? 0 : decimals, highest),
                                                             FormatDecimalText(false, decimals, sum / scored)});
    }
    return listing;
}

} // namespace quorin::tools
