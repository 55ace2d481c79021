/*
 * Flags unusual observations and stores the result as up to two new questions of the survey.
 * QualifyObservations first has FindSingularFlags judge each observation, keeps the flags in the
 * static Run(), then adds the questions and starts the variable pipeline. The pipeline reaches
 * back through the computation registered for SingularFlagsKind, which turns the stored flags into
 * category codes. The order matters: the flags come from the selection marks and the question
 * count, and both change later in the same run.
 */
#include "analysis/tools/qualify/Qualification.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/combine/CombineTools.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <cmath>

namespace quorin::tools
{

namespace
{

// A value equal to this counts as no answer: it stays out of the moments and is not flagged as
// singular.
constexpr double Missing = 32767.0;

// What the kind-44 computation reads while the variables are written.
struct QualificationRun
{
    SingularObservations flags;
    int observationVariable = -1; // QualitéObservation
    int variablesVariable = -1;   // QualitéVariables
};

// Shared state, because the registered computation receives only the document and a record and has
// no parameter for the flags.
QualificationRun& Run()
{
    static QualificationRun run;
    return run;
}

// Takes marked questions in questionnaire order and stops at MostAnalysedVariables. The position
// in this list plus one later becomes a category code held in one byte, so the limit of 255 must
// not be raised alone.
std::vector<int> AnalysedQuestions(const SurveyDocument& doc)
{
    std::vector<int> analysed;
    for (int q = 0; q < doc.QuestionCount() && analysed.size() < MostAnalysedVariables; q++)
        if (doc.runtime[static_cast<std::size_t>(q)].selected != 0)
            analysed.push_back(q);
    return analysed;
}

// Returns an owned copy, independent of the pointer GetAnswerField gave. A null record becomes all
// zeros, which a closed question reads as no category.
std::vector<unsigned char> RecordOf(SurveyDocument& doc, int i)
{
    const unsigned char* record = GetAnswerField(doc, -1, i);
    return record ? std::vector<unsigned char>(record, record + doc.recordSize)
                  : std::vector<unsigned char>(static_cast<std::size_t>(doc.recordSize), 0);
}

// Mean and standard deviation (n - 1) of a numeric question over the
// selected observations' answers.
void NumericMoments(SurveyDocument& doc, int q, double& mean, double& deviation)
{
    double sum = 0;
    double squares = 0;
    int n = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsObservationSelected(doc, i) == 0)
            continue;
        const double v = GetAnswerValue(doc, q, GetAnswerField(doc, -1, i));
        if (v == Missing)
            continue;
        sum += v;
        n++;
    }
    // The mean must be complete before the second pass can sum squared differences. Values 2, 4
    // and 6 give mean 4, squares 8 and deviation sqrt(8 / 2) = 2; with fewer than two values the
    // deviation is 0.
    mean = n > 0 ? sum / n : 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsObservationSelected(doc, i) == 0)
            continue;
        const double v = GetAnswerValue(doc, q, GetAnswerField(doc, -1, i));
        if (v != Missing)
            squares += (v - mean) * (v - mean);
    }
    deviation = n > 1 ? std::sqrt(squares / (n - 1)) : 0;
}

// The count of each category of a single closed question (first slot) over
// the selected observations.
std::vector<int> CategoryCounts(SurveyDocument& doc, int q, int& selected)
{
    // The index is one byte, at most 255, so it always fits. Slot 0 gathers the observations
    // without a category.
    std::vector<int> counts(257, 0);
    selected = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsObservationSelected(doc, i) == 0)
            continue;
        // Counted even when the category is 0, so shares are taken over all selected observations,
        // not just those that answered.
        selected++;
        const unsigned char* record = GetAnswerField(doc, -1, i);
        counts[record[doc.Question(q).fieldOffset]]++;
    }
    return counts;
}

