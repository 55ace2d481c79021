#pragma once

#include <functional>

// The tables of one question that "Analyser une variable" and the results
// window of the automatic analysis both open.
namespace quorin
{

// The generalised table's modes of one numeric, text, code or date question.
inline constexpr int NumericValuesMode = 24, TextMode = 32, CodeMode = 64, DateMode = 128;

// The generalised table of the one question in that mode (text questions:
// their words with `words`, else their answers); 1 when shown.
int OpenGeneralisedTableOf(int question, int mode, bool words);
// A closed question with its "Autre, précisez" text (the next question) in
// one generalised table, the last category's own label left out (the typed
// texts detail it); 1 when shown.
int OpenSpecifyTextTable(int question);
// The text analysis of one text question ("Etudier les textes" on it),
// installed by the text analysis; 1 when it opened.
std::function<int(int question)>& QuestionTextStudy();

} // namespace quorin
