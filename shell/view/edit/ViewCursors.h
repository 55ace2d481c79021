#pragma once

// The view's own cursors (their pictures are the program's resources) and
// the system's cursors it uses.
enum ViewCursor
{
    CursorRemoveVertex = 32774,
    CursorInsertGroup = 32776,
    CursorDropIntoGroup = 32779,
    CursorInsertInput = 32780,
    CursorAddVertex = 32781,
    CursorInsertTextBox = 32782,
    CursorInsertMedia = 32783,
    CursorInsertNode = 32784,
    CursorInsertOLE = 32785,
    CursorRelationStart = 32786,
    CursorRelation = 32787,
    CursorRelationTarget = 32788,
    CursorInsertShape = 32789,
    CursorBand = 32790,
    CursorInsertVariable = 32791,
    CursorArrow = 32512,
    CursorTextEdit = 32513,
    CursorCross = 32515,
};

// Gives the display the pictures of the view's own cursors (the program's
// resources), once the display is chosen; a missing picture leaves its
// cursor to the display's default.
void InstallViewCursorPictures();
