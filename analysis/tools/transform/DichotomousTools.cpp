/*
 * Converts in both directions between multiple questions and sets of dichotomous variables.
 * Regrouping looks for neighbouring variables that share a base name, defines one multiple
 * variable per run in doc.questionTemplate, has the merge pipeline fill it, and then offers to
 * delete the members. Dichotomising passes each chosen question to CreateDichotomousVariables
 * through Transform().source. Questions are handled by index throughout, which works because new
 * variables are appended at the end and deletion comes last.
 */
#include "analysis/tools/transform/DichotomousTools.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CreatedLabels.h"
#include "analysis/tools/combine/MergeValues.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/transform/Derivations.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <cctype>

namespace quorin::tools
{

namespace
{

bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// A closed question with one category, or none yet, also counts as dichotomous.
bool IsDichotomous(const QuestionRecord& q) { return IsClosed(q.Type) && q.NbModalites <= 2; }

// Drops the trailing digits: Sport1 and Sport12 both give Sport, and a name made only of digits
// gives an empty base.
std::string BaseName(const QuestionRecord& q)
{
    std::string name = q.Variable.Get();
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())) != 0)
        name.pop_back();
    return name;
}

// Compares without regard to case. The casts matter because tolower is undefined for negative char
// values, which accented letters can be.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); k++)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// The text after the first marker found in the label, and where it starts.
std::string CategoryText(const std::string& label, const std::string& base, std::size_t& markerAt)
{
    // The order counts: "kish" alone would also match a label holding "kish :" and leave the colon
    // in the text. With the base Loisirs, "Loisirs : Lecture" gives "Lecture" and a marker at 0.
    for (const std::string& marker : {std::string("kish :"), std::string("kish"), base + " : "})
    {
        const std::size_t at = label.find(marker);
        if (at != std::string::npos)
        {
            markerAt = at;
            return label.substr(at + marker.size());
        }
    }
    markerAt = std::string::npos;
    return label;
}

} // namespace

// One pass with a single open run. For A1, A2, A3, B1, B2 it returns the run of A alone, since B
// has fewer than 3 members.
std::vector<DichotomousRun> FindDichotomousRuns(const SurveyDocument& doc, bool withSameCount)
{
    std::vector<DichotomousRun> runs;
    DichotomousRun run;
    auto close = [&] {
        if (run.members.size() >= 3)
            runs.push_back(run);
        run = {};
    };
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        if (!IsDichotomous(r))
        {
            // Any other question breaks the run, even if the same base name resumes after it.
            close();
            continue;
        }
        const std::string base = BaseName(r);
        const bool continues = !run.members.empty() && SameName(base, run.baseName) &&
                               (!withSameCount || r.NbModalites == doc.Question(run.members.front()).NbModalites);
        // A change of name or, when asked, of category count ends the open run, and the current
        // question starts the next one.
        if (!continues)
        {
            close();
            run.baseName = base;
        }
        run.members.push_back(q);
    }
    // A run that reaches the last question has nothing after it to close it.
    close();
    return runs;
}

// Leaves the definition in the template for the caller to append. Each member becomes one
// category, in run order.
void DefineRegroupedVariable(SurveyDocument& doc, const DichotomousRun& run)
{
    auto fresh = InitQuestion();
    CopyQuestion(*fresh, doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    t.Variable.Set(run.baseName.substr(0, 40).c_str());
    std::string label = run.baseName;
    std::string categories;
    for (std::size_t k = 0; k < run.members.size(); k++)
    {
        const QuestionRecord& member = doc.Question(run.members[k]);
        const std::string memberLabel = member.Libelle.Get();
        std::size_t markerAt = std::string::npos;
        std::string text = CategoryText(memberLabel, run.baseName, markerAt);
        // A text of 0 or 1 character is too short for a category, so the member's variable name
        // replaces it.
        if (text.size() < 2)
            text = member.Variable.Get();
        // The text before the marker names the variable; an empty one leaves the base name.
        if (k == 0 && markerAt != std::string::npos && memberLabel.find_first_not_of(' ') < markerAt)
            label = memberLabel.substr(0, markerAt);
        // Three members give "Lecture ; Sport ; Musique ;", each label closed by a semicolon.
        categories += text + (k + 1 < run.members.size() ? " ; " : " ;");
    }
    t.Libelle.Set(label.substr(0, 511).c_str());
    t.Type = 2;
    // An observation may have chosen every member, so as many answers as members are allowed.
    t.MaxReponses = static_cast<int>(run.members.size());
    // The category count is the one the normalisation reports for the list, not the number of
    // members.
    int count = 0;
    (void)NormalizeCategoryLabels(categories, &count);
    t.Modalites.Set(categories.c_str());
    t.NbModalites = count;
}

// Returns the number of variables created, including when the deletion is refused or fails.
int RegroupDichotomous(SurveyDocument& doc)
{
    // The stricter search only decides whether to offer the tool; the work below also takes runs
    // whose members differ in category count.
    if (FindDichotomousRuns(doc, true).empty())
        return 0;
    DocumentPrompts& prompts = Service<DocumentPrompts>::Get();
    if (!prompts.AskYesNo(0, FrenchText("Regrouper les variables dichotomiques dans des variables fermées multiples.")
                                 .c_str()))
        return 0;
    const std::vector<DichotomousRun> runs = FindDichotomousRuns(doc, false);
    std::vector<int> members;
    int created = 0;
    for (const DichotomousRun& run : runs)
    {
        DefineRegroupedVariable(doc, run);
        // The merge settings are shared state, so they are filled again for each run before the
        // append that uses them.
        CombineSettings& combine = Combine();
        combine.fusionType = MultipleFusion;
        combine.selected = run.members;
        combine.valuesToMark = "1 ;";
        Pipeline().combinationKind = MultipleMergeKind;
        // The name comes from the run, so the flag is raised for this append and lowered straight
        // after, whether it succeeds or not.
        Pipeline().nameGiven = true;
        const int q = tools::AppendNewVariable(doc, ComputeWait);
        Pipeline().nameGiven = false;
        // Members of a run that could not be created stay out of the deletion list, so their
        // answers are not lost.
        if (q < 0)
            continue;
        created++;
        members.insert(members.end(), run.members.begin(), run.members.end());
    }
    if (created == 0 || !prompts.AskYesNo(0, FrenchText("Supprimer les variables dichotomiques ?").c_str()))
        return created;
    // Earlier marks are cleared first so that this commit carries the deletions alone. All members
    // are marked before it runs, so no index shifts in between.
    ClearPendingMarks(doc);
    for (int q : members)
        PendingMark(doc, q) |= MarkDeleted;
    doc.modified = true;
    if (ApplyVariableChanges(doc, ReformatWaitKind))
        // The questionnaire view lists the deleted variables: it closes.
        if (SurveyViews* views = Service<SurveyViews>::Find())
            views->CloseView(ViewKind::Questionnaire);
    return created;
}

int DichotomiseQuestions(SurveyDocument& doc, const std::vector<int>& questions)
{
    // The indexes chosen stay valid: the new variables go after the last question.
    int done = 0;
    for (int q : questions)
    {
        // Indexes out of range and questions that are not closed are passed over without being
        // counted.
        if (q < 0 || q >= doc.QuestionCount() || !IsClosed(doc.Question(q).Type))
            continue;
        Transform().source = q;
        if (CreateDichotomousVariables(doc, false) >= 0)
            done++;
    }
    // The survey is reopened once, after the loop, since the remaining indexes refer to the open
    // document.
    if (done > 0)
        ReopenSurvey(doc);
    return done;
}

} // namespace quorin::tools
