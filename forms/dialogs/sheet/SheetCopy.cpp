/*
 * Holds a sheet as text between Take and Restore; restoring keeps the text, so one copy can be
 * read back more than once.
 */
#include "forms/dialogs/sheet/SheetCopy.h"

#include "sheets/Sheet.h"

void SheetCopy::Take(Sheet& sheet)
{
    sheet.MarkObjectsForLayout();
    text.Clear();
    sheet.WriteToString(text, false, false);
    taken = true;
    if (sheet.GetStudy())
        (void)sheet.Recalculate(false);
}

bool SheetCopy::Restore(Sheet& sheet)
{
    if (!taken)
        return false;
    const bool read = sheet.ReadFromString(text);
    if (sheet.GetStudy())
        (void)sheet.Recalculate(false);
    return read;
}
