// The page viewer's result cards: their context menus, their property
// sheet and the strata of the study.
#include "forms/dialogs/sheet/SheetDialog.h"

#include "objects/Object.h"
#include "forms/dialogs/CardProfileDialogs.h"
#include "forms/dialogs/LegendEditDialog.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/results/ProfileObject.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/view/ViewObjectProperties.h"
#include "forms/pages/FormPageServices.h"
#include "study/document/DocumentDialogs.h"
#include "study/Study.h"
#include "ui/texts/Translation.h"
#include "ui/window/MenuHandle.h"

#include <vector>

namespace {

// The order in which the card-properties button looks for a kind.
// The objects a change of the sheet's own profile makes compute again.
constexpr unsigned SheetDialogProfileCardKinds = 8 | 16 | 32 | 64 | 128 | 256 | 1024;

// ShowCardProperties walks this array from the front and stops at the first kind the sheet holds,
// so a sheet with both a compound table and variable cards opens the variable cards.
constexpr unsigned SheetCardPropertyKinds[] = {KindVariableCard, KindGroupCard, KindCompoundTable,
                                               KindCharacteristics, KindTreeNode};

} // namespace

// The point comes in sheet coordinates. The card found under it becomes the context on which
// RunCardCommand then acts; where no variable or group card lies there, no menu opens and the
// context keeps its earlier value.
void SheetDialog::OnSheetContextMenu(platform::Point point)
{
    Object* card = sheet->FindActionObjectAt(point.x, point.y, KindVariableCard | KindGroupCard, record,
                                             pages.GetCurrent());
    if (card == nullptr)
        return;
    context = card;
    const unsigned id = card->GetKind() == KindGroupCard ? 33050u : 33051u;
    const platform::HMENU menu = platform::LoadMenu(nullptr, platform::MAKEINTRESOURCE(id));
    if (menu == nullptr)
        return;
    MenuHandle handle(menu);
    TranslateMenu(handle);
    // The menu needs screen coordinates and the point is in sheet coordinates, so the cursor's own
    // position is used.
    platform::Point at;
    (void)platform::GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen identifier instead of sending WM_COMMAND, and
    // 0 when the menu is dismissed, hence the test for a positive value below.
    const int chosen =
        platform::TrackPopupMenu(platform::GetSubMenu(menu, 0), platform::TPM_RETURNCMD | platform::TPM_RIGHTBUTTON,
                                 at.x, at.y, 0, Window::GetHandle(), nullptr);
    (void)platform::DestroyMenu(menu);
    if (chosen > 0)
        (void)RunCardCommand(static_cast<unsigned>(chosen));
}

bool SheetDialog::EditCardProfileAndVariables(Object& card)
{
    return RunCardProfileDialog(card, Window::GetHandle());
}

bool SheetDialog::EditLegendText(LegendObject& legend)
{
    context = &legend;
    LegendEditDialog dialog(legend);
    if (dialog.DoModal(Window::GetHandle()) != platform::IDOK)
        return false;
    (void)sheet->Recalculate(true);
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
    return true;
}

