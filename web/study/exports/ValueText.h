#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

class Question;
class Translation;

// How the exports and tables write one variable's value for one record.
enum ItemMode : int
{
    ItemLabels = 0, ItemCodes = 1, ItemValues = 2
};

// The program's settings that value texts follow.
struct ValueTextStyle
{
    int mode = ItemLabels;
    bool grouping = false;                  // thousands grouping
    const Translation* translation = nullptr; // the study's, may be null
};

// Empty without an answer; numbers rounded (number kind below 3) or with the
// question's decimals; closed answers position by position up to the last
// answered one, joined by " ; " ("-" for an empty position; values only for
// scales, other closed questions fall back to labels); any other value on one
// line. A record outside the survey gives an empty text.
String ExportValueText(const Question& question, int record, const ValueTextStyle& style);
// The same with the question's modality labels in the current language
// already at hand (a caller writing many records reads them once).
String ExportValueText(const Question& question, int record, const ValueTextStyle& style, const Strings& labels);
