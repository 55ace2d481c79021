// Removing the analyses and the structuring of the open survey's questionnaire.
#include "analysis/document/opening/SurveyState.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

namespace quorin
{

namespace
{

// The attribute bit that marks a question with no analysis attached.
constexpr int QuestionWithoutAnalysisBit = 32;

bool ConfirmClearAnalyses()
{
    // Without the program's questions nothing can be confirmed: nothing is removed.
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    return prompts &&
           prompts->AskYesNo(0, FrenchText("Supprimer les traitements et la structuration du questionnaire ?").c_str());
}

} // namespace

bool ClearAnalyses(SurveyDocument& doc, bool ask)
{
    if (ask && !ConfirmClearAnalyses())
        return false;
    QuestionnaireDescription& d = doc.questionnaire;
    d.analyses.clear();
    d.plans.clear();
    d.parts.clear();
    d.jumps.clear();
    d.crossTables.clear();
    FreeStrata(doc);
    doc.selection.currentStratum = 0;
    if (DocumentHooks* hooks = FindDocumentHooks())
    {
        hooks->ClearAnalysisHistory();
        hooks->ClearEngineCounts();
    }
    for (auto& q : doc.questions)
    {
        q->Plan = 0;
        q->Attributs = QuestionWithoutAnalysisBit;
        q->Restriction.reset();
    }
    doc.modified = true;
    (void)SaveSurvey(doc);
    return true;
}

} // namespace quorin
