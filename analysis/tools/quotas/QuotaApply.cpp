// "Redresser": REDRESSEMENT made from the quotas, then the weighting, the
// stratum of the extracted sample or the survey of substituted observations.
#include "analysis/tools/quotas/Quotas.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/options/TabulationOptions.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/restructure/Explode.h"
#include "core/que/QuestionnaireRecords.h"

namespace quorin::tools
{

namespace
{

// Upper bound of the stratum's condition, high enough that in practice only the lower bound of 1
// sorts the observations.
constexpr double NoBound = 32767.0;

// Turns the quota settings into the text for the variable's label, with each section sign (0xA7)
// replaced by a slash between blanks. The result is cut to 511 characters.
std::string VariableLabel(const SurveyDocument& doc)
{
    std::string label = FormatQuotaSettings(doc, Quotas());
    // The search goes on 3 characters further, behind the inserted text: a sign at position 4
    // becomes the positions 4 to 6, and the search resumes at 7.
    for (std::size_t at = label.find('\xA7'); at != std::string::npos; at = label.find('\xA7', at + 3))
        label.replace(at, 1, " / ");
    return label.substr(0, 511);
}

// Starts from a blank question so that nothing of an earlier template remains, then sets what the
// new variable needs. It must run before the variable is appended.
void PrepareTemplate(SurveyDocument& doc, const std::string& name)
{
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    t.Type = 4;
    // Weights have decimals and take the default numeric format. The other methods store how often
    // an observation is taken, a whole number.
    t.TypeNombre = Quotas().method == WeightObservations ? GetDefaultNumericFormat() : 2;
    t.Variable.Set(name.c_str());
    t.Libelle.Set(VariableLabel(doc).c_str());
}

// The stratum "Echantillon redressé" on REDRESSEMENT >= 1: the last one of
// that name testing a question of that name is reused.
// The number of the stratum to reuse for a variable of that name, or 0.
int ExtractedSampleStratum(SurveyDocument& doc, const std::string& variable)
{
    const std::string stratumName = PaperText("Echantillon redressé");
    auto& strata = doc.selection.strata;
    // Going backwards makes the last match win. The index is lowered inside the test, so the loop
    // stops at 0 without wrapping around.
    for (std::size_t n = strata.size(); n-- > 0;)
    {
        FilterRecord& record = *strata[n];
        const int tested = record.conditions.empty() ? -1 : record.conditions[0].Variable;
        // Only the first condition is examined. The index is checked before Question() is called,
        // which also covers the -1 of a stratum without conditions.
        if (stratumName == record.Nom.Get() && IsValidQuestionIndex(doc, tested) != 0 &&
            variable == doc.Question(tested).Variable.Get())
            return static_cast<int>(n) + 1;
    }
    return 0;
}

// Finds or makes the stratum, gives it the one condition on question q and makes it current.
// Strata are numbered from 1 here, with 0 for not found, so the vector index is the number minus
// 1.
void SelectExtractedSample(SurveyDocument& doc, int q)
{
    const std::string stratumName = PaperText("Echantillon redressé");
    auto& strata = doc.selection.strata;
    int number = ExtractedSampleStratum(doc, doc.Question(q).Variable.Get());
    FilterRecord* stratum = number > 0 ? strata[static_cast<std::size_t>(number - 1)].get() : nullptr;
    if (stratum == nullptr)
    {
        (void)NewFilter(doc);
        // Ownership of the new record moves from pendingFilter into the strata. The raw pointer is
        // taken after that.
        strata.push_back(std::move(doc.selection.pendingFilter));
        stratum = strata.back().get();
        number = static_cast<int>(strata.size());
        stratum->Nom.Set(stratumName.c_str());
    }
    // Leaves exactly one condition, whether the stratum is new or reused. Further conditions of a
    // reused one are dropped.
    stratum->conditions.resize(1);
    FilterCondition& c = stratum->conditions[0];
    ResetCondition(c);
    c.Operateur = -1;
    // Written for a reused stratum too, since the new variable can stand at another position than
    // the former one.
    c.Variable = q;
    c.Numerique = 0;
    // The variable holds whole numbers of takes, so from 1 upwards means drawn, and observations
    // with 0 are left out.
    c.BorneInf = 1.0;
    c.BorneSup = NoBound;
    doc.selection.currentStratum = number;
    ApplyCurrentStratum(doc);
}

// REDRESSEMENT appended and the former one removed in the same commit, so
// that a failed commit keeps the former. The new variable, or -1.
int CreateQuotaVariable(SurveyDocument& doc)
{
    const std::string name = PaperText("REDRESSEMENT");
    // The weighting question is remembered by name because removing the former variable can shift
    // question numbers. It is looked up again after the commit.
    const std::string weight = IsValidQuestionIndex(doc, doc.weightQuestion) != 0
                                   ? std::string(doc.Question(doc.weightQuestion).Variable.Get())
                                   : std::string();
    // Marks from earlier work are dropped first, so the commit removes only questions with this
    // name.
    ClearPendingMarks(doc);
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (name == doc.Question(q).Variable.Get())
            PendingMark(doc, q) |= MarkDeleted;
    PrepareTemplate(doc, name);
    VariablePipeline& p = Pipeline();
    p.combinationKind = QuotaKind;
    // Set only around the append and taken back right after it, on success and failure alike, so
    // later variables are not affected.
    p.nameGiven = true;
    const int q = tools::AppendNewVariable(doc, ComputeWait);
    p.nameGiven = false;
    if (q < 0)
    {
        // Takes the deletion marks back after a failure. Otherwise a later commit could still
        // remove the former variable.
        ClearPendingMarks(doc);
        return -1;
    }
    doc.weightQuestion = weight.empty() ? -1 : FindQuestionByName(doc, weight);
    return q;
}

// Drops the weights and takes, so it may run only when the new variable has been filled from them.
void AfterComputation(SurveyDocument& doc)
{
    (void)ComputeStratumMembership(doc);
    FreeQuotaArrays();
    doc.modified = true;
}

} // namespace

// Returns 1 as soon as the variable exists, even if the survey of substituted observations could
// not be created after it. Cancelling, having no quotas, lacking a free stratum, or a failed
// computation or commit gives 0.
int ApplyQuotas(SurveyDocument& doc)
{
    if (ShowQuotaDialog(doc, true) != 1 || Quotas().count == 0)
        return 0;
    // The sample's stratum needs a place among the strata before anything is made.
    if (Quotas().method == ExtractSample && doc.selection.strata.size() >= static_cast<std::size_t>(MaxStrata) &&
        ExtractedSampleStratum(doc, PaperText("REDRESSEMENT")) == 0)
    {
        ShowShellMessage(0, "Le nombre de strates est limit\xE9. Vous pouvez supprimer les strates inutiles.", {});
        return 0;
    }
    // The former stratum is given up here and is not restored if the computation or the commit
    // fails. Of the three methods, only the extraction makes another one current.
    doc.selection.currentStratum = 0;
    ApplyCurrentStratum(doc);
    if (ComputeQuotas(doc, Quotas()) == 0)
        return 0;
    const int q = CreateQuotaVariable(doc);
    if (q < 0)
        return 0;
    const std::string name = doc.Question(q).Variable.Get();
    switch (Quotas().method)
    {
    case WeightObservations:
        doc.weightQuestion = q;
        doc.weightingOn = true;
        // Counts made before the weighting changed no longer hold.
        doc.selection.countsValid = false;
        RecordWeightingVariable(doc);
        AfterComputation(doc);
        ShowShellMessage(0,
                         FrenchText("Une variable numérique '#' a été créée avec un 'poids' pour chaque observation."
                                    "\r\nDans les tableaux de bord, les effectifs pourront être redressés.")
                             .c_str(),
                         {name});
        break;
    case SubstituteObservations:
    {
        const bool created = ExplodeByValue(doc, q);
        AfterComputation(doc);
        if (created)
            ShowShellMessage(0, FrenchText("Une nouvelle enquête a été créée dans laquelle les quotas sont respectés.").c_str(), {});
        break;
    }
    default:
        SelectExtractedSample(doc, q);
        FreeQuotaArrays();
        ShowShellMessage(0,
                         FrenchText("Une variable numérique '#' a été créée avec la valeur 1 ou 0 selon que "
                                    "l'observation fait ou non partie de l'échantillon redressé.\r\nLa strate "
                                    "correspondante a été crée.\r\n\r\nUtiliser la fonction 'Changer de strate' pour "
                                    "(dés)activer le redressement.")
                             .c_str(),
                         {name});
        break;
    }
    return 1;
}

// Both entries ignore their argument and work on the current survey. The kind is registered as
// well, because the pipeline fills the new variable through it.
void InstallQuotaTools()
{
    RegisterQuotaKind();
    Handlers().entry.commands[QuotaCommand] = [](int) { return ApplyQuotas(TheSurvey()); };
    ManagementTools()[QuotaTool] = [](int) { return ApplyQuotas(TheSurvey()); };
}

} // namespace quorin::tools