// Commands that leave the switch by break share the tail, which marks the card modified before the
// recalculation; the others return by themselves. The result tells whether the command was taken,
// not whether anything changed: a cancelled profile dialog also gives true.
bool SheetDialog::RunCardCommand(unsigned command)
{
    if (context == nullptr)
        return false;
    auto* group = context->GetKind() == KindGroupCard ? dynamic_cast<GroupObject*>(context) : nullptr;
    switch (command)
    {
    case 35031:
    case 35033:
        if (auto* card = dynamic_cast<ProfileObject*>(context))
            card->StepProfile(command == 35031 ? 1 : -1);
        break;
    case 35036:
        if (group == nullptr)
            return false;
        group->PermuteVariables();
        break;
    case 35035:
        if (group == nullptr)
            return false;
        if (!group->PermuteCube())
        {
            String text = Literal("Ce groupe ne forme pas un cube.");
            (void)TranslateText(text);
            (void)platform::MessageBox(Window::GetHandle(), text.GetText(), "",
                                       platform::MB_OK | platform::MB_ICONINFORMATION);
        }
        break;
    case 35043:
    case 35028:
        // Command 35028 accepts only a group card and 35043 only a variable card; any other kind
        // is refused before a dialog opens.
        if (context->GetKind() != (command == 35028 ? KindGroupCard : KindVariableCard))
            return false;
        // The card's profile and its variables; the sheet computes again on OK.
        if (EditCardProfileAndVariables(*context))
        {
            (void)sheet->Recalculate(true);
            (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
        }
        return true;
    case 35020:
        if (study != nullptr)
            Service<DocumentDialogs>::Get().ShowDatabaseProperties(*study, 1, false);
        return true;
    default:
        return false;
    }
    context->MarkModified();
    (void)sheet->Recalculate(true);
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
    return true;
}

void SheetDialog::ShowCardProperties()
{
    ViewObjectProperties* properties = Service<ViewObjectProperties>::Find();
    if (properties == nullptr)
        return; // a program without property sheets (the tools) shows none
    for (const unsigned kind : SheetCardPropertyKinds)
    {
        if (sheet->CountObjects(kind, false, true) == 0)
            continue;
        // Variable and group cards open again for as long as their sheet asks.
        const bool again = kind == KindVariableCard || kind == KindGroupCard;
        // Open is evaluated before again, so the kind found opens at least once: variable cards
        // reopen while Open returns true, a compound table does not.
        while (properties->Open(*sheet, kind, String()) && again)
        {
        }
        break;
    }
    (void)sheet->Recalculate(true);
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
}

bool SheetDialog::ChooseStrata()
{
    if (study == nullptr)
        return false;
    const platform::HMENU menu = platform::CreatePopupMenu();
    // Row 0 stands for no profile, and the study's profiles follow. Menu identifiers are the index
    // plus one because 0 means a dismissed menu: with two profiles the identifiers are 1 to 3, and
    // choosing 3 sets strata[2], the second profile.
    std::vector<Profile*> strata{nullptr};
    for (int i = 0; i < study->profiles.GetCount(); ++i)
        strata.push_back(study->profiles.GetAt(i));
    for (std::size_t i = 0; i < strata.size(); ++i)
    {
        const String text = study->DescribeSample(strata[i], true);
        const bool current = strata[i] == study->currentProfile;
        (void)platform::AppendMenu(menu, platform::MF_STRING | (current ? platform::MF_CHECKED : 0u), i + 1,
                                   text.GetText());
    }
    // The rectangle is in screen coordinates, as TrackPopupMenu expects, so the menu drops from
    // the lower left corner of control 10.
    platform::Rect rect;
    (void)platform::GetWindowRect(GetItem(10).GetHandle(), &rect);
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_LEFTALIGN, rect.left,
                                                rect.bottom, 0, owner != nullptr ? owner : Window::GetHandle(), nullptr);
    (void)platform::DestroyMenu(menu);
    if (chosen < 1 || chosen > static_cast<int>(strata.size()))
        return false;
    study->SetCurrentProfile(strata[static_cast<std::size_t>(chosen - 1)]);
    (void)sheet->Recalculate(true);
    UpdateStatusLine();
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
    return true;
}

// Without a key question the sheet's present profile is edited from a menu; with one, a new
// profile is started in a dialog. Both work on a local copy, so a cancelled choice leaves the
// sheet's profile as it was.
bool SheetDialog::ChooseProfile(const String& keyQuestion, const platform::Rect& at)
{
    if (study == nullptr)
        return false;
    Profile chosen = sheet->profile;
    bool changed = false;
    if (keyQuestion.IsEmpty())
    {
        platform::Point corner{at.left, at.bottom};
        (void)platform::ClientToScreen(Window::GetHandle(), &corner);
        changed = Service<ConstraintProfileMenu>::Get().EditConstraint(chosen, survey, *study, *sheet, corner);
    }
    else
    {
        chosen = Profile();
        // For a key question Q1 the dialog starts from the name followed by one space, which parts
        // it from whatever comes next.
        chosen.expression = keyQuestion + " ";
        changed = Service<DocumentDialogs>::Get().EditKeyQuestionProfile(*study, chosen, keyQuestion);
    }
    if (!changed)
        return false;
    sheet->profile = chosen;
    // Set after the assignment, which would otherwise overwrite it with the edited profile's own
    // value.
    sheet->profile.active = 1;
    for (const auto& object : sheet->GetObjects())
        if ((object->GetKind() & SheetDialogProfileCardKinds) != 0)
            object->MarkModified();
    (void)sheet->Recalculate(true);
    UpdateStatusLine();
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
    return true;
}
