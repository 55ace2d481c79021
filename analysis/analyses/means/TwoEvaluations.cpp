/*
 * Builds a table that sets each criterion's mean beside a second measure: its correlation with a
 * global question, its position in a ranked question, or its mean in a second battery. The choice
 * is checked, the table is created with a counts record held in a static, and one pass over the
 * selected observations fills per-criterion accumulators that become the two columns. The criteria
 * come from the chosen questions and the mode from a shared choice, both read again at each stage,
 * so they must stay unchanged between creation, computation and comment.
 */
#include "analysis/analyses/means/TwoEvaluations.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansTexts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValueReader.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <memory>

namespace quorin
{

namespace
{

constexpr int TwoEvaluationsPassKind = 12;
constexpr int RankedType = 3;
constexpr int MultipleType = 2;

// The table's counts record (its Source), held while the table lives.
std::unique_ptr<QuestionAccumulator>& TwoEvaluationsCounts()
{
    static std::unique_ptr<QuestionAccumulator> counts;
    return counts;
}

std::vector<int> ChosenCriteria()
{
    const QuestionChoice& chosen = ChosenQuestions();
    // The announced count is bounded on both sides: a negative one gives an empty list, and 5
    // announced with 3 stored gives 3.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, chosen.CriteriaCount)), chosen.CriteriaList.size());
    return {chosen.CriteriaList.begin(), chosen.CriteriaList.begin() + static_cast<std::ptrdiff_t>(n)};
}

bool Contains(const std::vector<int>& list, int q) { return std::find(list.begin(), list.end(), q) != list.end(); }

// Sums weight and weighted value together, skipping missing answers in both so that they do not
// pull the mean down. A 4 with weight 2 and a 7 with weight 1 give 15 over 3, a mean of 5. With no
// weight at all the mean is missing.
struct WeightedMean
{
    double weight = 0.0, sum = 0.0;
    void Add(double w, double value)
    {
        if (value == MeansMissingValue)
            return;
        weight += w;
        sum += w * value;
    }
    double Mean() const { return weight > 0.0 ? sum / weight : MeansMissingValue; }
};

// Keeps the sums needed for a correlation, so that no observation has to be stored: the count,
// both variables, their squares and their product.
struct Correlation
{
    double n = 0, x = 0, xx = 0, g = 0, gg = 0, xg = 0;
    double Value() const
    {
        const double sdx = MeansStandardDeviation(x, xx, n);
        const double sdg = MeansStandardDeviation(g, gg, n);
        // A variable that does not vary has a zero deviation; the coefficient is then undefined
        // and is given as missing instead of dividing by zero.
        if (n == 0.0 || sdx == MeansMissingValue || sdg == MeansMissingValue || sdx * sdg == 0.0)
            return MeansMissingValue;
        // The covariance divided by both deviations. For x of 1, 2, 3 and g of 2, 4, 6, the
        // products sum to 28, less 6 * 12 / 3 = 24, which leaves 4, and over n - 1 a covariance of
        // 2.
        return (xg - x * g / n) / (n - 1.0) / sdg / sdx;
    }
};

// The first three lists are indexed from 0 by criterion, while the scores are indexed from 1 by
// category code and so need one more entry.
struct TwoEvaluationsPass
{
    std::vector<WeightedMean> first, second;
    std::vector<Correlation> correlations;
    std::vector<double> scores;
    int observations = 0;
};

// Each record's values of the criteria and of the second evaluations (the
// global question or the second battery), each question's field found once.
std::vector<int> ReadSeconds(const TwoEvaluationsChoice& choice)
{
    switch (choice.mode)
    {
    // Takes the first entry without a test, so the choice must have passed its check before the
    // readers are built.
    case GlobalEvaluation: return {choice.seconds.front()};
    case SecondEvaluation: return choice.seconds;
    default: return {}; // the ranked question's codes are read apart
    }
}

struct TwoEvaluationsReading
{
    // In the initializers, criteria names the parameter and not the reader member. The buffers get
    // one place per question read, because the readers fill them through a bare pointer; y is
    // empty for the ranked question.
    TwoEvaluationsReading(const SurveyDocument& doc, const std::vector<int>& criteria, const TwoEvaluationsChoice& choice)
        : criteria(doc, criteria), seconds(doc, ReadSeconds(choice)), x(criteria.size()), y(ReadSeconds(choice).size())
    {
    }

