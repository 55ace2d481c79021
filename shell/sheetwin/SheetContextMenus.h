#pragma once

#include "core/text/String.h"

class Object;
class Sheet;

// The context menu of a sheet window: one menu resource per kind of the
// object under the click, or the sheet's own menu without one.
int ChooseContextMenu(const Sheet& sheet, const Object* target);
// The first two items of the relation menus (35011, 35024) for the number
// of selected variable and group cards.
String DrawRelationsItemText(int selectedCards);
String DeleteRelationsItemText(int selectedCards);
// Loads the chosen menu, words its relation items, and tracks its first
// popup at the screen point with the right button, owned by the main frame.
// The context object is dropped first when it has left the sheet. Returns
// the menu's resource id.
int ShowSheetContextMenu(Sheet& sheet, Object*& contextObject, int screenX, int screenY);

// The update rules of four sheet-window commands.
struct SheetCommandState
{
    bool enabled = false;
    bool checked = false;
};
// 35013 and 35014: a tree node with children; checked by the orientation.
SheetCommandState TreeOrientationState(const Sheet& sheet, const Object* node, int command);
