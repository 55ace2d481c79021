/*
 * Turns the answers of one question, Transform().source, into new variables built from its
 * categories or answer positions. Three of the creators describe each variable in
 * doc.questionTemplate and hand the series to AppendEach, which appends them and commits once; the
 * answer count takes AppendNewVariable instead. The values come from ComputeDerived, registered
 * for the four kinds, which reads the source's answers in an old record and writes one byte. The
 * two halves share only global state: the source, firstNew and the combination kind must be set
 * before the commit starts.
 */
#include "analysis/tools/transform/Derivations.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/AnswerCallbacks.h"
#include "analysis/tools/combine/CreatedLabels.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/scores/Scores.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace quorin::tools
{

namespace
{

std::string SourceName(const SurveyDocument& doc) { return doc.Question(Transform().source).Variable.Get(); }

// Each variable of a series starts from a fresh question, so labels, scores or counts of the one
// before do not carry over.
void ResetTemplate(SurveyDocument& doc)
{
    auto fresh = InitQuestion();
    CopyQuestion(*fresh, doc.questionTemplate);
}

// The template appended as the next derived variable, its name made unique.
void AppendDerived(SurveyDocument& doc)
{
    // The name is settled in the template before the append, so the question enters the list with
    // its final name.
    MakeQuestionNameUnique(doc, doc.questionTemplate);
    (void)AppendQuestion(doc);
    PendingMark(doc, doc.QuestionCount() - 1) |= MarkAdded;
}

// Appends one variable per item, each built by fill(k), then computes them all.
int AppendEach(SurveyDocument& doc, int kind, int n, const std::function<void(int)>& fill)
{
    // A source without categories or positions ends here, before any shared state or the document
    // is touched.
    if (n <= 0)
        return -1;
    // ComputeDerived chooses its calculation by this kind, so it has to be in place before the
    // commit below.
    Pipeline().combinationKind = kind;
    // Taken before the first append, so the layout describes the records without the new
    // variables.
    SnapshotAnswerLayout(doc);
    const int first = doc.QuestionCount();
    // ComputeDerived subtracts this from the current question to find its item: with 12 questions
    // before, firstNew is 12 and question 14 is item 2, the third one.
    Transform().firstNew = first;
    for (int k = 0; k < n; k++)
    {
        ResetTemplate(doc);
        fill(k);
        AppendDerived(doc);
    }
    doc.modified = true;
    if (ApplyVariableChanges(doc, ComputeWait))
        return first;
    // After a failed commit both parallel lists are cut back to their earlier length, which drops
    // the added variables; the state is refreshed only once they agree again.
    doc.questions.resize(static_cast<std::size_t>(first));
    doc.runtime.resize(static_cast<std::size_t>(first));
    RefreshSurveyState(doc);
    return -1;
}

// The callback's tool on the source, as it lies in the old records the commit hands.
RecordCallbackTool SourceTool(const SurveyDocument& doc)
{
    RecordCallbackTool tool;
    tool.question = Transform().source;
    const OldFieldPlace place = OldPlaceOf(doc, tool.question);
    tool.fieldOffset = place.offset;
    tool.fieldWidth = place.width;
    return tool;
}

// Works out one derived variable for one observation. The result goes into the first category byte
// of the pipeline's current value, and a kind not listed in the switch leaves it 0.
void ComputeDerived(SurveyDocument& doc, const unsigned char* oldRecord)
{
    RecordCallbackTool tool = SourceTool(doc);
    const int d = Pipeline().currentQuestion - Transform().firstNew;
    int value = 0;
    switch (Pipeline().combinationKind)
    {
    case RankScaleKind:
    {
        // Not cited within the ordered answers: the scale's last category.
        const int positions = doc.Question(Transform().source).MaxReponses;
        // Items count from 0 but categories and ranks from 1, hence d + 1 here and in the cases
        // below.
        tool.category = d + 1;
        const int rank = RankOfCategory(doc, tool, oldRecord);
        // With 3 positions, ranks 1 to 3 are kept, while 0 and 4 both give 4, the "Non cité"
        // category that CreateRankScaleVariables puts last.
        value = rank == 0 || rank > positions ? positions + 1 : rank;
        break;
    }
    case RankPositionKind:
        tool.rank = d + 1;
        value = CodeAtRank(doc, tool, oldRecord);
        break;
    case DichotomyKind:
        SetDichotomyTool(tool, d, Transform().dichotomy);
        value = PresenceOfCategory(doc, tool, oldRecord);
        break;
    case AnswerNumberKind: value = CountFilledSlots(doc, tool, oldRecord); break;
    default: break;
    }
    // The value is stored in one byte: without the clamp, 256 would wrap to 0.
    Pipeline().current.categories[0] = static_cast<unsigned char>(std::clamp(value, 0, 255));
}

// The text is looked up before the arguments go in, so category labels and variable names do not
// pass through FrenchText.
std::string Filled(const char* french, std::vector<std::string> arguments)
{
    return FillPlaceholders(FrenchText(french), std::move(arguments));
}

} // namespace

// One instance, built on the first call and shared by the dialogs, the creators and the
// computation. The options last chosen therefore remain for the next run.
TransformState& Transform()
{
    static TransformState state;
    return state;
}

void SetDichotomyTool(RecordCallbackTool& tool, int d, const DichotomyOptions& options)
{
    tool.category = d + 1;
    // "Oui ; Non ;" tells the answered from the unanswered; the category form only the chosen.
    tool.mode = options.categoryForm != 0 ? 1 : 0;
    tool.keepNonResponses = options.ignoreUnanswered;
}

// Creates a scale variable per category of the source; all of them share one category list, "Rang
// 1 ;" to "Rang p ;" and then "Non cité ;".
int CreateRankScaleVariables(SurveyDocument& doc)
{
    const int source = Transform().source;
    const QuestionRecord& q = doc.Question(source);
    const int n = q.NbModalites;
    // At least one rank is kept, even when the question allows no answer count.
    const int p = std::max(1, q.MaxReponses);
    std::string categories;
    for (int k = 1; k <= p; k++)
        categories += FillPlaceholders(PaperText("Rang # ;"), {std::to_string(k)}) + " ";
    categories += PaperText("Non cité ;");
    const std::string name = SourceName(doc);
    return AppendEach(doc, RankScaleKind, n, [&](int i) {
        QuestionRecord& t = doc.questionTemplate;
        const std::string category = GetCategoryLabel(doc, source, i + 1);
        t.Type = 5;
        t.MaxReponses = 1;
        t.NbModalites = p + 1;
        t.Modalites.Set(categories.c_str());
        // Scores fall as the rank grows: with p = 3, ranks 1, 2 and 3 score 3, 2 and 1, and "Non
        // cité" scores 0. Entry 0 also gets 0, and the entries past p + 1 stay at NoScore.
        t.Ponderations.fill(NoScore);
        for (int k = 1; k <= p; k++)
            t.Ponderations[static_cast<std::size_t>(k)] = p + 1 - k;
        t.Ponderations[static_cast<std::size_t>(p + 1)] = 0;
        t.Ponderations[0] = 0;
        t.weightsPresent = 1;
        t.Libelle.Set(Filled("Importance de la modalité '#' dans la question fermée ordonnée '#'", {category, name})
                          .substr(0, 511)
                          .c_str());
        // The label is cut to 38 characters so that the suffix still fits in 40.
        t.Variable.Set((category.substr(0, 38) + "_O").c_str());
    });
}

// Creates a single variable per answer position. Each takes over the source's category list
// unchanged, so the code found at that position keeps its meaning without conversion.
int CreateRankPositionVariables(SurveyDocument& doc)
{
    const int source = Transform().source;
    const QuestionRecord& q = doc.Question(source);
    const std::string name = SourceName(doc);
    const std::string categories = q.Modalites.Get();
    const int count = q.NbModalites;
    return AppendEach(doc, RankPositionKind, std::max(1, q.MaxReponses), [&](int k) {
        QuestionRecord& t = doc.questionTemplate;
        t.Type = 1;
        t.MaxReponses = 1;
        t.NbModalites = count;
        t.Modalites.Set(categories.c_str());
        t.Libelle.Set(Filled("Citation n° # à la question fermée ordonnée '#'", {std::to_string(k + 1), name})
                          .substr(0, 511)
                          .c_str());
        // A source named Choix gives Choix_C1, Choix_C2 and so on.
        t.Variable.Set(FillPlaceholders("#_C#", {name.substr(0, 37), std::to_string(k + 1)}).c_str());
    });
}

int CreateDichotomousVariables(SurveyDocument& doc, bool confirm)
{
    const int source = Transform().source;
    const int n = doc.Question(source).NbModalites;
    // A refusal returns -1 before anything is appended.
    if (confirm &&
        !Service<DocumentPrompts>::Get().AskYesNo(
            0, Filled("Créer # nouvelles variables fermées uniques ?", {std::to_string(n)}).c_str()))
        return -1;
    const DichotomyOptions options = Transform().dichotomy;
    return AppendEach(doc, DichotomyKind, n, [&](int i) {
        QuestionRecord& t = doc.questionTemplate;
        const std::string category = GetCategoryLabel(doc, source, i + 1);
        t.Type = 1;
        t.MaxReponses = 1;
        // In the category form the variable has one category, the source's own label; otherwise it
        // has the pair "Oui ; Non ;".
        if (options.categoryForm == 1)
        {
            t.NbModalites = 1;
            t.Modalites.Set((category + " ;").c_str());
        }
        else
        {
            t.NbModalites = 2;
            t.Modalites.Set(PaperText("Oui ; Non ;").c_str());
        }
        std::string text = category;
        // Both nonzero namings give the same prefix, made from the source's number counted from 1:
        // index 4 gives "V5_".
        if (options.naming != 0)
        {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "V%d_", source + 1);
            text = prefix + category;
        }
        t.Libelle.Set(text.substr(0, 511).c_str());
        t.Variable.Set(text.substr(0, 40).c_str());
    });
}

