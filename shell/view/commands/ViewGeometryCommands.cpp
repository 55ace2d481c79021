// The view commands that open a geometry dialog of the study dialogs, then
// act on the sheet with the choice.
#include "shell/view/commands/ViewGeometryDialogs.h"

#include "core/Service.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "shell/view/commands/ViewCommandHandlers.h"
#include "survey/Survey.h"

namespace
{

ViewGeometryDialogs& GeometryDialogs() { return Service<ViewGeometryDialogs>::Get(); }

} // namespace

namespace viewcmd
{

void AlignDialog(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    ViewGeometryDialogs::AlignChoice choice;
    if (!GeometryDialogs().AskAlign(sheet, choice))
        return;
    const bool includeMask = sheet.OnlyMaskObjectsSelected();
    if (choice.horizontal != 0 || choice.vertical != 0)
        sheet.AlignObjects(choice.horizontal, choice.vertical, choice.selectedOnly, includeMask);
    // A distribution runs only on an axis left without alignment.
    if ((choice.distribution == 1 && choice.horizontal == 0) || (choice.distribution == 2 && choice.vertical == 0))
        sheet.DistributeObjects(choice.distribution, choice.reference, choice.selectedOnly);
    (void)sheet.Recalculate(true);
    view.Redraw();
}

void ResizeDialog(View& view, int)
{
    int widthCode = 0;
    if (!GeometryDialogs().AskResize(*view.GetSheet(), widthCode))
        return;
    Widths(view, widthCode);
}

void ZoomDialog(View& view, int)
{
    if (GeometryDialogs().AskZoom(*view.GetSheet()))
        view.ZoomToggle();
}

// Every object of the sheet takes the second question where it named the first.
void SubstituteDialog(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    String oldName;
    String newName;
    if (!GeometryDialogs().AskSubstitute(sheet, oldName, newName) || oldName.Equals(newName, false))
        return;
    Survey* survey = sheet.GetSurvey();
    Question* replacement = survey ? survey->FindQuestion(newName) : nullptr;
    if (!replacement)
        return;
    view.EndEdit(true);
    sheet.QuestionNameChanged(*replacement, oldName);
    (void)sheet.Recalculate(true);
    view.Redraw();
}

} // namespace viewcmd