    AnswerValueReader criteria, seconds;
    std::vector<double> x, y;
};

void CountObservation(const SurveyDocument& doc, const TwoEvaluationsChoice& choice, TwoEvaluationsReading& reading,
                      TwoEvaluationsPass& pass, const unsigned char* record, int observation)
{
    // Counts every selected observation, even one that answered nothing, since the position scores
    // are divided by this total.
    pass.observations++;
    // The weight enters the means only; the correlation and the position scores take each
    // observation once.
    const double w = ObservationWeight(observation);
    const std::size_t C = reading.x.size();
    reading.criteria.Read(record, reading.x.data());
    reading.seconds.Read(record, reading.y.data());
    for (std::size_t k = 0; k < C; k++)
        pass.first[k].Add(w, reading.x[k]);
    // The two batteries are paired by position: second question k evaluates criterion k, which is
    // why their sizes must be equal.
    if (choice.mode == SecondEvaluation)
        for (std::size_t k = 0; k < C; k++)
            pass.second[k].Add(w, reading.y[k]);
    if (choice.mode == GlobalEvaluation)
    {
        const double g = reading.y.front();
        // A missing global answer ends the loop at once. A missing criterion skips only that
        // criterion, so each correlation rests on its own set of complete pairs and its own count.
        for (std::size_t k = 0; k < C && g != MeansMissingValue; k++)
        {
            const double x = reading.x[k];
            if (x == MeansMissingValue)
                continue;
            Correlation& r = pass.correlations[k];
            r.n += 1.0;
            r.x += x;
            r.xx += x * x;
            r.g += g;
            r.gg += g * g;
            r.xg += x * g;
        }
    }
    if (choice.mode == RankInRankedQuestion)
    {
        const QuestionRecord& R = doc.Question(choice.seconds.front());
        // At least one slot is read, and never more than the field's width, so that the reading
        // stays inside this question's field.
        const int M = std::max(1, std::min(R.MaxReponses, R.fieldWidth));
        for (int slot = 0; slot < M; slot++)
        {
            const int c = GetCategoryCode(record + R.fieldOffset + slot);
            // In a ranked question with three slots, the first category cited earns 3, the second
            // 2 and the third 1; in a question of another type each earns 1. Codes outside 1 to
            // the number of criteria, such as an unused slot, earn nothing.
            if (c >= 1 && c <= static_cast<int>(C))
                pass.scores[static_cast<std::size_t>(c)] += R.Type == RankedType ? M - slot : 1.0;
        }
    }
}

void TitleTwoEvaluations(ResultTable& t, const std::vector<int>& criteria, int mode)
{
    const SurveyDocument& doc = EngineSurvey();
    // Rows follow the order of the criteria, row r for entry r - 1. The counts set here decide how
    // much of the table is in use.
    t.RowCount = static_cast<int>(criteria.size());
    t.ColumnCount = 2;
    for (int r = 1; r <= t.RowCount; r++)
    {
        t.RowLabels[static_cast<std::size_t>(r)] = GetQuestionName(doc, criteria[static_cast<std::size_t>(r - 1)]);
        t.RowFlags[static_cast<std::size_t>(r)] |= FlagData;
    }
    t.ColumnHeaders[1] = mode == SecondEvaluation ? PaperText(970, "Moyenne (eval 1)") : PaperText(967, "Moyenne");
    t.ColumnHeaders[2] = mode == GlobalEvaluation        ? PaperText(968, "Coef. de corrélation")
                         : mode == RankInRankedQuestion ? PaperText(969, "Indicateur de position")
                                                        : PaperText(971, "Moyenne (eval 2)");
    t.ColumnFlags[1] |= FlagData;
    t.ColumnFlags[2] |= FlagData;
}

} // namespace

TwoEvaluationsChoice& TwoEvaluations()
{
    static TwoEvaluationsChoice choice;
    return choice;
}

// Gives 0 for a usable choice, otherwise the reason: 1 for a bad number of criteria or no second
// question, 2 for a question used on both sides, 3 for sizes that do not match, 4 for an unknown
// mode. The first reason met is the one returned.
int CheckTwoEvaluations(const std::vector<int>& criteria, const TwoEvaluationsChoice& choice)
{
    const SurveyDocument& doc = EngineSurvey();
    if (criteria.size() < 3 || criteria.size() > 255)
        return 1;
    switch (choice.mode)
    {
    case GlobalEvaluation:
        if (choice.seconds.empty() || choice.seconds.front() < 0)
            return 1;
        return Contains(criteria, choice.seconds.front()) ? 2 : 0;
    case RankInRankedQuestion:
        if (choice.seconds.empty() || choice.seconds.front() < 0 || choice.seconds.front() >= doc.QuestionCount())
            return 1;
        // Category code k stands for criterion k, so a list of five criteria needs a ranked
        // question with exactly five categories.
        return doc.Question(choice.seconds.front()).NbModalites != static_cast<int>(criteria.size()) ? 3 : 0;
    case SecondEvaluation:
        if (choice.seconds.size() != criteria.size())
            return 3;
        for (int q : choice.seconds)
            if (Contains(criteria, q))
                return 2;
        return 0;
    default: return 4;
    }
}

std::string TwoEvaluationsRefusal(int code)
{
    switch (code)
    {
    case 1: return LoadScreenString(15025);
    case 2: return LoadScreenString(15026);
    case 3: return LoadScreenString(15027);
    default: return LoadScreenString(15028);
    }
}

int CreateTwoEvaluationsTable()
{
    const SurveyDocument& doc = EngineSurvey();
    const std::vector<int> criteria = ChosenCriteria();
    const TwoEvaluationsChoice& choice = TwoEvaluations();
    if (CheckTwoEvaluations(criteria, choice) != 0)
        return 0;
    // The check above does not bound the criteria, nor all the second questions; here each index
    // is held within the questionnaire before it is used.
    for (int q : criteria)
        if (q < 0 || q >= doc.QuestionCount())
            return 0;
    for (int q : choice.seconds)
        if (q < 0 || q >= doc.QuestionCount())
            return 0;
    // The old table is freed first, because storing the new record below destroys the previous
    // one, which that table's Source may still point to.
    FreeResultTable();
    auto counts = std::make_unique<QuestionAccumulator>();
    counts->rowQuestion = criteria.front();
    ResultTable& t = NewResultTable(TwoEvaluationsKind);
    // Source is a plain pointer and owns nothing. Moving the record into the static holder does
    // not change its address, so the pointer stays valid until the holder is given another record.
    t.Source = counts.get();
    TwoEvaluationsCounts() = std::move(counts);
    ResetTableSelection(t);
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

void ComputeTwoEvaluations()
{
    ResultTable* table = CurrentResult();
    if (!table || table->Kind != TwoEvaluationsKind)
        return;
    ResultTable& t = *table;
    SurveyDocument& doc = EngineSurvey();
    const std::vector<int> criteria = ChosenCriteria();
    const TwoEvaluationsChoice& choice = TwoEvaluations();
    // The choice is shared and may have changed since creation, so it is checked again before the
    // lists are sized from it.
    if (CheckTwoEvaluations(criteria, choice) != 0)
        return;
    TitleTwoEvaluations(t, criteria, choice.mode);
    const std::size_t C = criteria.size();
    TwoEvaluationsPass pass;
    pass.first.resize(C);
    pass.second.resize(C);
    pass.correlations.resize(C);
    pass.scores.assign(C + 1, 0.0);
    TwoEvaluationsReading reading(doc, criteria, choice);
    (void)ScanObservations(doc, TwoEvaluationsPassKind, [&](unsigned char* record, int observation) {
        if (IsObservationSelected(doc, observation))
            CountObservation(doc, choice, reading, pass, record, observation);
    });
    for (std::size_t k = 0; k < C; k++)
    {
        // Accumulators count from 0 and table rows from 1; the scores are read at k + 1 because
        // they are kept by category code.
        const int r = static_cast<int>(k) + 1;
        t.ShownValues[r][1] = pass.first[k].Mean();
        switch (choice.mode)
        {
        case SecondEvaluation: t.ShownValues[r][2] = pass.second[k].Mean(); break;
        case GlobalEvaluation: t.ShownValues[r][2] = pass.correlations[k].Value(); break;
        default:
            // The total score is spread over all selected observations, those that did not cite
            // the criterion included: 25 points over 10 observations give 2.5. With none selected
            // the cell is missing.
            t.ShownValues[r][2] = pass.observations > 0 ? pass.scores[k + 1] / pass.observations : MeansMissingValue;
            break;
        }
    }
}

std::string FormatTwoEvaluationsCell(int row, int column)
{
    const ResultTable* t = CurrentResult();
    if (!t || t->Kind != TwoEvaluationsKind || row < 0 || column < 0 || row >= ResultSlots || column >= ResultSlots)
        return "";
    // The top left corner is left empty, whatever the header list holds there.
    if (row == 0)
        return column == 0 ? std::string() : t->ColumnHeaders[static_cast<std::size_t>(column)];
    if (column == 0)
        return t->RowLabels[static_cast<std::size_t>(row)];
    const double value = t->ShownValues[row][column];
    return value == MeansMissingValue ? std::string("-") : MeansNumberText(value);
}

void BuildTwoEvaluationsTitle()
{
    if (ResultTable* t = CurrentResult())
        t->Title += PaperText(974, "TABLEAU 2 EVALUATIONS");
}

void BuildTwoEvaluationsComment()
{
    ResultTable* t = CurrentResult();
    if (!t)
        return;
    const TwoEvaluationsChoice& choice = TwoEvaluations();
    const SurveyDocument& doc = EngineSurvey();
    // The name fills the # of the sentence for the first two modes; an empty choice leaves it
    // blank instead of reading a first entry that does not exist.
    const std::string second = choice.seconds.empty() ? std::string() : GetQuestionName(doc, choice.seconds.front());
    switch (choice.mode)
    {
    case GlobalEvaluation:
        t->Notes += FillPlaceholders(PaperText(977, "La seconde colonne donne le coefficient de corrélation de chaque "
                                                    "critère avec la question '#'."),
                                     {second});
        break;
    case RankInRankedQuestion:
        t->Notes += FillPlaceholders(PaperText(978, "La seconde colonne indique la position moyenne du critère dans la "
                                                    "question ordonnée '#'.\r\nPlus cette valeur est élevée, plus le "
                                                    "critère est cité dans les premiers rangs."),
                                     {second});
        break;
    default:
        t->Notes += PaperText(979, "La seconde colonne donne la moyenne pour une seconde évaluation des critères.");
        break;
    }
    t->Notes += "\r\n";
}

} // namespace quorin