// Writes the value of the pipeline's current observation and question into its current value. An
// index outside the flags leaves that value untouched.
void ComputeSingularFlags(SurveyDocument&, const unsigned char*)
{
    const QualificationRun& run = Run();
    const int i = Pipeline().currentObservation;
    const int q = Pipeline().currentQuestion;
    CurrentValue& v = Pipeline().current;
    if (i < 0 || static_cast<std::size_t>(i) >= run.flags.bad.size())
        return;
    // Codes follow the order of the category list given to the question: 1 for "bonne", 2 for
    // "mauvaise".
    if (q == run.observationVariable)
        v.categories[0] = run.flags.bad[static_cast<std::size_t>(i)] ? 2 : 1;
    else if (q == run.variablesVariable)
    {
        std::size_t at = 0;
        const std::vector<char>& singular = run.flags.singular[static_cast<std::size_t>(i)];
        // Packs the codes of the singular variables into consecutive slots: flags 1, 0, 1 give
        // codes 1 and 3. The last slot is never written.
        for (std::size_t k = 0; k < singular.size() && at + 1 < v.categories.size(); k++)
            if (singular[k])
                v.categories[at++] = static_cast<unsigned char>(k + 1);
    }
}

// Builds the question in the document's shared template, then appends it. The name is made unique
// only once it is set, so the final name can differ from the one passed. Type 2 may hold as many
// answers as it has categories, other types one.
bool AddQualityQuestion(SurveyDocument& doc, const char* name, const char* label, int type, const std::string& categories,
                        int count)
{
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    t.Variable.Set(FrenchText(name).c_str());
    t.Libelle.Set(FrenchText(label).c_str());
    MakeQuestionNameUnique(doc, t);
    t.Type = type;
    t.NbModalites = count;
    t.MaxReponses = type == 2 ? count : 1;
    t.Modalites.Set(categories.c_str());
    if (AppendQuestion(doc) != 1)
        return false;
    PendingMark(doc, doc.QuestionCount() - 1) |= MarkAdded;
    return true;
}

} // namespace

QualificationSettings& Qualification()
{
    static QualificationSettings settings;
    return settings;
}

// Means, deviations and counts come from the selected observations only, but every observation is
// then judged against them, selected or not.
SingularObservations FindSingularFlags(SurveyDocument& doc, const QualificationSettings& s)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    SingularObservations out;
    out.analysed = AnalysedQuestions(doc);
    const std::size_t n = out.analysed.size();
    out.means.assign(n, 0);
    out.deviations.assign(n, 0);
    std::vector<std::vector<int>> counts(n);
    int selected = 0;
    for (std::size_t k = 0; k < n; k++)
    {
        const int q = out.analysed[k];
        const int type = doc.Question(q).Type;
        // Other types get neither moments nor counts, so their singular flag stays 0.
        if (type == 4)
            NumericMoments(doc, q, out.means[k], out.deviations[k]);
        else if (type == 1 || type == 5)
            counts[k] = CategoryCounts(doc, q, selected);
    }
    const int questions = doc.QuestionCount();
    // Clamped because a negative count would turn into a huge size when cast.
    out.bad.assign(static_cast<std::size_t>(std::max(0, doc.observationCount)), 0);
    out.singular.assign(out.bad.size(), std::vector<char>(n, 0));
    for (int i = 0; i < doc.observationCount; i++)
    {
        const std::vector<unsigned char> record = RecordOf(doc, i);
        bool bad = false;
        if (s.criteria & FewAnswersCriterion)
        {
            int unanswered = 0;
            for (int q = 0; q < questions; q++)
                unanswered += IsQuestionAnswered(doc, q, i, record.data()) ? 0 : 1;
            // Exactly half is enough: 5 unanswered out of 10 questions makes the observation bad.
            bad = 2 * unanswered >= questions;
        }
        if ((s.criteria & SingularValueCriterion) && n > 0)
        {
            int flagged = 0;
            std::vector<char>& singular = out.singular[static_cast<std::size_t>(i)];
            for (std::size_t k = 0; k < n; k++)
            {
                const QuestionRecord& q = doc.Question(out.analysed[k]);
                if (q.Type == 4)
                {
                    const double v = GetAnswerValue(doc, out.analysed[k], record.data());
                    const double reach = s.deviations * out.deviations[k];
                    // The bounds themselves are accepted. With mean 10, deviation 2 and factor
                    // 3.56 the reach is 7.12, so values from 2.88 to 17.12 pass.
                    singular[k] = v != Missing && (v < out.means[k] - reach || v > out.means[k] + reach);
                }
                else if ((q.Type == 1 || q.Type == 5) && selected > 0)
                {
                    const int c = record[static_cast<std::size_t>(q.fieldOffset)];
                    // No answer is not singular. With a smallest share of 0.01, a category held by
                    // 1 of 200 is flagged (0.005), one held by 2 of 200 is not.
                    singular[k] = c != 0 && static_cast<double>(counts[k][static_cast<std::size_t>(c)]) / selected < s.smallestShare;
                }
                flagged += singular[k];
            }
            bad = bad || (s.everyVariable ? flagged == static_cast<int>(n) : flagged > 0);
        }
        out.bad[static_cast<std::size_t>(i)] = bad;
    }
    return out;
}

