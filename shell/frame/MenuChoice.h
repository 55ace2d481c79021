#pragma once

#include "core/text/String.h"
#include "platform/win/WinTypes.h"

#include <vector>

// The menu bar's choice of context popups for the active window.

// The help popup is the one whose first item is the help index (57666).
int FindHelpPopup(platform::HMENU menu);

struct MenuContext
{
    bool sheetActive = false;
    int sheetKind = 0;              // 0 page, 1 tables, 2 graph, 3 tree, 4 and 5 forms
    bool holdsRelationObjects = false; // objects of the kind mask 256
    bool interviewMode = false;     // an Interview popup stands before help
};

// Takes out the analyses and relations popups an earlier choice left (never
// destroying them), then inserts the one the sheet asks for three positions
// before the help popup (one further left in interview mode).
void ArrangeContextPopups(platform::HMENU menu, platform::HMENU analysesPopup, const String& analysesText,
                          platform::HMENU relationsPopup, const String& relationsText, const MenuContext& context);

// The first item, one level inside the popups of the menus in order, whose
// whole text (with "&" and shortcut) equals text; 0 when none.
platform::UINT FindMenuCommandByText(const std::vector<platform::HMENU>& menus, const String& text);

// The text of a menu item by position (empty for none).
String GetMenuItemText(platform::HMENU menu, int position);
