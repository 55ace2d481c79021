/*
 * Shows the value list for the view's sheet, or does nothing without one.
 */
#include "core/Service.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "shell/view/ViewValueList.h"

void ShowViewValueList(View& view, int)
{
    if (Sheet* sheet = view.GetSheet())
        Service<ViewValueList>::Get().Show(*sheet, nullptr);
}
