#pragma once

#include "core/text/String.h"

class HTMLOutputStream;
class Survey;
class Translation;

// The variables table (table 0): a header row, the study row, then for each
// question the rows of the parts that start at it, the row of a group it
// opens and its own row (number, name, type, label, modality labels).
void WriteVariablesTableHtml(HTMLOutputStream& html, const Survey& survey, const String& title,
                             const Translation* translation);