int QualifyObservations(SurveyDocument& doc)
{
    const QualificationSettings& s = Qualification();
    QualificationRun& run = Run();
    run = QualificationRun{};
    // Must run before questions are added and marks cleared, since it reads the marks and measures
    // unanswered questions against the current count.
    run.flags = FindSingularFlags(doc, s);
    ClearPendingMarks(doc);
    SnapshotAnswerLayout(doc);
    const int first = doc.QuestionCount();
    bool added = true;
    if (s.criteria & FewAnswersCriterion)
    {
        added = AddQualityQuestion(doc, "QualitéObservation", "Qualité de l'observation", 1, "bonne ; mauvaise ;", 2);
        run.observationVariable = added ? doc.QuestionCount() - 1 : -1;
    }
    if (added && (s.criteria & SingularValueCriterion) && !run.flags.analysed.empty())
    {
        std::string categories;
        // Names follow the order of analysed, so category k + 1 stands for analysed[k], as
        // ComputeSingularFlags expects.
        for (int q : run.flags.analysed)
            categories += std::string(doc.Question(q).Variable.Get()) + " ; ";
        added = AddQualityQuestion(doc, "QualitéVariables", "Réponses singulières aux variables", 2, categories,
                                   static_cast<int>(run.flags.analysed.size()));
        run.variablesVariable = added ? doc.QuestionCount() - 1 : -1;
    }
    ClearSelectionMarks(doc);
    // Nothing was added, for instance with no criterion set, or with only the singular-value one
    // and no marked question.
    if (doc.QuestionCount() == first)
        return -1;
    Pipeline().combinationKind = SingularFlagsKind;
    const bool applied = ApplyVariableChanges(doc, ComputeWait);
    // Emptied only now, because the computation reads these flags while the changes are applied.
    run = QualificationRun{};
    if (!applied)
        return -1;
    ShowShellMessage(0, QualificationMessage(s.criteria).c_str(), {});
    return first;
}

std::string QualificationMessage(int criteria)
{
    std::string text;
    if (criteria & FewAnswersCriterion)
        text = FrenchText("Une variable 'QualitéObservation' a été créée permettant d'identifier les réponses "
                          "singulières.\r\nUtiliser cette variable pour faire une strate sur les 'bonnes' observations.");
    if (criteria & SingularValueCriterion)
        text += (text.empty() ? "" : "\r\n\r\n") +
                FrenchText("Une variable 'QualitéVariables' a été créée permettant d'identifier les variables "
                           "singulières pour chaque observation.");
    return text;
}

void RegisterQualificationKinds() { RegisterKindComputation(SingularFlagsKind, ComputeSingularFlags); }

} // namespace quorin::tools
