/*
 * Runs a format dialog modally over a card page and reports a change to the page only when the
 * dialog closes with OK.
 */
#include "dialogs/objects/cards/CardFormatDialogs.h"

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/results/ResultsFormatsDialog.h"
#include "dialogs/objects/results/ResultsNumbersDialog.h"
#include "platform/win/WinConstants.h"

void EditCardFormats(ObjectPage& page, ResultsObject* card)
{
    // The dialog takes the card by reference, so a null card has to stop here.
    if (card == nullptr)
        return;
    ResultsFormatsDialog dialog(*card, page.GetStudy());
    if (dialog.DoModal(page.Window::GetHandle()) == platform::IDOK)
        page.NoteDirectChange();
}

void EditCardNumbers(ObjectPage& page, const char* templateName)
{
    // Kind, style mode and selection flag come from the sheet, so no single card is needed.
    const ObjectProperties& owner = page.GetOwner();
    ResultsNumbersDialog dialog(templateName, page.GetStudy(), page.GetObjectSheet(), owner.GetKind(),
                                owner.IsDefaultStyle(), owner.IsSelectionOnly());
    if (dialog.DoModal(page.Window::GetHandle()) == platform::IDOK)
        page.NoteDirectChange();
}
