#include "dialogs/objects/ExternObjectPage.h"

#include "objects/external/ExternLibrary.h"
#include "objects/external/ExternObject.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "ui/sys/MessageBoxes.h"

namespace
{
constexpr unsigned ExternObjectPageKind = 1024;
} // namespace

ExternObjectPage::ExternObjectPage(const String& caption, Sheet& sheet, bool selectedOnly)
    : ObjectFieldsPage("IDD_OBJPAGE_EXTERN", caption, sheet, ExternObjectPageKind, selectedOnly, {}),
      shownSheet(sheet), onSelection(selectedOnly)
{
}

ExternObject* ExternObjectPage::FindTarget() const
{
    return dynamic_cast<ExternObject*>(shownSheet.FindObject(ExternObjectPageKind, onSelection, true));
}

bool ExternObjectPage::OnInitDialog()
{
    ObjectFieldsPage::OnInitDialog();
    if (const ExternObject* target = FindTarget())
        SetItemText(LibraryId, target->library);
    return true;
}

bool ExternObjectPage::TakeLibrary()
{
    ExternObject* target = FindTarget();
    if (!target)
        return false;
    const String typed = GetItemText(LibraryId);
    if (typed.IsEmpty() || typed == target->library)
        return true;
    target->library = File(typed);
    target->namedByStudy = false;
    ApproveExternLibrary(target->GetLocatedLibrary());
    target->MarkModified();
    if (Study* study = shownSheet.GetStudy())
        study->SetModified(true, &shownSheet);
    return true;
}

void ExternObjectPage::EditParameters()
{
    if (!TakeLibrary())
        return;
    const String message = FindTarget()->EditOptions();
    if (!message.IsEmpty())
        (void)ShowError(message);
    else if (Study* study = shownSheet.GetStudy())
        study->SetModified(true, &shownSheet);
}

bool ExternObjectPage::OnApply()
{
    (void)TakeLibrary();
    return ObjectFieldsPage::OnApply();
}

bool ExternObjectPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && id == ParametersId && code == platform::BN_CLICKED)
    {
        EditParameters();
        return true;
    }
    return ObjectFieldsPage::OnCommand(id, code, control);
}
