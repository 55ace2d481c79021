#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The fields of the listing window ("IDD_260_LISTER"): the listing text with
// its tab stops, the result's title and notes, the note shown when the text
// is too long to be read whole, and the layout after a resize.
namespace quorin
{

struct ListingWindowContent
{
    std::string title; // control 5
    std::string notes; // control 20
    std::string file;  // the listing file, shown in edit 6
    bool randomLimit = false;
};

// The width of the listing's tab stops in dialog units (F5 and Shift+F5).
int& ListingTabWidth();

// 1 when the whole file is shown, -1 when it was cut (control 21 then says
// so), 0 when the file or the control is missing.
int FillListingWindow(platform::HWND dialog, const ListingWindowContent& content);
// F5 widens the tab stops by 1, Shift+F5 narrows them (not below 1); true when handled.
bool OnListingKey(platform::HWND dialog, unsigned virtualKey, bool shift);
// Moves the controls by the growth of the client area: 4, 8 to 12, 20 and 21
// move down, 5 widens, 6 grows both ways.
void LayoutListingDialog(platform::HWND dialog, int grownWidth, int grownHeight);

// The listing window over the content until it is closed: 4 (OK or the
// close box) or 12 ("&Recoder...", for the caller to act on); -1 when it
// could not be made.
int RunListingWindow(const ListingWindowContent& content);
platform::INT_PTR ListingWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);

} // namespace quorin
