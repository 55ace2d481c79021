#include "dialogs/objects/ExternObjectPage.h"

#include "dialogs/objects/ObjectProperties.h"

#include "core/Service.h"
#include "objects/external/ExternLibrary.h"
#include "objects/external/ExternObject.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "study/Study.h"
#include "ui/sys/MessageBoxes.h"

namespace
{
constexpr unsigned ExternObjectPageKind = 1024;
} // namespace

ExternObjectPage::ExternObjectPage(ObjectProperties& owner, const String& caption)
    : ObjectFieldsPage(owner, "IDD_OBJPAGE_EXTERN", caption, {{18, FieldType::Check}})
{
}

ExternObject* ExternObjectPage::FindTarget() const
{
    return dynamic_cast<ExternObject*>(
        GetObjectSheet().FindObject(ExternObjectPageKind, GetOwner().IsSelectionOnly(), true));
}

void ExternObjectPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ObjectFieldsPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
    const ExternObject* target = FindTarget();
    if (target)
        SetItemText(LibraryId, target->library);
    // The library and its options belong to one placed object.
    for (int id : {LibraryId, ChooseLibraryId, ParametersId})
        EnableItem(id, target != nullptr && !defaultStyle);
}

void ExternObjectPage::ChooseLibrary()
{
    ViewInsertDialogs* dialogs = Service<ViewInsertDialogs>::Find();
    const String chosen = dialogs ? dialogs->ChooseExternLibrary() : String();
    if (!chosen.IsEmpty())
        SetItemText(LibraryId, chosen);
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
    if (Study* study = GetObjectSheet().GetStudy())
        study->SetModified(true, &GetObjectSheet());
    return true;
}

void ExternObjectPage::EditParameters()
{
    if (!TakeLibrary())
        return;
    const String message = FindTarget()->EditOptions();
    if (!message.IsEmpty())
        (void)ShowError(message);
    else if (Study* study = GetObjectSheet().GetStudy())
        study->SetModified(true, &GetObjectSheet());
}

bool ExternObjectPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // The library belongs to placed objects, never to the style.
    if (!defaultStyle)
        (void)TakeLibrary();
    return ObjectFieldsPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

bool ExternObjectPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && id == ParametersId && code == platform::BN_CLICKED)
    {
        EditParameters();
        return true;
    }
    if (control != nullptr && id == ChooseLibraryId && code == platform::BN_CLICKED)
    {
        ChooseLibrary();
        return true;
    }
    return ObjectFieldsPage::OnCommand(id, code, control);
}
