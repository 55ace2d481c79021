/*
 * Shows the study's start sheet through ShowSheet, and does nothing when there is none.
 */
#include "study/StudyShellValues.h"

#include "study/Study.h"
#include "study/StudyServices.h"

void StudyShellValues::ShowStartSheet(Study& study)
{
    if (study.sheets)
        if (Sheet* start = study.sheets->GetStartSheet())
            ShowSheet(study, *start);
}
