// The sheet a study opens on.
#include "shell/view/View.h"

#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"
#include "study/Study.h"

bool View::ShowStartSheet(Study& study)
{
    Sheet* start = study.sheets ? study.sheets->GetStartSheet() : nullptr;
    return start && ShowSheet(start);
}
