/*
 * Turns the choices held in the combination settings into new variables. Most functions fill the
 * document's single question template, store a kind number in the pipeline and let the pipeline
 * add the variable and compute its values; the kind selects the computation. The transposition
 * differs: it appends several questions itself, marks them as added and then applies them
 * together. The merge expects its template and kind to be ready beforehand. Since the template is
 * shared, it has to be filled again from the initial record before each creation.
 */
#include "analysis/tools/combine/CombineTools.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CombinedValues.h"
#include "analysis/tools/combine/CreatedLabels.h"
#include "analysis/tools/combine/MergeValues.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

namespace quorin::tools
{

namespace
{

constexpr int MostTransposed = 100;

QuestionRecord& FreshTemplate(SurveyDocument& doc)
{
    // The copy replaces what an earlier creation left in the template, so callers set just the
    // fields that differ from the initial question.
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
    return doc.questionTemplate;
}

// The default name and a label naming the chosen questions.
QuestionRecord& NamedTemplate(SurveyDocument& doc, const char* label)
{
    QuestionRecord& t = FreshTemplate(doc);
    t.Variable.Set(MakeDefaultQuestionName(doc).c_str());
    t.Libelle.Set(WithVariableNames(doc, PaperText(label) + " ", Combine().selected).c_str());
    return t;
}

// Last step for the tools that add one variable: the template must be complete by now. Returns -1
// without starting the pipeline when nothing is chosen, though the template has already been
// overwritten.
int Append(SurveyDocument& doc, int kind)
{
    if (Combine().selected.empty())
        return -1;
    // Set before the pipeline runs, because the kind decides which registered computation supplies
    // the values.
    Pipeline().combinationKind = kind;
    return tools::AppendNewVariable(doc, ComputeWait);
}

std::string WithoutTrailingSemicolon(std::string name)
{
    // A name ending in ";" would add an empty category to the list built from the names: "Q1 ;"
    // becomes "Q1".
    while (!name.empty() && (name.back() == ';' || name.back() == ' '))
        name.pop_back();
    return name;
}

} // namespace

int AppendGatheredTextVariable(SurveyDocument& doc)
{
    ClearPendingMarks(doc);
    QuestionRecord& t = NamedTemplate(doc, "Texte formé des réponses aux questions");
    t.Type = 6;
    return Append(doc, GatheredTextKind);
}

int AppendIdentifierVariable(SurveyDocument& doc)
{
    ClearPendingMarks(doc);
    QuestionRecord& t = NamedTemplate(doc, "code formé à partir des réponses aux questions");
    t.Type = 7;
    return Append(doc, IdentifierKind);
}

int AppendProfilesVariable(SurveyDocument& doc)
{
    std::vector<std::string> names;
    for (int n : Combine().selected)
        names.push_back(StratumName(doc, n));
    // NamedTemplate is not used here: the selection holds stratum numbers, which it would take for
    // question indices.
    QuestionRecord& t = FreshTemplate(doc);
    t.Variable.Set(MakeDefaultQuestionName(doc).c_str());
    t.Libelle.Set(PaperText("Appartenance à une strate").c_str());
    // One category per stratum, and as many possible answers, since an observation can belong to
    // all of them.
    t.NbModalites = t.MaxReponses = static_cast<int>(names.size());
    // A single stratum gives a single-answer question (1), several give a multiple one (2).
    t.Type = names.size() == 1 ? 1 : 2;
    t.Modalites.Set(JoinCategoryLabels(names).c_str());
    const int q = Append(doc, ProfilesKind);
    // Runs after the values are written, and only if the variable was added and is still of the
    // multiple type.
    if (q >= 0 && doc.Question(q).Type == 2)
        (void)SimplifyMultipleQuestions(doc, q);
    return q;
}

int AppendMeanVariable(SurveyDocument& doc)
{
    ClearPendingMarks(doc);
    QuestionRecord& t = NamedTemplate(doc, "Moyenne des réponses aux questions ");
    t.Type = 4;
    t.TypeNombre = GetDefaultNumericFormat() == 3 ? 3 : 4;
    return Append(doc, MeanKind);
}

int AppendQualityVariable(SurveyDocument& doc)
{
    QuestionRecord& t = NamedTemplate(doc, "Nombre de questions renseignées");
    // Replaces the default name that NamedTemplate has just given.
    t.Variable.Set("QUALITE");
    t.Type = 4;
    t.TypeNombre = 2;
    const int q = Append(doc, QualityKind);
    // The selection words are cleared whether or not the variable was added.
    ClearSelectionMarks(doc);
    return q;
}

int AppendMergedVariable(SurveyDocument& doc)
{
    // Template, kind and chosen questions come from PrepareMergeTemplate, which must have
    // succeeded just before.
    return tools::AppendNewVariable(doc, ComputeWait);
}

std::string CheckTransposition(const SurveyDocument& doc)
{
    const std::vector<int>& chosen = Combine().selected;
    // This test comes first because the loop below reads chosen[0].
    if (chosen.size() < 2 || chosen.size() > MostTransposed)
        return FrenchText("Sélectionner les critères (entre 2 et 100).");
    for (int q : chosen)
        if (!IsValidQuestionIndex(doc, q) || doc.Question(q).NbModalites != doc.Question(chosen[0]).NbModalites)
            return FrenchText("Les criteres doivent avoir le même nombre de modalités.");
    return "";
}

int AppendTransposedVariables(SurveyDocument& doc)
{
    if (!CheckTransposition(doc).empty())
        return -1;
    const std::vector<int> chosen = Combine().selected;
    ClearPendingMarks(doc);
    // Taken while the question table still has its old shape, before the loop appends to it.
    SnapshotAnswerLayout(doc);
    std::vector<std::string> names;
    for (int q : chosen)
        names.push_back(WithoutTrailingSemicolon(doc.Question(q).Variable.Get()));
    // The names of the chosen questions become the categories shared by all the new variables: Q1
    // and Q2 give "Q1 ; Q2 ; ".
    std::string categories;
    for (const std::string& name : names)
        categories += name + " ; ";
    const int first = doc.QuestionCount();
    // One new variable per category of the chosen questions, in category order: 3 questions of 5
    // categories give 5 variables of 3 categories. ComputeTransposed relies on this order to find
    // its category.
    for (int k = 1; k <= doc.Question(chosen[0]).NbModalites; k++)
    {
        QuestionRecord& t = FreshTemplate(doc);
        t.Type = 2;
        t.NbModalites = t.MaxReponses = static_cast<int>(chosen.size());
        t.Modalites.Set(categories.c_str());
        // The labels of the first chosen question name the new variables, cut to 40 characters.
        const std::string label = GetCategoryLabel(doc, chosen[0], k).substr(0, 40);
        t.Variable.Set(label.c_str());
        t.Libelle.Set(label.c_str());
        // Needed because two labels can be equal, or become so once cut.
        MakeQuestionNameUnique(doc, t);
        // A refused append ends the loop; the variables added before it are still applied below.
        if (AppendQuestion(doc) != 1)
            break;
        // ComputeTransposed counts back over these marks to find the first new variable.
        PendingMark(doc, doc.QuestionCount() - 1) |= MarkAdded;
    }
    if (doc.QuestionCount() == first)
        return -1;
    Pipeline().combinationKind = TransposedKind;
    return ApplyVariableChanges(doc, ComputeWait) ? first : -1;
}

void ClearSelectionMarks(SurveyDocument& doc)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Runtime(q).selected = 0;
}

} // namespace quorin::tools
