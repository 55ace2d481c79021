/*
 * Brings answers into the open survey from a questionnaire file or a web source, then reports
 * added and modified counts or one refusal.
 */
#include "study/document/Document.h"

#include "study/online/CopyWaitWindows.h"
#include "survey/files/DBase.h"
#include "ui/sys/MessageBoxes.h"
#include "html/UrlText.h"

#include <string>

namespace
{

String ImportCount(int n) { return String(std::to_string(n).c_str()); }

} // namespace

void Document::ImportAnswers(const String& source, bool replace)
{
    Survey* survey = GetSurvey();
    if (!survey)
        return;
    // With replace, nothing counts as kept, so each record present afterwards counts as added.
    const int kept = replace ? 0 : survey->GetRecordCount();
    int saved = 0;
    String message;
    String detail;
    {
        // Closed before the count or the refusal is shown.
        ScopedCopyWait wait(Literal("Importation des réponses..."));
        if (GetURLPath(source).GetExtension().ToLowerNoAccents() == "que")
            saved = ImportSurveyAnswers(source, replace || survey->GetRecordCount() == 0);
        else
            saved = ImportWebAnswers(source, replace, message, detail);
    }
    // A survey that could not be fetched or opened says nothing of its own.
    if (saved < 0)
        message = "URL inexistante";
    // No record saved and no message still counts as a success.
    if (saved > 0 || message.IsEmpty())
    {
        // For example, 100 records before, 30 saved and 120 afterwards give 20 added and 10
        // modified.
        const int added = survey->GetRecordCount() - kept;
        const int modified = saved - added;
        ShowInformation(Literal("%s observations ajoutées, %s observations modifiées.")
                            .Format2(ImportCount(added), ImportCount(modified)));
        return;
    }
    ShowError(Literal("Importation impossible (%s).").Format1(message) + detail);
}
