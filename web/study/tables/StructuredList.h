#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <functional>
#include <vector>

class HTMLOutputStream;
class Question;

// The template of the structured list (table 4) that the request's "text"
// names: a number from 1 to the count of the study's lists gives that list
// (its number back), -1 an empty template (list -1), any other number or an
// empty text list 0 and an empty template; a text that is no number is the
// template itself (list -1).
String ChooseStructuredTemplate(const String& text, const Strings& lists, int& listNumber);

struct StructuredListRows
{
    std::vector<int> records;            // in the order written
    const Question* groupBy = nullptr;   // the sort question when closed
    std::function<String(int record)> expand;
    const class Translation* translation = nullptr;
};

// One table for every record, or with a closed sort question one table per
// run of equal first answers, each after the question's label and the
// answer's label in bold ("Non réponse" for none). Each record whose
// expanded template is not empty is a row with one cell holding its lines.
void WriteStructuredListHtml(HTMLOutputStream& html, const StructuredListRows& rows);
