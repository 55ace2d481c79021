/*
 * Chooses, words and shows the menu of a right click on a sheet, and works out the state of the
 * tree orientation commands. ShowSheetContextMenu leads: it drops an object that has left the
 * sheet, lets ChooseContextMenu pick the resource from the object's kind, adapts the relation
 * items and tracks the popup.
 */
#include "shell/sheetwin/SheetContextMenus.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "platform/framework/Application.h"
#include "platform/framework/FrameWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "shell/frame/FrameWnd.h"

namespace
{

// These two sheet kinds give variable and group cards the menus 33039 and 33038, the ones whose
// relation items are reworded.
bool OnAnalysisSheet(const Sheet& sheet) { return sheet.kind == 0 || sheet.kind == 2; }

// Compares addresses only and does not read through the pointer, so it can be asked about an
// object that no longer exists.
bool SheetHoldsObject(const Sheet& sheet, const Object* object)
{
    for (const auto& owned : sheet.GetObjects())
        if (owned.get() == object)
            return true;
    return false;
}

void WordRelationItems(platform::HMENU menu, int selectedCards)
{
    (void)platform::ModifyMenu(menu, 35011, platform::MF_BYCOMMAND | platform::MF_STRING, 35011,
                               DrawRelationsItemText(selectedCards).GetText());
    (void)platform::ModifyMenu(menu, 35024, platform::MF_BYCOMMAND | platform::MF_STRING, 35024,
                               DeleteRelationsItemText(selectedCards).GetText());
}

} // namespace

int ChooseContextMenu(const Sheet& sheet, const Object* target)
{
    if (!target)
        return sheet.IsForm() ? 33037 : 33048;
    switch (target->GetKind())
    {
    case KindTextBox: return 33042;
    case KindVariableCard: return OnAnalysisSheet(sheet) ? 33039 : 33049;
    case KindTreeNode: return 33044;
    case KindGroupCard: return OnAnalysisSheet(sheet) ? 33038 : 33040;
    case KindRelation: return 33047;
    case KindEntry: return 33041;
    case KindMedia: return 33043;
    case KindOLE: return 33046;
    default: return 33045;
    }
}

String DrawRelationsItemText(int selectedCards)
{
    // With no card or a single card selected the text speaks of all relations; from two cards on,
    // of the relations alone.
    return Literal(selectedCards <= 1 ? "Tracer toutes les relations" : "Tracer les relations");
}

String DeleteRelationsItemText(int selectedCards)
{
    return Literal(selectedCards <= 1 ? "Supprimer toutes les relations" : "Supprimer les relations");
}

int ShowSheetContextMenu(Sheet& sheet, Object*& contextObject, int screenX, int screenY)
{
    // Must come before the choice of menu, which calls the object's GetKind. The pointer is passed
    // by reference, so the caller's copy is cleared too.
    if (contextObject && !SheetHoldsObject(sheet, contextObject))
        contextObject = nullptr;
    const int id = ChooseContextMenu(sheet, contextObject);
    platform::HMENU menu = FrameWnd::LoadMenu(id);
    if (!menu)
        return id;
    if (id == 33039 || id == 33038)
        WordRelationItems(menu, sheet.CountObjects(CardKinds, true, false));
    platform::Application* app = platform::Application::Current();
    platform::FrameWindow* frame = app ? app->GetMainFrame() : nullptr;
    // The popup belongs to the loaded menu, which can be destroyed only once tracking has
    // returned.
    if (platform::HMENU popup = platform::GetSubMenu(menu, 0))
        (void)platform::TrackPopupMenu(popup, platform::TPM_RIGHTBUTTON, screenX, screenY, 0,
                                       frame ? frame->GetHandle() : nullptr, nullptr);
    (void)platform::DestroyMenu(menu);
    return id;
}

SheetCommandState TreeOrientationState(const Sheet& sheet, const Object* node, int command)
{
    SheetCommandState state;
    if (node && node->GetKind() == KindTreeNode && SheetHoldsObject(sheet, node))
        state.enabled = !Service<SheetObjectRoles>::Get().GetChildNodes(*node).empty();
    // Set with or without a node: direction 0 checks 35013, and any other direction checks 35014.
    state.checked = sheet.treeDirection == (command == 35013 ? 0 : 1);
    return state;
}
