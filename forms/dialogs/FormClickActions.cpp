/*
 * Turns an object's stored action code into at most one call on the form's click target,
 * converting the text parameter where the action needs a number.
 */
#include "forms/dialogs/FormClickActions.h"

#include "objects/Object.h"

#include <cstdlib>

void RunFormClickAction(Object& object, int pageCount, FormClickTarget& target)
{
    switch (object.action)
    {
    case ActionNone:
        if (object.GetKind() == KindMedia)
            target.PlayMedia(object);
        break;
    case ActionFinish: target.Finish(); break;
    case ActionCancel: target.Cancel(); break;
    case ActionPrint: target.PrintRecord(); break;
    case ActionRecord:
        target.MoveToRecord(std::atoi(object.param1.GetText()), object.param2, object);
        break;
    case ActionPreviousPage: target.PreviousPage(); break;
    case ActionNextPage: target.NextPage(); break;
    case ActionPageNumber:
    {
        // The text counts pages from 1 and the form from 0: with 3 pages, "3" gives 2 and passes,
        // while "4" gives 3 and is dropped. Text without a leading number makes atoi return 0,
        // hence -1, dropped too.
        const int page = std::atoi(object.param1.GetText()) - 1;
        if (page >= 0 && page < pageCount)
            target.GoToPage(page);
        break;
    }
    case ActionGoToView: target.SwitchSheet(object.param1); break;
    case ActionSetItem: target.ToggleAnswer(object); break;
    case ActionEntryLibrary:
        if (!object.param1.IsEmpty())
            target.RunEntryLibrary(object.param1, object.param2);
        break;
    default: break; // 10, 11: the object's own; 12: nothing on a form
    }
}
