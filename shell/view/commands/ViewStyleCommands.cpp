// "Appliquer un style...": the view copies the style the dialog chose.
#include "shell/view/commands/ViewStyleDialogs.h"

#include "core/Service.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"

namespace viewcmd
{

void ApplyStyle(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    bool place = true;
    bool organise = true;
    Sheet* style = Service<ViewStyleDialogs>::Get().AskStyle(sheet, place, organise);
    if (!style || style == &sheet)
        return;
    view.EndEdit(true);
    // Every kind and group; the sheet takes the style's name.
    sheet.CopyStyle(*style, 0, true, false, true, true, true, true, true, true, true);
    (void)sheet.Recalculate(true);
    if (sheet.kind == 2)
    {
        if (organise)
            sheet.OrganiseObjects(0, nullptr, false);
    }
    else if (place)
        sheet.PlaceObjects(0, 0, false); // the style's method from the top; the method's number is no area
    view.Redraw();
}

void DefineStyles(View& view, int) { Service<ViewStyleDialogs>::Get().DefineStyles(*view.GetSheet()); }

} // namespace viewcmd
