/*
 * Has the survey's computed variables brought up to date by a companion action; no formula is
 * evaluated here. The checks go from the silent to the visible: a question with a formula must
 * exist before the user is asked, and the action runs only after a yes.
 */
#include "analysis/document/questionnaire/ComputedVariables.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

namespace quorin
{

namespace
{

bool AnyComputedQuestion(const SurveyDocument& doc)
{
    return std::any_of(doc.questions.begin(), doc.questions.end(), [](const auto& q) { return HasText(q->Basic); });
}

bool ConfirmRecomputation()
{
    // Without the program's questions nothing can be confirmed: nothing runs.
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    return prompts && prompts->AskYesNo(13017, FrenchText("Mettre à jour les variables calculées ?").c_str());
}

} // namespace

bool UpdateComputedVariables(SurveyDocument& doc, bool ask)
{
    if (!AnyComputedQuestion(doc))
        return false;
    if (ask && !ConfirmRecomputation())
        return false;
    DocumentHooks* hooks = FindDocumentHooks();
    // Missing hooks and an action that returns 0 both give false, as a refusal does.
    return hooks && hooks->RunCompanionAction(RecomputeVariablesAction) != 0;
}

} // namespace quorin
