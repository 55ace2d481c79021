/*
 * Opens the decomposition dialogs only for objects that dynamic_cast confirms as tree nodes:
 * another object yields false with no window shown, and a node yields true only when its modal
 * dialog closes with OK, so cancelling also gives false.
 */
#include "dialogs/study/sheets/SheetDecomposeDialogs.h"

#include "dialogs/study/sheets/SheetAutoDecomposeDialog.h"
#include "dialogs/study/sheets/SheetDecomposeDialog.h"
#include "objects/cards/tree/NodeObject.h"
#include "platform/win/WinConstants.h"

bool StudyViewTreeDialogs::RunAutoDecompose(Sheet& sheet, Object& node)
{
    auto* tree = dynamic_cast<NodeObject*>(&node);
    if (!tree)
        return false;
    SheetAutoDecomposeDialog dialog(sheet, *tree, setup);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool StudyViewTreeDialogs::RunDecompose(Sheet& sheet, Object& node)
{
    auto* tree = dynamic_cast<NodeObject*>(&node);
    if (!tree)
        return false;
    SheetDecomposeDialog dialog(sheet, *tree, setup);
    return dialog.DoModal(nullptr) == platform::IDOK;
}
