#pragma once

#include "core/text/String.h"

#include <functional>

class HTMLOutputStream;
class Question;
class Survey;
class Translation;

struct RecordCardStyle
{
    int itemMode = 0;
    bool grouping = false;
    const Translation* translation = nullptr;
    // The link of the key question's value (the record's modify page); none
    // without it.
    std::function<String(const String& keyValue)> keyLink;
    String linkTarget; // the key link's target, none when empty
};

// The record card (table 2): the study row, then when the record lies in the
// survey, per question its part rows, the row of a group it opens and its own
// row (number, label, value in bold; the key question's value as a link).
// Values of a question whose name ends with "_html" are written as markup
// through the answers' allow-list: they come from respondents.
void WriteRecordCardHtml(HTMLOutputStream& html, const Survey& survey, const String& title, int record,
                         const RecordCardStyle& style);
