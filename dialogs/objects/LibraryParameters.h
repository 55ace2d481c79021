#pragma once

#include "core/text/String.h"

enum class LibraryParametersResult
{
    Changed,   // the library ran; the parameter holds what it left
    NotOpened, // no such library in the program's Modules folder, or a refused name
    BadFormat, // the library has no "Parametres" entry
};

// Lets an outside library of the Modules folder, named by its file name only,
// edit a click action's parameter text for the study's questionnaire. The
// parameter is unchanged unless the library ran.
LibraryParametersResult EditLibraryParameters(const String& library, const String& quePath, String& parameter);
// The message of a failure ("Ouverture de la librairie impossible." ...), shown with the stop icon.
void ReportLibraryParameters(LibraryParametersResult result);
