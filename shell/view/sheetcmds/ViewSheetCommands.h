#pragma once

// The sheet commands of the view's table; each takes the view and the
// argument of its table entry.

#include "platform/framework/CommandTarget.h"

class View;

namespace viewcmd
{

void DuplicateSheet(View& view, int);
void ImportSheets(View& view, int);
// The page the sheet property dialog opens on (-1 the kept one).
void SheetProperties(View& view, int page);
void NextSheet(View& view, int);
// "Vue suivante" needs another sheet of the same category to go to.
void HasNextSheet(View& view, int, platform::CommandState& state);
// 0 publish, 1 save as HTML.
void Publish(View& view, int mode);
void TakeAway(View& view, int);
void ExportSelectionXML(View& view, int);

} // namespace viewcmd
