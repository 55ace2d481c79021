#pragma once

#include "platform/win/WinTypes.h"

// The dialogs of the questionnaire view: the search bar, the header dialog
// IDD_128_ENTETE and the part dialog IDD_128_INTERTITRE.
namespace quorin
{

struct SurveyDocument;

platform::INT_PTR SearchBarProc(platform::HWND bar, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam);
// 1 on OK.
int RunHeaderDialog(SurveyDocument& doc);
// "Afficher l'en-tête": the view shows the header fields above its list.
bool& HeaderShown();

// Dragging rows from the list's left margin: the list subclassed for the
// press and the cursor, the row under a point (-2 above, -1 below the rows),
// the drop line drawn on a row (-2 its top, -1 its bottom, -3 none).
void SubclassQuestionList(platform::HWND list);
// The "DRAG" cursor of moves (its picture is the resource DragCursorId).
inline constexpr unsigned DragCursorId = 10020;
platform::HCURSOR DragCursor();
void ForgetQuestionList(platform::HWND list);
int DragHitRow(platform::HWND list, platform::Point at);
void MoveRowsByDrag(platform::HWND list);
void SetDropIndicator(int row, int indicator);
// The popup menu of the list: on a row (the selection's commands) or below the rows.
platform::HMENU BuildViewPopupMenu(const SurveyDocument& doc, bool onRow);

} // namespace quorin
