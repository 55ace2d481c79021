/*
 * Creates the score variables of a survey and computes them again on request. The creation path
 * fills the document's question template, points the pipeline at the score kind and appends the
 * result as a new numeric question. What is scored is decided by the shared settings behind
 * Scores(), so the part filter has to be set before the template is prepared and before the values
 * are computed. A variable's name and instruction text carry its part and partial list, from which
 * recomputation rebuilds those settings.
 */
#include "analysis/tools/scores/Scores.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/combine/CreatedLabels.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <string>
#include <vector>

namespace quorin::tools
{

namespace
{

// A one-byte é; the hex escape ends at the 's', which is not a hex digit, so the literal needs no
// splitting.
const char* const ResultName = "R\xE9sultat";

// The numeric template of a score variable labelled with the questions scored.
void PrepareScoreTemplate(SurveyDocument& doc, const std::string& name, bool withScoresOnly)
{
    // Starting from a blank question clears whatever an earlier use left in the template.
    auto fresh = InitQuestion();
    CopyQuestion(*fresh, doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    t.Type = 4;
    t.TypeNombre = GetDefaultNumericFormat();
    t.Variable.Set(name.c_str());
    const ScoreSettings& s = Scores();
    // The list is kept in the instruction text because RecomputeScoreVariables reads it back from
    // there; an empty text means a full score.
    if (s.partial)
        t.Consigne.Set(s.partialList.substr(0, 50).c_str());
    // Uses the current part filter, so a part's label names that part's questions and not the
    // whole survey's.
    std::vector<int> questions;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsScoredQuestion(doc, q, withScoresOnly))
            questions.push_back(q);
    t.Libelle.Set(WithVariableNames(doc, FrenchText("Score total obtenu aux questions "), questions).c_str());
}

int PartCount(const SurveyDocument& doc)
{
    const ScoreParts& parts = ScorePartServices();
    // Calling an empty std::function would throw, so no installed service counts as zero parts.
    return parts.partCount ? parts.partCount(doc) : 0;
}

// The part a score variable's name gives ("Résultat_p"), -1 for the total;
// -2 for a variable that is not a score variable.
int ScorePartOfName(const std::string& name)
{
    const std::string stem = ResultName;
    if (name == stem)
        return -1;
    // Refuses other prefixes and a bare "Résultat_" with no digits behind it.
    if (name.rfind(stem + "_", 0) != 0 || name.size() == stem.size() + 1)
        return -2;
    int part = 0;
    for (std::size_t k = stem.size() + 1; k < name.size(); k++)
    {
        if (name[k] < '0' || name[k] > '9')
            return -2;
        // Builds the number digit by digit: "Résultat_12" gives 1, then 1 * 10 + 2 = 12, while
        // "Résultat_1a" ends in -2.
        part = part * 10 + (name[k] - '0');
    }
    return part;
}

} // namespace

void RegisterScoreKind()
{
    RegisterKindComputation(ScoreVariableKind, [](SurveyDocument& doc, const unsigned char* record) {
        SetCurrentNumber(ScoreValue(doc, record));
    });
}

int CreateScoreVariables(SurveyDocument& doc)
{
    ScoreSettings& s = Scores();
    s.partFilter = -1;
    // The total's label also names questions in scope without scores, unlike the labels of the
    // part variables below.
    PrepareScoreTemplate(doc, ResultName, false);
    Pipeline().combinationKind = ScoreVariableKind;
    int created = tools::AppendNewVariable(doc, ComputeWait) >= 0 ? 1 : 0;
    if (!s.perPart)
        return created;
    // Parts count from 0. With three parts of which part 1 has no scored question, the names are
    // Résultat, Résultat_0 and Résultat_2, and 3 is returned if each append succeeds. The appended
    // variables have type 4, which IsClosed refuses, so they do not enter the later scores.
    for (int p = 0; p < PartCount(doc); p++)
    {
        s.partFilter = p;
        bool scored = false;
        for (int q = 0; q < doc.QuestionCount() && !scored; q++)
            scored = IsScoredQuestion(doc, q, true);
        if (!scored)
            continue;
        PrepareScoreTemplate(doc, std::string(ResultName) + "_" + std::to_string(p), true);
        MakeQuestionNameUnique(doc, doc.questionTemplate);
        Pipeline().combinationKind = ScoreVariableKind;
        Pipeline().nameGiven = true;
        created += tools::AppendNewVariable(doc, ComputeWait) >= 0 ? 1 : 0;
        Pipeline().nameGiven = false;
    }
    s.partFilter = -1;
    return created;
}

int RecomputeScoreVariables(SurveyDocument& doc)
{
    ScoreSettings& s = Scores();
    // A full copy, since the loop overwrites the part filter and the partial settings for each
    // variable; scope and target stay as they are now and apply to the recomputation.
    const ScoreSettings kept = s;
    int done = 0;
    // One commit per variable: each has its own part and partial list.
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        const int part = ScorePartOfName(r.Variable.Get());
        if (r.Type != 4 || part == -2)
            continue;
        // -1, the result for the plain name, is also the filter value for all parts, so the total
        // needs no case of its own.
        s.partFilter = part;
        s.partialList = r.Consigne.Get();
        s.partial = !s.partialList.empty();
        Pipeline().combinationKind = ScoreVariableKind;
        SnapshotAnswerLayout(doc);
        PendingMark(doc, q) |= MarkRecomputed;
        done += ApplyVariableChanges(doc, ComputeWait) ? 1 : 0;
    }
    s = kept;
    return done;
}

} // namespace quorin::tools
