/*
 * Decides which questions count towards a score and adds up their points. IsScoredQuestion is the
 * common filter: TotalScore and MaxScore both walk the questions through it, and ScoreValue
 * combines their results into the value of a score variable. The filter and the target come from
 * one shared ScoreSettings object, so changing it changes later results everywhere. NoScore marks
 * both a category without points and a total without any scored answer, and has to be tested
 * before arithmetic.
 */
#include "analysis/tools/scores/Scores.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quorin::tools
{

namespace
{

// Type 4, which score variables have, is left out, so a score cannot feed into another score.
bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

int PartOf(const SurveyDocument& doc, int q)
{
    const ScoreParts& parts = ScorePartServices();
    // Without a service each question is in part -1, so a filter on part 0 or higher then accepts
    // none.
    return parts.findQuestionPart ? parts.findQuestionPart(doc, q) : -1;
}

bool HasWordCharacter(const std::string& text)
{
    // The cast matters for accented letters: a negative char passed to isalnum is undefined
    // behaviour.
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string Compact(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

ScoreSettings& Scores()
{
    static ScoreSettings settings;
    return settings;
}

ScoreParts& ScorePartServices()
{
    static ScoreParts parts;
    return parts;
}

bool HasScores(const QuestionRecord& q) { return IsClosed(q.Type) && HasCategoryWeights(q); }

int NormaliseScores(QuestionRecord& q)
{
    // The table has 256 entries with categories from 1, so 255 is the highest usable count. With 3
    // categories, entries 4 to 255 are reset.
    const int count = std::clamp(q.NbModalites, 0, 255);
    for (int k = count + 1; k < 256; k++)
        q.Ponderations[static_cast<std::size_t>(k)] = NoScore;
    q.Ponderations[0] = 0.0;
    const bool any = HasCategoryWeights(q);
    if (!any)
        for (int k = 1; k <= count; k++)
            q.Ponderations[static_cast<std::size_t>(k)] = NoScore;
    q.weightsPresent = any ? 1 : 0;
    return any ? 1 : 0;
}

void NormaliseAllScores(SurveyDocument& doc)
{
    bool any = false;
    // The call stands left of || on purpose: the other way round, the first question with scores
    // would stop the following ones from being normalised.
    for (auto& q : doc.questions)
        any = NormaliseScores(*q) == 1 || any;
    Scores().anyScores = any;
}

bool IsQuestionInScoreScope(const SurveyDocument& doc, int q)
{
    // The range test comes first because Question(q) is read right after it; a stale index in the
    // settings therefore just matches nothing.
    if (q < 0 || q >= doc.QuestionCount() || !IsClosed(doc.Question(q).Type))
        return false;
    const ScoreSettings& s = Scores();
    switch (s.scope)
    {
    case 1: return q == s.scoreQuestion;
    case 2: return std::find(s.selected.begin(), s.selected.end(), q) != s.selected.end();
    // Any scope other than 1 and 2 takes every closed question.
    default: return true;
    }
}

bool IsScoredQuestion(const SurveyDocument& doc, int q, bool withScoresOnly)
{
    if (!IsQuestionInScoreScope(doc, q))
        return false;
    if (withScoresOnly && !HasScores(doc.Question(q)))
        return false;
    const ScoreSettings& s = Scores();
    if (s.partFilter != -1 && PartOf(doc, q) != s.partFilter)
        return false;
    // A list without a letter or digit, such as " , ", counts as no list and leaves all questions
    // in.
    if (s.partial && HasWordCharacter(s.partialList))
        return IsValueInList(q + 1, s.partialList.c_str()) != 0;
    return true;
}

double TotalScore(SurveyDocument& doc, int observation, const unsigned char* record, std::string* detail)
{
    if (record == nullptr)
        record = GetAnswerField(doc, -1, observation);
    // Starting from NoScore rather than 0 keeps a real total of 0 apart from an observation
    // without any scored answer.
    double total = NoScore;
    std::string text;
    bool cut = false;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (!IsScoredQuestion(doc, q, true))
            continue;
        const QuestionRecord& r = doc.Question(q);
        double own = NoScore;
        // At least one slot is read even when MaxReponses is 0; with no record the loop is skipped
        // and the question shows as "-".
        for (int slot = 0; slot < std::max(1, r.MaxReponses) && record != nullptr; slot++)
        {
            const int c = OldFieldByte(doc, q, record, slot);
            const double points = c != 0 ? r.Ponderations[static_cast<std::size_t>(c)] : NoScore;
            if (points == NoScore)
                continue;
            // The first points replace the marker by 0 before adding: answers worth 3 and 2 give
            // 3, then 5.
            own = (own == NoScore ? 0 : own) + points;
            total = (total == NoScore ? 0 : total) + points;
        }
        // Entries stop once the text has reached 245 characters; the total goes on counting the
        // remaining questions.
        if (text.size() < 245)
            text += own == NoScore ? std::string(" -\t") : Compact("%2g\t", own);
        else if (!cut && text.size() < 252)
        {
            text += "...";
            cut = true;
        }
    }
    if (!text.empty())
        text.pop_back();
    if (detail != nullptr)
        *detail = text;
    return total;
}

double MaxScore(const SurveyDocument& doc, const std::vector<std::vector<double>>* rows)
{
    double maximum = 0;
    std::size_t listed = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        // Typed rows exist for questions without stored scores too, so having scores is required
        // only when the questions' own are used.
        if (!IsScoredQuestion(doc, q, rows == nullptr))
            continue;
        const QuestionRecord& r = doc.Question(q);
        std::vector<double> scores;
        if (rows != nullptr)
            scores = listed < rows->size() ? (*rows)[listed] : std::vector<double>();
        else
            scores.assign(r.Ponderations.begin() + 1, r.Ponderations.begin() + 1 + std::clamp(r.NbModalites, 0, 255));
        listed++;
        std::vector<bool> taken(scores.size(), false);
        // Takes the best remaining score once per allowed answer. Scores 5, 3 and -1 with three
        // answers give 5 + 3 = 8, the -1 being left out. Entries are marked by position, so two
        // categories worth 4 can both count.
        for (int slot = 0; slot < std::max(1, r.MaxReponses); slot++)
        {
            int best = -1;
            for (std::size_t k = 0; k < scores.size(); k++)
                if (!taken[k] && scores[k] != NoScore && (best < 0 || scores[k] > scores[static_cast<std::size_t>(best)]))
                    best = static_cast<int>(k);
            if (best < 0)
                break;
            taken[static_cast<std::size_t>(best)] = true;
            const double score = scores[static_cast<std::size_t>(best)];
            // The first pick counts even when negative: a question whose scores are -2 and -4
            // contributes -2.
            if (score > 0 || slot == 0)
                maximum += score;
        }
    }
    Scores().lastMaximum = maximum;
    return maximum;
}

double ScoreValue(SurveyDocument& doc, const unsigned char* record)
{
    const double total = TotalScore(doc, 0, record, nullptr);
    // NoScore must leave unscaled, or it would turn into an ordinary-looking number.
    if (!Scores().toTarget || total == NoScore)
        return total;
    const double maximum = MaxScore(doc, nullptr);
    // With target 20, a total of 6 out of 8 becomes 20 * 6 / 8 = 15. A maximum of 0 cannot be
    // divided by and gives no score.
    return maximum != 0 ? Scores().target * total / maximum : NoScore;
}

std::string ScoreText(double score)
{
    if (score == NoScore)
        return {};
    char text[64];
    // The space flag and width 3 pad short numbers: 5 becomes "  5" and -2 becomes " -2".
    std::snprintf(text, sizeof text, "% 3g", score);
    (void)ApplyNumberPunctuation(text, sizeof text);
    return text;
}

} // namespace quorin::tools