// Appends a single variable without resetting the template, so a name already placed there is
// kept. The transform dialog resets the template before it closes with OK.
int CreateAnswerCountVariable(SurveyDocument& doc)
{
    const int source = Transform().source;
    const int p = std::max(1, doc.Question(source).MaxReponses);
    // The labels are the numbers themselves, so a count of 2 is also the code of the category "2".
    std::vector<std::string> numbers;
    for (int k = 1; k <= p; k++)
        numbers.push_back(std::to_string(k));
    QuestionRecord& t = doc.questionTemplate;
    t.Type = 5;
    t.MaxReponses = 1;
    t.NbModalites = p;
    t.Modalites.Set(JoinCategoryLabels(numbers).c_str());
    if (t.Variable.IsEmpty())
        t.Variable.Set((SourceName(doc).substr(0, 37) + "_NB").c_str());
    t.Libelle.Set(Filled("Nombre de réponses pour la variable '#'", {SourceName(doc)}).substr(0, 511).c_str());
    // This path does not go through AppendEach, so it sets the kind and firstNew itself before the
    // append computes the values.
    Pipeline().combinationKind = AnswerNumberKind;
    Transform().firstNew = doc.QuestionCount();
    return tools::AppendNewVariable(doc, ComputeWait);
}

// Has to run before a derivation is committed, since the pipeline reaches ComputeDerived through
// this registration.
void RegisterDerivationKinds()
{
    for (int kind : {RankScaleKind, DichotomyKind, AnswerNumberKind, RankPositionKind})
        RegisterKindComputation(kind, ComputeDerived);
}

} // namespace quorin::tools
