/*
 * Takes group cards apart, or opens one for study, on the sheet the view shows. A nonzero argument
 * restricts the command to the context object, and zero works from the selection; either way, it
 * ends without effect when no group card is found.
 */
#include "shell/view/commands/ViewGroupCommands.h"

#include "core/text/String.h"
#include "objects/Object.h"
#include "platform/framework/CommandTarget.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"

namespace
{

constexpr const char* GroupCommandStudyQuestion =
    "Etudier le groupe dans la vue \"Détail du groupe\" ?\nUtiliser ensuite le menu Vues pour revenir à la vue "
    "courante.";

// The context object when it is a group card; null otherwise.
Object* GroupCommandContext(View& view)
{
    Object* object = view.GetContextObject();
    return object && object->GetKind() == KindGroupCard ? object : nullptr;
}

} // namespace

namespace viewcmd
{

void Ungroup(View& view, int context)
{
    Sheet& sheet = *view.GetSheet();
    if (context)
    {
        Object* group = GroupCommandContext(view);
        if (!group)
            return;
        sheet.Ungroup(group);
    }
    else
    {
        // The null passed below stands for all selected group cards, so this test keeps an empty
        // selection from reaching the sheet and causing a redraw.
        if (!sheet.HasSelectedObjects(KindGroupCard, false))
            return;
        sheet.Ungroup(nullptr);
    }
    view.Redraw();
}

void StudyGroup(View& view, int context)
{
    Sheet& sheet = *view.GetSheet();
    Object* group = context ? GroupCommandContext(view) : sheet.FindObject(KindGroupCard, true, false);
    if (!group)
        return;
    // Asked only once a group is known, so the user never confirms a study that has nothing to
    // open.
    if (AskOkCancel(StringID(Literal(GroupCommandStudyQuestion).GetText())) != platform::IDOK)
        return;
    sheet.StudyGroup(group);
}

void GroupsSelected(View& view, int, platform::CommandState& state)
{
    state.Enable(view.GetSheet()->HasSelectedObjects(KindGroupCard, false));
}

} // namespace viewcmd
