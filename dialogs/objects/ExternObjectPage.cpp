/*
 * Edits the library, description flag and options of a single external object. Loading shows the
 * object's library, and the page's controls are enabled only when FindTarget finds exactly one
 * object. Typing or choosing a library changes only the text; TakeLibrary moves it into the
 * object, either on apply or just before the options are edited. For a newly inserted object,
 * PrepareControls starts a timer whose first tick opens the options by itself.
 */
#include "dialogs/objects/ExternObjectPage.h"

#include "dialogs/objects/ObjectProperties.h"

#include "core/Service.h"
#include "objects/external/ExternLibrary.h"
#include "objects/external/ExternObject.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "shell/view/insert/ViewInsertState.h"
#include "study/Study.h"
#include "ui/sys/MessageBoxes.h"

namespace
{
constexpr unsigned ExternObjectPageKind = 1024;
constexpr int DescriptionProperty = 18;
// A new object's page opens its library's parameters once it is shown.
constexpr platform::UINT_PTR NewObjectTimer = 1;
// In milliseconds, as SetTimer expects.
constexpr platform::UINT NewObjectDelay = 100;
} // namespace

ExternObjectPage::ExternObjectPage(ObjectProperties& owner, const String& caption)
    : ObjectPage(owner, "IDD_OBJPAGE_EXTERN")
{
    SetTitle(caption.GetText());
}

void ExternObjectPage::PrepareControls()
{
    ObjectPage::PrepareControls();
    // A reference, because the flag is shared state: it is copied into parametersPending and then
    // cleared, so that the next page opened does not take its object for a new one.
    bool& newObject = GetViewInsertState().newExternalObject;
    parametersPending = newObject;
    if (parametersPending)
        (void)platform::SetTimer(Window::GetHandle(), NewObjectTimer, NewObjectDelay, nullptr);
    newObject = false;
}

bool ExternObjectPage::OnTimer(platform::UINT_PTR id)
{
    if (id != NewObjectTimer || !parametersPending)
        return ObjectPage::OnTimer(id);
    (void)platform::KillTimer(Window::GetHandle(), NewObjectTimer);
    // A timer repeats until it is killed. Both it and the flag go before EditParameters, so a tick
    // handled while the options are being edited cannot open them a second time.
    parametersPending = false;
    EditParameters();
    return true;
}

// Searched again on each use instead of being kept, so the page holds no pointer to an object that
// may have gone; callers must handle null.
ExternObject* ExternObjectPage::FindTarget() const
{
    const Sheet& sheet = GetObjectSheet();
    const bool selectionOnly = GetOwner().IsSelectionOnly();
    if (sheet.CountObjects(ExternObjectPageKind, selectionOnly, true) != 1)
        return nullptr;
    return dynamic_cast<ExternObject*>(sheet.FindObject(ExternObjectPageKind, selectionOnly, true));
}

void ExternObjectPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const ExternObject* target = defaultStyle ? nullptr : FindTarget();
    SetItemText(LibraryId, target != nullptr ? String(target->library) : String());
    SetCheck(DescriptionId, ReadProperty(kind, DescriptionProperty, defaultStyle, selectionOnly));
    // Relies on the control ids staying consecutive, from 3 to 7: an id added inside that range is
    // switched along with the others.
    for (int id = LibraryLabelId; id <= ParametersId; ++id)
        EnableItem(id, target != nullptr);
}

// Fills the text only; the object keeps its library until TakeLibrary runs. An empty answer leaves
// the typed text alone.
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
    // An emptied box keeps the object's present library, and an unchanged name does not mark the
    // study modified. Both count as success, since a target exists.
    if (typed.IsEmpty() || typed == target->library)
        return true;
    target->library = File(typed);
    target->namedByStudy = false;
    // Must follow the assignment above: the located library is derived from the object, and the
    // approval has to cover the new one.
    ApproveExternLibrary(target->GetLocatedLibrary());
    target->MarkModified();
    if (Study* study = GetObjectSheet().GetStudy())
        study->SetModified(true, &GetObjectSheet());
    return true;
}

void ExternObjectPage::EditParameters()
{
    // Puts the typed library into the object first, so that the options edited belong to the
    // library on show. This takes effect at once, without waiting for the sheet to be applied.
    if (GetItemText(LibraryId).IsEmpty() || !TakeLibrary())
        return;
    // Not null here: TakeLibrary returns true only after finding the same single target.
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
    WriteProperty(kind, DescriptionProperty, GetCheck(DescriptionId), defaultStyle, selectionOnly);
    return true;
}

bool ExternObjectPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // A null control means the command came from a menu or an accelerator, which may carry the
    // same id as a button.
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
    return ObjectPage::OnCommand(id, code, control);
}
