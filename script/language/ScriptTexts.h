#pragma once

#include "core/text/String.h"

// The string-table texts of the script language: the records of the keywords
// and built-in functions ("name;other name;syntax;help") and the error messages, by string id. Held
// here, in both interface languages, until the program's string table serves
// them; this file is the one to swap.

enum class ScriptTextLanguage { French, English };

// The interface language of the texts. The keyword, built-in and error tables
// keep the texts of their fill: a switch goes through ResetScriptTables
// (script/Basic.h).
void SetScriptTextLanguage(ScriptTextLanguage language);
ScriptTextLanguage GetScriptTextLanguage();

// The text of a string id in the interface language (windows-1252), empty for
// an unknown id.
String LoadScriptText(int id);

// The string id of the message of error code 1 to 34, 0 outside.
int ErrorTextId(int code);
