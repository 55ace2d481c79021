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

void LayoutDialogsShow(View& view)
{
    (void)view.GetSheet()->Recalculate(true);
    view.Redraw();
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
    Sheet& sheet = *view.GetSheet();
    Object* preset = nullptr;
    if (code == 1)
    {
        Object* context = view.GetContextObject();
        if (context && context->GetKind() == KindVariableCard)
            preset = context;
    }
    else if (sheet.CountObjects(KindVariableCard, true, false) == 1)
        preset = sheet.FindFirstObject(KindVariableCard, true, false);
    if (LayoutDialogs().RunGroupClose(sheet, preset))
        LayoutDialogsShow(view);
}

void InsertPageDialog(View& view, int code)
{
    Sheet& sheet = *view.GetSheet();
    const int y = code == 1 ? view.contextPoint.y : sheet.GetObjectsRect(0, true, true).top;
    if (LayoutDialogs().RunInsertPage(sheet, y))
        LayoutDialogsShow(view);
}

} // namespace viewcmd
