/*
 * Registers the document dialog templates, runs the locked-survey dialog modally and reduces the
 * button chosen to true or false.
 */
#include "analysis/document/opening/SurveyLockDialog.h"

#include "analysis/document/DocumentDialogTemplates.h"
#include "analysis/shell/dialogs/DialogLauncher.h"

namespace quorin
{

bool AskOpenLockedSurveyAnyway()
{
    RegisterDocumentDialogTemplates();
    return RunModalDialog("IDD_003_OUVRIR", ButtonChoiceProc) == LockedSurveyOpenAnyway;
}

} // namespace quorin
