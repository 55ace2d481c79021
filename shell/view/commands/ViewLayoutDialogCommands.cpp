// The view commands that open a layout dialog of the study dialogs, which
// acts on the sheet at OK; the view then shows the result.
#include "shell/view/commands/ViewLayoutDialogs.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"

namespace
{

ViewLayoutDialogs& LayoutDialogs() { return Service<ViewLayoutDialogs>::Get(); }

// Called only after a dialog or command has changed the sheet: the layout is recalculated first so
// that the redraw shows the new positions.
void LayoutDialogsShow(View& view)
{
    (void)view.GetSheet()->Recalculate(true);
    view.Redraw();
}

// The variable card the command works on: the context object, or the only selected one.
Object* LayoutDialogsCard(View& view, int code)
{
    Sheet& sheet = *view.GetSheet();
    if (code == 1)
    {
        Object* context = view.GetContextObject();
        return context && context->GetKind() == KindVariableCard ? context : nullptr;
    }
    // Counting first makes the choice unambiguous: with two variable cards selected the result is
    // null, not the first of them.
    return sheet.CountObjects(KindVariableCard, true, false) == 1 ? sheet.FindFirstObject(KindVariableCard, true, false)
                                                                   : nullptr;
}

} // namespace

namespace viewcmd
{

void AutoFormatDialog(View& view, int)
{
    if (LayoutDialogs().RunAutoFormat(*view.GetSheet()))
        LayoutDialogsShow(view);
}

void GroupCloseDialog(View& view, int code)
{
    // The card may be null here; the dialog still opens and receives the null.
    if (LayoutDialogs().RunGroupClose(*view.GetSheet(), LayoutDialogsCard(view, code)))
        LayoutDialogsShow(view);
}

void InsertPageDialog(View& view, int code)
{
    Sheet& sheet = *view.GetSheet();
    // From the context menu the page goes in at the height of the click, otherwise at the top of
    // the rectangle the sheet returns for its objects.
    const int y = code == 1 ? view.contextPoint.y : sheet.GetObjectsRect(0, true, true).top;
    if (LayoutDialogs().RunInsertPage(sheet, y))
        LayoutDialogsShow(view);
}

void ScaleDialog(View& view, int)
{
    if (LayoutDialogs().RunScale(*view.GetSheet()))
        LayoutDialogsShow(view);
}

void PlaceDialog(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    int frame = 0;
    bool selectedOnly = false;
    // Unlike the Run dialogs, this one only fills in the choices, and the command moves the
    // objects itself. Editing ends after the OK, so cancelling leaves the text being edited
    // untouched.
    if (!LayoutDialogs().AskPlace(sheet, frame, selectedOnly))
        return;
    view.EndEdit(true);
    sheet.PlaceObjects(frame, 0, selectedOnly);
    LayoutDialogsShow(view);
}

void OrganiseDialog(View& view, int code)
{
    Sheet& sheet = *view.GetSheet();
    // The pivot is settled before the dialog opens, so the dialog and the sheet work with the same
    // card, or both with null.
    Object* pivot = LayoutDialogsCard(view, code);
    bool selectedOnly = false;
    if (!LayoutDialogs().AskOrganise(sheet, pivot, selectedOnly))
        return;
    view.EndEdit(true);
    sheet.OrganiseObjects(0, pivot, selectedOnly);
    LayoutDialogsShow(view);
}

void RelationStudyDialog(View& view, int code)
{
    if (LayoutDialogs().RunRelationStudy(*view.GetSheet(), LayoutDialogsCard(view, code)))
        LayoutDialogsShow(view);
}

} // namespace viewcmd
