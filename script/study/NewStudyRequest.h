#pragma once

#include "core/text/String.h"

// What a script's NouvelleEtude asks of the study that its open creates: the
// kind of the first sheet (-1 when no script asks; else 0 page to 5 screen
// form), the name of the style sheet that sheet takes, and the questions to
// place on it (";" separated). Process-wide, user-interface thread only; the
// document reads it when it creates a study, and it lasts one command.
struct NewStudyRequest
{
    int sheetKind = -1;
    String styleName;
    String variables;
};

const NewStudyRequest& GetNewStudyRequest();
void SetNewStudySheetKind(int kind);
void SetNewStudyStyleName(const String& name);
void SetNewStudyVariables(const String& list);
